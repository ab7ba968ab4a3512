/*
 * Tests the domain entity classes: defaults of fresh objects and of the sub-objects reached
 * through them, observer notifications from setters, ToString forms, Assign, person-type
 * conversion, and a sector owning its processes. Observers attach to a subject and are told by
 * name, and CountingObserver counts how often it was told. Most tests are tables of cases, and
 * each case builds fresh objects so no state carries between cases. Assign copies from the object
 * it is called on into its argument, and only copies sub-objects the source has.
 */
#include "ERP.AcabamentoDeItem.h"
#include "ERP.Item.h"
#include "ERP.PCP.AjusteDeMaquina.h"
#include "ERP.PCP.CicloDeProducao.h"
#include "ERP.PCP.MotivoInterrupcao.h"
#include "Empresa.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Counts Update calls. The name passed to the inherited constructor picks which notifications
// reach it; these tests give the empty name to an observer that must see every notification.
class CountingObserver : public TObserver
{
public:
    using TObserver::TObserver;
    void Update() override { ++updates; }
    int updates = 0;
};

TEST(Entidades, FreshObjectsHoldTheirDefaults)
{
    struct Case
    {
        const char* what;
        std::function<QString()> read;
        QString expected;
    };
    // Each case builds a fresh object, follows its chain of sub-objects and reads one default.
    // Numbers are turned into text so all cases share one comparison.
    const std::vector<Case> cases = {
        {"ciclo Responsavel.NomeRazao", [] { return TCicloProdutivo().Responsavel()->NomeRazao(); }, "INDEFINIDA"},
        {"ciclo CentroDeTrabalho.Descricao", [] { return TCicloProdutivo().CentroDeTrabalho()->Descricao(); },
         "INDEFINIDO"},
        {"ciclo Sequencial", [] { return QString::number(TCicloProdutivo().Sequencial()); }, "0"},
        {"ciclo OrdemDeProducao.Turno", [] { return QString::number(TCicloProdutivo().OrdemDeProducao()->Turno()); },
         "-1"},
        {"ciclo Lote.Referencia", [] { return TCicloProdutivo().Lote()->Referencia(); }, "INDEF"},
        {"ciclo FormulaDeRateio.Descricao", [] { return TCicloProdutivo().FormulaDeRateio()->Descricao(); },
         "INDEFINIDA"},
        {"formula TipoFormula", [] { return QString::number(TFormulaRateioApontamento().TipoFormula()); }, "3"},
        {"pessoa ApelidoNomeFantasia", [] { return TPessoa().ApelidoNomeFantasia(); }, "INDEFINIDA"},
        {"pessoa Tipo", [] { return QString::number(TPessoa().Tipo()); }, QString::number(tpsFisica)},
        {"posto Setor.PessoaResponsavel.Matricula",
         [] { return TPostoDeTrabalho().Setor()->PessoaResponsavel()->Matricula(); }, ""},
        {"item Variacao.Descricao", [] { return TItem().Variacao()->Descricao(); }, "INDEFINIDA"},
        {"item Acabamento.Descricao", [] { return TItem().Acabamento()->Descricao(); }, "INDEFINIDO"},
        {"item Cor.CorDePreparacao.Descricao", [] { return TItem().Cor()->CorDePreparacao()->Descricao(); },
         "INDEFINIDA"},
        {"item DifCor", [] { return QString::number(TItem().DifCor()); }, "1"},
        {"apontamento Inicio", [] { return QString::number(double(TApontamento().Inicio())); }, "-1"},
        {"apontamento Fim", [] { return QString::number(double(TApontamento().Fim())); }, "-1"},
        {"ajuste Previsto", [] { return QString::number(TAjusteDeMaquina().Previsto()); }, "1"},
        {"ajuste Motivo.TipoInterrupcao",
         [] { return QString::number(TAjusteDeMaquina().Motivo()->TipoInterrupcao()); }, "0"},
        {"ajuste Setor.Descricao", [] { return TAjusteDeMaquina().Setor()->Descricao(); }, "INDEFINIDO"},
    };
    // The label names the failing case in the test output.
    for (const Case& c : cases)
        EXPECT_EQ(c.read(), c.expected) << c.what;
}

