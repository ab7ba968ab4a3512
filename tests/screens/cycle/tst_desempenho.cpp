// The "Desempenho" page on cycles built on the real server: figures worked out by hand (times in
// seconds; standards of the demo: item 13 in sector 1 takes 124 s a piece and 1,140 s to adjust,
// item 8 takes 89 s, item 1 has no standard there).
#include "TelasCiclo.h"

#include <ERP.PCP.AjusteDeMaquina.h>
#include <ServerConnection.h>
#include <UDMConexao.h>
#include <UFConsultaCiclosProdutivos.h>
#include <UFDesempenho.h>

namespace {

// Fixture whose helpers write records into an open cycle through a TDM the way the screens do,
// open the performance page and read its lists back as text.
class Desempenho : public TelasCiclo
{
protected:
    // What the production screen does to add an item record, then sends it.
    static void Itens(TDM& dm, std::initializer_list<std::tuple<int, int, int>> itens)
    {
        // C holds the open cycle's own record; its code, order, lot, sector and date are copied
        // into every item record so the records belong to that cycle.
        TClientDataSet& C = dm.CDSCadastro;
        TClientDataSet& I = dm.CDSItensProduzidos;
        for (const auto& [processo, item, quantidade] : itens) {
            I.Append();
            I.FieldByName("AUTOINC_APONT")->SetAsLargeInt(dm.Servidor().ProximoCodigo("PCP_APONTAMENTO"));
            I.FieldByName("EMPRESA_APONT")->SetAsInteger(TestAppServer::Company);
            for (const char* f : {"CICLOPRODUTIVO_APONT:CODIGO_CICLOPCP", "ORDEMPRODUCAO_APONT:ORDEMPRODUCAO_CICLOPCP",
                                  "LOTE_APONT:LOTEPRODUCAO_CICLOPCP", "SETOR_APONT:SETOR_CICLOPCP"}) {
                // Each entry is "record field:cycle field", split on the colon into target and
                // source.
                const QStringList par = QString::fromLatin1(f).split(':');
                I.FieldByName(par[0])->SetAsInteger(C.FieldByName(par[1])->AsInteger());
            }
            I.FieldByName("DATA_APONT")->SetAsDateTime(C.FieldByName("DTEXECUCAO_CICLOPCP")->AsDateTime());
            I.FieldByName("PROCESSO_APONT")->SetAsInteger(processo);
            I.FieldByName("ITEM_APONT")->SetAsInteger(item);
            for (const char* f : {"VARIACAO_APONT", "COR_APONT", "ACABAMENTO_APONT", "GRADE_APONT", "FLUXO_APONT",
                                  "SETOR_NORMAL_APONT"})
                I.FieldByName(f)->SetAsInteger(0);
            I.FieldByName("QUANTIDADE_APONT")->SetAsCurrency(Currency(quantidade));
            I.Post();
        }
        dm.AplicarAlteracoesDetalhe(I);
    }
    // Non-conformities of the first item record: action (0 rework, 1 reuse, 2 scrap) and quantity.
    static void NaoConformidades(TDM& dm, std::initializer_list<std::pair<int, int>> ncs)
    {
        TClientDataSet& I = dm.CDSItensProduzidos;
        TClientDataSet& N = dm.CDSNaoConformidades;
        // The first item record is put in edit before the non-conformities are appended and posted
        // after them, and then its changes are applied, so the non-conformity rows reach the
        // server with that record.
        I.First();
        I.Edit();
        for (const auto& [acao, quantidade] : ncs) {
            N.Append();
            N.FieldByName("AUTOINC_APTDET")->SetAsLargeInt(dm.Servidor().ProximoCodigo("PCP_APONTAMENTO_DET"));
            N.FieldByName("TIPO_APTDET")->SetAsInteger(acao);
            N.FieldByName("MOTIVO_FALHA_APTDET")->SetAsInteger(0);
            N.FieldByName("SETOR_OCOR_APTDET")->SetAsInteger(1);
            N.FieldByName("VALOR_APTDET")->SetAsInteger(0);
            N.FieldByName("QUANTIDADE_APTDET")->SetAsCurrency(Currency(quantidade));
            N.Post();
        }
        I.Post();
        dm.AplicarAlteracoesDetalhe(I);
    }
    // Records a machine adjustment of the given item under motive 9; inicio and fim are times of
    // day, as in Hr(9, 0).
    static void Ajuste(TDM& dm, int item, TDateTime inicio, TDateTime fim)
    {
        TAjusteDeMaquina ajuste;
        ajuste.Motivo()->SetCodigo(9);
        ajuste.Item()->SetCodigo(item);
        ajuste.SetInicio(inicio);
        ajuste.SetFim(fim);
        dm.GravarAjusteDeMaquina(&ajuste);
    }

