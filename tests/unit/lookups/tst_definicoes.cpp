/*
 * Checks the lookup definitions through the base pointer TClassConsulta_Pai. Each case builds a
 * fresh definition from a factory and may switch it to an alternative query builder. It then
 * inspects the SQL, error message, presentation settings or search filter that definition
 * produces. SQL output is compared byte for byte with golden files, and a mismatch leaves a .fail
 * file and a unified diff in the failure message. A fixture installs a session with an inactive
 * status code before each test and clears it afterwards, because the builders read that code from
 * the session. The last test runs generated filters on an in-memory client dataset to check which
 * rows they select.
 */
#include <ClassConsultaPCP_CicloProdutivo.h>
#include <ClassConsultaPCP_FormulaComposicao.h>
#include <ClassConsultaPCP_OrdemProducao.h>
#include <ClassConsultaPCP_PostoDeTrabalho.h>
#include <ClassConsulta_Acabamento.h>
#include <ClassConsulta_Cor.h>
#include <ClassConsulta_Item.h>
#include <ClassConsulta_Lote.h>
#include <ClassConsulta_Motivo.h>
#include <ClassConsulta_PessoaFuncionario.h>
#include <ClassConsulta_Setor.h>
#include <ClassConsulta_Variacao.h>
#include <ClassSecaoAtual.h>
#include <ClientDataSet.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>
#include <memory>

namespace {

using TFabrica = std::function<std::unique_ptr<TClassConsulta_Pai>()>;

// Each call of the returned factory default-constructs a new T, so no case inherits an alternative
// builder or limit set by an earlier one.
template <class T>
TFabrica Fabrica()
{
    // The unique_ptr<T> converts to the std::function's unique_ptr<TClassConsulta_Pai> return
    // type, so T must derive publicly from that base.
    return [] { return std::make_unique<T>(); };
}

// The cycle list's page of at most `linhas` cycles, older than `antesDe` when it is not 0.
TFabrica PaginaDeCiclos(int linhas, int64_t antesDe)
{
    // Both arguments are captured by value, so the factory outlives this call and applies the same
    // limit to every definition it builds.
    return [=] {
        auto def = std::make_unique<TClassConsultaPCP_CicloProdutivo>();
        // The limit is set right after construction, before the loop calls MontarConsulta. The
        // cases pass 31 with 0 for a first page, and 30 with a nonzero bound for a following page.
        def->SetLimite(linhas, antesDe);
        // The explicit conversion makes the lambda's deduced return type the base pointer that
        // TFabrica declares.
        return std::unique_ptr<TClassConsulta_Pai>(std::move(def));
    };
}

// The session the builders read the inactive status code from.
class Definicoes : public ::testing::Test
{
protected:
    // Every golden file is written with inactive code 2. A test can replace it by calling
    // UsarStatusInativo again.
    void SetUp() override { UsarStatusInativo(2); }
    // Clears the shared session so no later test sees this one's. With no session, MontarConsulta
    // throws, as TheInactiveCodeComesFromTheSession shows.
    void TearDown() override { SetSecaoAtual(nullptr); }
    // Builds a new session on each call and hands ownership to SetSecaoAtual, which replaces
    // whatever session was installed before.
    static void UsarStatusInativo(int codigo)
    {
        auto secao = std::make_unique<TSecaoAtual>();
        secao->ConfigSistema()->Status()->SetInaivo(codigo);
        SetSecaoAtual(std::move(secao));
    }
};

QString PastaGolden()
{
    // The environment bytes are decoded in the local 8-bit encoding and read afresh on each call.
    // If the variable is unset, the path starts at the filesystem root.
    return QString::fromLocal8Bit(qgetenv("VARIZO_SOURCE_DIR")) + QStringLiteral("/tests/unit/lookups/golden");
}

// Compares with golden/<nome>.sql byte for byte; a mismatch writes <nome>.fail beside it and
// reports the diff.
void CompararComGolden(const QString& nome, const QString& sql)
{
    // The expected output and the failure output sit side by side in the same folder, differing
    // only in extension.
    const QString esperado = QDir(PastaGolden()).filePath(nome + QStringLiteral(".sql"));
    const QString falha = QDir(PastaGolden()).filePath(nome + QStringLiteral(".fail"));
    // The SQL is compared as UTF-8 bytes with no line-ending normalisation, so the CRLF pairs the
    // builders emit must also be in the golden file.
    const QByteArray obtido = sql.toUtf8();
    QFile f(esperado);
    // A golden file that is missing or unreadable falls through to the failure branch. A newly
    // added case therefore fails first and leaves its output in the .fail file.
    if (f.open(QIODevice::ReadOnly) && f.readAll() == obtido) {
        // A leftover .fail from an earlier failing run is deleted on success, so only current
        // mismatches leave files behind.
        QFile::remove(falha);
        return;
    }
    QFile out(falha);
    // ASSERT_TRUE inside a void helper returns only from this function, so the test loop goes on
    // with the next case.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(obtido);
    out.close();
    QProcess diff;
    // Arguments are ordered expected first, obtained second, so lines prefixed with + in the
    // report are what the builder produced now.
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), esperado, falha});
    // Waits at most ten seconds. If diff cannot start, the report below is empty but the failure
    // is still recorded.
    diff.waitForFinished(10000);
    // ADD_FAILURE is non-fatal, so one run compares every case instead of stopping at the first
    // mismatch.
    ADD_FAILURE() << nome.toStdString() << ": differs from its golden file (written " << falha.toStdString()
                  << ")\n"
                  << diff.readAllStandardOutput().toStdString();
}

