// The cycle module over an in-memory provider: state, time rules, conflict checks, apportionment
// arithmetic, computed fields and the undo on a refused change.
#include "CicloEmMemoria.h"

#include <cctype>
#include <UDMMobileCadPCP_CicloProdutivo.h>
#include <UDMMobileCadPCP_CicloProdutivoTempos.h>

#include <ClassCaixasDeDialogos.h>
#include <ClassFuncoesData.h>
#include <ERP.PCP.AjusteDeMaquina.h>

#include <gtest/gtest.h>

namespace {

using TDM = TDMMobileCadPCP_CicloProdutivo;

// A time of day with no date part; seconds and milliseconds default to 0.
TDateTime Hr(int h, int m, int s = 0, int ms = 0)
{
    return EncodeTime(h, m, s, ms);
}

// Null and empty both print as "null", so expectations can tell an unset time apart from 00:00:00.
QString Hms(const Variant& v)
{
    return v.IsNullOrEmpty() ? QStringLiteral("null") : FormatDateTime("hh:nn:ss", v.ToDateTime());
}

// The fixture owns the server through a shared_ptr, keeps the raw alias S, and builds the module
// lazily so a test can seed rows first.
class CicloEmMemoria : public ::testing::Test
{
protected:
    TServidorEmMemoria* S = nullptr;
    std::shared_ptr<TServidorEmMemoria> servidor = std::make_shared<TServidorEmMemoria>();
    std::unique_ptr<TDM> dm;

    void SetUp() override { S = servidor.get(); }

    // Reuses an existing module, so a test can open several codes in turn on one module; the load
    // must succeed.
    void Abrir(int32_t codigo = 1)
    {
        if (!dm)
            dm = std::make_unique<TDM>(servidor);
        ASSERT_TRUE(dm->AbrirRegistro(codigo));
    }

    // The stored rows of one detail of cycle 1, as the provider's table holds them.
    TDataPacket Armazenado(const QString& detalhe)
    {
        TClientDataSet t;
        t.SetData(S->Tabela->Data(false));
        EXPECT_TRUE(t.Locate("CODIGO_CICLOPCP", Variant(1)));
        return static_cast<TDataSetField*>(t.FieldByName(detalhe))->NestedDataSet()->Data(false);
    }

    // Reads a master column of cycle 1 the same way, from the stored data.
    Variant Mestre(const QString& campo)
    {
        TClientDataSet t;
        t.SetData(S->Tabela->Data(false));
        EXPECT_TRUE(t.Locate("CODIGO_CICLOPCP", Variant(1)));
        return t.FieldByName(campo)->Value();
    }

    // Takes the key from the same counter as ProximoCodigo and posts only on the client; nothing
    // reaches the server until AplicarAlteracoesDetalhe.
    void InserirItem(int processo, int item, int quantidade)
    {
        TClientDataSet& I = dm->CDSItensProduzidos;
        I.Append();
        I.FieldByName("AUTOINC_APONT")->SetAsInteger(int32_t(S->ProximaChave++));
        I.FieldByName("PROCESSO_APONT")->SetAsInteger(processo);
        I.FieldByName("ITEM_APONT")->SetAsInteger(item);
        I.FieldByName("VARIACAO_APONT")->SetAsInteger(0);
        I.FieldByName("COR_APONT")->SetAsInteger(0);
        I.FieldByName("ACABAMENTO_APONT")->SetAsInteger(0);
        I.FieldByName("GRADE_APONT")->SetAsInteger(0);
        I.FieldByName("QUANTIDADE_APONT")->SetAsCurrency(Currency(quantidade));
        I.Post();
    }

