// The operator's work on a cycle against the real application server; every check reads what the
// database holds afterwards.
#include "CicloNoServidor.h"

#include <ClassCaixasDeDialogos.h>
#include <ClassFuncoesData.h>
#include <ERP.PCP.AjusteDeMaquina.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TDM = TDMMobileCadPCP_CicloProdutivo;

// Builds a bare time of day. Scenarios pass it as-is for times within the cycle and add a date for
// the cycle's start and end.
TDateTime Hr(int h, int m, int s = 0, int ms = 0)
{
    return EncodeTime(h, m, s, ms);
}

// A time of day (TIME) or a span (seconds) as the database holds it, as hours:minutes:seconds.
QString Hms(const Variant& v)
{
    if (v.IsNullOrEmpty())
        return QStringLiteral("null");
    // Span columns arrive as plain seconds, while time-of-day columns arrive as DateTime. Dividing
    // by SecsPerDay turns seconds into a fraction of a day, so 3375 s prints as 00:56:15.
    if (v.Type() != TVarType::DateTime)
        return TFuncoesData::DateTimeParaHMS(v.ToDouble() / SecsPerDay, false);
    return FormatDateTime("hh:nn:ss", v.ToDateTime());
}

class CicloNoServidorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ambiente = new CicloNoServidor; }
    static void TearDownTestSuite()
    {
        delete ambiente;
        ambiente = nullptr;
    }
    static inline CicloNoServidor* ambiente = nullptr;

    // Shared day of most tests, so cycles pile up on it. Scenarios derive yesterday and tomorrow
    // from it by adding or taking whole days.
    const TDateTime Dia = EncodeDate(2026, 12, 14);

    // Each module uses the suite's counted server, so a new module is a fresh read of the
    // database.
    std::unique_ptr<TDM> NovoModulo() { return std::make_unique<TDM>(ambiente->Contado); }

    // A cycle of the day, started at 08:00 and loaded.
    int32_t CicloIniciado(TDM& dm, int32_t formula)
    {
        const int32_t codigo = ambiente->NovoCiclo(dm, Dia, formula);
        // EXPECT, not ASSERT, because gtest's fatal assertions only fit functions returning void.
        EXPECT_TRUE(dm.AbrirRegistro(codigo));
        dm.IniciarCiclo(Dia + Hr(8, 0));
        return codigo;
    }

    void InserirItem(TDM& dm, int processo, int item, int quantidade)
    {
        ambiente->InserirItem(dm, processo, item, quantidade);
    }

    void GravarAjuste(TDM& dm, TDateTime inicio, TDateTime fim) const
    {
        TAjusteDeMaquina ajuste;
        // Motive 1 with bare times of day, recorded through the module as the screen records it.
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
    // No other test uses this day, so the sequence starts at 1 and moves to 2 after one cycle.
    EXPECT_EQ(dm->BuscarProximoSequencial(1, dia), 1);
    const int32_t codigo = ambiente->NovoCiclo(*dm, dia, 0);
    // Creating a cycle leaves the dataset closed, so AbrirRegistro must run before the cycle can
    // be worked on.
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
    // An unknown code returns false but still becomes CodAtual, with the dataset empty.
    EXPECT_FALSE(dm->AbrirRegistro(987654));
    EXPECT_EQ(dm->CodAtual, 987654);
    EXPECT_TRUE(dm->CDSCadastro.IsEmpty());
}

