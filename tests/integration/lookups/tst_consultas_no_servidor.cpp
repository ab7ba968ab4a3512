/*
 * Runs the lookup definitions, with their default and alternative query builders, against the demo
 * data through TConsulta::Executar, checking each result's row count and codes. One server with a
 * signed-in client serves the whole suite. Other tests follow an item's variation, colour and
 * finish down one level at a time, and check how Executar reports an empty result and failures.
 */
#include "ConsultasNoServidor.h"

#include <ClassCaixasDeDialogos.h>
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
#include <ClientDataSet.h>
#include <UConsulta.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A single server is started for the suite and deleted after it; its constructor installs the
// counted server that every lookup here goes through.
class ConsultasDemo : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { servidor = new ConsultasNoServidor; }
    static void TearDownTestSuite()
    {
        delete servidor;
        servidor = nullptr;
    }
    static inline ConsultasNoServidor* servidor = nullptr;
};

// The codes of a lookup's rows, through TConsulta.Executar.
QList<int> Codigos(TClassConsulta_Pai& def, const TArrayParametros& parametros, const QString& condicoes,
                   const QString& campo)
{
    // The dataset is only reachable inside the callback, so codes are copied out as the rows are
    // walked from First to Eof.
    QList<int> codigos;
    TConsulta::Executar(def, parametros, condicoes, [&](TClientDataSet& ds) {
        for (ds.First(); !ds.Eof(); ds.Next())
            codigos << ds.FieldByName(campo)->AsInteger();
    });
    return codigos;
}

// One lookup to run, and the bounds its result must meet.
struct Caso
{
    const char* nome;
    std::function<std::unique_ptr<TClassConsulta_Pai>()> fabrica;
    // Null means the definition's default query; otherwise this builder replaces it.
    TMetodoMontarConsulta alternativa;
    TArrayParametros parametros;
    QString condicoes;
    QString campo;                            // the code column read back
    // Bounds are inclusive; equal values demand an exact count.
    int minimo;                               // rows at least
    int maximo;                               // rows at most
    std::function<bool(int codigo)> aceito;   // every code must pass
};

// F returns a factory, so each case builds a fresh definition and an alternative builder never
// carries over to the next case.
template <class T>
auto F()
{
    return [] { return std::make_unique<T>(); };
}

// For cases where only the count matters.
const auto Todos = [](int) { return true; };