    // The adjustment carries only start and end; item and normal-flow sector stay unset.
    void GravarAjuste(TDateTime inicio, TDateTime fim)
    {
        TAjusteDeMaquina ajuste;
        ajuste.SetInicio(inicio);
        ajuste.SetFim(fim);
        dm->GravarAjusteDeMaquina(&ajuste);
    }
};

// The Selector matches no row for 77, so AbrirRegistro returns false. CodAtual still takes 77, and
// the master dataset is active but empty.
TEST_F(CicloEmMemoria, AbrirCodigoDesconhecidoDeixaMestreVazio)
{
    S->AdicionarCiclo(1, Variant(), Variant(), 0);
    dm = std::make_unique<TDM>(servidor);
    EXPECT_FALSE(dm->AbrirRegistro(77));
    EXPECT_EQ(dm->CodAtual, 77);
    EXPECT_TRUE(dm->CDSCadastro.Active());
    EXPECT_TRUE(dm->CDSCadastro.IsEmpty());
}

// Keys get pfInWhere|pfInKey and stored columns pfInUpdate. Descriptions, the sector standard time
// and computed fields get no flags. MOTIVO_FALHA_APTDET has none in interruptions but pfInUpdate
// in non-conformities.
TEST_F(CicloEmMemoria, PoliticaDeAtualizacaoPorChaveESufixo)
{
    S->AdicionarCiclo(1, Variant(), Variant(), 0);
    Abrir();
    struct Caso
    {
        TClientDataSet* ds;
        const char* campo;
        TProviderFlags flags;
    } casos[] = {
        {&dm->CDSCadastro, "CODIGO_CICLOPCP", TProviderFlags(pfInWhere) | pfInKey},
        {&dm->CDSCadastro, "SETOR_CICLOPCP", pfInUpdate},
        {&dm->CDSCadastro, "DESCRICAO_SETOR", {}},
        {&dm->CDSCadastro, "TEMPOPADRAOAJUSTE_SETOR", {}},
        {&dm->CDSCadastro, "PercProduzindo", {}},
        {&dm->CDSInterrupcoes, "AUTOINC_APONT", TProviderFlags(pfInWhere) | pfInKey},
        {&dm->CDSInterrupcoes, "HORAFIM_APONT", pfInUpdate},
        {&dm->CDSInterrupcoes, "DESCRICAO_MOTIVO", {}},
        {&dm->CDSInterrupcoes, "MOTIVO_FALHA_APTDET", {}},
        {&dm->CDSItensProduzidos, "QTDEPRODHORA_ITEM_SETOR", {}},
        {&dm->CDSNaoConformidades, "AUTOINC_APTDET", TProviderFlags(pfInWhere) | pfInKey},
        {&dm->CDSNaoConformidades, "MOTIVO_FALHA_APTDET", pfInUpdate},
        {&dm->CDSNaoConformidades, "DESCRICAO_MOTIVO", {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(int(c.ds->FieldByName(c.campo)->ProviderFlags()), int(c.flags)) << c.campo;
}

// The start 08:59:59 is cut to 08:59:00. The end is rounded up to the next minute only when it has
// a fraction: 10:15:00.000 stays, 10:15:00.001 and 10:15:59.999 become 10:16:00.
TEST_F(CicloEmMemoria, InicioTruncadoEFimArredondadoParaCima)
{
    struct Caso
    {
        TDateTime termino;
        const char* gravado;
    } casos[] = {
        {Hr(10, 15, 0, 0), "10:15:00"},
        {Hr(10, 15, 0, 1), "10:16:00"},
        {Hr(10, 15, 59, 999), "10:16:00"},
    };
    // Each case seeds its own cycle code, 1 to 3, and reopens it on the same module.
    int codigo = 1;
    for (const Caso& c : casos) {
        S->AdicionarCiclo(codigo, Variant(), Variant(), 0);
        Abrir(codigo);
        EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecEspera);
        const TDateTime inicio = dm->IniciarCiclo(EncodeDate(2026, 12, 13) + Hr(8, 59, 59));
        EXPECT_EQ(FormatDateTime("hh:nn:ss", inicio), "08:59:00");
        EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecIniciado);
        dm->FinalizarCiclo(EncodeDate(2026, 12, 13) + c.termino);
        EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecFinalizado);
        // Reads the provider's table, so the times are checked as stored on the server, not only
        // on the client.
        TClientDataSet t;
        t.SetData(S->Tabela->Data(false));
        ASSERT_TRUE(t.Locate("CODIGO_CICLOPCP", Variant(codigo)));
        EXPECT_EQ(Hms(t.FieldByName("HORARIO_INICIO_CICLOPCP")->Value()), "08:59:00");
        EXPECT_EQ(Hms(t.FieldByName("HORARIO_TERMINO_CICLOPCP")->Value()), c.gravado);
        ++codigo;
    }
}

// The state follows open records: an open interruption gives ecInterrupcao, and an open adjustment
// on top gives ecAjuste. Neither detail is left filtered. Relogio moves from 09:00 to 09:10, so
// both records end and the stored interruption lasts 00:10:00.
TEST_F(CicloEmMemoria, EstadoComRegistrosAbertos)
{
    S->AdicionarCiclo(1, Variant(Hr(8, 0)), Variant(), 0);
    Abrir();
    S->Relogio = EncodeDate(2026, 12, 13) + Hr(9, 0);
    dm->IniciarInterrupcao(7, "FALTA DE MATERIAL", false);
    EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecInterrupcao);
    dm->IniciarAjusteDeMaquina(nullptr, nullptr, nullptr);
    EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecAjuste);
    EXPECT_FALSE(dm->CDSAjustesMaq.Filtered());
    EXPECT_FALSE(dm->CDSInterrupcoes.Filtered());
    S->Relogio = EncodeDate(2026, 12, 13) + Hr(9, 10);
    dm->FinalizarAjusteDeMaquina();
    dm->FinalizarInterrupcao();
    EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecIniciado);
    EXPECT_EQ(Hms(Armazenado("SQLDSInterrupcoes").Value(0, "TEMPOTOTAL_APONT")), "00:10:00");
}

// The end time given is 0, yet the record is still found as not finished; the cycle state is not
// changed by it.
TEST_F(CicloEmMemoria, InterrupcaoTerminadaEmZeroAbertaSoParaSelecao)
{
    S->AdicionarCiclo(1, Variant(Hr(8, 0)), Variant(), 0);
    Abrir();
    dm->GravarInterrupcao(0, 7, "FALTA", true, Hr(9, 0), 0);
    EXPECT_TRUE(dm->SelecionaInterrupcaoNaoFinalizada());
    EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecIniciado);
}

// Ranges that only touch count as a conflict: 09:00–10:00 and 10:30–10:45 both meet the stored
// 10:00–10:30. The record passed as ignorar is skipped. The open interruption from 08:30 does not
// block an adjustment, while closed interruptions and adjustments each block the other.
TEST_F(CicloEmMemoria, VerificacaoDeConflitoDeTempo)
{
    S->AdicionarCiclo(1, Variant(Hr(8, 0)), Variant(), 0);
    Abrir();
    dm->GravarInterrupcao(0, 7, "A", false, Hr(10, 0), Hr(10, 30));
    const int64_t interrupcao = dm->CDSInterrupcoes.FieldByName("AUTOINC_APONT")->AsLargeInt();
    // Stored with end -1; in the cases below this open record does not conflict with an
    // adjustment.
    dm->GravarInterrupcao(0, 7, "ABERTA", false, Hr(8, 30), -1);
    GravarAjuste(Hr(11, 0), Hr(11, 30));
    const int64_t ajuste = dm->CDSAjustesMaq.FieldByName("AUTOINC_APONT")->AsLargeInt();

    struct Caso
    {
        const char* nome;
        bool deAjuste;
        int64_t ignorar;
        TDateTime inicio, fim;
        bool conflito;
    } casos[] = {
        {"termina quando outra comeca", false, 0, Hr(9, 0), Hr(10, 0), true},
        {"comeca quando outra termina", false, 0, Hr(10, 30), Hr(10, 45), true},
        {"antes de todas", false, 0, Hr(8, 0), Hr(8, 29), false},
        {"dentro de outra", false, 0, Hr(10, 5), Hr(10, 20), true},
        {"o proprio registro", false, interrupcao, Hr(10, 0), Hr(10, 30), false},
        {"ajuste sobre o proprio", true, ajuste, Hr(11, 0), Hr(11, 30), false},
        {"ajuste sobre interrupcao aberta", true, ajuste, Hr(8, 40), Hr(8, 50), false},
        {"ajuste sobre interrupcao fechada", true, ajuste, Hr(10, 10), Hr(10, 50), true},
        {"interrupcao sobre ajuste", false, interrupcao, Hr(11, 10), Hr(11, 20), true},
    };
    for (const Caso& c : casos) {
        const bool r = c.deAjuste ? dm->VerificarConflitoEmTempoDeAjusteDeMaquina(c.ignorar, c.inicio, c.fim)
                                  : dm->VerificarConflitoEmTempoDeInterrupcao(c.ignorar, c.inicio, c.fim);
        EXPECT_EQ(r, c.conflito) << c.nome;
    }
}