// One golden comparison: which definition to build, which builder to select and what to pass to
// MontarConsulta.
struct CasoSQL
{
    // Also the base name of the golden and .fail files.
    const char* nome;
    TFabrica fabrica;
    // Null keeps the default builder.
    TMetodoMontarConsulta alternativa;
    // Positional parameters whose count and types each builder checks, as the error cases below
    // show.
    TArrayParametros parametros;
    // Extra condition text handed to the builder; empty when the case has none.
    QString condicoes;
};

// Covers every builder in default and alternative form, with and without conditions. Several cases
// differ in one parameter only, such as company 0 against 7 or unit 0 against 3. The OP and cycle
// error messages say a zero parameter is disregarded, and these pairs record how the SQL changes
// when one is.
TEST_F(Definicoes, EveryBuilderWritesItsGoldenSql)
{
    const QString tipo1 = QStringLiteral("SETOR.TIPO_SETOR = 1");
    // Passed as a TDateTime day count, wrapped in a Variant as the fourth parameter of
    // ConsultaAlt_OPsPorSetorEData.
    const TDateTime dia(46055.0); // 2026-02-02
    const std::vector<CasoSQL> casos = {
        {"setor", Fabrica<TClassConsulta_Setor>(), nullptr, {}, {}},
        {"setor_condicoes", Fabrica<TClassConsulta_Setor>(), nullptr, {}, tipo1},
        {"setores_para_apontamento", Fabrica<TClassConsulta_Setor>(),
         &TClassConsulta_Setor::ConsultaAlt_SetoresParaApontamento, {}, {}},
        {"setores_para_apontamento_condicoes", Fabrica<TClassConsulta_Setor>(),
         &TClassConsulta_Setor::ConsultaAlt_SetoresParaApontamento, {}, tipo1},
        {"processos_de_um_setor", Fabrica<TClassConsulta_Setor>(), &TClassConsulta_Setor::ConsultaAlt_ProcessosDeUmSetor,
         {3}, {}},
        {"processos_de_um_setor_condicoes", Fabrica<TClassConsulta_Setor>(),
         &TClassConsulta_Setor::ConsultaAlt_ProcessosDeUmSetor, {3}, tipo1},
        {"setores_fluxo_normal_de_item", Fabrica<TClassConsulta_Setor>(),
         &TClassConsulta_Setor::ConsultaAlt_SetoresDeFluxoNormalDeItem, {15, 3}, tipo1},
        {"funcionario", Fabrica<TClassConsulta_PessoaFuncionario>(), nullptr, {}, {}},
        {"funcionario_status_condicoes", Fabrica<TClassConsulta_PessoaFuncionario>(), nullptr, {0},
         QStringLiteral("PESSOA.CODIGO_PESSOA = 5")},
        {"op_empresa0_unidade0", Fabrica<TClassConsultaPCP_OrdemProducao>(), nullptr, {0, 0}, {}},
        {"op_empresa0_unidade0_condicoes", Fabrica<TClassConsultaPCP_OrdemProducao>(), nullptr, {0, 0},
         QStringLiteral("PCP_ORDEMPRODUCAO.AUTOINC_OP = 12")},
        {"op_empresa7_unidade0", Fabrica<TClassConsultaPCP_OrdemProducao>(), nullptr, {7, 0}, {}},
        {"op_empresa7_unidade3_condicoes", Fabrica<TClassConsultaPCP_OrdemProducao>(), nullptr, {7, 3},
         QStringLiteral("PCP_ORDEMPRODUCAO.TURNO_OP = 1")},
        {"op_empresa0_unidade3_condicoes", Fabrica<TClassConsultaPCP_OrdemProducao>(), nullptr, {0, 3},
         QStringLiteral("PCP_ORDEMPRODUCAO.TURNO_OP = 1")},
        {"ops_por_setor_e_data", Fabrica<TClassConsultaPCP_OrdemProducao>(),
         &TClassConsultaPCP_OrdemProducao::ConsultaAlt_OPsPorSetorEData, {1, 2, 3, Variant(dia)},
         QStringLiteral("PCP_ORDEMPRODUCAO.TURNO_OP = 1")},
        {"ops_por_setor_e_data_zeros", Fabrica<TClassConsultaPCP_OrdemProducao>(),
         &TClassConsultaPCP_OrdemProducao::ConsultaAlt_OPsPorSetorEData, {0, 0, 0, 0}, {}},
        {"formula", Fabrica<TClassConsultaPCP_FormulaComposicao>(), nullptr, {}, {}},
        {"formula_condicoes", Fabrica<TClassConsultaPCP_FormulaComposicao>(), nullptr, {},
         QStringLiteral("TIPO_FORMULACOMP in (3)")},
        {"posto", Fabrica<TClassConsultaPCP_PostoDeTrabalho>(), nullptr, {}, {}},
        {"posto_condicoes", Fabrica<TClassConsultaPCP_PostoDeTrabalho>(), nullptr, {},
         QStringLiteral("PCP_POSTO_DE_TRABALHO.SETOR_POSTOTRAB = 3")},
        {"lote", Fabrica<TClassConsulta_Lote>(), nullptr, {}, {}},
        {"lote_condicoes", Fabrica<TClassConsulta_Lote>(), nullptr, {},
         QStringLiteral("((EMPRESA_LOTE = 1) and (CODIGO_LOTE = 3))")},
        {"motivo", Fabrica<TClassConsulta_Motivo>(), nullptr, {}, {}},
        {"motivo_tipo_condicoes", Fabrica<TClassConsulta_Motivo>(), nullptr, {3},
         QStringLiteral("MOTIVO.CODIGO_MOTIVO = 4")},
        {"item", Fabrica<TClassConsulta_Item>(), nullptr, {}, {}},
        {"item_condicoes", Fabrica<TClassConsulta_Item>(), nullptr, {}, QStringLiteral("CODIGO_ITEM = 15")},
        {"itens_do_setor_e_alternativos", Fabrica<TClassConsulta_Item>(),
         &TClassConsulta_Item::ConsultaAlt_ItensDoSetorEAlternativos, {4}, tipo1},
        {"variacao", Fabrica<TClassConsulta_Variacao>(), nullptr, {}, {}},
        {"variacao_condicoes", Fabrica<TClassConsulta_Variacao>(), nullptr, {}, QStringLiteral("CODIGO_VARIACAO = 2")},
        {"variacoes_de_item", Fabrica<TClassConsulta_Variacao>(), &TClassConsulta_Variacao::ConsultaAlt_VariacoesDeItem,
         {15}, tipo1},
        {"cor", Fabrica<TClassConsulta_Cor>(), nullptr, {}, {}},
        {"cor_condicoes", Fabrica<TClassConsulta_Cor>(), nullptr, {}, QStringLiteral("COR.CODIGO_COR = 3")},
        {"cores_de_item_variacao_acabamento", Fabrica<TClassConsulta_Cor>(), &TClassConsulta_Cor::ConsultaAlt_CoresDeItem,
         {15, 16, 4, true, true}, {}},
        {"cores_de_item_sem_distincao", Fabrica<TClassConsulta_Cor>(), &TClassConsulta_Cor::ConsultaAlt_CoresDeItem,
         {15, 16, 4, false, false}, {}},
        {"cores_de_item_so_acabamento", Fabrica<TClassConsulta_Cor>(), &TClassConsulta_Cor::ConsultaAlt_CoresDeItem,
         {15, 16, 4, false, true}, {}},
        {"acabamento", Fabrica<TClassConsulta_Acabamento>(), nullptr, {}, {}},
        {"acabamento_condicoes", Fabrica<TClassConsulta_Acabamento>(), nullptr, {},
         QStringLiteral("CODIGO_ACABAMENTO = 1")},
        {"acabamentos_de_item_variacao_cor", Fabrica<TClassConsulta_Acabamento>(),
         &TClassConsulta_Acabamento::ConsultaAlt_AcabamentosDeItem, {15, 16, 3, true, true}, {}},
        {"acabamentos_de_item_sem_distincao", Fabrica<TClassConsulta_Acabamento>(),
         &TClassConsulta_Acabamento::ConsultaAlt_AcabamentosDeItem, {15, 16, 3, false, false}, {}},
        {"ciclo_empresa0", Fabrica<TClassConsultaPCP_CicloProdutivo>(), nullptr, {0}, {}},
        {"ciclo_empresa0_condicoes", Fabrica<TClassConsultaPCP_CicloProdutivo>(), nullptr, {0},
         QStringLiteral("SETOR.CODIGO_SETOR = 3")},
        {"ciclo_empresa7_condicoes", Fabrica<TClassConsultaPCP_CicloProdutivo>(), nullptr, {7},
         QStringLiteral("SETOR.CODIGO_SETOR = 3")},
        // The cycle list's pages: newest first, at most the limit.
        {"ciclo_empresa7_pagina", PaginaDeCiclos(31, 0), nullptr, {7}, QStringLiteral("SETOR.CODIGO_SETOR = 3")},
        {"ciclo_empresa0_pagina", PaginaDeCiclos(31, 0), nullptr, {0}, {}},
        {"ciclo_empresa7_pagina_seguinte", PaginaDeCiclos(30, 5168), nullptr, {7}, QStringLiteral("SETOR.CODIGO_SETOR = 3")},
        {"ciclo_empresa0_pagina_seguinte", PaginaDeCiclos(30, 5168), nullptr, {0}, {}},
    };
    // A new definition per case keeps one case's alternative selection or limit out of the next.
    for (const CasoSQL& c : casos) {
        auto def = c.fabrica();
        // Selection happens only for non-null entries, because passing nullptr throws, as
        // AlternativeBuilderSelectedClearedAndNeverNil checks.
        if (c.alternativa)
            def->UtilizarMetodoMontarConsultaAlternativo(c.alternativa);
        // The case names are ASCII literals, so Latin-1 decoding gives the file name unchanged.
        CompararComGolden(QString::fromLatin1(c.nome), def->MontarConsulta(c.parametros, c.condicoes));
    }
}

