// The operator's work on a cycle against the real application server; every check reads what the
// database holds afterwards.
#include "CicloNoServidor.h"

#include <ClassCaixasDeDialogos.h>
#include <ERP.PCP.AjusteDeMaquina.h>

#include <gtest/gtest.h>

namespace {

using TDM = TDMMobileCadPCP_CicloProdutivo;

// Builds a bare time of day with no date. Callers add Dia when they need a full moment, and pass
// it bare where the module takes times within the cycle.
TDateTime Hr(int h, int m, int s = 0, int ms = 0)
{
    return EncodeTime(h, m, s, ms);
}

// A null or empty column prints as "null", so a missing value shows up in the failure message
// instead of failing on conversion. Any other value is read as a TDateTime and shown as hours,
// minutes and seconds.
QString Hms(const Variant& v)
{
    return v.IsNullOrEmpty() ? QStringLiteral("null") : FormatDateTime("hh:nn:ss", v.ToDateTime());
}

class CicloNoServidorTest : public ::testing::Test
{
protected:
    // One server and one signed-in session serve the whole suite. Nothing recorded is removed, so
    // each test works on a cycle of its own and must not count on records made by other tests.
    static void SetUpTestSuite() { ambiente = new CicloNoServidor; }
    static void TearDownTestSuite()
    {
        delete ambiente;
        ambiente = nullptr;
    }
    static inline CicloNoServidor* ambiente = nullptr;

    // Most tests share this day, and their cycles pile up on it. Only the first test, which uses a
    // day of its own, can expect sequence number 1.
    const TDateTime Dia = EncodeDate(2026, 12, 14);

    // Every module talks to the same counted server, so a second module works as a fresh read of
    // what the database holds.
    std::unique_ptr<TDM> NovoModulo() { return std::make_unique<TDM>(ambiente->Contado); }

    // A cycle of the day, started at 08:00 and loaded.
    int32_t CicloIniciado(TDM& dm, int32_t formula)
    {
        const int32_t codigo = ambiente->NovoCiclo(dm, Dia, formula);
        // EXPECT rather than ASSERT: gtest's fatal assertions return from the enclosing function,
        // which only works in functions returning void.
        EXPECT_TRUE(dm.AbrirRegistro(codigo));
        dm.IniciarCiclo(Dia + Hr(8, 0));
        return codigo;
    }

    void InserirItem(TDM& dm, int processo, int item, int quantidade)
    {
        ambiente->InserirItem(dm, processo, item, quantidade);
    }

    void GravarAjuste(TDM& dm, TDateTime inicio, TDateTime fim)
    {
        TAjusteDeMaquina ajuste;
        // A machine adjustment with motive 1 and bare times of day, recorded through the module
        // the way the screen records it.
        ajuste.Motivo()->SetCodigo(1);
        ajuste.SetInicio(inicio);
        ajuste.SetFim(fim);
        dm.GravarAjusteDeMaquina(&ajuste);
    }
};

TEST_F(CicloNoServidorTest, OperadorRegistraCicloNovoQueAbreEmEspera)
{
    auto dm = NovoModulo();
    const TDateTime dia = EncodeDate(2031, 3, 4);
    // No other test uses this day, so sector 1 has no cycle there yet and the next sequence number
    // is 1. After one cycle is created it becomes 2.
    EXPECT_EQ(dm->BuscarProximoSequencial(1, dia), 1);
    const int32_t codigo = ambiente->NovoCiclo(*dm, dia, 0);
    // Creating a cycle leaves the module's main dataset closed, so AbrirRegistro must load the
    // cycle before any operation on it.
    EXPECT_FALSE(dm->CDSCadastro.Active());
    EXPECT_EQ(dm->BuscarProximoSequencial(1, dia), 2);

    const TestRow linha = ambiente->Ciclo(codigo);
    ASSERT_FALSE(linha.isEmpty());
    EXPECT_TRUE(linha.value("HORARIO_INICIO_CICLOPCP").IsNull());
    EXPECT_TRUE(linha.value("HORARIO_TERMINO_CICLOPCP").IsNull());
    EXPECT_EQ(linha.value("FORMULARATEIO_CICLOPCP").ToInt(), 0);
    EXPECT_EQ(linha.value("SEQUENCIAL_CICLOPCP").ToInt(), 1);

    EXPECT_TRUE(dm->AbrirRegistro(codigo));
    EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecEspera);
    // An unknown code returns false, yet it still becomes the current code and leaves the dataset
    // empty.
    EXPECT_FALSE(dm->AbrirRegistro(987654));
    EXPECT_EQ(dm->CodAtual, 987654);
    EXPECT_TRUE(dm->CDSCadastro.IsEmpty());
}