TEST_F(CicloNoServidorTest, OperadorIniciaEFinalizaCicloNosMinutosCertos)
{
    auto dm = NovoModulo();
    const int32_t codigo = ambiente->NovoCiclo(*dm, Dia, 0);
    ASSERT_TRUE(dm->AbrirRegistro(codigo));
    // The start is truncated to the minute, so 08:59:59 becomes 08:59:00.
    EXPECT_EQ(FormatDateTime("hh:nn:ss", dm->IniciarCiclo(Dia + Hr(8, 59, 59))), "08:59:00");
    EXPECT_EQ(Hms(ambiente->Ciclo(codigo).value("HORARIO_INICIO_CICLOPCP")), "08:59:00");
    EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecIniciado);

    // The end is rounded up: 10:15:00.001 becomes 10:16:00, and the total is 10:16 - 08:59 =
    // 01:17.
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
    // The false flag stores the interruption as unforeseen ("N"). The adjustment opens inside it,
    // and the state shows the adjustment.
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
    // Another module loading the cycle sees the same state, so the state is derived from the
    // stored records.
    ASSERT_TRUE(outro->AbrirRegistro(codigo));
    EXPECT_EQ(outro->EstadoDoCiclo(), TDM::ecAjuste);
    EXPECT_EQ(outro->CDSInterrupcoes.FieldByName("TIPOINTERRUPCAO_MOTIVO")->AsInteger(), 1);

    // Closed in reverse order of opening. Ending the interruption stores its end time.
    dm->FinalizarAjusteDeMaquina();
    dm->FinalizarInterrupcao();
    EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecIniciado);
    EXPECT_FALSE(ambiente->Registros(codigo, TDM::pcsInterrupcao)[0].value("HORAFIM_APONT").IsNull());
}

TEST_F(CicloNoServidorTest, OperadorFinalizaCicloERateiaOTempoEntreOsItens)
{
    auto dm = NovoModulo();
    const int32_t codigo = CicloIniciado(*dm, 1);
    // 120 min, less 30 and 15, leaves 75 min producing, split 56:15 and 18:45: the 3 to 1 ratio of
    // the quantities 30 and 10.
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
    // 130 min of interruption plus 15 min of adjustment is 25 min more than the 120 min cycle.
    dm->GravarInterrupcao(0, 2, "ALMOCO", true, Hr(8, 0), Hr(10, 10));
    GravarAjuste(*dm, Hr(9, 0), Hr(9, 15));
    InserirItem(*dm, TDM::pcsProducao, 13, 30);
    dm->AplicarAlteracoesDetalhe(dm->CDSItensProduzidos);

    // Aborts after one dialog box, with no end stored and the cycle still started.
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
    // The whole item delta is refused. The interruption with code 99999999 also throws.
    EXPECT_ANY_THROW(dm->AplicarAlteracoesDetalhe(dm->CDSItensProduzidos));
    EXPECT_THROW(dm->GravarInterrupcao(0, 99999999, "NAO EXISTE", false, Hr(9, 0), Hr(9, 5)), Exception);

    auto banco = NovoModulo();
    ASSERT_TRUE(banco->AbrirRegistro(codigo));
    // After both failures nothing is pending, and the client's data matches a fresh load.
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
    dm->FinalizarCiclo(Dia + Hr(10, 0));
    const TestRow antes = ambiente->Ciclo(codigo);
    EXPECT_EQ(Hms(antes.value("TEMPO_TOTAL_CICLOPCP")), "02:00:00");

    // The log is cleared so that only the deletion's requests are counted.
    ambiente->Contado->Zerar();
    ASSERT_TRUE(dm->CDSItensProduzidos.Locate("PROCESSO_APONT", Variant(int(TDM::pcsRetrabalho))));
    dm->ExcluirItemProduzidoSelecionado();

    // The deletion and the recomputed cycle times go to the server in one ApplyUpdates.
    EXPECT_EQ(ambiente->Contado->Metodos.count("TSMCadPCP_CicloProdutivo.DSPCadastro.ApplyUpdates"), 1)
        << ambiente->Contado->Metodos.join(", ").toStdString();
    EXPECT_TRUE(ambiente->Registros(codigo, TDM::pcsRetrabalho).isEmpty());
    const TestRow depois = ambiente->Ciclo(codigo);
    // With the rework item removed, the whole 2 h go to production and to the remaining item.
    EXPECT_EQ(Hms(depois.value("TEMPORETRABALHANDO_CICLOPCP")), "00:00:00");
    EXPECT_EQ(Hms(depois.value("TEMPOPRODUZINDO_CICLOPCP")), "02:00:00");
    EXPECT_EQ(Hms(ambiente->Registros(codigo, TDM::pcsProducao)[0].value("TEMPOTOTAL_APONT")), "02:00:00");
}