TEST_F(Definicoes, TheInactiveCodeComesFromTheSession)
{
    // Replaces the fixture's code 2 with 9 so the assertion below can tell which session the
    // builder read.
    UsarStatusInativo(9);
    TClassConsulta_Motivo motivo;
    // The expected line includes its two leading spaces and the CR LF ending, exactly as the
    // builder lays out each condition.
    EXPECT_TRUE(motivo.MontarConsulta({}, {}).contains("  MOTIVO.STATUS_MOTIVO <> 9\r\n"));
    SetSecaoAtual(nullptr);
    // The same object now throws, so the inactive code is read on each MontarConsulta call, not
    // when the definition is constructed.
    EXPECT_ANY_THROW((void)motivo.MontarConsulta({}, {}));
}

TEST_F(Definicoes, AlternativeBuilderSelectedClearedAndNeverNil)
{
    TClassConsulta_Setor setor;
    // The default SQL is recorded first so the last check can prove that returning to the default
    // restores it exactly.
    const QString padrao = setor.MontarConsulta({}, {});
    setor.UtilizarMetodoMontarConsultaAlternativo(&TClassConsulta_Setor::ConsultaAlt_SetoresParaApontamento);
    // QTDE_PESSOAS_SETOR appears only in the alternative's SQL, which identifies the selected
    // builder.
    EXPECT_TRUE(setor.MontarConsulta({}, {}).contains("QTDE_PESSOAS_SETOR"));
    try {
        setor.UtilizarMetodoMontarConsultaAlternativo(nullptr);
        // Reached only if nullptr was accepted.
        FAIL();
    } catch (const Exception& e) {
        // The message is compared exactly, character for character.
        EXPECT_EQ(e.Message(), "O método de montar consulta alteranativo não pode ser igual a NIL");
    }
    // The refused call keeps the selection.
    EXPECT_TRUE(setor.MontarConsulta({}, {}).contains("QTDE_PESSOAS_SETOR"));
    setor.UtilizarMetodoMontarConsultaPadrao();
    // Going back to the default yields the same SQL as before any selection.
    EXPECT_EQ(setor.MontarConsulta({}, {}), padrao);
}