TEST_F(CicloNoServidorTest, OperadorIniciaEFinalizaCicloNosMinutosCertos)
{
    auto dm = NovoModulo();
    const int32_t codigo = ambiente->NovoCiclo(*dm, Dia, 0);
    ASSERT_TRUE(dm->AbrirRegistro(codigo));
    // The start is cut to the minute, so 08:59:59 is kept as 08:59:00.
    EXPECT_EQ(FormatDateTime("hh:nn:ss", dm->IniciarCiclo(Dia + Hr(8, 59, 59))), "08:59:00");
    EXPECT_EQ(Hms(ambiente->Ciclo(codigo).value("HORARIO_INICIO_CICLOPCP")), "08:59:00");
    EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecIniciado);

    // The end is rounded up to the next minute: 10:15:00.001 becomes 10:16:00, giving a total of
    // 10:16 - 08:59 = 01:17.
    EXPECT_EQ(FormatDateTime("hh:nn:ss", dm->FinalizarCiclo(Dia + Hr(10, 15, 0, 1))), "10:16:00");
    const TestRow linha = ambiente->Ciclo(codigo);
    EXPECT_EQ(Hms(linha.value("HORARIO_TERMINO_CICLOPCP")), "10:16:00");
    EXPECT_EQ(Hms(linha.value("TEMPO_TOTAL_CICLOPCP")), "01:17:00");
    EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecFinalizado);
}

TEST_F(CicloNoServidorTest, OperadorAbreAjusteDuranteInterrupcao)
{
    auto dm = NovoModulo();
    const int32_t codigo = CicloIniciado(*dm, 0);
    // An unforeseen interruption (false is stored as "N") is left open. The adjustment then starts
    // inside it, and the state reports the adjustment.
    dm->IniciarInterrupcao(6, "FALTA DE MATERIAL", false);
    EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecInterrupcao);
    TItem item;
    TMotivoAjusteDeMaquina motivo;
    motivo.SetCodigo(9);
    dm->IniciarAjusteDeMaquina(&item, &motivo, nullptr);
    EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecAjuste);

    const QList<TestRow> interrupcoes = ambiente->Registros(codigo, TDM::pcsInterrupcao);
    ASSERT_EQ(interrupcoes.size(), 1);
    EXPECT_TRUE(interrupcoes[0].value("HORAFIM_APONT").IsNull());
    EXPECT_EQ(interrupcoes[0].value("PREVISTA_APONT").ToString(), "N");
    ASSERT_EQ(ambiente->Registros(codigo, TDM::pcsAjusteDeMaquina).size(), 1);

    auto outro = NovoModulo();
    // A separate module loading the cycle finds the same state, so the state comes from the stored
    // records and not from one client's memory.
    ASSERT_TRUE(outro->AbrirRegistro(codigo));
    EXPECT_EQ(outro->EstadoDoCiclo(), TDM::ecAjuste);
    EXPECT_EQ(outro->CDSInterrupcoes.FieldByName("TIPOINTERRUPCAO_MOTIVO")->AsInteger(), 1);

    // Closed in the reverse order of opening: the adjustment first, then the interruption, which
    // gets its end time stored.
    dm->FinalizarAjusteDeMaquina();
    dm->FinalizarInterrupcao();
    EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecIniciado);
    EXPECT_FALSE(ambiente->Registros(codigo, TDM::pcsInterrupcao)[0].value("HORAFIM_APONT").IsNull());
}