TEST(Entidades, SettersNotifyTheirOwnNameOnly)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<TClasseBase>()> make;
        std::function<void(TClasseBase&)> set;
        QString notified; // empty: the setter does not notify
    };
    auto ordem = [] { return std::make_unique<TOrdemDeProducao>(); };
    auto ciclo = [] { return std::make_unique<TCicloProdutivo>(); };
    // Each setter must notify exactly once under the listed name. Both an empty-named observer and
    // one with that name must see it. An empty entry means the setter tells no one.
    const std::vector<Case> cases = {
        {"ordem PrevisaoFinal", ordem,
         [](TClasseBase& o) { static_cast<TOrdemDeProducao&>(o).SetPrevisaoFinal(45000); }, "Previsaofinal"},
        {"ordem Turno", ordem, [](TClasseBase& o) { static_cast<TOrdemDeProducao&>(o).SetTurno(2); }, "Turno"},
        {"ciclo DataDeExecucao", ciclo,
         [](TClasseBase& o) { static_cast<TCicloProdutivo&>(o).SetDataDeExecucao(45000.75); }, "DataDeExecucao"},
        {"ciclo QuantidadeDePessoas", ciclo,
         [](TClasseBase& o) { static_cast<TCicloProdutivo&>(o).SetQuantidadeDePessoas(4); }, "QuantidadeDePessoas"},
        {"ciclo Codigo", ciclo, [](TClasseBase& o) { static_cast<TCicloProdutivo&>(o).SetCodigo(4); }, ""},
        {"ciclo Observacoes", ciclo, [](TClasseBase& o) { static_cast<TCicloProdutivo&>(o).SetObservacoes("x"); },
         ""},
        {"funcionario PIS", [] { return std::make_unique<TFuncionario>(); },
         [](TClasseBase& o) { static_cast<TFuncionario&>(o).SetPIS("1"); }, "PIS"},
        {"funcionario NomeRazao", [] { return std::make_unique<TFuncionario>(); },
         [](TClasseBase& o) { static_cast<TFuncionario&>(o).SetNomeRazao("A"); }, "NomeRazao"},
        {"lote Fechamento", [] { return std::make_unique<TLote>(); },
         [](TClasseBase& o) { static_cast<TLote&>(o).SetFechamento(1); }, "Fechamento"},
        {"centro QuantidadeDePessoas", [] { return std::make_unique<TProcesso>(); },
         [](TClasseBase& o) { static_cast<TProcesso&>(o).SetQuantidadeDePessoas(3); }, "QuantidadeDePessoas"},
        {"formula Observacoes", [] { return std::make_unique<TFormulaRateioApontamento>(); },
         [](TClasseBase& o) { static_cast<TFormulaRateioApontamento&>(o).SetObservacoes("o"); }, "Observacoes"},
        {"item Descricao", [] { return std::make_unique<TItem>(); },
         [](TClasseBase& o) { static_cast<TItem&>(o).SetDescricao("d"); }, ""},
        {"motivo Codigo", [] { return std::make_unique<TMotivoInterrupcao>(); },
         [](TClasseBase& o) { static_cast<TMotivoInterrupcao&>(o).SetCodigo(1); }, ""},
    };
    for (const Case& c : cases) {
        auto subject = c.make();
        // When nothing is expected, the named observer gets "-", a name no setter here announces,
        // so both counts must stay 0.
        CountingObserver all(""), named(c.notified.isEmpty() ? QString("-") : c.notified);
        subject->Attach(&all);
        subject->Attach(&named);
        c.set(*subject);
        EXPECT_EQ(all.updates, c.notified.isEmpty() ? 0 : 1) << c.what;
        EXPECT_EQ(named.updates, c.notified.isEmpty() ? 0 : 1) << c.what;
    }
}

TEST(Entidades, PrevisaoFinalDoesNotReachAnObserverOfItsPropertyName)
{
    TOrdemDeProducao ordem;
    // Names are matched as exact text. The setter announces "Previsaofinal", so an observer of
    // "PrevisaoFinal" is not told, though the value is still stored.
    CountingObserver propertyName("PrevisaoFinal"), announced("Previsaofinal");
    ordem.Attach(&propertyName);
    ordem.Attach(&announced);
    ordem.SetPrevisaoFinal(45010);
    EXPECT_EQ(propertyName.updates, 0);
    EXPECT_EQ(announced.updates, 1);
    EXPECT_EQ(double(ordem.PrevisaoFinal()), 45010.0);
}

TEST(CicloProdutivo, DateSettersKeepTheWholeDay)
{
    struct Case
    {
        double given, stored;
    };
    // The stored date is the integer part: 45000.75 and 45000.999999 store 45000, and 0.5 stores
    // 0.
    const std::vector<Case> cases = {{45000.75, 45000}, {45000.0, 45000}, {45000.999999, 45000}, {0.5, 0}};
    for (const Case& c : cases) {
        TCicloProdutivo ciclo;
        CountingObserver execucao("DataDeExecucao"), prevista("DataPrevista");
        ciclo.Attach(&execucao);
        ciclo.Attach(&prevista);
        ciclo.SetDataDeExecucao(c.given);
        ciclo.SetDataPrevista(c.given);
        EXPECT_EQ(double(ciclo.DataDeExecucao()), c.stored) << c.given;
        EXPECT_EQ(double(ciclo.DataPrevista()), c.stored) << c.given;
        // Each date setter notifies its own name exactly once.
        EXPECT_EQ(execucao.updates, 1);
        EXPECT_EQ(prevista.updates, 1);
    }
}