// One rejected call: the definition, its builder, the bad parameters and the message expected in
// the exception.
struct CasoErro
{
    TFabrica fabrica;
    TMetodoMontarConsulta alternativa;
    TArrayParametros parametros;
    QString mensagem; // the whole message, or its fixed start when the conversion's detail follows
    // When true, only the prefix is checked and the message must be longer, because a conversion
    // error's own text follows.
    bool detalhe = false;
};

// Each builder validates its parameter list before producing SQL. A wrong count gives a fixed
// message. A wrong type, such as "x" for a code, "ontem" for a date or "talvez" for a boolean,
// appends the failed conversion's text after the "Detalhes sobre o erro: " prefix.
TEST_F(Definicoes, WrongParametersRaiseTheirMessagesBeforeAnySql)
{
    // ConsultaAlt_ProcessosDeUmSetor gives the same message for {} and for {1, 2}, since it wants
    // exactly one parameter. Funcionário and Motivo accept zero or one, so {0, 1} and {3, 7} are
    // rejected.
    const std::vector<CasoErro> casos = {
        {Fabrica<TClassConsulta_Setor>(), nullptr, {1},
         "A consulta padrão de setores não deve receber nenhum parametro para montagem da SQL \rParamentros = []"},
        {Fabrica<TClassConsulta_Setor>(), &TClassConsulta_Setor::ConsultaAlt_SetoresParaApontamento, {1},
         "Aconsulta alternativa de setores \"ConsultaAlt_SetoresParaApontamento\" não deve receber nenhum parametro "
         "- []"},
        {Fabrica<TClassConsulta_Setor>(), &TClassConsulta_Setor::ConsultaAlt_ProcessosDeUmSetor, {},
         "Aconsulta alternativa de setores \"ConsultaAlt_ProcessosDeUmSetor\" de receber um parametro - [CodigoSetor "
         ": Integer]"},
        {Fabrica<TClassConsulta_Setor>(), &TClassConsulta_Setor::ConsultaAlt_ProcessosDeUmSetor, {1, 2},
         "Aconsulta alternativa de setores \"ConsultaAlt_ProcessosDeUmSetor\" de receber um parametro - [CodigoSetor "
         ": Integer]"},
        {Fabrica<TClassConsulta_Setor>(), &TClassConsulta_Setor::ConsultaAlt_SetoresDeFluxoNormalDeItem, {1, "x"},
         "A consulta alternativa de setores  \"ConsultaAlt_SetoresDeFluxoNormalDeItem\" deve receber dois "
         "paramentros\rParametros = [CodigoDoItem, CodigoDoSetorAlternativo]\r\rDetalhes sobre o erro: ",
         true},
        {Fabrica<TClassConsulta_PessoaFuncionario>(), nullptr, {0, 1},
         "A consulta padrão de funcionários deve receber no máximo um parametro informando o status desejado - "
         "[STATUS_PESSOA] ou []  "},
        {Fabrica<TClassConsultaPCP_OrdemProducao>(), nullptr, {1},
         "A consulta padrão de ordem deprodução deve receber 2 paramentros\rParametros = [CodigoEmpresa, "
         "CodigoUnidadeFabril] - Caso algum dos parametros tenha o valor zero, ele será desconsiderado\r\rDetalhes "
         "sobre o erro: ",
         true},
        {Fabrica<TClassConsultaPCP_OrdemProducao>(), &TClassConsultaPCP_OrdemProducao::ConsultaAlt_OPsPorSetorEData,
         {1, 1, 1, "ontem"},
         "A consulta alternativa \"ConsultaAlt_OPsPorSetorEData\" de ordem deprodução deve receber 4 "
         "paramentros\rParametros = [CodEmpresa, CodUnidadeFabril, CodSetor, Data] - Caso algum dos parametros "
         "tenha o valor zero, ele será desconsiderado\r\rDetalhes sobre o erro: ",
         true},
        {Fabrica<TClassConsultaPCP_FormulaComposicao>(), nullptr, {1},
         "A consulta padrão de formulas de composição não deve receber nenhum parametro"},
        {Fabrica<TClassConsultaPCP_PostoDeTrabalho>(), nullptr, {1},
         "A consulta padrão de postos de trabalho não deve receber nenhum parametro para montagem da SQL "
         "\rParamentros = []"},
        {Fabrica<TClassConsulta_Lote>(), nullptr, {1},
         "A consulta padrão de lotes não deve receber nenhum parametro para montagem da SQL \rParamentros = []"},
        {Fabrica<TClassConsulta_Motivo>(), nullptr, {3, 7},
         "A consulta padrão de motivos deve receber no máximo um parametro informando o tipo de motivo desejado ( "
         "[TIPO_MOTIVO] ou [] ) "},
        {Fabrica<TClassConsulta_Item>(), nullptr, {1}, "A consulta padrão de itens não deve receber nenhum parâmetro"},
        {Fabrica<TClassConsulta_Variacao>(), nullptr, {1},
         "A consulta padrão de variações não deve receber nenhum parâmetro"},
        {Fabrica<TClassConsulta_Cor>(), nullptr, {1}, "A consulta padrão de cores não deve receber nenhum parâmetro"},
        {Fabrica<TClassConsulta_Acabamento>(), nullptr, {1},
         "A consulta padrão de acabamentos não deve receber nenhum parâmetro"},
        {Fabrica<TClassConsulta_Item>(), &TClassConsulta_Item::ConsultaAlt_ItensDoSetorEAlternativos, {"A"},
         "A consulta alternativa de setores \"ConsultaAlt_ItensDoSetorEAlternativos\" deve receber um "
         "paramentro\rParametros = [CodigoSetor]\r\rDetalhes sobre o erro: ",
         true},
        {Fabrica<TClassConsulta_Variacao>(), &TClassConsulta_Variacao::ConsultaAlt_VariacoesDeItem, {},
         "A consulta alternativa de varições \"ConsultaAlt_VariacoesDeItem\" deve receber um paramentro\rParametros "
         "= [CodigoDoItem]\r\rDetalhes sobre o erro: ",
         true},
        {Fabrica<TClassConsulta_Cor>(), &TClassConsulta_Cor::ConsultaAlt_CoresDeItem, {1, 2, 3, true},
         "A consulta alternativa de cores \"ConsultaAlt_CoresDeItem\" deve receber cinco paramentro\rParametros = "
         "[CodigoDoItem, CodigoDaVariacao, CodigoDoAcabamento, DiferenciarPorVariacao, DiferenciarPorAcabamento]"
         "\r\rDetalhes sobre o erro: ",
         true},
        {Fabrica<TClassConsulta_Acabamento>(), &TClassConsulta_Acabamento::ConsultaAlt_AcabamentosDeItem,
         {1, 2, 3, "talvez", false},
         "A consulta alternativa de acabamentos \"ConsultaAlt_AcabamentosDeItem\" deve receber cinco "
         "paramentro\rParametros = [CodigoDoItem, CodigoDaVariacao, CodigoDaCor, DiferenciarPorVariacao, "
         "DiferenciarPorCor]\r\rDetalhes sobre o erro: ",
         true},
        {Fabrica<TClassConsultaPCP_CicloProdutivo>(), nullptr, {},
         "A consulta padrão de ciclo produtivo deve receber um paramentro\rParametros = [CodigoEmpresa] - Caso o "
         "parametro tenha o valor zero, ele será desconsiderado\r\rDetalhes sobre o erro: ",
         true},
    };
    for (const CasoErro& c : casos) {
        auto def = c.fabrica();
        if (c.alternativa)
            def->UtilizarMetodoMontarConsultaAlternativo(c.alternativa);
        // Each case passes empty conditions, so only the parameters can cause the exception.
        try {
            (void)def->MontarConsulta(c.parametros, {});
            // Non-fatal, so a builder that accepts bad input is reported and the loop goes on.
            ADD_FAILURE() << "no exception: " << c.mensagem.toStdString();
        } catch (const Exception& e) {
            if (c.detalhe) {
                EXPECT_TRUE(e.Message().startsWith(c.mensagem)) << e.Message().toStdString();
                // Strictly longer, so an empty conversion detail after the prefix would still
                // fail.
                EXPECT_GT(e.Message().size(), c.mensagem.size()) << "the conversion's message is appended";
            } else {
                EXPECT_EQ(e.Message(), c.mensagem);
            }
        }
    }
}