// Seconds a span column of the database holds (its values are exact seconds).
double Segundos(const Variant& v)
{
    // A null value gives -1, which matches no expected count, so a missing value fails instead of
    // passing as zero.
    return v.IsNullOrEmpty() ? -1 : v.ToDouble();
}

// A client span in whole milliseconds (what the wire and the database keep).
int64_t Ms(TField* campo)
{
    // Whole days are counted as well, so a span of one day reads 86400000.
    return DateTimeToMilliseconds(campo->AsDateTime());
}

std::string Pacote(TDM& dm)
{
    // The main dataset's data as JSON text, used to compare a working module with a fresh load of
    // the same cycle.
    return QString::fromUtf8(dm.CDSCadastro.Data(false).ToJsonText()).toStdString();
}

// Recorded times that must hold: spans of a day and more, a night shift, the last minute of the day,
// a cycle longer than a day, and formula 0 with more interruptions than cycle. Each scenario runs the
// operator's operations, then reads the database and compares the client with a fresh load of it.
TEST_F(CicloNoServidorTest, TemposQueAtravessamODiaEAMeiaNoite)
{
    // TDateTime keeps days in its integer part, so subtracting 1 gives the same time one day
    // earlier.
    const TDateTime Ontem = Dia - 1;
    struct Cenario
    {
        const char* Nome;
        int32_t Formula;
        TDateTime Inicio, Fim;
        std::function<void(TDM&)> Registrar; // what is recorded, and sent, before the end
        QString Recusa;                      // empty when the end is accepted; else a piece of what the operator reads
        // Receives the module after the end attempt, the cycle row read after it, and the cycle's
        // code.
        std::function<void(TDM&, const TestRow&, int32_t codigo)> Conferir;
    };
    // Run in order, each scenario on a new cycle; the night shift and the three-day cycle are
    // placed on days before Dia.
    const QList<Cenario> cenarios{
        {"turno da noite 22:00 -> 06:00", 1, Ontem + Hr(22, 0), Dia + Hr(6, 0),
         [&](TDM& dm) {
             // The interruption crosses midnight, 23:50 to 00:10, which is 1200 s. Its bare times
             // are placed inside the cycle, as TEMPOTOTAL_APONT of 1200 shows.
             dm.GravarInterrupcao(0, 2, "ALMOCO", true, Hr(23, 50), Hr(0, 10));
             GravarAjuste(dm, Hr(5, 30), Hr(5, 45));
             InserirItem(dm, TDM::pcsProducao, 13, 30);
             InserirItem(dm, TDM::pcsProducao, 8, 10);
             dm.AplicarAlteracoesDetalhe(dm.CDSItensProduzidos);
         },
         {},
         [&](TDM& dm, const TestRow& ciclo, int32_t codigo) {
             EXPECT_EQ(Hms(ciclo.value("HORARIO_TERMINO_CICLOPCP")), "06:00:00");
             EXPECT_EQ(Segundos(ciclo.value("TEMPO_TOTAL_CICLOPCP")), 8 * 3600);
             EXPECT_EQ(Segundos(ciclo.value("TEMPOINTERRUPCOES_CICLOPCP")), 1200);
             EXPECT_EQ(Segundos(ciclo.value("TEMPOPREVISTOINTERRUP_CICLOPCP")), 1200);
             EXPECT_EQ(Segundos(ciclo.value("TEMPOAJUSTESMAQ_CICLOPCP")), 900);
             EXPECT_EQ(Segundos(ciclo.value("TEMPOPRODUZINDO_CICLOPCP")), 26700);
             EXPECT_EQ(Segundos(ambiente->Registros(codigo, TDM::pcsInterrupcao)[0].value("TEMPOTOTAL_APONT")), 1200);
             EXPECT_EQ(Segundos(ambiente->Registros(codigo, TDM::pcsAjusteDeMaquina)[0].value("TEMPOTOTAL_APONT")), 900);
             // 8 h less 20 min and 15 min, shared 3 to 1: the items add up to the worked time.
             const QList<TestRow> itens = ambiente->Registros(codigo, TDM::pcsProducao);
             ASSERT_EQ(itens.size(), 2);
             // 28800 - 1200 - 900 = 26700 s producing. Split 3 to 1, that gives 20025 and 6675,
             // which add back up to 26700.
             EXPECT_EQ(Segundos(itens[0].value("TEMPOTOTAL_APONT")), 20025);
             EXPECT_EQ(Segundos(itens[1].value("TEMPOTOTAL_APONT")), 6675);
             // Shares of the 28800 s total, to one decimal: 26700 gives 92.7, 1200 gives 4.17
             // rounded to 4.2, and 900 gives 3.125 rounded to 3.1. The only interruption was
             // foreseen, hence 100.
             EXPECT_EQ(dm.CDSCadastro.FieldByName("PercProduzindo")->AsCurrency(), Currency::FromDouble(92.7));
             EXPECT_EQ(dm.CDSCadastro.FieldByName("PercInterrupcoes")->AsCurrency(), Currency::FromDouble(4.2));
             EXPECT_EQ(dm.CDSCadastro.FieldByName("PercAjusteMaq")->AsCurrency(), Currency::FromDouble(3.1));
             EXPECT_EQ(dm.CDSCadastro.FieldByName("PercInterrupcoesPrev")->AsCurrency(), Currency::FromDouble(100));
             // The checks the screens run, on the ended night shift.
             EXPECT_FALSE(dm.VerificarTempoForaDoCiclo(Hr(23, 0), Hr(23, 30)));
             EXPECT_FALSE(dm.VerificarTempoForaDoCiclo(Hr(1, 0), Hr(6, 0)));
             EXPECT_TRUE(dm.VerificarTempoForaDoCiclo(Hr(21, 0), Hr(21, 30)));
             EXPECT_TRUE(dm.VerificarTempoForaDoCiclo(Hr(5, 50), Hr(6, 10)));
             // 00:00-00:05 overlaps the 23:50-00:10 interruption, and 23:40-23:50 counts as a
             // conflict though it only touches the interruption's start. 01:00-02:00 is free.
             EXPECT_TRUE(dm.VerificarConflitoEmTempoDeInterrupcao(0, Hr(0, 0), Hr(0, 5)));
             EXPECT_TRUE(dm.VerificarConflitoEmTempoDeInterrupcao(0, Hr(23, 40), Hr(23, 50)));
             EXPECT_FALSE(dm.VerificarConflitoEmTempoDeInterrupcao(0, Hr(1, 0), Hr(2, 0)));
             // Overlaps the 05:30-05:45 adjustment.
             EXPECT_TRUE(dm.VerificarConflitoEmTempoDeAjusteDeMaquina(0, Hr(5, 40), Hr(5, 50)));
         }},
        {"ciclo terminado as 23:59:30", 0, Dia + Hr(8, 0), Dia + Hr(23, 59, 30),
         [&](TDM& dm) {
             InserirItem(dm, TDM::pcsProducao, 13, 30);
             dm.AplicarAlteracoesDetalhe(dm.CDSItensProduzidos);
         },
         {},
         [&](TDM& dm, const TestRow& ciclo, int32_t codigo) {
             // 23:59:30 rounds up to the next minute, midnight, which is stored as 00:00:00. The
             // total from 08:00 is 16 h.
             EXPECT_EQ(Hms(ciclo.value("HORARIO_TERMINO_CICLOPCP")), "00:00:00");
             EXPECT_EQ(Segundos(ciclo.value("TEMPO_TOTAL_CICLOPCP")), 16 * 3600);
             EXPECT_EQ(Segundos(ciclo.value("TEMPOPRODUZINDO_CICLOPCP")), 16 * 3600);
             EXPECT_EQ(Segundos(ambiente->Registros(codigo, TDM::pcsProducao)[0].value("TEMPOTOTAL_APONT")), 16 * 3600);
             EXPECT_EQ(dm.CDSCadastro.FieldByName("PercProduzindo")->AsCurrency(), Currency::FromDouble(100));
             // Midnight as an end counts as inside the cycle, while a span starting at midnight is
             // outside.
             EXPECT_FALSE(dm.VerificarTempoForaDoCiclo(Hr(23, 0), Hr(0, 0)));
             EXPECT_TRUE(dm.VerificarTempoForaDoCiclo(Hr(0, 0), Hr(0, 30)));
         }},
        {"24 horas, com previsao acima de um dia", 0, Dia + Hr(6, 0), Dia + 1 + Hr(6, 0),
         [&](TDM& dm) {
             // 1,000 pieces at 2 min 04 s: a forecast of 34 h 26 min 40 s.
             InserirItem(dm, TDM::pcsProducao, 13, 1000);
             dm.AplicarAlteracoesDetalhe(dm.CDSItensProduzidos);
         },
         {},
         [&](TDM& dm, const TestRow& ciclo, int32_t codigo) {
             EXPECT_EQ(Segundos(ciclo.value("TEMPO_TOTAL_CICLOPCP")), 86400);
             // 1000 × 124 s = 124000 s. The forecast is longer than a day and is stored in full.
             EXPECT_EQ(Segundos(ciclo.value("TEMPOPREVISTOPRODUCAO_CICLOPCP")), 124000);
             EXPECT_EQ(Ms(dm.CDSCadastro.FieldByName("TEMPO_TOTAL_CICLOPCP")), 86400000);
             EXPECT_EQ(Ms(dm.CDSCadastro.FieldByName("TEMPOPREVISTOPRODUCAO_CICLOPCP")), 124000000);
             // 86400 - 124000 = -37600 s, shown as -10:26:40 against the forecast.
             EXPECT_EQ(dm.CDSCadastro.FieldByName("RitmoDescompassadoProd")->AsString(), "-10:26:40");
             EXPECT_FALSE(dm.VerificarTempoForaDoCiclo(Hr(5, 0), Hr(6, 0)));
             // Any span up to 9,999 hours, to the millisecond, comes back as it went.
             const TDateTime longo = (9999.0 * 3600 * 1000 + 1) / MSecsPerDay;
             dm.CDSCadastro.Edit();
             dm.CDSCadastro.FieldByName("TEMPOPREVISTOAJUSTE_CICLOPCP")->SetAsDateTime(longo);
             dm.CDSCadastro.Post();
             // ApplyUpdates(0) returns the number of errors, so 0 means the change was accepted.
             ASSERT_EQ(dm.CDSCadastro.ApplyUpdates(0), 0);
             // Stored as 35996400.001 s. Reloaded in another module, it gives back the same
             // double.
             EXPECT_EQ(Segundos(ambiente->Ciclo(codigo).value("TEMPOPREVISTOAJUSTE_CICLOPCP")), 9999.0 * 3600 + 0.001);
             auto outro = NovoModulo();
             ASSERT_TRUE(outro->AbrirRegistro(codigo));
             EXPECT_EQ(outro->CDSCadastro.FieldByName("TEMPOPREVISTOAJUSTE_CICLOPCP")->AsDateTime().Value(), longo.Value());
         }},
        // The start is stored with its date: a cycle left running past a day ends with its true total.
        {"mais de 24 horas", 0, Ontem + Hr(22, 0), Dia + Hr(22, 30),
         [&](TDM& dm) {
             InserirItem(dm, TDM::pcsProducao, 13, 30);
             dm.AplicarAlteracoesDetalhe(dm.CDSItensProduzidos);
         },
         {},
         [&](TDM& dm, const TestRow& ciclo, int32_t codigo) {
             // From 22:00 yesterday to 22:30 today is 88200 s. This only comes out right because
             // the start is kept with its date.
             EXPECT_EQ(Hms(ciclo.value("HORARIO_TERMINO_CICLOPCP")), "22:30:00");
             EXPECT_EQ(Segundos(ciclo.value("TEMPO_TOTAL_CICLOPCP")), 24 * 3600 + 30 * 60);
             EXPECT_EQ(Segundos(ciclo.value("TEMPOPRODUZINDO_CICLOPCP")), 24 * 3600 + 30 * 60);
             EXPECT_EQ(Segundos(ambiente->Registros(codigo, TDM::pcsProducao)[0].value("TEMPOTOTAL_APONT")),
                       24 * 3600 + 30 * 60);
             EXPECT_EQ(dm.EstadoDoCiclo(), TDM::ecFinalizado);
         }},
        {"tres dias", 0, Ontem - 1 + Hr(7, 0), Dia + 1 + Hr(7, 0), [&](TDM&) {}, {},
         [&](TDM& dm, const TestRow& ciclo, int32_t) {
             EXPECT_EQ(Segundos(ciclo.value("TEMPO_TOTAL_CICLOPCP")), 72 * 3600);
             EXPECT_EQ(dm.EstadoDoCiclo(), TDM::ecFinalizado);
         }},
        {"formula 0 com interrupcoes maiores que o ciclo", 0, Dia + Hr(8, 0), Dia + Hr(10, 0),
         [&](TDM& dm) {
             // The same 25 min excess as with formula 1. Formula 0 refuses it as well, through the
             // same dialog box.
             dm.GravarInterrupcao(0, 2, "ALMOCO", true, Hr(8, 0), Hr(10, 10));
             GravarAjuste(dm, Hr(9, 0), Hr(9, 15));
             InserirItem(dm, TDM::pcsProducao, 13, 30);
             dm.AplicarAlteracoesDetalhe(dm.CDSItensProduzidos);
         },
         "Tempo a ratear..............: -00:25:00,000",
         [&](TDM& dm, const TestRow& ciclo, int32_t codigo) {
             EXPECT_TRUE(ciclo.value("HORARIO_TERMINO_CICLOPCP").IsNull());
             EXPECT_TRUE(ambiente->Registros(codigo, TDM::pcsProducao)[0].value("TEMPOTOTAL_APONT").IsNull());
             EXPECT_EQ(dm.EstadoDoCiclo(), TDM::ecIniciado);
         }},
    };

    for (const Cenario& c : cenarios) {
        SCOPED_TRACE(c.Nome);
        // Created before the end, so it counts only this scenario's dialog boxes.
        TRespondedorRoteirizado respondedor;
        auto dm = NovoModulo();
        // The cycle is registered on the date of its start, so the night shift belongs to the day
        // before Dia.
        const int32_t codigo = ambiente->NovoCiclo(*dm, DateOf(c.Inicio), c.Formula);
        ASSERT_TRUE(dm->AbrirRegistro(codigo));
        dm->IniciarCiclo(c.Inicio);
        c.Registrar(*dm);
        // Reloaded, so that the client also holds what the server fills in (descriptions, cycle links).
        ASSERT_TRUE(dm->AbrirRegistro(codigo));

        // The end attempt is caught so the refusal text, the exception plus the last box message,
        // can be checked, and the scenario still goes on to compare client and database.
        QString lido;
        try {
            dm->FinalizarCiclo(c.Fim);
        } catch (const std::exception& e) {
            lido = ExceptionMessage(e) + respondedor.UltimaMensagem();
        }
        if (c.Recusa.isEmpty())
            EXPECT_TRUE(lido.isEmpty()) << lido.toStdString();
        else
            EXPECT_TRUE(lido.contains(c.Recusa)) << lido.toStdString();
        // Only the time-to-share refusal shows a dialog box. An accepted end shows none.
        EXPECT_EQ(respondedor.Caixas().size(), c.Recusa.startsWith("Tempo a ratear") ? 1 : 0);

        // The client holds exactly what the database holds, and nothing waits to be sent.
        EXPECT_EQ(dm->CDSCadastro.ChangeCount(), 0);
        auto banco = NovoModulo();
        ASSERT_TRUE(banco->AbrirRegistro(codigo));
        // Whether the end was accepted or refused, the client's data must equal a fresh load.
        EXPECT_EQ(Pacote(*dm), Pacote(*banco));
        c.Conferir(*dm, ambiente->Ciclo(codigo), codigo);
    }
}

} // namespace