    // With agora left at 0 the page keeps its own clock; any other value pins the clock and
    // recomputes. Null is returned when the page did not open.
    TFDesempenho* Pagina(TFCicloProdutivo* ciclo, TDateTime agora = 0)
    {
        ciclo->BtnDesempenhoClick();
        auto* pagina = Aberta<TFDesempenho>();
        if (pagina && agora != 0) {
            pagina->SetRelogio([agora] { return agora; });
            pagina->Atualizar();
        }
        return pagina;
    }
    // A map lacking the key contributes an empty string, so the list always has one entry per
    // element.
    static QStringList Textos(const QVariantList& lista, const char* chave)
    {
        QStringList textos;
        for (const QVariant& v : lista)
            textos << v.toMap().value(QString::fromLatin1(chave)).toString();
        return textos;
    }
    // Requests the connection has sent so far; taken before and after a step to show that the step
    // asked the server nothing.
    int64_t Pedidos() const { return principal->DMConexao().conServer().RequestsSent(); }
};

TEST_F(Desempenho, FiguresOfFinishedCyclesWorkedOutByHand)
{
    const TDateTime Ontem = Hoje - 1;
    struct Cenario
    {
        const char* nome;
        TDateTime inicio, fim;
        std::function<void(TDM&)> registrar;
        double ciclo, produzindo, ajustes, paradas, naoRateado;
        QStringList fatores; // availability, performance, quality
        const char* oee;
        QStringList itens;   // "[code] description: actual / standard"
        QStringList desvios; // production, adjustments, unplanned interruptions, total
    };
    // First case by hand: 7200 s minus 1800 stopped minus 900 adjusting leaves 4500 producing,
    // availability 4500/7200 = 62,5 %; standard 30×124 + 10×89 = 4610 s, performance 4610/4500 =
    // 102,4 % shown capped at 100,0 %; 40 pieces in 1.25 h = 32 pç/h; deviations 4500−4610 = −110
    // s and 900−1140 = −240 s, total −350 s.
    const QList<Cenario> cenarios{
        {"the apportionment's worked example: 2 h, 30 min stopped, 15 min adjusting, 30 and 10 pieces",
         Hoje + Hr(8, 0), Hoje + Hr(10, 0),
         [](TDM& dm) {
             dm.GravarInterrupcao(0, 2, QStringLiteral("ALMOCO"), true, Hr(8, 30), Hr(9, 0));
             Ajuste(dm, 13, Hr(9, 0), Hr(9, 15));
             Itens(dm, {{TDM::pcsProducao, 13, 30}, {TDM::pcsProducao, 8, 10}});
         },
         7200, 4500, 900, 1800, 0, {"62,5 %", "100,0 % (102,4 %)", "100,0 %"}, "62,5 %",
         {"32 pç/h / 29,0 pç/h", "32 pç/h / 40,4 pç/h"},
         {"-00:01:50", "-00:04:00", "00:00:00", "-00:05:50"}},
        {"no items: all of the hour is unshared, nothing to rate the quality by", Hoje + Hr(8, 0), Hoje + Hr(9, 0),
         [](TDM&) {}, 3600, 0, 0, 0, 3600, {"100,0 %", "0,0 %", "--"}, "--", {}, {"00:00:00", "00:00:00", "00:00:00", "00:00:00"}},
        {"no standard times, 20 min unplanned stop, 10 pieces and 5 reworked", Hoje + Hr(8, 0), Hoje + Hr(9, 0),
         [](TDM& dm) {
             // Here 3600 − 1200 = 2400 s are available (66,7 %), but only 1600 s are counted as
             // producing, while 10 good of 15 gives 66,7 % quality; the 20-minute stop appears as
             // its own deviation and is not in the 00:26:40 total.
             dm.GravarInterrupcao(0, 1, QStringLiteral("FALTA DE ENERGIA"), false, Hr(8, 20), Hr(8, 40));
             Itens(dm, {{TDM::pcsProducao, 1, 10}, {TDM::pcsRetrabalho, 1, 5}});
         },
         3600, 1600, 0, 1200, 0, {"66,7 %", "0,0 %", "66,7 %"}, "0,0 %", {"22 pç/h / --"},
         {"00:26:40", "00:00:00", "00:20:00", "00:26:40"}},
        // Reworked and reused pieces end good: only the 3 scrapped count against the quality.
        {"10 pieces with 2 to rework, 1 to reuse and 3 scrapped", Hoje + Hr(8, 0), Hoje + Hr(9, 0),
         [](TDM& dm) {
             Itens(dm, {{TDM::pcsProducao, 1, 10}});
             NaoConformidades(dm, {{0, 2}, {1, 1}, {2, 3}});
         },
         3600, 3600, 0, 0, 0, {"100,0 %", "0,0 %", "70,0 %"}, "0,0 %", {"10 pç/h / --"},
         {"01:00:00", "00:00:00", "00:00:00", "01:00:00"}},
        {"a night shift 22:00 to 06:00 with a stop across midnight", Ontem + Hr(22, 0), Hoje + Hr(6, 0),
         [](TDM& dm) {
             // The stop is given as 23:50 to 00:10 and must be counted as 1200 s across midnight:
             // 28800 − 1200 − 900 = 26700 producing, 26700/28800 = 92,7 %, 4610/26700 = 17,3 %,
             // 26700 − 4610 = 22090 s = 06:08:10.
             dm.GravarInterrupcao(0, 2, QStringLiteral("ALMOCO"), true, Hr(23, 50), Hr(0, 10));
             Ajuste(dm, 13, Hr(5, 30), Hr(5, 45));
             Itens(dm, {{TDM::pcsProducao, 13, 30}, {TDM::pcsProducao, 8, 10}});
         },
         28800, 26700, 900, 1200, 0, {"92,7 %", "17,3 %", "100,0 %"}, "16,0 %",
         {"5 pç/h / 29,0 pç/h", "5 pç/h / 40,4 pç/h"},
         {"06:08:10", "-00:04:00", "00:00:00", "06:04:10"}},
    };
    for (const Cenario& c : cenarios) {
        SCOPED_TRACE(c.nome);
        int32_t codigo = 0;
        {
            // The cycle is built in its own TDM, gone before the screen opens the cycle, so the
            // page reads only what reached the server.
            TDM dm;
            codigo = NovoCiclo(dm);
            ASSERT_TRUE(dm.AbrirRegistro(codigo));
            dm.IniciarCiclo(c.inicio);
            try {
                c.registrar(dm);
                dm.FinalizarCiclo(c.fim);
            } catch (const std::exception&) {
                // A throw while recording or finishing fails the scenario with the last dialog
                // message instead of escaping the test.
                FAIL() << dialogos.UltimaMensagem().toStdString();
            }
        }
        TFCicloProdutivo* ciclo = Abrir(codigo);
        // A finished cycle opens on the edit tab.
        ASSERT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiEdicao);
        TFDesempenho* pagina = Pagina(ciclo);
        ASSERT_NE(pagina, nullptr);
        const TDesempenhoDoCiclo& f = pagina->Figuras();
        EXPECT_FALSE(f.EmAndamento);
        // Only a running cycle keeps the refresh timer going.
        EXPECT_FALSE(pagina->Temporizador().isActive());
        // Half a second of tolerance absorbs the rounding of the date-time arithmetic.
        EXPECT_NEAR(f.Ciclo, c.ciclo, 0.5);
        EXPECT_NEAR(f.Produzindo, c.produzindo, 0.5);
        EXPECT_NEAR(f.Ajustes, c.ajustes, 0.5);
        EXPECT_NEAR(f.Paradas(), c.paradas, 0.5);
        EXPECT_NEAR(f.NaoRateado(), c.naoRateado, 0.5);
        EXPECT_EQ(Textos(pagina->Fatores(), "valor"), c.fatores);
        EXPECT_EQ(pagina->TextoOEE(), QString::fromUtf8(c.oee));
        QStringList itens;
        for (const QVariant& v : pagina->Itens())
            itens << v.toMap().value("realTexto").toString() + " / " + v.toMap().value("padraoTexto").toString();
        EXPECT_EQ(itens, c.itens);
        EXPECT_EQ(Textos(pagina->Padroes(), "desvio"), c.desvios);
        // The deviations are the ones the cycle computes for itself.
        const TClientDataSet& C = ciclo->DMCadastro->CDSCadastro;
        // The first and last deviations must equal the cycle record's own computed fields, so the
        // page and the cycle agree.
        EXPECT_EQ(Textos(pagina->Padroes(), "desvio")[0], C.FieldByName("RitmoDescompassadoProd")->AsString());
        EXPECT_EQ(Textos(pagina->Padroes(), "desvio")[3], C.FieldByName("RitmoDescompassado")->AsString());
        // Each part of the split says its time and share; the parts add up to the cycle.
        double soma = 0;
        for (const QVariant& v : pagina->Partes())
            soma += v.toMap().value("fracao").toDouble();
        // The shares of the split must add up to the whole cycle within 0.001.
        EXPECT_NEAR(soma, 1.0, 0.001);
        pagina->BtnVoltarClick();
        EXPECT_EQ(Aberta<TFCicloProdutivo>(), ciclo);
        // Leaving the cycle screen lets the next scenario open its cycle afresh.
        ciclo->BarraNavEdicaosbtnVoltarClick();
    }
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
}