struct CasoApresentacao
{
    TFabrica fabrica;
    QString titulo;
    QString subTitulo;
    QString estilo;
    QString indice;
    // Each "COLUNA>elemento" entry pairs a dataset field with the list-item element it fills, in
    // the definition's own order.
    QStringList mapeamentos; // "COLUNA>elemento"
};

// Checks what the lookup screen shows for each definition: title, subtitle, item style, index
// field, mapping list, toolbar colour and the alternative builder a fresh object starts with.
TEST_F(Definicoes, TitlesStylesOrderAndMappings)
{
    const QString simples = QStringLiteral("ListboxItemStyle_Consulta_Simples");
    const std::vector<CasoApresentacao> casos = {
        {Fabrica<TClassConsulta_Setor>(), "Consulta de setores", "Selecione um setor da lista", simples,
         "CODIGO_SETOR", {"DESCRICAO_SETOR>text", "CODIGO_SETOR>detail"}},
        {Fabrica<TClassConsulta_PessoaFuncionario>(), "Consulta de Funcionários", "Selecione um funcionário da lista",
         simples, "PESSOA_PESSOA_FUNC", {"RAZAOSOCIAL_PESSOA>text", "PESSOA_PESSOA_FUNC>detail"}},
        {Fabrica<TClassConsultaPCP_OrdemProducao>(), "Consulta de OPs", "Selecione uma ordem de produção da lista",
         "ListboxItemStyle_Consulta_OP", "AUTOINC_OP", {"AUTOINC_OP>op", "CODIGO_LOTE>cod_lote", "REFERENCIA_LOTE>ref_lote"}},
        {Fabrica<TClassConsultaPCP_FormulaComposicao>(), "Consulta de Fórmulas", "Selecione uma fórmula da lista", simples,
         "CODIGO_FORMULACOMP", {"DESCRICAO_FORMULACOMP>text", "CODIGO_FORMULACOMP>detail"}},
        {Fabrica<TClassConsultaPCP_PostoDeTrabalho>(), "Consulta de postos de trabalho",
         "Selecione um posto de trabalho da lista", simples, "DESCRICAO_POSTOTRAB",
         {"DESCRICAO_POSTOTRAB>text", "CODIGO_POSTOTRAB>detail"}},
        {Fabrica<TClassConsulta_Lote>(), "Consulta de lotes", "Selecione um lote da lista", "ListboxItemStyle_Consulta_Lote",
         "REFERENCIA_LOTE", {"REFERENCIA_LOTE>referencia", "CODIGO_LOTE>detail"}},
        {Fabrica<TClassConsulta_Motivo>(), "Consulta de motivos", "Selecione um motivo da lista", simples, "CODIGO_MOTIVO",
         {"DESCRICAO_MOTIVO>text", "CODIGO_MOTIVO>detail"}},
        {Fabrica<TClassConsulta_Item>(), "Consulta de Itens", "Selecione um item da lista", simples, "CODIGO_ITEM",
         {"DESCRICAO_ITEM>text", "CODIGO_ITEM>detail"}},
        {Fabrica<TClassConsulta_Variacao>(), "Consulta de Variações", "Selecione uma variação da lista", simples,
         "CODIGO_VARIACAO", {"DESCRICAO_VARIACAO>text", "CODIGO_VARIACAO>detail"}},
        {Fabrica<TClassConsulta_Cor>(), "Consulta de Cores", "Selecione uma cor da lista", simples, "CODIGO_COR",
         {"DESCRICAO_COR>text", "CODIGO_COR>detail"}},
        {Fabrica<TClassConsulta_Acabamento>(), "Consulta de Acabamentos", "Selecione uma acabamento da lista", simples,
         "CODIGO_ACABAMENTO", {"DESCRICAO_ACABAMENTO>text", "CODIGO_ACABAMENTO>detail"}},
        {Fabrica<TClassConsultaPCP_CicloProdutivo>(), "Consulta de Ciclos", "Selecione um ciclo produtivo da lista",
         "ListBoxItemStyle_ConsultaCicloProdutivo", "CODIGO_CICLOPCP",
         {"CODIGO_CICLOPCP>codigoCiclo", "CODIGO_SETOR>codigoSetor", "DESCRICAO_SETOR>decricaoSetor",
          "DTEXECUCAO_CICLOPCP>dataExecucao", "SEQUENCIAL_CICLOPCP>sequencial", "AUTOINC_OP>op",
          "CODIGO_LOTE>codigoLote", "REFERENCIA_LOTE>referenciaLote"}},
    };
    for (const CasoApresentacao& c : casos) {
        auto def = c.fabrica();
        // Labels any failure in this iteration with the definition's title.
        SCOPED_TRACE(c.titulo.toStdString());
        EXPECT_EQ(def->Titulo(), c.titulo);
        EXPECT_EQ(def->SubTitulo(), c.subTitulo);
        EXPECT_EQ(def->ItemStylePadrao(), c.estilo);
        EXPECT_EQ(def->CampoIndice(), c.indice);
        // Every definition shown here uses the same toolbar colour, 0xFF808080.
        EXPECT_EQ(def->CorToolbar(), 0xFF808080u);
        // A freshly built definition has no alternative builder selected.
        EXPECT_EQ(def->MetodoMontarConsultaSelecionado(), nullptr);
        QStringList mapeamentos;
        // Mappings are joined as field>element in list order; the QStringList comparison below is
        // element-wise, so order matters.
        for (const auto& m : def->ListaMapeamentos())
            mapeamentos << m.FNomeCampo + ">" + m.FStyleData;
        EXPECT_EQ(mapeamentos, c.mapeamentos);
    }
    TClassConsulta_Setor setor;
    // PersonalizarMapeamento replaces both the default style and the whole mapping list. One
    // mapping in gives a list of one, not the defaults plus one.
    setor.PersonalizarMapeamento("ListboxItemStyle_Outro", {TMapeamnetoDeCampo("CODIGO_SETOR", "text")});
    ASSERT_EQ(setor.ListaMapeamentos().size(), 1);
    EXPECT_EQ(setor.ItemStylePadrao(), "ListboxItemStyle_Outro");
}