// The expected processes of sector 1 follow the rule in the comment below: (21 − 21) mod 13 + 1 =
// 1 and (34 − 21) mod 13 + 1 = 1.
TEST_F(ConsultasDemo, EveryDefaultAndAlternativeQueryRunsOnTheDemoData)
{
    // Demo: sectors 1..13 active, 14 inactive; processes 21..38 active, 39..40 inactive, each on sector
    // (p - 21) mod 13 + 1; reasons 1..11 of type 3 active; items 1..2,400; lots 1..170.
    const std::vector<Caso> casos = {
        {"setores", F<TClassConsulta_Setor>(), nullptr, {}, {}, "CODIGO_SETOR", 33, 41, Todos},
        {"processos por condição", F<TClassConsulta_Setor>(), nullptr, {}, "SETOR.TIPO_SETOR = 1", "CODIGO_SETOR", 20,
         20, [](int c) { return c >= 21 && c <= 40; }},
        {"setores para apontamento", F<TClassConsulta_Setor>(), &TClassConsulta_Setor::ConsultaAlt_SetoresParaApontamento,
         {}, "SETOR.TIPO_SETOR = 0", "CODIGO_SETOR", 13, 13, [](int c) { return c >= 1 && c <= 13; }},
        {"processos do setor 1", F<TClassConsulta_Setor>(), &TClassConsulta_Setor::ConsultaAlt_ProcessosDeUmSetor, {1}, {},
         "CODIGO_SETOR", 2, 2, [](int c) { return c == 21 || c == 34; }},
        {"setores de fluxo normal do item 15 no setor 4", F<TClassConsulta_Setor>(),
         &TClassConsulta_Setor::ConsultaAlt_SetoresDeFluxoNormalDeItem, {15, 4}, {}, "CODIGO_SETOR", 1, 3,
         [](int c) { return c != 4; }},
        {"funcionários", F<TClassConsulta_PessoaFuncionario>(), nullptr, {}, {}, "PESSOA_PESSOA_FUNC", 260, 261, Todos},
        {"funcionários ativos", F<TClassConsulta_PessoaFuncionario>(), nullptr, {0}, "PESSOA.CODIGO_PESSOA < 100",
         "PESSOA_PESSOA_FUNC", 80, 97, [](int c) { return c < 100; }},
        {"ordens da empresa 1", F<TClassConsultaPCP_OrdemProducao>(), nullptr, {1, 0}, {}, "AUTOINC_OP", 541, 541,
         [](int c) { return c <= 540; }},
        {"ordens sem restrição", F<TClassConsultaPCP_OrdemProducao>(), nullptr, {0, 0}, "PCP_ORDEMPRODUCAO.LOTE_OP = 3",
         "AUTOINC_OP", 4, 4, [](int c) { return c >= 9 && c <= 12; }},
        {"ordens do setor 3", F<TClassConsultaPCP_OrdemProducao>(),
         &TClassConsultaPCP_OrdemProducao::ConsultaAlt_OPsPorSetorEData, {1, 0, 3, 0}, {}, "AUTOINC_OP", 1, 540,
         [](int c) { return c >= 1 && c <= 540; }},
        {"fórmulas", F<TClassConsultaPCP_FormulaComposicao>(), nullptr, {}, "TIPO_FORMULACOMP in (3)",
         "CODIGO_FORMULACOMP", 4, 5, [](int c) { return c <= 4; }},
        {"postos", F<TClassConsultaPCP_PostoDeTrabalho>(), nullptr, {}, {}, "CODIGO_POSTOTRAB", 40, 41, Todos},
        {"lotes", F<TClassConsulta_Lote>(), nullptr, {}, {}, "CODIGO_LOTE", 170, 171, Todos},
        {"motivos de parada", F<TClassConsulta_Motivo>(), nullptr, {3}, {}, "CODIGO_MOTIVO", 11, 11,
         [](int c) { return c >= 1 && c <= 11; }},
        {"itens", F<TClassConsulta_Item>(), nullptr, {}, "CODIGO_ITEM between 1 and 100", "CODIGO_ITEM", 100, 100, Todos},
        {"itens do setor 4", F<TClassConsulta_Item>(), &TClassConsulta_Item::ConsultaAlt_ItensDoSetorEAlternativos, {4},
         {}, "CODIGO_ITEM", 100, 2400, [](int c) { return c % 97 != 0; }},
        {"variações", F<TClassConsulta_Variacao>(), nullptr, {}, {}, "CODIGO_VARIACAO", 2, 1000, Todos},
        {"variações do item 15", F<TClassConsulta_Variacao>(), &TClassConsulta_Variacao::ConsultaAlt_VariacoesDeItem,
         {15}, {}, "CODIGO_VARIACAO", 1, 100, [](int c) { return c > 0; }},
        {"cores", F<TClassConsulta_Cor>(), nullptr, {}, {}, "CODIGO_COR", 2, 1000, Todos},
        {"cores do item 15", F<TClassConsulta_Cor>(), &TClassConsulta_Cor::ConsultaAlt_CoresDeItem,
         {15, 0, 0, false, false}, {}, "CODIGO_COR", 1, 100, [](int c) { return c > 0; }},
        {"acabamentos", F<TClassConsulta_Acabamento>(), nullptr, {}, {}, "CODIGO_ACABAMENTO", 2, 1000, Todos},
        {"acabamentos do item 15", F<TClassConsulta_Acabamento>(),
         &TClassConsulta_Acabamento::ConsultaAlt_AcabamentosDeItem, {15, 0, 0, false, false}, {}, "CODIGO_ACABAMENTO",
         1, 100, [](int c) { return c > 0; }},
        {"ciclos da empresa 1", F<TClassConsultaPCP_CicloProdutivo>(), nullptr, {1},
         "PCP_CICLO_PRODUTIVO.SETOR_CICLOPCP = 3", "CODIGO_CICLOPCP", 100, 400, Todos},
    };
    for (const Caso& c : casos) {
        // Failures inside the loop carry the case's name.
        SCOPED_TRACE(c.nome);
        auto def = c.fabrica();
        if (c.alternativa)
            def->UtilizarMetodoMontarConsultaAlternativo(c.alternativa);
        const QList<int> codigos = Codigos(*def, c.parametros, c.condicoes, c.campo);
        EXPECT_GE(codigos.size(), c.minimo);
        EXPECT_LE(codigos.size(), c.maximo);
        // Every returned code must pass; an empty result passes this loop, which is why minimo is
        // checked first.
        for (int codigo : codigos)
            EXPECT_TRUE(c.aceito(codigo)) << codigo;
    }
}