TEST_F(CicloNoServidorTest, OperadorFinalizaCicloERateiaOTempoEntreOsItens)
{
    auto dm = NovoModulo();
    const int32_t codigo = CicloIniciado(*dm, 1);
    // Formula 1, from 08:00 to 10:00, is 120 min. Taking away the 30 min interruption and the 15
    // min adjustment leaves 75 min producing, shared as 56:15 and 18:45, which is the 3 to 1 ratio
    // of the quantities 30 and 10.
    dm->GravarInterrupcao(0, 2, "ALMOCO", true, Hr(8, 10), Hr(8, 40));
    GravarAjuste(*dm, Hr(9, 0), Hr(9, 15));
    InserirItem(*dm, TDM::pcsProducao, 13, 30);
    InserirItem(*dm, TDM::pcsProducao, 8, 10);
    dm->AplicarAlteracoesDetalhe(dm->CDSItensProduzidos);

    dm->FinalizarCiclo(Dia + Hr(10, 0));

    const QList<TestRow> itens = ambiente->Registros(codigo, TDM::pcsProducao);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(Hms(itens[0].value("TEMPOTOTAL_APONT")), "00:56:15");
    EXPECT_EQ(Hms(itens[1].value("TEMPOTOTAL_APONT")), "00:18:45");
    const TestRow ciclo = ambiente->Ciclo(codigo);
    EXPECT_EQ(Hms(ciclo.value("TEMPOPRODUZINDO_CICLOPCP")), "01:15:00");
    EXPECT_EQ(Hms(ciclo.value("TEMPOINTERRUPCOES_CICLOPCP")), "00:30:00");
    EXPECT_EQ(Hms(ciclo.value("TEMPOPREVISTOINTERRUP_CICLOPCP")), "00:30:00");
    EXPECT_EQ(Hms(ciclo.value("TEMPOAJUSTESMAQ_CICLOPCP")), "00:15:00");
}

TEST_F(CicloNoServidorTest, OperadorFinalizaCicloComInterrupcoesMaioresQueOCiclo)
{
    TRespondedorRoteirizado respondedor;
    auto dm = NovoModulo();
    const int32_t codigo = CicloIniciado(*dm, 1);
    // The 08:00-10:10 interruption (130 min) plus the 15 min adjustment exceed the 120 min cycle
    // by 25 min, so the time to share is -00:25:00.
    dm->GravarInterrupcao(0, 2, "ALMOCO", true, Hr(8, 0), Hr(10, 10));
    GravarAjuste(*dm, Hr(9, 0), Hr(9, 15));
    InserirItem(*dm, TDM::pcsProducao, 13, 30);
    dm->AplicarAlteracoesDetalhe(dm->CDSItensProduzidos);

    // The refusal shows one dialog box and aborts. Nothing of the end is stored, and the cycle
    // stays started.
    EXPECT_THROW(dm->FinalizarCiclo(Dia + Hr(10, 0)), EAbort);

    ASSERT_EQ(respondedor.Caixas().size(), 1);
    EXPECT_TRUE(respondedor.UltimaMensagem().endsWith("Tempo a ratear..............: -00:25:00,000"))
        << respondedor.UltimaMensagem().toStdString();
    const TestRow ciclo = ambiente->Ciclo(codigo);
    EXPECT_TRUE(ciclo.value("HORARIO_TERMINO_CICLOPCP").IsNull());
    EXPECT_TRUE(ambiente->Registros(codigo, TDM::pcsProducao)[0].value("TEMPOTOTAL_APONT").IsNull());
    EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecIniciado);
}