// Cycles 1 and 3 are running, 2 and 4 are finished, and 5 ends at 00:00. With the clock at 01:00,
// cycle 3 (from 22:00) accepts 23:50–00:10 and 00:10–00:30 but not 01:30–01:40. Cycle 5 accepts
// 23:00–00:00 but not 00:00–00:30.
TEST_F(CicloEmMemoria, PeriodoForaDoCiclo)
{
    S->AdicionarCiclo(1, Variant(Hr(8, 0)), Variant(), 0);
    S->AdicionarCiclo(2, Variant(Hr(8, 0)), Variant(Hr(10, 0)), 0);
    S->AdicionarCiclo(3, Variant(Hr(22, 0)), Variant(), 0);
    S->AdicionarCiclo(4, Variant(Hr(22, 0)), Variant(Hr(6, 0)), 0);
    S->AdicionarCiclo(5, Variant(Hr(8, 0)), Variant(Hr(0, 0)), 0);
    // The server's clock: 01:00, so the night shift running since 22:00 has passed midnight.
    S->Relogio = EncodeDate(2026, 12, 14) + Hr(1, 0);
    struct Caso
    {
        int ciclo;
        TDateTime inicio, fim;
        bool fora;
    } casos[] = {
        {1, Hr(7, 59), Hr(9, 0), true},    {1, Hr(8, 0), Hr(23, 0), false},  {2, Hr(8, 0), Hr(10, 0), false},
        {2, Hr(8, 0), Hr(10, 1), true},    {2, Hr(7, 0), Hr(9, 0), true},    {2, Hr(9, 0), Hr(8, 30), true},
        {3, Hr(23, 50), Hr(0, 10), false}, {3, Hr(0, 10), Hr(0, 30), false}, {3, Hr(0, 59), Hr(0, 0), false},
        {3, Hr(1, 30), Hr(1, 40), true},   {3, Hr(21, 0), Hr(21, 30), true}, {4, Hr(23, 50), Hr(0, 10), false},
        {4, Hr(5, 45), Hr(6, 0), false},   {4, Hr(5, 50), Hr(6, 10), true},  {4, Hr(21, 59), Hr(22, 30), true},
        {4, Hr(6, 30), Hr(7, 0), true},    {5, Hr(23, 0), Hr(0, 0), false},  {5, Hr(0, 0), Hr(0, 30), true},
        // A running cycle: an end before the start on its timeline, not a record of 23 hours.
        {1, Hr(10, 0), Hr(9, 0), true},    {1, Hr(10, 0), Hr(10, 0), false}, {3, Hr(0, 30), Hr(0, 10), true},
        {3, Hr(23, 50), Hr(22, 30), true},
    };
    for (const Caso& c : casos) {
        // The module is created once and then reopened per case, with the cycle's own times.
        Abrir(c.ciclo);
        EXPECT_EQ(dm->VerificarTempoForaDoCiclo(c.inicio, c.fim), c.fora)
            << c.ciclo << " " << Hms(c.inicio).toStdString() << "-" << Hms(c.fim).toStdString();
    }
}