TEST_F(ConsultasDemo, DetailsOfAnItemNarrowByItsDistinguishedLevels)
{
    // Item 15 distinguishes variation, colour and finish: each level narrows the next one.
    TClassConsulta_Variacao variacao;
    // The alternative builder is set once per object and used by each later call on it; cor serves
    // both colour queries.
    variacao.UtilizarMetodoMontarConsultaAlternativo(&TClassConsulta_Variacao::ConsultaAlt_VariacoesDeItem);
    const QList<int> variacoes = Codigos(variacao, {15}, {}, "CODIGO_VARIACAO");
    ASSERT_FALSE(variacoes.isEmpty());
    TClassConsulta_Cor cor;
    cor.UtilizarMetodoMontarConsultaAlternativo(&TClassConsulta_Cor::ConsultaAlt_CoresDeItem);
    // With variation 0 and both flags false, the colours of item 15 are not narrowed by a
    // variation.
    const QList<int> todas = Codigos(cor, {15, 0, 0, false, false}, {}, "CODIGO_COR");
    // The same lookup with the first variation and the fourth parameter true may return no more
    // colours than the unrestricted one.
    const QList<int> daVariacao = Codigos(cor, {15, variacoes.first(), 0, true, false}, {}, "CODIGO_COR");
    EXPECT_FALSE(daVariacao.isEmpty());
    EXPECT_LE(daVariacao.size(), todas.size());
    TClassConsulta_Acabamento acabamento;
    acabamento.UtilizarMetodoMontarConsultaAlternativo(&TClassConsulta_Acabamento::ConsultaAlt_AcabamentosDeItem);
    // Finish is asked with the first variation and its first colour, both flags true, and must
    // still find at least one.
    EXPECT_FALSE(
        Codigos(acabamento, {15, variacoes.first(), daVariacao.first(), true, true}, {}, "CODIGO_ACABAMENTO").isEmpty());
}

TEST_F(ConsultasDemo, ExecutarCallsBackOnAnEmptyResultAndWrapsFailures)
{
    TClassConsulta_Motivo motivo;
    int chamadas = 0;
    int linhas = -1;
    // A condition that matches no reason still calls back, once, with an empty dataset.
    TConsulta::Executar(motivo, {}, "MOTIVO.CODIGO_MOTIVO = 999", [&](TClientDataSet& ds) {
        ++chamadas;
        linhas = ds.RecordCount();
    });
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(linhas, 0);

    // Gives the caught exception's message, or an empty string when nothing was thrown, so a
    // missing failure fails the comparison.
    const auto mensagem = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const EDozEvuridException& e) {
            return e.Message();
        }
        return QString();
    };
    // Each failure below carries this prefix before the underlying message.
    const QString prefixo = QStringLiteral("Não foi possível executar a consulta\r\rMensagem Original: ");
    chamadas = 0;
    // Two parameters are rejected before any row is fetched, so the callback never runs; chamadas
    // is checked last.
    EXPECT_EQ(mensagem([&] { TConsulta::Executar(motivo, {3, 4}, [&](TClientDataSet&) { ++chamadas; }); }),
              prefixo + "A consulta padrão de motivos deve receber no máximo um parametro informando o tipo de "
                        "motivo desejado ( [TIPO_MOTIVO] ou [] ) ");
    // An unknown column fails in the database; only the prefix is checked, the rest being the
    // server's text.
    EXPECT_TRUE(mensagem([&] { TConsulta::Executar(motivo, {}, "COLUNA_QUE_NAO_EXISTE = 1", nullptr); })
                    .startsWith(prefixo));
    // An exception thrown by the callback itself is wrapped the same way.
    EXPECT_EQ(mensagem([&] {
                  TConsulta::Executar(motivo, {}, [](TClientDataSet&) { throw Exception(QStringLiteral("motivo 0")); });
              }),
              prefixo + "motivo 0");
    EXPECT_EQ(chamadas, 0);
}

} // namespace