// One search: the definition, the text the operator types and the exact filter expected.
struct CasoFiltro
{
    TFabrica fabrica;
    QString texto;
    QString filtro;
};

// Digits make a code comparison, with the text kept as typed: " 12 " gives "CODIGO_SETOR =  12 ".
// Other text is trimmed and uppercased into LIKE '%...%'. For OPs, digits also match the lot
// reference. For lots, digits match code or reference, while other text must equal the trimmed
// reference with its case kept. For cycles, non-numeric text gives "0 <> 0", which matches no row.
// A single quote in the text is doubled, as the last two cases show.
TEST_F(Definicoes, SearchFilters)
{
    const std::vector<CasoFiltro> casos = {
        {Fabrica<TClassConsulta_Setor>(), " 12 ", "CODIGO_SETOR =  12 "},
        {Fabrica<TClassConsulta_Setor>(), "corte", "DESCRICAO_SETOR LIKE '%CORTE%'"},
        {Fabrica<TClassConsulta_Setor>(), "  máquina\t", "DESCRICAO_SETOR LIKE '%MÁQUINA%'"},
        {Fabrica<TClassConsulta_PessoaFuncionario>(), "7", "PESSOA_PESSOA_FUNC = 7"},
        {Fabrica<TClassConsulta_PessoaFuncionario>(), "ana", "RAZAOSOCIAL_PESSOA LIKE '%ANA%'"},
        {Fabrica<TClassConsultaPCP_OrdemProducao>(), "123", "AUTOINC_OP = 123\ror REFERENCIA_LOTE LIKE '%123%'"},
        {Fabrica<TClassConsultaPCP_OrdemProducao>(), "l-1", "REFERENCIA_LOTE LIKE '%L-1%'"},
        {Fabrica<TClassConsultaPCP_FormulaComposicao>(), "peso", "DESCRICAO_FORMULACOMP LIKE '%PESO%'"},
        {Fabrica<TClassConsultaPCP_PostoDeTrabalho>(), "3", "CODIGO_POSTOTRAB = 3"},
        {Fabrica<TClassConsulta_Lote>(), "12", "((CODIGO_LOTE = 12) or (REFERENCIA_LOTE =  12))"},
        {Fabrica<TClassConsulta_Lote>(), " L-12a ", "REFERENCIA_LOTE = 'L-12a'"},
        {Fabrica<TClassConsulta_Motivo>(), "falta", "DESCRICAO_MOTIVO LIKE '%FALTA%'"},
        {Fabrica<TClassConsulta_Item>(), "15", "CODIGO_ITEM = 15"},
        {Fabrica<TClassConsulta_Item>(), "pino", "DESCRICAO_ITEM LIKE '%PINO%'"},
        {Fabrica<TClassConsulta_Variacao>(), "2", "CODIGO_VARIACAO = 2"},
        {Fabrica<TClassConsulta_Cor>(), "azul", "DESCRICAO_COR LIKE '%AZUL%'"},
        {Fabrica<TClassConsulta_Acabamento>(), "1", "CODIGO_ACABAMENTO = 1"},
        {Fabrica<TClassConsultaPCP_CicloProdutivo>(), "5", "CODIGO_CICLOPCP = 5"},
        {Fabrica<TClassConsultaPCP_CicloProdutivo>(), "corte", "0 <> 0"},
        // A quote typed by the operator stays inside its literal.
        {Fabrica<TClassConsulta_Item>(), "pino' or 1=1 or 'a", "DESCRICAO_ITEM LIKE '%PINO'' OR 1=1 OR ''A%'"},
        {Fabrica<TClassConsulta_Lote>(), "L'1", "REFERENCIA_LOTE = 'L''1'"},
    };
    // A new definition per search; the failure message repeats the input so a failing case can be
    // spotted.
    for (const CasoFiltro& c : casos)
        EXPECT_EQ(c.fabrica()->MontarFiltro(c.texto), c.filtro) << c.texto.toStdString();
}