TEST_F(Desempenho, ARunningCycleCountsTheOpenInterruptionUpToNowWithoutAskingTheServer)
{
    int32_t codigo = 0;
    {
        TDM dm;
        codigo = NovoCiclo(dm);
        ASSERT_TRUE(dm.AbrirRegistro(codigo));
        dm.IniciarCiclo(Hoje + Hr(8, 0));
        dm.GravarInterrupcao(0, 2, QStringLiteral("ALMOCO"), true, Hr(9, 0), Hr(9, 30));
        // A team meeting (people working) still going on.
        dm.GravarInterrupcao(0, 4, QStringLiteral("REUNIAO DE EQUIPE"), true, Hr(10, 0), -1);
        Itens(dm, {{TDM::pcsProducao, 13, 30}});
    }
    TFCicloProdutivo* ciclo = Abrir(codigo);
    // A running cycle with an open interruption opens on the interruption tab.
    ASSERT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiInterrupcao);
    TFDesempenho* pagina = Pagina(ciclo, Hoje + Hr(10, 30));
    ASSERT_NE(pagina, nullptr);
    EXPECT_TRUE(pagina->Figuras().EmAndamento);
    EXPECT_TRUE(pagina->Temporizador().isActive());
    // While running, the page refreshes itself every 5000 ms.
    EXPECT_EQ(pagina->Temporizador().interval(), 5000);

    // 10:30: 2.5 h, 30 min stopped, 30 min meeting; the 1.5 h left go to the 30 pieces (3,720 s standard).
    struct Momento
    {
        TDateTime agora;
        double ciclo, trabalhando, produzindo;
        QStringList fatores;
        const char* oee;
    };
    // At 10:30: 9000 s, minus 1800 lunch and 1800 meeting, leaves 5400 producing; the meeting
    // counts as available, so 7200/9000 = 80,0 % and 3720/7200 = 51,7 %. At 11:00 the meeting
    // reaches 3600: 9000/10800 = 83,3 %, 3720/9000 = 41,3 %.
    const Momento momentos[] = {
        {Hoje + Hr(10, 30), 9000, 1800, 5400, {"80,0 %", "51,7 %", "100,0 %"}, "41,3 %"},
        {Hoje + Hr(11, 0), 10800, 3600, 5400, {"83,3 %", "41,3 %", "100,0 %"}, "34,4 %"},
    };
    const int64_t antes = Pedidos();
    for (const Momento& m : momentos) {
        pagina->SetRelogio([&m] { return m.agora; });
        pagina->Atualizar();
        const TDesempenhoDoCiclo& f = pagina->Figuras();
        EXPECT_NEAR(f.Ciclo, m.ciclo, 0.5);
        EXPECT_NEAR(f.TrabalhandoPrevistas, m.trabalhando, 0.5);
        EXPECT_NEAR(f.Produzindo, m.produzindo, 0.5);
        EXPECT_EQ(Textos(pagina->Fatores(), "valor"), m.fatores);
        EXPECT_EQ(pagina->TextoOEE(), QString::fromUtf8(m.oee));
    }
    // No request between the two moments: the page recomputes from the data it already holds.
    EXPECT_EQ(Pedidos(), antes);
    // 30 pieces in 5400 s gives 20 pç/h.
    EXPECT_EQ(Textos(pagina->Itens(), "realTexto"), QStringList{"20 pç/h"});
    EXPECT_TRUE(Textos(pagina->Partes(), "rotulo").contains(QStringLiteral("Interrupções trabalhando previstas")));

    // The hardware back stops the timer and returns to the same cycle screen, still on its
    // interruption tab.
    pagina->HardwareBackButtonTap();
    EXPECT_FALSE(pagina->Temporizador().isActive());
    EXPECT_EQ(Aberta<TFCicloProdutivo>(), ciclo);
    EXPECT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiInterrupcao);
}