TEST(Entidades, ToStringForms)
{
    struct Case
    {
        std::function<QString()> text;
        QString expected;
    };
    // A code with a description gives "[code] description"; a code alone gives the plain number.
    // TEmpresa puts no space after the bracket, TLote shows its reference instead of the
    // description, and TAjusteDeMaquina returns its class name.
    const std::vector<Case> cases = {
        {[] {
             TOrdemDeProducao o;
             o.SetCodigo(7);
             return o.ToString();
         },
         "7"},
        {[] {
             TOrdemDeProducao o;
             o.SetCodigo(7);
             o.SetDescricao("ABC");
             return o.ToString();
         },
         "[7] ABC"},
        {[] {
             TEmpresa e;
             e.Codigo = 1;
             e.RazaoSocial = "X";
             return e.ToString();
         },
         "[1]X"},
        {[] {
             TLote l;
             l.SetCodigo(3);
             l.SetDescricao("ignorada");
             return l.ToString();
         },
         "[3] INDEF"},
        {[] { return TFuncionario().ToString(); }, "[0] INDEFINIDA"},
        {[] { return TSetor().ToString(); }, "[0] INDEFINIDO"},
        {[] { return TVariacaoDeItem().ToString(); }, "[0] INDEFINIDA"},
        {[] { return TAjusteDeMaquina().ToString(); }, "TAjusteDeMaquina"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text(), c.expected);
}

TEST(CicloProdutivo, AssignCopiesIntoTheArgumentAndOnlyTheSubObjectsTheSourceHas)
{
    TCicloProdutivo origem;
    origem.SetCodigo(12);
    origem.SetDataDeExecucao(45000);
    origem.SetSequencial(3);
    origem.SetObservacoes("nota");
    origem.SetHoraInicio(0.25);
    origem.OrdemDeProducao()->SetCodigo(70);
    origem.OrdemDeProducao()->Lote()->SetCodigo(71); // the order's lot, not the cycle's
    origem.Responsavel()->SetMatricula("M1");

    TCicloProdutivo destino;
    destino.Lote()->SetCodigo(5);
    destino.Lote()->SetReferencia("L5");
    // One observer watches Sequencial on the target cycle, the other Codigo on the target's order.
    CountingObserver sequencial("Sequencial"), ordem("Codigo");
    destino.Attach(&sequencial);
    destino.OrdemDeProducao()->Attach(&ordem);

    // Assign writes into its argument, so destino receives origem's values.
    origem.Assign(&destino);

    EXPECT_EQ(destino.Codigo(), 12);
    EXPECT_EQ(double(destino.DataDeExecucao()), 45000.0);
    EXPECT_EQ(destino.Sequencial(), 3);
    EXPECT_EQ(destino.Observacoes(), QString("nota"));
    EXPECT_EQ(double(destino.HoraInicio()), 0.25);
    EXPECT_EQ(destino.OrdemDeProducao()->Codigo(), 70);
    // The order's own lot code travels with the order sub-object.
    EXPECT_EQ(destino.OrdemDeProducao()->Lote()->Codigo(), 71);
    EXPECT_EQ(destino.Responsavel()->Matricula(), QString("M1"));
    // Copying tells each watching observer once, on the cycle and on the nested order alike.
    EXPECT_EQ(sequencial.updates, 1);
    EXPECT_EQ(ordem.updates, 1);
    // The source never read its lot: the target keeps its own.
    EXPECT_EQ(destino.Lote()->Codigo(), 5);
    EXPECT_EQ(destino.Lote()->Referencia(), QString("L5"));
    // The source is left as it was.
    EXPECT_EQ(origem.Codigo(), 12);
}

TEST(Entidades, AssignChecksItsArgument)
{
    struct Case
    {
        const char* what;
        std::function<void()> assign;
        QString message; // empty: only the exception kind matters
    };
    TPessoa pessoa;
    TLote lote;
    TSetor setor;
    TProcesso processo;
    TMotivo motivo;
    TCicloProdutivo ciclo;
    TVariacaoDeItem variacao;
    // The message expected when Assign receives a null pointer.
    const QString semObjeto = "Não é possivel assinar um objeto que ainda não foi instanciado";
    const std::vector<Case> cases = {
        {"pessoa into none", [&] { pessoa.Assign(nullptr); }, semObjeto},
        {"ciclo into none", [&] { ciclo.Assign(nullptr); }, semObjeto},
        {"variacao into none", [&] { variacao.Assign(nullptr); }, semObjeto},
        {"pessoa into lote", [&] { pessoa.Assign(&lote); }, ""},
        {"funcionario into pessoa", [&] { TFuncionario().Assign(&pessoa); }, ""},
        {"processo into setor", [&] { processo.Assign(&setor); }, ""},
        {"motivo into ciclo", [&] { motivo.Assign(&ciclo); }, ""},
    };
    // Null arguments must raise an Exception with the fixed message. An argument of the wrong
    // class must raise EInvalidCast, whose handler is listed first so it is tried before the
    // general one.
    for (const Case& c : cases) {
        try {
            c.assign();
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const EInvalidCast&) {
            EXPECT_TRUE(c.message.isEmpty()) << c.what;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
    }
}

TEST(Entidades, AssignCopiesEveryListedPropertyAndSubObject)
{
    TAjusteDeMaquina origem;
    origem.SetCodigo(9);
    origem.SetInicio(0.5);
    origem.SetFluxo(tfAlternativo);
    origem.SetPrevisto(false);
    origem.Item()->SetReferencia("R");
    origem.Item()->Cor()->CorDePreparacao()->SetCodigo(44);
    origem.Motivo()->SetTipoInterrupcao(tiTrabalhando);
    origem.Motivo()->SetDescricao("Troca");

    TAjusteDeMaquina destino;
    destino.SetorDeFluxoNormal()->SetCodigo(8);
    // The source filled its item, the color's CorDePreparacao and the motive; the target had only
    // set SetorDeFluxoNormal.
    origem.Assign(&destino);

    EXPECT_EQ(destino.Codigo(), 9);
    EXPECT_EQ(double(destino.Inicio()), 0.5);
    // Fim was not set on the source, so it reads the default -1.
    EXPECT_EQ(double(destino.Fim()), -1.0);
    EXPECT_EQ(destino.Fluxo(), tfAlternativo);
    EXPECT_FALSE(destino.Previsto());
    EXPECT_EQ(destino.Item()->referencia(), QString("R"));
    EXPECT_EQ(destino.Item()->Cor()->CorDePreparacao()->Codigo(), 44);
    EXPECT_EQ(destino.Motivo()->TipoInterrupcao(), tiTrabalhando);
    EXPECT_EQ(destino.Motivo()->Descricao(), QString("Troca"));
    // The source never touched SetorDeFluxoNormal, so the target keeps its own code 8.
    EXPECT_EQ(destino.SetorDeFluxoNormal()->Codigo(), 8);

    TProcesso processo;
    processo.SetCodigo(2);
    processo.Setor()->SetCodigo(1);
    processo.Setor()->FormulaDeRateio()->SetCodigo(6);
    TProcesso copia;
    // Assign reaches two levels down: the process's Setor and that sector's FormulaDeRateio.
    processo.Assign(&copia);
    EXPECT_EQ(copia.Codigo(), 2);
    EXPECT_EQ(copia.Setor()->Codigo(), 1);
    EXPECT_EQ(copia.Setor()->FormulaDeRateio()->Codigo(), 6);

    // TEmpresa is filled in member order, and its Assign takes a reference instead of a pointer.
    TEmpresa empresa{1, "Razao", "Fantasia", "00.000.000/0001-00"};
    TEmpresa outra;
    empresa.Assign(outra);
    EXPECT_EQ(outra.ToString(), QString("[1]Razao"));
    EXPECT_EQ(outra.CNPJ, empresa.CNPJ);
}

TEST(Pessoa, ConverterTipoDePessoa)
{
    struct Case
    {
        QChar tipo;
        TTipoDePessoa expected;
    };
    // Both letters are accepted in either case.
    const std::vector<Case> cases = {{'J', tpsJuridica}, {'j', tpsJuridica}, {'F', tpsFisica}, {'f', tpsFisica}};
    for (const Case& c : cases)
        EXPECT_EQ(TPessoa::ConverterTipoDePessoa(c.tipo), c.expected) << c.tipo.toLatin1();

    // Any other character, including a space and a non-ASCII letter, throws an Exception whose
    // text starts with the character given.
    for (QChar invalid : {QChar('x'), QChar(' '), QChar(u'ç')}) {
        try {
            (void)TPessoa::ConverterTipoDePessoa(invalid);
            ADD_FAILURE() << "accepted " << QString(invalid).toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString(invalid) + " não represent um tipo de pessoa. Utilize J ou F");
        }
    }
}

TEST(Setor, OwnsItsProcesses)
{
    auto setor = std::make_unique<TSetor>();
    // The sector holds its processes as unique_ptr. Resetting it destroys the process together
    // with the Setor sub-object set through it.
    setor->Processos().push_back(std::make_unique<TProcesso>());
    setor->Processos().back()->Setor()->SetCodigo(1);
    EXPECT_EQ(setor->Processos().size(), 1u);
    setor.reset(); // the sanitizers report a leak or a double free here
}

} // namespace