// The interruption 23:50–00:10 is stored as 00:20:00, and conflict checks follow the night
// timeline. For example, 23:00–01:00 crosses midnight over it and conflicts, while 01:00–01:50
// falls between records and does not.
TEST_F(CicloEmMemoria, ConflitosNoTurnoDaNoite)
{
    S->AdicionarCiclo(1, Variant(Hr(22, 0)), Variant(), 0);
    Abrir();
    dm->GravarInterrupcao(0, 7, "A", false, Hr(23, 50), Hr(0, 10));
    const int64_t interrupcao = dm->CDSInterrupcoes.FieldByName("AUTOINC_APONT")->AsLargeInt();
    GravarAjuste(Hr(5, 30), Hr(5, 45));
    // Opened at 02:00 with end -1; the case below passes its own key and an end of 00:00.
    dm->GravarInterrupcao(0, 7, "ABERTA", false, Hr(2, 0), -1);
    ASSERT_TRUE(dm->CDSInterrupcoes.Locate("DESCRICAO_MOTIVO", Variant("ABERTA")));
    const int64_t aberta = dm->CDSInterrupcoes.FieldByName("AUTOINC_APONT")->AsLargeInt();
    ASSERT_TRUE(dm->CDSInterrupcoes.Locate("AUTOINC_APONT", Variant(interrupcao)));
    EXPECT_EQ(Hms(dm->CDSInterrupcoes.FieldByName("TEMPOTOTAL_APONT")->Value()), "00:20:00");

    struct Caso
    {
        const char* nome;
        int64_t ignorar;
        TDateTime inicio, fim;
        bool conflito;
    } casos[] = {
        {"dentro, depois da meia-noite", 0, Hr(0, 0), Hr(0, 5), true},
        {"entre os registros", 0, Hr(1, 0), Hr(1, 50), false},
        {"termina quando a da meia-noite comeca", 0, Hr(23, 40), Hr(23, 50), true},
        {"comeca quando a da meia-noite termina", 0, Hr(0, 10), Hr(0, 20), true},
        {"antes da meia-noite", 0, Hr(22, 30), Hr(23, 0), false},
        {"cruza a meia-noite sobre a outra", 0, Hr(23, 0), Hr(1, 0), true},
        {"o proprio registro", interrupcao, Hr(23, 50), Hr(0, 10), false},
        {"a aberta, com o fim vazio (00:00)", aberta, Hr(2, 0), Hr(0, 0), false},
        {"sobre o ajuste", 0, Hr(5, 40), Hr(5, 50), true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(dm->VerificarConflitoEmTempoDeInterrupcao(c.ignorar, c.inicio, c.fim), c.conflito) << c.nome;
}

// An end earlier than the start adds one day: 23:50→00:10 gives 00:20, 08:00→00:00 gives 16:00,
// and equal times give zero.
TEST(TemposDoCiclo, DuracoesAtravessamAMeiaNoiteUmaVez)
{
    struct Caso
    {
        TDateTime inicio, fim;
        const char* duracao;
    } casos[] = {
        {Hr(8, 0), Hr(10, 0), "02:00:00"},   {Hr(23, 50), Hr(0, 10), "00:20:00"},
        {Hr(22, 0), Hr(6, 0), "08:00:00"},   {Hr(8, 0), Hr(0, 0), "16:00:00"},
        {Hr(9, 0), Hr(9, 0), "00:00:00"},    {Hr(0, 0), Hr(23, 59, 59), "23:59:59"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TFuncoesData::DateTimeParaHMS(TTemposDoCiclo::Duracao(c.inicio, c.fim)), c.duracao)
            << Hms(c.inicio).toStdString() << "-" << Hms(c.fim).toStdString();
    // The counter cuts both times to whole seconds and wraps at 24 hours.
    EXPECT_EQ(FormatDateTime("hh:nn", TTemposDoCiclo::TempoDecorrido(Hr(23, 50, 0, 900), Hr(0, 10, 0, 100))), "00:20");
    // One day apart, 08:00 to 09:00, reads as 01:00 because the counter wraps at 24 hours.
    EXPECT_EQ(FormatDateTime("hh:nn", TTemposDoCiclo::TempoDecorrido(EncodeDate(2026, 12, 13) + Hr(8, 0),
                                                                     EncodeDate(2026, 12, 14) + Hr(9, 0))),
              "01:00");
}

// One apportionment case: the formula stored on the cycle, the weights the server answers, the
// interruption length, each item's expected time and item 1's expected factor.
struct CasoRateio
{
    const char* nome;
    int formula;
    TVariantArray pesos;
    TDateTime interrupcoes;
    const char* tempoItem1;
    const char* tempoItem2;
    Currency fator1;
};

// The test list shows the case's name instead of its bytes.
void PrintTo(const CasoRateio& c, std::ostream* os)
{
    *os << c.nome;
}

class Rateio : public CicloEmMemoria, public ::testing::WithParamInterface<CasoRateio>
{
};

// The cycle runs 08:00–10:00, which is 120 minutes. It loses the interruption and a 15-minute
// adjustment; with a 30-minute interruption, 75 minutes are left to share. With equal weights,
// items of 30 and 10 pieces get 75×30/40 = 56:15 and 75×10/40 = 18:45.
TEST_P(Rateio, TempoDoCicloDivididoPelosItens)
{
    const CasoRateio& c = GetParam();
    S->AdicionarCiclo(1, Variant(Hr(8, 0)), Variant(), c.formula);
    Abrir();
    dm->GravarInterrupcao(0, 7, "FALTA", false, Hr(8, 0), Hr(8, 0) + c.interrupcoes);
    GravarAjuste(Hr(9, 0), Hr(9, 15));
    InserirItem(TDM::pcsProducao, 1, 30);
    InserirItem(TDM::pcsProducao, 2, 10);
    // The items are applied first, so they are stored rows when finalizing recalculates them.
    dm->AplicarAlteracoesDetalhe(dm->CDSItensProduzidos);
    // Set after the apply, so Pesos is what the apportionment call answers during FinalizarCiclo.
    S->Pesos = c.pesos;

    dm->FinalizarCiclo(EncodeDate(2026, 12, 13) + Hr(10, 0));

    const TDataPacket itens = Armazenado("SQLDSItensProduzidos");
    ASSERT_EQ(itens.RowCount(), 2);
    // The server must receive both items in the packet it is sent.
    EXPECT_EQ(S->UltimoPacoteItens.RowCount(), 2);
    EXPECT_EQ(Hms(itens.Value(0, "TEMPOTOTAL_APONT")), c.tempoItem1);
    EXPECT_EQ(Hms(itens.Value(1, "TEMPOTOTAL_APONT")), c.tempoItem2);
    EXPECT_EQ(itens.Value(0, "FATORRATEIOTEMPO_APONT").ToCurrency(), c.fator1);
    EXPECT_EQ(Hms(Mestre("TEMPOINTERRUPCOES_CICLOPCP")), Hms(Variant(c.interrupcoes)));
    EXPECT_EQ(Hms(Mestre("TEMPOAJUSTESMAQ_CICLOPCP")), "00:15:00");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Rateio,
    ::testing::Values(CasoRateio{"pesos iguais", 1, {Variant(1), Variant(1)}, Hr(0, 30), "00:56:15", "00:18:45", 1},
                      CasoRateio{"sem formula zera os pesos", 0, {Variant(2), Variant(1)}, Hr(0, 30), "01:04:17",
                                 "00:10:42", 0},
                      CasoRateio{"todos os pesos zero", 1, {Variant(0), Variant(0)}, Hr(0, 30), "null", "null", 0},
                      // Stops and adjustments fill the cycle exactly: nothing to share, and no refusal
                      // for a difference left by rounding.
                      CasoRateio{"paradas preenchem o ciclo", 1, {Variant(1), Variant(1)}, Hr(1, 45), "null", "null",
                                 1}),
    [](const ::testing::TestParamInfo<CasoRateio>& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_'. The cast to unsigned char keeps isalnum defined for bytes above 127.
        std::string nome = info.param.nome;
        for (char& c : nome)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return nome;
    });

// The interruption 08:00–10:10 is 130 minutes. With the 15-minute adjustment, 120 − 130 − 15 = −25
// minutes are left, so finalizing throws EAbort after one information box. That box lists the
// terms and ends with -00:25:00,000.
TEST_F(CicloEmMemoria, TempoNegativoMostraCaixaENadaEGravado)
{
    // Captures the dialog boxes the module shows, so the test can read their type and text.
    TRespondedorRoteirizado respondedor;
    S->AdicionarCiclo(1, Variant(Hr(8, 0)), Variant(), 1);
    Abrir();
    dm->GravarInterrupcao(0, 7, "FALTA", false, Hr(8, 0), Hr(10, 10));
    GravarAjuste(Hr(9, 0), Hr(9, 15));
    InserirItem(TDM::pcsProducao, 1, 30);
    dm->AplicarAlteracoesDetalhe(dm->CDSItensProduzidos);
    S->Pesos = {Variant(1)};
    const int chamadas = S->Chamadas;

    EXPECT_THROW(dm->FinalizarCiclo(EncodeDate(2026, 12, 13) + Hr(10, 0)), EAbort);

    ASSERT_EQ(respondedor.Caixas().size(), 1);
    EXPECT_EQ(respondedor.Caixas()[0].Tipo, TMsgDlgType::mtInformation);
    const QString texto = respondedor.Caixas()[0].Mensagem;
    EXPECT_TRUE(texto.startsWith("Tempo a ratear pelos itens produzidos está negativo, confira:\r")) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith("\r  (=) Tempo a ratear..............: -00:25:00,000")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("  (+) Tempo do Ciclo Produtivo....: 02:00:00\r"));
    // No server call follows the refusal: the end time is stored neither on the server nor on the
    // client, no change is pending, and the cycle stays ecIniciado.
    EXPECT_EQ(S->Chamadas, chamadas + 0) << S->Metodos.join(",").toStdString();
    EXPECT_TRUE(Mestre("HORARIO_TERMINO_CICLOPCP").IsNull());
    EXPECT_TRUE(dm->CDSCadastro.FieldByName("HORARIO_TERMINO_CICLOPCP")->IsNull());
    EXPECT_EQ(dm->CDSCadastro.ChangeCount(), 0);
    EXPECT_EQ(dm->EstadoDoCiclo(), TDM::ecIniciado);
}

// Reason 7 stops the work, reason 8 does not: a changed reason changes the kind the totals are split by.
TEST_F(CicloEmMemoria, OutroMotivoDeInterrupcaoTrazSeuTipo)
{
    // The reason-type query for reason 7 (SQL ending "= 7") answers 1, and any other reason
    // answers 2. Every other scalar query gets Null.
    S->Escalar = [](const QString& sql) {
        if (sql.contains("TIPOINTERRUPCAO_MOTIVO"))
            return Variant(sql.endsWith("= 7") ? 1 : 2);
        return Variant::Null();
    };
    S->AdicionarCiclo(1, Variant(Hr(8, 0)), Variant(Hr(17, 0)), 0);
    Abrir();
    dm->GravarInterrupcao(0, 7, "FALTA DE ENERGIA", false, Hr(10, 0), Hr(10, 30));
    EXPECT_EQ(Hms(Mestre("TEMPOINTERRUPCAO_P_CICLOPCP")), "00:30:00");
    const int64_t codigo = dm->CDSInterrupcoes.FieldByName("AUTOINC_APONT")->AsLargeInt();

    ASSERT_TRUE(dm->CDSInterrupcoes.Locate("AUTOINC_APONT", Variant(codigo)));
    // Changing the reason from 7 to 8 moves the 30 minutes from the P total to the T total.
    dm->GravarInterrupcao(codigo, 8, "TREINAMENTO", false, Hr(10, 0), Hr(10, 30));
    EXPECT_EQ(dm->CDSInterrupcoes.FieldByName("TIPOINTERRUPCAO_MOTIVO")->AsInteger(), 2);
    EXPECT_EQ(Hms(Mestre("TEMPOINTERRUPCAO_P_CICLOPCP")), "00:00:00");
    EXPECT_EQ(Hms(Mestre("TEMPOINTERRUPCAO_T_CICLOPCP")), "00:30:00");

    // The same reason again asks nothing.
    const int chamadas = S->Chamadas;
    const int escalares = int(S->Metodos.count("TSMConexao.ExecuteScalar"));
    // Saving again with the same reason still calls the server but issues no new scalar query.
    dm->GravarInterrupcao(codigo, 8, "TREINAMENTO", true, Hr(10, 0), Hr(10, 30));
    EXPECT_GT(S->Chamadas, chamadas);
    EXPECT_EQ(int(S->Metodos.count("TSMConexao.ExecuteScalar")), escalares);
}

// PROD_HORA is pieces per hour: 120 pieces in 45 minutes give 160, and zero time gives 0.
// TempoPrevistoProducao is quantity times time per piece: 100 × 36 s = 01:00:00, and zero pieces
// give zero.
TEST_F(CicloEmMemoria, CamposCalculadosDosItens)
{
    S->AdicionarCiclo(1, Variant(Hr(8, 0)), Variant(), 0);
    Abrir();
    struct Caso
    {
        int quantidade;
        TDateTime tempo;
        TDateTime tempoPorPeca;
        int prodHora;
        const char* previsto;
    } casos[] = {
        {120, Hr(0, 45), 0, 160, "00:00:00"},
        {7, Hr(1, 0), 0, 7, "00:00:00"},
        {100, 0, Hr(0, 0, 36), 0, "01:00:00"},
        {0, Hr(1, 0), Hr(0, 1), 0, "00:00:00"},
    };
    for (const Caso& c : casos) {
        TClientDataSet& I = dm->CDSItensProduzidos;
        I.Append();
        I.FieldByName("AUTOINC_APONT")->SetAsInteger(int32_t(S->ProximaChave++));
        I.FieldByName("QUANTIDADE_APONT")->SetAsCurrency(Currency(c.quantidade));
        I.FieldByName("TEMPOTOTAL_APONT")->SetAsDateTime(c.tempo);
        I.FieldByName("TEMPO_ITEM_SETOR")->SetAsDateTime(c.tempoPorPeca);
        I.Post();
        EXPECT_EQ(I.FieldByName("PROD_HORA")->AsCurrency(), Currency(c.prodHora)) << c.quantidade;
        EXPECT_EQ(FormatDateTime("hh:nn:ss", I.FieldByName("TempoPrevistoProducao")->AsDateTime()), c.previsto);
    }
}

// The cycle lasts 120 minutes. The percentages are shares of it: 75/120 = 62.5 producing, 15/120 =
// 12.5 adjusting, 30/120 = 25 interrupted. The interruption split is a share of the 30 minutes:
// 10/30 = 33.3 for P, 5/30 = 16.7 forecast.
TEST_F(CicloEmMemoria, CamposCalculadosDoCiclo)
{
    S->AdicionarCiclo(1, Variant(Hr(8, 0)), Variant(Hr(10, 0)), 0);
    Abrir();
    TClientDataSet& C = dm->CDSCadastro;
    C.Edit();
    C.FieldByName("TEMPOPRODUZINDO_CICLOPCP")->SetAsDateTime(Hr(1, 15));
    C.FieldByName("TEMPOPREVISTOPRODUCAO_CICLOPCP")->SetAsDateTime(Hr(1, 0));
    C.FieldByName("TEMPOAJUSTESMAQ_CICLOPCP")->SetAsDateTime(Hr(0, 15));
    C.FieldByName("TEMPOPREVISTOAJUSTE_CICLOPCP")->SetAsDateTime(Hr(0, 20));
    C.FieldByName("TEMPOINTERRUPCOES_CICLOPCP")->SetAsDateTime(Hr(0, 30));
    C.FieldByName("TEMPOINTERRUPCAO_P_CICLOPCP")->SetAsDateTime(Hr(0, 10));
    C.FieldByName("TEMPOINTERRUPCAO_T_CICLOPCP")->SetAsDateTime(Hr(0, 20));
    C.FieldByName("TEMPOPREVISTOINTERRUP_CICLOPCP")->SetAsDateTime(Hr(0, 5));
    C.Post();
    struct Caso
    {
        const char* campo;
        QString valor;
    } casos[] = {
        {"RitmoDescompassado", "00:10:00"},  {"RitmoDescompassadoProd", "00:15:00"},
        {"RitmoDescompassadoAj", "-00:05:00"}, {"TempoInterrupcaoNaoPrev", "00:25:00"},
        {"PercProduzindo", "62,5"},           {"PercAjusteMaq", "12,5"},
        {"PercInterrupcoes", "25"},            {"PercRetrabalhando", "0"},
        {"PercInterrupcoesP", "33,3"},         {"PercInterrupcoesT", "66,7"},
        {"PercInterrupcoesPrev", "16,7"},      {"PercInterrupcoesNPrev", "83,3"},
    };
    for (const Caso& c : casos) {
        TField* f = C.FieldByName(c.campo);
        // Currency fields are formatted with pt-BR settings, which gives the comma decimals
        // expected; other fields use AsString.
        const QString valor = f->DataType() == ftCurrency ? f->AsCurrency().ToString(TFormatSettings::PtBR())
                                                           : f->AsString();
        EXPECT_EQ(valor, c.valor) << c.campo;
    }
}

// Once the hook is set, every apply is refused. The first interruption is stored before that, so
// the fresh load below includes it.
TEST_F(CicloEmMemoria, ErroDoServidorAoAplicarDesfazNoCliente)
{
    S->AdicionarCiclo(1, Variant(Hr(8, 0)), Variant(), 0);
    Abrir();
    dm->GravarInterrupcao(0, 7, "A", false, Hr(8, 10), Hr(8, 20));
    S->Provider->BeforeApplyRow = [](const TDataPacket&, int) { throw Exception("violação de chave"); };

    // Each operation below ends in an apply that the server refuses.
    const std::function<void()> operacoes[] = {
        [&] { dm->IniciarInterrupcao(7, "B", true); },
        [&] { dm->GravarInterrupcao(0, 7, "C", false, Hr(9, 0), Hr(9, 5)); },
        [&] { dm->IniciarAjusteDeMaquina(nullptr, nullptr, nullptr); },
        [&] { GravarAjuste(Hr(9, 30), Hr(9, 40)); },
        [&] { dm->FinalizarCiclo(EncodeDate(2026, 12, 13) + Hr(11, 0)); },
        [&] {
            dm->CDSInterrupcoes.First();
            dm->ExcluirInterrupcaoSelecionada();
        },
    };
    // After each refusal the client holds what the server holds: the cycle as a fresh load reads it.
    TDM fresco(servidor);
    ASSERT_TRUE(fresco.AbrirRegistro(1));
    const QByteArray noServidor = fresco.CDSCadastro.Data().ToJsonText();
    int i = 0;
    for (const auto& operacao : operacoes) {
        // After each refusal there must be no pending change, browse state, and data identical to
        // the fresh load.
        EXPECT_ANY_THROW(operacao()) << i;
        EXPECT_EQ(dm->CDSCadastro.ChangeCount(), 0) << i;
        EXPECT_EQ(dm->CDSCadastro.State(), dsBrowse) << i;
        EXPECT_EQ(dm->CDSCadastro.Data().ToJsonText(), noServidor) << i;
        ++i;
    }
}

// Before the deletion, the rework item gets 120×10/40 = 30 minutes. Deleting it sends one modified
// master row whose item delta holds the deleted row and the remaining item recalculated to the
// full 02:00:00.
TEST_F(CicloEmMemoria, ExcluirItemDeCicloFinalizadoEnviaUmDelta)
{
    S->AdicionarCiclo(1, Variant(Hr(8, 0)), Variant(), 1);
    Abrir();
    InserirItem(TDM::pcsProducao, 1, 30);
    InserirItem(TDM::pcsRetrabalho, 2, 10);
    dm->AplicarAlteracoesDetalhe(dm->CDSItensProduzidos);
    S->Pesos = {Variant(1), Variant(1)};
    dm->FinalizarCiclo(EncodeDate(2026, 12, 13) + Hr(10, 0));
    EXPECT_EQ(Hms(Mestre("TEMPORETRABALHANDO_CICLOPCP")), "00:30:00");

    // Only one item remains, so the server answers a single weight for the recalculation.
    S->Pesos = {Variant(1)};
    const int aplicacoes = S->Provider->ApplyCount();
    dm->CDSItensProduzidos.Last();
    dm->ExcluirItemProduzidoSelecionado();

    EXPECT_EQ(S->Provider->ApplyCount(), aplicacoes + 1);
    const TDataPacket delta = S->Provider->LastDelta();
    ASSERT_EQ(delta.RowCount(), 1);
    EXPECT_EQ(delta.RowStatus(0), usModified);
    EXPECT_EQ(Hms(delta.Value(0, "TEMPOPRODUZINDO_CICLOPCP")), "02:00:00");
    const TDataPacket itens = delta.Detail(0, delta.FieldIndex("SQLDSItensProduzidos"));
    bool excluido = false, recalculado = false;
    for (int r = 0; r < itens.RowCount(); ++r) {
        excluido |= itens.RowStatus(r) == usDeleted;
        recalculado |= itens.RowStatus(r) == usModified && Hms(itens.Value(r, "TEMPOTOTAL_APONT")) == "02:00:00";
    }
    EXPECT_TRUE(excluido);
    EXPECT_TRUE(recalculado);
    EXPECT_EQ(Hms(Mestre("TEMPORETRABALHANDO_CICLOPCP")), "00:00:00");
    EXPECT_EQ(Armazenado("SQLDSItensProduzidos").RowCount(), 1);
}

// An item counts as a duplicate when its process, item, variation, color, finish and grade match
// another row. The current row alone is not its own duplicate.
TEST_F(CicloEmMemoria, ItensDuplicadosIncrementoERestantePrevisto)
{
    S->AdicionarCiclo(1, Variant(Hr(8, 0)), Variant(), 0);
    Abrir();
    InserirItem(TDM::pcsProducao, 1, 30);
    InserirItem(TDM::pcsRetrabalho, 1, 5);
    dm->AplicarAlteracoesDetalhe(dm->CDSItensProduzidos);

    TDM::TItemProduzido producao{TDM::pcsProducao, 1, 0, 0, 0, 0, Currency(1)};
    TDM::TItemProduzido outro{TDM::pcsProducao, 9, 0, 0, 0, 0, Currency(1)};
    EXPECT_TRUE(dm->VerificarItemDetalheDuplicado(producao));
    EXPECT_FALSE(dm->VerificarItemDetalheDuplicado(outro));
    dm->CDSItensProduzidos.First();
    EXPECT_FALSE(dm->VerificarItemDetalheDuplicado());
    // The appended, unposted row repeats item 1 with process 0 and is reported as a duplicate of a
    // stored row; Cancel then drops it.
    dm->CDSItensProduzidos.Append();
    dm->CDSItensProduzidos.FieldByName("AUTOINC_APONT")->SetAsInteger(5555);
    dm->CDSItensProduzidos.FieldByName("PROCESSO_APONT")->SetAsInteger(0);
    dm->CDSItensProduzidos.FieldByName("ITEM_APONT")->SetAsInteger(1);
    for (const char* f : {"VARIACAO_APONT", "COR_APONT", "ACABAMENTO_APONT", "GRADE_APONT"})
        dm->CDSItensProduzidos.FieldByName(f)->SetAsInteger(0);
    EXPECT_TRUE(dm->VerificarItemDetalheDuplicado());
    dm->CDSItensProduzidos.Cancel();

    // Item 1 goes from 30 to 42. Item 9 is not in the detail, and no row is added for it, so only
    // one change is pending.
    dm->IncrementarquantidadeItem(producao, Currency(12));
    dm->IncrementarquantidadeItem(outro, Currency(12));
    EXPECT_EQ(dm->CDSItensProduzidos.FieldByName("QUANTIDADE_APONT")->AsCurrency(), Currency(42));
    EXPECT_EQ(dm->CDSItensProduzidos.ChangeCount(), 1);
}

// Item 1 is forecast in its own flow, item 2 as the alternative of sector 5, item 3 only for the
// adjustment query, and item 9 not at all.
TEST_F(CicloEmMemoria, TrocaDeSetorAtualizaAsPrevisoes)
{
    S->AdicionarCiclo(1, Variant(Hr(8, 0)), Variant(), 0);
    Abrir();
    // Forecasts by (item, normal-flow sector or 0): item 1 in its own flow, item 2 and the adjustment's
    // item 3 as the alternative of sector 5, item 9 none. Each reader answers the pairs it names.
    struct Previsao
    {
        int item, normal;
        int qtde;
        TDateTime tempo;
    };
    auto previsoes = std::make_shared<QList<Previsao>>(QList<Previsao>{
        {1, 0, 100, Hr(0, 0, 36)}, {2, 5, 50, Hr(0, 1, 12)}, {3, 5, 0, Hr(0, 7)}});
    // A query naming several items (containing " in (") gets ITEM and NORMAL columns; a
    // single-item query gets only QTDE and TEMPO. Item 3 is answered only to SQL that mentions
    // TEMPOAJUSTES.
    S->Leitor = [previsoes](const QString& sql) {
        TClientDataSet linhas;
        const bool umItem = !sql.contains(" in (");
        if (!umItem) {
            linhas.FieldDefs().Add("ITEM", ftInteger);
            linhas.FieldDefs().Add("NORMAL", ftInteger);
        }
        linhas.FieldDefs().Add("QTDE", ftBCD);
        linhas.FieldDefs().Add("TEMPO", ftTime);
        linhas.CreateDataSet();
        const bool ajuste = sql.contains("TEMPOAJUSTES");
        for (const Previsao& p : *previsoes) {
            if ((p.item == 3) != ajuste)
                continue;
            const bool pedido = umItem ? sql.contains(QStringLiteral("ITEM_ITEM_SETOR = %1").arg(p.item))
                                       : sql.contains(QString::number(p.item)) &&
                                             (p.normal == 0 ? sql.contains("0 as Normal")
                                                            : sql.contains("SETOR_ITEM_SETOR_ALT"));
            if (!pedido)
                continue;
            linhas.Append();
            if (!umItem) {
                linhas.FieldByName("ITEM")->SetAsInteger(p.item);
                linhas.FieldByName("NORMAL")->SetAsInteger(p.normal);
            }
            linhas.FieldByName("QTDE")->SetAsCurrency(Currency(p.qtde));
            linhas.FieldByName("TEMPO")->SetAsDateTime(p.tempo);
            linhas.Post();
        }
        return linhas.DataAsVariant(false);
    };
    // Every scalar query answers a zero time, and the adjustment saved below reads 00:00:00 as its
    // forecast.
    S->Escalar = [](const QString&) { return Variant(TDateTime(0)); };
    InserirItem(TDM::pcsProducao, 1, 10);
    InserirItem(TDM::pcsProducao, 2, 10);
    InserirItem(TDM::pcsProducao, 9, 10);
    TClientDataSet& I = dm->CDSItensProduzidos;
    I.First();
    I.Next();
    I.Edit();
    // Item 2 is marked as running in sector 5, the pair its forecast is answered for.
    I.FieldByName("SETOR_NORMAL_APONT")->SetAsInteger(5);
    I.Post();
    dm->AplicarAlteracoesDetalhe(I);
    TAjusteDeMaquina ajuste;
    ajuste.Item()->SetCodigo(3);
    ajuste.SetInicio(Hr(9, 0));
    ajuste.SetFim(Hr(9, 10));
    ajuste.SetorDeFluxoNormal()->SetCodigo(5);
    dm->GravarAjusteDeMaquina(&ajuste);
    EXPECT_EQ(dm->CDSAjustesMaq.FieldByName("FLUXO_APONT")->AsInteger(), 1);
    EXPECT_EQ(Hms(dm->CDSAjustesMaq.FieldByName("TEMPOAJUSTES_ITEM_SETOR")->Value()), "00:00:00");

    // One query for all the items and one for the adjustments, whatever their number.
    S->Chamadas = 0;
    S->Metodos.clear();
    dm->CDSCadastro.Edit();
    dm->CDSCadastro.FieldByName("SETOR_CICLOPCP")->SetAsInteger(11);
    dm->CDSCadastro.Post();
    EXPECT_EQ(S->Metodos, QStringList({"TSMConexao.ExecuteReader", "TSMConexao.ExecuteReader"}))
        << S->Metodos.join(",").toStdString();

    struct Caso
    {
        int qtde;
        const char* tempo;
    } casos[] = {{100, "00:00:36"}, {50, "00:01:12"}, {0, "00:00:00"}};
    int i = 0;
    for (I.First(); !I.Eof(); I.Next(), ++i) {
        EXPECT_EQ(I.FieldByName("QTDEPRODHORA_ITEM_SETOR")->AsCurrency(), Currency(casos[i].qtde)) << i;
        EXPECT_EQ(FormatDateTime("hh:nn:ss", I.FieldByName("TEMPO_ITEM_SETOR")->AsDateTime()), casos[i].tempo) << i;
    }
    EXPECT_EQ(Hms(dm->CDSAjustesMaq.FieldByName("TEMPOAJUSTES_ITEM_SETOR")->Value()), "00:07:00");

    // Without a forecast the adjustment falls back on the sector's standard time.
    previsoes->clear();
    dm->CDSCadastro.Edit();
    dm->CDSCadastro.FieldByName("SETOR_CICLOPCP")->SetAsInteger(12);
    dm->CDSCadastro.Post();
    EXPECT_EQ(Hms(dm->CDSAjustesMaq.FieldByName("TEMPOAJUSTES_ITEM_SETOR")->Value()), "00:20:00");
}

// The remaining quantity is the forecast minus what was produced. Item 1 gives 100 − 30 = 70, item
// 2 stays 100, and item 3 has no forecast, so the answer is QuantidadeSemLimite.
TEST_F(CicloEmMemoria, QuantidadePrevistaRestante)
{
    S->AdicionarCiclo(1, Variant(Hr(8, 0)), Variant(), 0);
    Abrir();
    InserirItem(TDM::pcsProducao, 1, 30);
    dm->AplicarAlteracoesDetalhe(dm->CDSItensProduzidos);
    auto previstos = std::make_shared<TClientDataSet>();
    for (const char* f : {"Item", "Variacao", "Cor", "Acabamento"})
        previstos->FieldDefs().Add(f, ftInteger);
    previstos->FieldDefs().Add("QtdePrevista", ftBCD);
    previstos->CreateDataSet();
    for (int item : {1, 2}) {
        previstos->Append();
        previstos->FieldByName("Item")->SetAsInteger(item);
        for (const char* f : {"Variacao", "Cor", "Acabamento"})
            previstos->FieldByName(f)->SetAsInteger(0);
        previstos->FieldByName("QtdePrevista")->SetAsCurrency(Currency(100));
        previstos->Post();
    }
    // Previstos is still empty, so the server answers Null; the load throws and leaves no forecast
    // dataset.
    EXPECT_ANY_THROW(dm->CarregarItensPrevistos()) << "a null answer is no packet";
    EXPECT_EQ(dm->CDSItensPrevistos(), nullptr);

    S->Previstos = previstos->DataAsVariant(false);
    struct Caso
    {
        int item;
        int64_t restante;
    } casos[] = {{1, 70}, {2, 100}, {3, TDM::QuantidadeSemLimite}};
    for (const Caso& c : casos) {
        // Asked with the rework process, item 1 still deducts the 30 pieces recorded as
        // production.
        TDM::TItemProduzido item{TDM::pcsRetrabalho, c.item, 0, 0, 0, 0, Currency(1)};
        EXPECT_EQ(dm->QuantidadePrevistaRestante(item), Currency::FromInt64(c.restante)) << c.item;
    }
    // The last parameter sent with the forecast request is true, unlike the false in the logging
    // module's call.
    EXPECT_EQ(S->UltimosParametros.last(), Variant(true));
}

} // namespace