// From the cycle list's summary the page fetches the cycle itself: the same figures as from the cycle
// screen, a waiting cycle is only looked at (never started), and a code that is gone is told.
TEST_F(Desempenho, TheCycleListsSummaryOpensThePageOfItsCycle)
{
    const int32_t finalizado = CicloFinalizado();
    const int32_t emEspera = NovoCiclo();
    TFiltrosConsultaCiclos filtros;
    filtros.DataExecucao = Hoje;
    QPointer<TFPai> ref;
    // The list is opened over the home screen, filtered on today's execution date so both cycles
    // made above appear.
    auto* lista = principal->MostrarForm<TFConsultaCiclosProdutivos>(ref, home, filtros.ComoParametros());
    ASSERT_NE(lista, nullptr);

    lista->LbxCiclosItemClick(finalizado);
    lista->BtnDesempenhoClick();
    auto* pagina = Aberta<TFDesempenho>();
    ASSERT_NE(pagina, nullptr);
    // The fetch must leave no wait indicator open.
    EXPECT_EQ(principal->ContadorAguarde(), 0);
    EXPECT_FALSE(pagina->Figuras().EmAndamento);
    // 08:00 to 17:00 with 30 min stopped and no items.
    EXPECT_NEAR(pagina->Figuras().Ciclo, 9 * 3600, 0.5);
    EXPECT_NEAR(pagina->Figuras().Paradas(), 1800, 0.5);
    EXPECT_EQ(Textos(pagina->Fatores(), "valor")[0], QStringLiteral("94,4 %"));
    pagina->BtnVoltarClick();
    EXPECT_EQ(Aberta<TFConsultaCiclosProdutivos>(), lista);
    // Back returns to the list on the tab of the selected cycle.
    EXPECT_EQ(lista->TabControl->TabIndex(), TFConsultaCiclosProdutivos::TbiItem);

    lista->BtnVoltarClick();
    lista->LbxCiclosItemClick(emEspera);
    lista->BtnDesempenhoClick();
    ASSERT_NE(Aberta<TFDesempenho>(), nullptr);
    // Opening the page for a waiting cycle must leave its start time empty on the server.
    EXPECT_TRUE(Ciclo(emEspera).value("HORARIO_INICIO_CICLOPCP").IsNull());
    Aberta<TFDesempenho>()->BtnVoltarClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();

    // A code that names no cycle (deleted elsewhere after the list was read) is told and the page closes.
    QPointer<TFPai> refPagina;
    auto* vazia = principal->MostrarForm<TFDesempenho>(refPagina, lista);
    QString mensagem;
    try {
        // An unknown code throws with a message naming the code; the page closes, the list is in
        // front again and no wait indicator is left open.
        vazia->AbrirCiclo(999999999);
    } catch (const std::exception& e) {
        mensagem = ExceptionMessage(e);
    }
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Não foi possível abrir o ciclo de código 999999999")))
        << mensagem.toStdString();
    EXPECT_EQ(Aberta<TFConsultaCiclosProdutivos>(), lista);
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

} // namespace