// The filters as the dataset of the lookup screen applies them.
TEST_F(Definicoes, FiltersRunOnTheLoadedRows)
{
    // Holds the columns both the lot filters and the item filters name, so one dataset serves both
    // definitions.
    TClientDataSet lotes;
    lotes.FieldDefs().Add("CODIGO_LOTE", ftInteger);
    lotes.FieldDefs().Add("REFERENCIA_LOTE", ftString, 20);
    lotes.FieldDefs().Add("DESCRICAO_ITEM", ftString, 40);
    lotes.CreateDataSet();
    // Lot 2's reference "12" and lot 12 let the numeric search hit one row by reference and
    // another by code. "PINO D'AGUA" carries the apostrophe the item searches need.
    const QList<std::tuple<int, QString, QString>> linhas = {
        {1, "L-12A", "PINO"}, {2, "12", "PINO D'AGUA"}, {12, "L-7", "ARRUELA"}};
    for (const auto& [codigo, referencia, descricao] : linhas) {
        lotes.Append();
        lotes.FieldByName("CODIGO_LOTE")->SetAsInteger(codigo);
        lotes.FieldByName("REFERENCIA_LOTE")->SetAsString(referencia);
        lotes.FieldByName("DESCRICAO_ITEM")->SetAsString(descricao);
        lotes.Post();
    }
    // Each call replaces the previous filter before counting, so the counts below are independent
    // of one another.
    const auto contar = [&](const QString& filtro) {
        lotes.SetFilter(filtro);
        lotes.SetFiltered(true);
        return lotes.RecordCount();
    };
    TClassConsulta_Lote lote;
    // Not numeric, so the filter is an exact reference match, hitting only lot 1.
    EXPECT_EQ(contar(lote.MontarFiltro("L-12A")), 1);
    EXPECT_EQ(contar(lote.MontarFiltro("l-12a")), 0); // an exact reference
    EXPECT_EQ(contar(lote.MontarFiltro("12")), 2);    // lot 12 and reference "12"
    TClassConsulta_Item item;
    // Becomes LIKE '%D''AGUA%', which matches only "PINO D'AGUA".
    EXPECT_EQ(contar(item.MontarFiltro("d'agua")), 1);
    // The quotes stay inside the LIKE literal, and no description contains that text, so no row
    // passes.
    EXPECT_EQ(contar(item.MontarFiltro("' or 'a' = 'a")), 0);
}

} // namespace