TEST_F(CicloNoServidorTest, ErroDoServidorNaGravacaoDeixaClienteIgualAoBanco)
{
    auto dm = NovoModulo();
    const int32_t codigo = CicloIniciado(*dm, 0);
    dm->GravarInterrupcao(0, 3, "CAFE", true, Hr(8, 10), Hr(8, 20));
    InserirItem(*dm, TDM::pcsProducao, 13, 5);
    dm->AplicarAlteracoesDetalhe(dm->CDSItensProduzidos);
    // Reloaded, so that the client also holds what the server fills in (descriptions, cycle links).
    ASSERT_TRUE(dm->AbrirRegistro(codigo));

    // An item that does not exist: the database refuses the whole delta.
    InserirItem(*dm, TDM::pcsProducao, 99999999, 5);
    // The database refuses the whole item delta, valid rows included. The interruption with code
    // 99999999 throws as well.
    EXPECT_ANY_THROW(dm->AplicarAlteracoesDetalhe(dm->CDSItensProduzidos));
    EXPECT_THROW(dm->GravarInterrupcao(0, 99999999, "NAO EXISTE", false, Hr(9, 0), Hr(9, 5)), Exception);

    auto banco = NovoModulo();
    ASSERT_TRUE(banco->AbrirRegistro(codigo));
    // After both failures the client holds no pending change, and its data as JSON text equals
    // that of a fresh load.
    EXPECT_EQ(dm->CDSCadastro.ChangeCount(), 0);
    EXPECT_EQ(QString::fromUtf8(dm->CDSCadastro.Data(false).ToJsonText()).toStdString(),
              QString::fromUtf8(banco->CDSCadastro.Data(false).ToJsonText()).toStdString());
    EXPECT_EQ(ambiente->Registros(codigo, TDM::pcsProducao).size(), 1);
    EXPECT_EQ(ambiente->Registros(codigo, TDM::pcsInterrupcao).size(), 1);
}

TEST_F(CicloNoServidorTest, OperadorExcluiItemDeCicloFinalizadoNumaSoGravacao)
{
    auto dm = NovoModulo();
    const int32_t codigo = CicloIniciado(*dm, 0);
    InserirItem(*dm, TDM::pcsProducao, 13, 30);
    InserirItem(*dm, TDM::pcsRetrabalho, 8, 10);
    dm->AplicarAlteracoesDetalhe(dm->CDSItensProduzidos);
    // Formula 0, from 08:00 to 10:00: a total of 2 h split over a production item and a rework
    // item.
    dm->FinalizarCiclo(Dia + Hr(10, 0));
    const TestRow antes = ambiente->Ciclo(codigo);
    EXPECT_EQ(Hms(antes.value("TEMPO_TOTAL_CICLOPCP")), "02:00:00");

    // The request log is cleared so that only what the deletion sends is counted.
    ambiente->Contado->Zerar();
    ASSERT_TRUE(dm->CDSItensProduzidos.Locate("PROCESSO_APONT", Variant(int(TDM::pcsRetrabalho))));
    dm->ExcluirItemProduzidoSelecionado();

    // Deleting the item of an ended cycle and storing the recomputed cycle times travel in a
    // single ApplyUpdates.
    EXPECT_EQ(ambiente->Contado->Metodos.count("TSMCadPCP_CicloProdutivo.DSPCadastro.ApplyUpdates"), 1)
        << ambiente->Contado->Metodos.join(", ").toStdString();
    EXPECT_TRUE(ambiente->Registros(codigo, TDM::pcsRetrabalho).isEmpty());
    const TestRow depois = ambiente->Ciclo(codigo);
    // With the rework item gone, all 2 h move to production and to the one remaining item.
    EXPECT_EQ(Hms(depois.value("TEMPORETRABALHANDO_CICLOPCP")), "00:00:00");
    EXPECT_EQ(Hms(depois.value("TEMPOPRODUZINDO_CICLOPCP")), "02:00:00");
    EXPECT_EQ(Hms(ambiente->Registros(codigo, TDM::pcsProducao)[0].value("TEMPOTOTAL_APONT")), "02:00:00");
}

} // namespace
