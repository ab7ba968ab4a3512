// The running cycle's screens driven headless against a real erp-appserver with the demo data;
// every check of a change reads what the database holds afterwards.
#include "TelasCiclo.h"

#include <UFCons_GenericaApontamento.h>
#include <UFCons_ItemApontamento.h>
#include <UFCicloProdutivo_Producao.h>
#include <UtilsApontamento.h>

namespace {

// ---------------------------------------------------------------------------------------------
// The cycle screen

TEST_F(TelasCiclo, OpeningAWaitingCycleStartsItAtTheServersTime)
{
    // The new cycle is stored waiting, with no start time, which the next line asserts so the
    // later non-null start can only have come from opening the screen.
    const int32_t codigo = NovoCiclo();
    ASSERT_TRUE(Ciclo(codigo).value("HORARIO_INICIO_CICLOPCP").IsNull());

    // Abrir also checks that the wait counter is back to 0 once the screen is up.
    TFCicloProdutivo* tela = Abrir(codigo);
    ASSERT_EQ(Aberta<TFCicloProdutivo>(), tela);
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    // After opening, the cycle sector kept as a system setting reads 1, the sector passed to
    // AbrirCiclo.
    EXPECT_EQ(principal->DMPrincipal().GetPadraoSistema(TDMPrincipal::psSetorCiclo).ToInt(), 1);
    // Home keeps a guarded pointer to the open cycle screen; the creation-failure test relies on
    // it going null.
    EXPECT_EQ(home->FCicloProdutivo.data(), tela);

    // The start is read back from the database, and the header must show it as hh:nn.
    const Variant inicio = Ciclo(codigo).value("HORARIO_INICIO_CICLOPCP");
    ASSERT_FALSE(inicio.IsNull());
    EXPECT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo::TbiIniciado);
    TTplBarraSuperiorInfoApont* barra = tela->BarraInfoIniciado;
    EXPECT_EQ(barra->LblTitulo->Text(), QStringLiteral("Ciclo ativo"));
    EXPECT_EQ(barra->RectBackground(), QColor(0xFF2D9E6Fu));
    EXPECT_EQ(barra->LblInfoCabIniciado->Text(),
              QStringLiteral("Ciclo iniciado às ") + FormatDateTime(QStringLiteral("hh:nn"), inicio.ToDateTime()));
    // Until its first tick the counter shows CALCULANDO, as in the bar's own tests.
    EXPECT_EQ(barra->LblInfoCabTempoDecorrido->Text(), QStringLiteral("Tempo decorrido : CALCULANDO"));
    EXPECT_TRUE(barra->ContagemDeTempoAtiva());
    EXPECT_EQ(barra->LblInfoCodigoCiclo->Text(), QString::number(codigo));
    // The order label starts with the code 1 that the default TOnde gives the cycle.
    EXPECT_EQ(barra->LblInfoCabOP->Text().left(4), QStringLiteral("1 - "));
    // No end is stored yet, so the end label keeps its dash placeholder.
    EXPECT_EQ(barra->LblInfoFimCiclo->Text(), QStringLiteral("- -  :  - -"));
    // Every running page's bar counts; the finished page's bar does not.
    for (auto* b : {tela->BarraInfoInterrupcao, tela->BarraInfoAjuste})
        EXPECT_TRUE(b->ContagemDeTempoAtiva());
    EXPECT_FALSE(tela->BarraInfoEdicao->ContagemDeTempoAtiva());
    EXPECT_EQ(tela->BarraInfoInterrupcao->LblTitulo->Text(), QStringLiteral("Ciclo interrompido"));
    EXPECT_EQ(tela->BarraInfoAjuste->RectBackground(), QColor(0xFFDC9640u));
    // The module has loaded the list of planned items when the screen opens.
    EXPECT_NE(tela->DMCadastro->CDSItensPrevistos(), nullptr);

    // The production button opens the production screen on the same cycle.
    tela->BtnProducao_IniciadoClick();
    // The production screen becomes the open form and is kept in the cycle screen's own pointer.
    EXPECT_NE(Aberta<TFCicloProdutivo_Producao>(), nullptr);
    EXPECT_EQ(tela->FCicloProdutivo_Producao.data(), principal->FormAberto());
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

TEST_F(TelasCiclo, OpeningShowsThePageOfTheState)
{
    // This cycle is built directly through the module: started, interrupted, then adjusted on top
    // of the interruption.
    TDM dm;
    const int32_t ajusteEInterrupcao = NovoCiclo(dm);
    ASSERT_TRUE(dm.AbrirRegistro(ajusteEInterrupcao));
    dm.IniciarCiclo(0);
    dm.IniciarInterrupcao(6, QStringLiteral("FALTA DE MATERIAL"), false);
    TMotivoAjusteDeMaquina motivo;
    // An adjustment with a default-constructed reason and the other two arguments null.
    dm.IniciarAjusteDeMaquina(nullptr, &motivo, nullptr);

    TFCicloProdutivo* tela = Abrir(ajusteEInterrupcao);
    // With an interruption and an adjustment both open, the adjustment page is the one shown.
    EXPECT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo::TbiAjusteDeMaquina);
    principal->FecharForm(tela, true);

    // CicloFinalizado gives a cycle from 08:00 to 17:00 with a 10:00 to 10:30 interruption, so the
    // screen opens on its edit page.
    tela = Abrir(CicloFinalizado());
    EXPECT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo::TbiEdicao);
    TTplBarraSuperiorInfoApont* barra = tela->BarraInfoEdicao;
    EXPECT_EQ(barra->LblTitulo->Text(), QStringLiteral("Edição de ciclo"));
    EXPECT_TRUE(barra->LblInfoCabIniciado->Text().isEmpty());
    EXPECT_FALSE(barra->LblInfoCabTempoDecorrido->Visible());
    EXPECT_FALSE(barra->ContagemDeTempoAtiva());
    EXPECT_EQ(barra->LblInfoInicioCiclo->Text(), QStringLiteral("08:00"));
    EXPECT_EQ(barra->LblInfoFimCiclo->Text(), QStringLiteral("17:00"));
    // The total is the end minus the start, 17:00 minus 08:00 giving 09:00, with the 30-minute
    // interruption not taken off this label.
    EXPECT_EQ(barra->LblInfoTotalCiclo->Text(), QStringLiteral("09:00"));

    // Leaving the edit page brings the home screen back as the open form.
    tela->BarraNavEdicaosbtnVoltarClick();
    EXPECT_EQ(Aberta<TFHome>(), home);
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
}

TEST_F(TelasCiclo, AMissingCycleClosesTheScreenWithItsError)
{
    // A code taken to be absent from the demo data: the error leaves AbrirCiclo as an exception,
    // yet home is shown again and the wait counter is back to 0.
    EXPECT_THROW(TFCicloProdutivo::AbrirCiclo(*home, principal->DMPrincipal(), 1, 98765432), EDozEvuridException);
    EXPECT_EQ(Aberta<TFHome>(), home);
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

TEST_F(TelasCiclo, FinishingTheRunningCycleAsksFirstAndClosesTheScreen)
{
    const int32_t codigo = NovoCiclo();
    TFCicloProdutivo* tela = Abrir(codigo);

    // The scripted No answers only the first question; the second click below gets no scripted No
    // and the cycle is finished.
    dialogos.Responder(mrNo);
    tela->BtnFinalizarCiclo_IniciadoClick();
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Deseja finalizar o ciclo?"));
    // Refusing stores no end and keeps the cycle screen open.
    EXPECT_TRUE(Ciclo(codigo).value("HORARIO_TERMINO_CICLOPCP").IsNull());
    EXPECT_EQ(Aberta<TFCicloProdutivo>(), tela);

    tela->BtnFinalizarCiclo_IniciadoClick();
    // Accepting stores the end and closes the screen back to home.
    EXPECT_FALSE(Ciclo(codigo).value("HORARIO_TERMINO_CICLOPCP").IsNull());
    EXPECT_EQ(Aberta<TFHome>(), home);
    EXPECT_EQ(principal->ContadorAguarde(), 0);
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
}

// The cycle screen whose module could not be made (server gone) is not kept: the next open builds it anew.
TEST_F(TelasCiclo, AScreenWhoseCreationFailedIsBuiltAgainOnTheNextOpen)
{
    const int32_t codigo = NovoCiclo();
    // The server stops and the client's connection is closed too, so building the screen's module
    // fails on the next call.
    servidor->Stop();
    principal->DMConexao().conServer().Close();
    EXPECT_ANY_THROW(TFCicloProdutivo::AbrirCiclo(*home, principal->DMPrincipal(), 1, codigo));
    // The server is back before the checks, so they see only what the failed open left behind.
    servidor->Restart();
    EXPECT_EQ(principal->ContadorAguarde(), 0);
    // Neither home's pointer nor the list of forms may keep the half-built screen, or the next
    // open could reuse it.
    EXPECT_TRUE(home->FCicloProdutivo.isNull());
    for (TFPai* f : principal->Forms())
        EXPECT_EQ(qobject_cast<TFCicloProdutivo*>(f), nullptr);

    // The error of the failed open is cleared so only the second open's messages are checked.
    dialogos.Limpar();
    TFCicloProdutivo* tela = Abrir(codigo);
    ASSERT_NE(tela, nullptr);
    ASSERT_NE(tela->DMCadastro, nullptr);
    EXPECT_EQ(Aberta<TFCicloProdutivo>(), tela);
    EXPECT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo::TbiIniciado);
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
}

// A cycle left running for more than a day is asked about in its own words, then ends with its true total.
TEST_F(TelasCiclo, ACycleRunningForMoreThanADayIsFinishedWithItsTrueTotal)
{
    const int32_t codigo = NovoCiclo();
    {
        TDM dm;
        ASSERT_TRUE(dm.AbrirRegistro(codigo));
        // Started 30 hours ago, 30.0 / 24 of a day before now.
        dm.IniciarCiclo(Now() - 30.0 / 24);
    }
    TFCicloProdutivo* tela = Abrir(codigo);
    ASSERT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo::TbiIniciado);
    dialogos.Responder(mrNo);
    tela->BtnFinalizarCiclo_IniciadoClick();
    // Past 24 hours the question differs from the usual "Deseja finalizar o ciclo?".
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("O ciclo está em andamento há mais de 24 horas. Deseja finalizar?"));
    EXPECT_TRUE(Ciclo(codigo).value("HORARIO_TERMINO_CICLOPCP").IsNull());

    tela->BtnFinalizarCiclo_IniciadoClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_EQ(Aberta<TFHome>(), home);
    // The total is kept in seconds: 30 hours is 108000, and the check allows 60 s below and 120 s
    // above.
    const double total = Ciclo(codigo).value("TEMPO_TOTAL_CICLOPCP").ToDouble();
    EXPECT_GE(total, 30 * 3600 - 60);
    EXPECT_LE(total, 30 * 3600 + 120);
}

// The interruption was taken away on another device: the refused finish re-reads the cycle, and the
// page shows what is kept instead of a "Ciclo interrompido" whose buttons all fail.
TEST_F(TelasCiclo, ARefusedFinishOfAnInterruptionShowsThePageTheCycleIsOn)
{
    const int32_t codigo = NovoCiclo();
    TFCicloProdutivo* tela = Abrir(codigo);
    // The interruption is started through the screen's own module, and FormActivate makes the
    // screen show the new state.
    tela->DMCadastro->IniciarInterrupcao(1, QStringLiteral("FALTA DE ENERGIA"), false);
    tela->FormActivate();
    ASSERT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo::TbiInterrupcao);
    {
        // A second module on the same cycle deletes the open interruption behind the screen's
        // back.
        TDM outro;
        ASSERT_TRUE(outro.AbrirRegistro(codigo));
        ASSERT_TRUE(outro.SelecionaInterrupcaoNaoFinalizada());
        outro.ExcluirInterrupcaoSelecionada();
    }

    // The finish fails with exactly one error, and the screen, having read the cycle again, shows
    // the running page instead of the interrupted one.
    tela->BtnFinalizarInterrupcao_InterrupcaoClick();
    ASSERT_EQ(dialogos.Erros().size(), 1);
    EXPECT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo::TbiIniciado);
    dialogos.Limpar();
    // From that page the cycle can be finished with no error.
    tela->BtnFinalizarCiclo_IniciadoClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_FALSE(Ciclo(codigo).value("HORARIO_TERMINO_CICLOPCP").IsNull());
}

// A night shift's interruptions and adjustments are listed newest first on the cycle's timeline.
TEST_F(TelasCiclo, NightShiftRecordsAreListedOnTheCyclesTimeline)
{
    const int32_t codigo = NovoCiclo();
    {
        TDM dm;
        ASSERT_TRUE(dm.AbrirRegistro(codigo));
        // Started at 22:00 the day before, so the records below fall on either side of midnight.
        dm.IniciarCiclo(Hoje - 1 + Hr(22, 0));
        // Entered out of order, each interruption lasting 5 minutes.
        for (const auto& [inicio, fim] : {std::pair{Hr(23, 0), Hr(23, 5)}, std::pair{Hr(0, 30), Hr(0, 35)},
                                          std::pair{Hr(23, 50), Hr(23, 55)}}) {
            dm.GravarInterrupcao(0, 2, QStringLiteral("ALMOCO"), true, inicio, fim);
            // Each interruption gets an adjustment with reason 9 and item 13, from 5:30 to 5:50
            // after the interruption starts.
            TAjusteDeMaquina ajuste;
            ajuste.Motivo()->SetCodigo(9);
            ajuste.Item()->SetCodigo(13);
            ajuste.SetInicio(inicio + Hr(0, 5, 30));
            ajuste.SetFim(inicio + Hr(0, 5, 50));
            dm.GravarAjusteDeMaquina(&ajuste);
        }
    }
    TFCicloProdutivo* tela = Abrir(codigo);
    // Newest first: 00:30 comes first although its time of day is the smallest, since in a cycle
    // started at 22:00 it falls after midnight.
    const QStringList esperado{QStringLiteral("00:30:00"), QStringLiteral("23:50:00"), QStringLiteral("23:00:00")};
    tela->BtnInterrupcao_IniciadoClick();
    auto* interrupcoes = Aberta<TFCicloProdutivo_Interrupcao>();
    ASSERT_NE(interrupcoes, nullptr);
    QStringList vistos;
    for (int i = 0; i < interrupcoes->LbxInterrupcoes->Count(); ++i)
        vistos << interrupcoes->LbxInterrupcoes->Item(i).Elemento("inicio");
    EXPECT_EQ(vistos, esperado);
    // Back on the cycle screen before its adjustment list is opened.
    interrupcoes->BarraNavListaInterrupcoessbtnVoltarClick();
    ASSERT_EQ(Aberta<TFCicloProdutivo>(), tela);

    tela->BtnAjusteDeMaquina_IniciadoClick();
    auto* ajustes = Aberta<TFCicloProdutivo_Ajuste>();
    ASSERT_NE(ajustes, nullptr);
    vistos.clear();
    for (int i = 0; i < ajustes->LbxListaAjuste->Count(); ++i)
        vistos << ajustes->LbxListaAjuste->Item(i).Elemento("inicio");
    // The adjustments follow the same order, each 5:30 after its interruption.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("00:35:30"), QStringLiteral("23:55:30"), QStringLiteral("23:05:30")}));
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
}

TEST_F(TelasCiclo, AFailedFinishOnTheInterruptedPageLeavesTheCycleRunning)
{
    const int32_t codigo = NovoCiclo();
    TFCicloProdutivo* tela = Abrir(codigo);
    tela->DMCadastro->IniciarInterrupcao(1, QStringLiteral("FALTA DE ENERGIA"), false);
    tela->FormActivate();
    ASSERT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo::TbiInterrupcao);

    // With the server down the finish from the interrupted page fails.
    servidor->Stop();
    tela->BtnFinalizarCiclo_InterrupcaoClick();
    servidor->Restart();
    // Exactly one error, whose text begins with the failure to finish the interruption, the step
    // that comes before the cycle's end.
    ASSERT_EQ(dialogos.Erros().size(), 1);
    EXPECT_TRUE(dialogos.Erros().first().startsWith(
        QStringLiteral("Erro na tentativa de finalizar a interrupção\r\rMensagem Original: ")))
        << dialogos.Erros().first().toStdString();
    EXPECT_EQ(Aberta<TFCicloProdutivo>(), tela);
    EXPECT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo::TbiInterrupcao);
    EXPECT_EQ(principal->ContadorAguarde(), 0);
    // Neither the cycle's end nor the interruption's end reached the database, and the screen
    // stays on the interrupted page.
    EXPECT_TRUE(Ciclo(codigo).value("HORARIO_TERMINO_CICLOPCP").IsNull());
    const auto interrupcoes = Registros(codigo, TDM::pcsInterrupcao);
    ASSERT_EQ(interrupcoes.size(), 1);
    EXPECT_TRUE(interrupcoes.first().value("HORAFIM_APONT").IsNull());

    // Once the server answers again the same button finishes both.
    dialogos.Limpar();
    // Once the server answers again, the same button stores both ends and closes the screen.
    tela->BtnFinalizarCiclo_InterrupcaoClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_FALSE(Registros(codigo, TDM::pcsInterrupcao).first().value("HORAFIM_APONT").IsNull());
    EXPECT_FALSE(Ciclo(codigo).value("HORARIO_TERMINO_CICLOPCP").IsNull());
    EXPECT_EQ(Aberta<TFHome>(), home);
}

TEST_F(TelasCiclo, FinishingTheCycleFromTheAdjustmentPageEndsTheInterruptionUnderIt)
{
    const int32_t codigo = NovoCiclo();
    TFCicloProdutivo* tela = Abrir(codigo);
    // An interruption with an adjustment opened over it, so the adjustment page is shown.
    tela->DMCadastro->IniciarInterrupcao(6, QStringLiteral("FALTA DE MATERIAL"), false);
    TMotivoAjusteDeMaquina motivo;
    tela->DMCadastro->IniciarAjusteDeMaquina(nullptr, &motivo, nullptr);
    tela->FormActivate();
    ASSERT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo::TbiAjusteDeMaquina);

    // Finishing from the adjustment page stores the end of the cycle and of both open records.
    tela->BtnFinalizarCiclo_AjusteClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_FALSE(Ciclo(codigo).value("HORARIO_TERMINO_CICLOPCP").IsNull());
    for (int processo : {int(TDM::pcsInterrupcao), int(TDM::pcsAjusteDeMaquina)})
        EXPECT_FALSE(Registros(codigo, processo).first().value("HORAFIM_APONT").IsNull()) << processo;
}

// ---------------------------------------------------------------------------------------------
// Interruptions

TEST_F(TelasCiclo, AnInterruptionStartedOnItsScreenShowsTheInterruptedPageUntilFinished)
{
    const int32_t codigo = NovoCiclo();
    TFCicloProdutivo* ciclo = Abrir(codigo);
    ciclo->BtnInterrupcao_IniciadoClick();
    auto* tela = Aberta<TFCicloProdutivo_Interrupcao>();
    ASSERT_NE(tela, nullptr);
    // The interruption screen opens on its list, empty for a new cycle.
    EXPECT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo_Interrupcao::TbiListaInterrupcoes);
    EXPECT_TRUE(tela->LbxInterrupcoes->Vazio());
    EXPECT_EQ(tela->LbxInterrupcoes->Count(), 0);

    // For a running cycle, adding goes to the start page; for a finished one it goes to the
    // registration page instead.
    tela->ImgBtnAddItemClick();
    ASSERT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo_Interrupcao::TbiIniciarInterrupcao);
    // The field starts on the reason 0 text, and planned is checked.
    EXPECT_EQ(tela->EdtMotivoIniciarInterrupcao->Text(), QStringLiteral("[0] INDEFINIDO"));
    EXPECT_TRUE(tela->RbSimIniciarInterrupcao->IsChecked());

    // Without a reason nothing reaches the server.
    tela->BarraNavIniciarInterrupcaosbtnAvancarClick();
    // Reason 0 counts as no reason at all.
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Deve ser informado o motivo da interrupção"));
    EXPECT_TRUE(Registros(codigo, TDM::pcsInterrupcao).isEmpty());

    // A code that is not a number is refused and the field keeps the focus.
    tela->EventoGenericoEditEnter(tela->EdtMotivoIniciarInterrupcao);
    EXPECT_TRUE(tela->EdtMotivoIniciarInterrupcao->Text().isEmpty());
    EXPECT_EQ(tela->EdtMotivoIniciarInterrupcao->Prompt(), QStringLiteral("[0] INDEFINIDO"));
    tela->EdtMotivoIniciarInterrupcao->SetText(QStringLiteral("12a"));
    int focos = 0;
    QObject::connect(tela->EdtMotivoIniciarInterrupcao, &TControlModel::focusRequested, [&] { ++focos; });
    // Leaving with text that is not digits returns false, says so, puts the old text back and asks
    // for the focus once.
    EXPECT_FALSE(tela->EventoGenericoEditExit(tela->EdtMotivoIniciarInterrupcao));
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("O campo deve possuir apenas números"));
    EXPECT_EQ(tela->EdtMotivoIniciarInterrupcao->Text(), QStringLiteral("[0] INDEFINIDO"));
    EXPECT_EQ(focos, 1);
    // Back in the field, leaving it empty puts the old value back.
    tela->EventoGenericoEditEnter(tela->EdtMotivoIniciarInterrupcao);
    // Leaving with the field empty returns true and puts the old text back with no message.
    EXPECT_TRUE(tela->EventoGenericoEditExit(tela->EdtMotivoIniciarInterrupcao));
    EXPECT_EQ(tela->EdtMotivoIniciarInterrupcao->Text(), QStringLiteral("[0] INDEFINIDO"));

    // Set directly, bypassing enter and exit; the code in brackets, 2, is what gets stored.
    tela->EdtMotivoIniciarInterrupcao->SetText(QStringLiteral("[2] ALMOCO"));
    // Marks the interruption as not planned, stored as N.
    tela->RbPrevistaClick(tela->RbNaoIniciarInterrupcao);
    tela->BarraNavIniciarInterrupcaosbtnAvancarClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_EQ(Aberta<TFCicloProdutivo>(), ciclo);
    // The cycle screen shows the interrupted page, its bar counting.
    EXPECT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiInterrupcao);
    EXPECT_TRUE(ciclo->BarraInfoInterrupcao->ContagemDeTempoAtiva());
    auto interrupcoes = Registros(codigo, TDM::pcsInterrupcao);
    ASSERT_EQ(interrupcoes.size(), 1);
    EXPECT_EQ(interrupcoes[0].value("MOTIVO_FALHA_APTDET").ToInt(), 2);
    EXPECT_EQ(interrupcoes[0].value("PREVISTA_APONT").ToString(), QStringLiteral("N"));
    EXPECT_TRUE(interrupcoes[0].value("HORAFIM_APONT").IsNull());

    // Refusing leaves the interruption open; the second click, with no scripted No, finishes it
    // and the cycle goes back to the running page.
    dialogos.Responder(mrNo);
    ciclo->BtnFinalizarInterrupcao_InterrupcaoClick();
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Deseja finalizar a interrupção?"));
    EXPECT_TRUE(Registros(codigo, TDM::pcsInterrupcao)[0].value("HORAFIM_APONT").IsNull());
    ciclo->BtnFinalizarInterrupcao_InterrupcaoClick();
    EXPECT_FALSE(Registros(codigo, TDM::pcsInterrupcao)[0].value("HORAFIM_APONT").IsNull());
    EXPECT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiIniciado);
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

TEST_F(TelasCiclo, TheReasonComesFromATypedCodeOrFromTheLookupOfInterruptionReasons)
{
    const int32_t codigo = NovoCiclo();
    TFCicloProdutivo* ciclo = Abrir(codigo);
    ciclo->BtnInterrupcao_IniciadoClick();
    auto* tela = Aberta<TFCicloProdutivo_Interrupcao>();
    ASSERT_NE(tela, nullptr);
    tela->ImgBtnAddItemClick();
    ASSERT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo_Interrupcao::TbiIniciarInterrupcao);
    // The same field is reused for every case below.
    TEditModel* campo = tela->EdtMotivoIniciarInterrupcao;

    // A reason of another kind (31 is a non-conformity) or an inactive one (12) is not found.
    struct Caso
    {
        const char* digitado;
        const char* campo;
        bool prevista;
        const char* aviso;
    };
    // The planned radio follows the found reason: 3 checks it and 1 clears it; a reason not found
    // leaves both the field and the radio as they were.
    const Caso casos[] = {
        {"3", "[3] CAFE", true, ""},
        {"1", "[1] FALTA DE ENERGIA", false, ""},
        {"31", "[1] FALTA DE ENERGIA", false, "Não foi encontrado um motivo com o código 31"},
        {"12", "[1] FALTA DE ENERGIA", false, "Não foi encontrado um motivo com o código 12"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogos.Limpar();
        tela->EventoGenericoEditEnter(campo);
        campo->SetText(QString::fromUtf8(c.digitado));
        // Leaving returns true even when the reason is not found, unlike text that is not digits.
        EXPECT_TRUE(tela->EventoGenericoEditExit(campo));
        EXPECT_EQ(campo->Text(), QString::fromUtf8(c.campo));
        EXPECT_EQ(tela->RbSimIniciarInterrupcao->IsChecked(), c.prevista);
        EXPECT_EQ(dialogos.UltimaMensagem(), QString::fromUtf8(c.aviso));
        // The field leaves again when the focus moves on after the Enter: nothing typed, nothing said.
        dialogos.Limpar();
        // A second exit with nothing entered again keeps the field and says nothing.
        EXPECT_TRUE(tela->EventoGenericoEditExit(campo));
        EXPECT_EQ(campo->Text(), QString::fromUtf8(c.campo));
        EXPECT_EQ(dialogos.UltimaMensagem(), QString());
    }

    // The search button lists the active interruption reasons; the row picked fills the field.
    tela->BtnEditMotivoIniciarInterrupcaoClick();
    auto* consulta = Aberta<TFCons_GenericaApontamento>();
    ASSERT_NE(consulta, nullptr);
    ASSERT_EQ(consulta->LbxConsulta->Count(), 11);
    int linha = -1;
    for (int i = 0; i < consulta->LbxConsulta->Count(); ++i)
        if (consulta->LbxConsulta->Item(i).Elemento("detail") == QLatin1String("4"))
            linha = i;
    ASSERT_GE(linha, 0);
    // Picking a row closes the lookup and fills the field with the code and description, and sets
    // planned from the reason.
    consulta->LbxConsultaItemClick(linha);
    EXPECT_EQ(Aberta<TFCicloProdutivo_Interrupcao>(), tela);
    EXPECT_EQ(campo->Text(), QStringLiteral("[4] REUNIAO DE EQUIPE"));
    EXPECT_TRUE(tela->RbSimIniciarInterrupcao->IsChecked());

    tela->BarraNavIniciarInterrupcaosbtnAvancarClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    const auto interrupcoes = Registros(codigo, TDM::pcsInterrupcao);
    ASSERT_EQ(interrupcoes.size(), 1);
    EXPECT_EQ(interrupcoes[0].value("MOTIVO_FALHA_APTDET").ToInt(), 4);
    EXPECT_EQ(interrupcoes[0].value("PREVISTA_APONT").ToString(), QStringLiteral("S"));
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

TEST_F(TelasCiclo, AddingDuringAnOpenInterruptionFinishesItOnlyWhenTheOperatorAgrees)
{
    const int32_t codigo = NovoCiclo();
    TFCicloProdutivo* ciclo = Abrir(codigo);
    ciclo->DMCadastro->IniciarInterrupcao(1, QStringLiteral("FALTA DE ENERGIA"), false);
    ciclo->FormActivate();
    ciclo->BtnInterrupcao_InterrupcaoClick();
    auto* tela = Aberta<TFCicloProdutivo_Interrupcao>();
    ASSERT_NE(tela, nullptr);
    // The open interruption is listed, not planned and with its end still dashes.
    ASSERT_EQ(tela->LbxInterrupcoes->Count(), 1);
    EXPECT_EQ(tela->LbxInterrupcoes->Item(0).Elemento("prevista"),
              QStringLiteral("Interrupção não prevista"));
    EXPECT_EQ(tela->LbxInterrupcoes->Item(0).Elemento("fim"), QStringLiteral("-- : -- : --"));

    // Adding a new one while one is open first asks whether to finish it; with No the list stays
    // and the open record keeps no end.
    dialogos.Responder(mrNo);
    tela->ImgBtnAddItemClick();
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Para iniciar uma nova interrupção, a interrupção atual "
                                                        "será finalizada. Deseja continuar?"));
    EXPECT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo_Interrupcao::TbiListaInterrupcoes);
    EXPECT_TRUE(Registros(codigo, TDM::pcsInterrupcao)[0].value("HORAFIM_APONT").IsNull());

    // The second click, with no scripted No, finishes the open interruption before showing the
    // start page.
    tela->ImgBtnAddItemClick();
    EXPECT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo_Interrupcao::TbiIniciarInterrupcao);
    EXPECT_FALSE(Registros(codigo, TDM::pcsInterrupcao)[0].value("HORAFIM_APONT").IsNull());
    EXPECT_EQ(principal->ContadorAguarde(), 0);

    // Cancelling the start page leaves a running cycle.
    tela->BarraNavIniciarInterrupcaosbtnVoltarClick();
    EXPECT_EQ(Aberta<TFCicloProdutivo>(), ciclo);
    EXPECT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiIniciado);
}

TEST_F(TelasCiclo, InterruptionsEnteredAfterTheCycleAreCheckedBeforeSaving)
{
    // A finished cycle from 08:00 to 17:00 with lunch from 10:00 to 10:30.
    const int32_t codigo = CicloFinalizado();
    TFCicloProdutivo* ciclo = Abrir(codigo);
    ciclo->BtnInterrupcao_IniciadoClick();
    auto* tela = Aberta<TFCicloProdutivo_Interrupcao>();
    ASSERT_NE(tela, nullptr);

    tela->ImgBtnAddItemClick();
    // A finished cycle takes the registration page, with start and end both 0, instead of the
    // start page.
    ASSERT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo_Interrupcao::TbiCadastroInterrupcao);
    EXPECT_EQ(tela->TmeInicioCadastro->Date(), 0.0);
    EXPECT_EQ(tela->TmeFimCadastro->Date(), 0.0);

    struct Caso
    {
        const char* motivo;
        TDateTime inicio, fim;
        const char* aviso;
    };
    // The cases fail on reason 0, on a start before 08:00, on an end after 17:00, and on 10:20 to
    // 10:40 overlapping the 10:00 to 10:30 lunch.
    const Caso casos[] = {
        {"[0] INDEFINIDO", Hr(11, 0), Hr(11, 10), "Deve ser informado o motivo da interrupção"},
        {"[3] CAFE", Hr(7, 50), Hr(8, 10), "O tempo da interrupção está fora do limites de tempo do ciclo"},
        {"[3] CAFE", Hr(16, 50), Hr(17, 10), "O tempo da interrupção está fora do limites de tempo do ciclo"},
        {"[3] CAFE", Hr(10, 20), Hr(10, 40),
         "O periodo compreendido entre o início e fim dessa interrupção, está em conflito com o periodo de outra "
         "interrupção ou ajuste de máquina"},
    };
    for (const Caso& c : casos) {
        tela->EdtMotivoCadastroInterrupcao->SetText(QString::fromUtf8(c.motivo));
        tela->TmeInicioCadastro->SetDate(c.inicio);
        tela->TmeFimCadastro->SetDate(c.fim);
        tela->BarraNavCadastrosbtnAvancarClick();
        EXPECT_EQ(dialogos.UltimaMensagem(), QString::fromUtf8(c.aviso));
        // Each refused save keeps the registration page, and only the lunch stays in the database.
        EXPECT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo_Interrupcao::TbiCadastroInterrupcao);
    }
    EXPECT_EQ(Registros(codigo, TDM::pcsInterrupcao).size(), 1);

    tela->EdtMotivoCadastroInterrupcao->SetText(QStringLiteral("[3] CAFE"));
    // From 15:00 to 15:15 lies inside the cycle and clear of the lunch, so it is asked about and
    // saved.
    tela->TmeInicioCadastro->SetDate(Hr(15, 0));
    tela->TmeFimCadastro->SetDate(Hr(15, 15));
    tela->BarraNavCadastrosbtnAvancarClick();
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Deseja gravar interrupção?"));
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_EQ(Aberta<TFCicloProdutivo>(), ciclo);
    const auto interrupcoes = Registros(codigo, TDM::pcsInterrupcao);
    ASSERT_EQ(interrupcoes.size(), 2);
    // Registros orders by start, so the new record is the second, after the 10:00 lunch.
    EXPECT_EQ(Hms(interrupcoes[1].value("HORAINICIO_APONT")), QStringLiteral("15:00:00"));
    // The span is kept in seconds, 900 here, which Hms shows as 00:15:00.
    EXPECT_EQ(Hms(interrupcoes[1].value("TEMPOTOTAL_APONT")), QStringLiteral("00:15:00"));
    // The cycle screen goes back to its edit page.
    EXPECT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiEdicao);

    // The newest first.
    ciclo->BtnInterrupcao_IniciadoClick();
    tela = Aberta<TFCicloProdutivo_Interrupcao>();
    ASSERT_NE(tela, nullptr);
    ASSERT_EQ(tela->LbxInterrupcoes->Count(), 2);
    // Newest first: the 15:00 record, then the 30-minute lunch.
    EXPECT_EQ(tela->LbxInterrupcoes->Item(0).Elemento("inicio"), QStringLiteral("15:00:00"));
    EXPECT_EQ(tela->LbxInterrupcoes->Item(1).Elemento("total"), QStringLiteral("00:30:00"));
    EXPECT_EQ(tela->LbxInterrupcoes->Item(1).Elemento("prevista.Color"), QStringLiteral("#44bb65"));
}

TEST_F(TelasCiclo, AnEditedOpenInterruptionKeepsNoEndAndADeletedOneLeavesTheList)
{
    const int32_t codigo = NovoCiclo();
    TFCicloProdutivo* ciclo = Abrir(codigo);
    // An open interruption with reason 5, not planned.
    ciclo->DMCadastro->IniciarInterrupcao(5, QStringLiteral("MANUTENCAO CORRETIVA"), false);
    ciclo->FormActivate();
    ciclo->BtnInterrupcao_InterrupcaoClick();
    auto* tela = Aberta<TFCicloProdutivo_Interrupcao>();
    ASSERT_NE(tela, nullptr);
    ASSERT_EQ(tela->LbxInterrupcoes->Count(), 1);

    tela->LbxInterrupcoesItemClick(0);
    ASSERT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo_Interrupcao::TbiInformacoesInterrupcao);
    // The title carries the record's code, held in the row's Tag.
    const int64_t interrupcao = tela->LbxInterrupcoes->Item(0).Tag;
    EXPECT_EQ(tela->LblTituloInformacoes->Text(), QStringLiteral("Interrupção ") + QString::number(interrupcao));
    EXPECT_EQ(tela->LblCardTipo->Text(), QStringLiteral("Interrupção do tipo parada"));
    EXPECT_EQ(tela->LblCardPrevista->Text(), QStringLiteral("NÃO"));
    EXPECT_EQ(tela->CardCiclo->LblCicloTitulo->Text(), QStringLiteral("Ciclo produtivo ") + QString::number(codigo));
    EXPECT_EQ(tela->CardCiclo->Altura(), 195);
    // The cycle card grows from 195 to 385 when its details are shown.
    tela->LblBtnMaisDetalhesCicloClick();
    EXPECT_EQ(tela->CardCiclo->Altura(), 385);
    EXPECT_EQ(tela->CardCiclo->LblBtnMaisDetalhesCiclo->Text(), QStringLiteral("ESCONDER DETALHES"));

    tela->ImgBtnEditarClick();
    ASSERT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo_Interrupcao::TbiCadastroInterrupcao);
    // An open interruption's end cannot be edited.
    EXPECT_FALSE(tela->TmeFimCadastro->Enabled());
    EXPECT_EQ(tela->EdtMotivoCadastroInterrupcao->Text(), QStringLiteral("[5] MANUTENCAO CORRETIVA"));
    EXPECT_TRUE(tela->RbNaoCadastroInterrupcao->IsChecked());
    // Moved back to the cycle's start, the first moment it may have.
    const TDateTime inicio =
        TimeOf(ciclo->DMCadastro->CDSCadastro.FieldByName("HORARIO_INICIO_CICLOPCP")->AsDateTime());
    tela->TmeInicioCadastro->SetDate(inicio);
    tela->RbPrevistaClick(tela->RbSimCadastroInterrupcao);
    tela->BarraNavCadastrosbtnAvancarClick();
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Deseja gravar interrupção?"));
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    auto registros = Registros(codigo, TDM::pcsInterrupcao);
    ASSERT_EQ(registros.size(), 1);
    // Saved with no end, now planned, and with the new start.
    EXPECT_TRUE(registros[0].value("HORAFIM_APONT").IsNull());
    EXPECT_EQ(registros[0].value("PREVISTA_APONT").ToString(), QStringLiteral("S"));
    EXPECT_EQ(Hms(registros[0].value("HORAINICIO_APONT")), FormatDateTime(QStringLiteral("hh:nn:ss"), inicio));
    // The cycle stays on the interrupted page because the interruption is still open.
    EXPECT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiInterrupcao);

    ciclo->BtnInterrupcao_InterrupcaoClick();
    tela = Aberta<TFCicloProdutivo_Interrupcao>();
    ASSERT_NE(tela, nullptr);
    tela->LbxInterrupcoesItemClick(0);
    // Refusing the delete keeps the record; the second click, with no scripted No, removes it and
    // empties the list.
    dialogos.Responder(mrNo);
    tela->ImgBtnApagarClick();
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Tem certeza que deseja apagar a interrupção?"));
    EXPECT_EQ(Registros(codigo, TDM::pcsInterrupcao).size(), 1);
    tela->ImgBtnApagarClick();
    EXPECT_TRUE(Registros(codigo, TDM::pcsInterrupcao).isEmpty());
    EXPECT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo_Interrupcao::TbiListaInterrupcoes);
    EXPECT_TRUE(tela->LbxInterrupcoes->Vazio());
    tela->BarraNavListaInterrupcoessbtnVoltarClick();
    // With no interruption left the cycle screen shows the running page.
    EXPECT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiIniciado);
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

// ---------------------------------------------------------------------------------------------
// Machine adjustments

TEST_F(TelasCiclo, AnAdjustmentStartsWithoutReasonOrItemAndListsAsUndefined)
{
    const int32_t codigo = NovoCiclo();
    TFCicloProdutivo* ciclo = Abrir(codigo);
    // A planned interruption is open before the adjustment screen opens.
    ciclo->DMCadastro->IniciarInterrupcao(3, QStringLiteral("CAFE"), true);
    ciclo->FormActivate();
    ciclo->BtnAjuste_InterrupcaoClick();
    auto* tela = Aberta<TFCicloProdutivo_Ajuste>();
    ASSERT_NE(tela, nullptr);
    EXPECT_TRUE(tela->LbxListaAjuste->Vazio());

    // Adding an adjustment while an interruption is open asks first; with No the list stays and
    // the interruption keeps no end.
    dialogos.Responder(mrNo);
    tela->ImgBtnAddItemListaAjusteClick();
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Para iniciar um novo ajuste de máquina, a interrupção atual "
                                                        "será finalizada. Deseja continuar?"));
    EXPECT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo_Ajuste::TbiListaAjuste);
    EXPECT_TRUE(Registros(codigo, TDM::pcsInterrupcao)[0].value("HORAFIM_APONT").IsNull());

    // The second click, with no scripted No, ends the interruption and shows the start page.
    tela->ImgBtnAddItemListaAjusteClick();
    ASSERT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo_Ajuste::TbiIniciarAjuste);
    EXPECT_FALSE(Registros(codigo, TDM::pcsInterrupcao)[0].value("HORAFIM_APONT").IsNull());
    // With no item chosen the card shows the undefined variation, no normal sector, and 290 high,
    // against 350 for an item from another sector.
    EXPECT_EQ(tela->ItemIniciarAjuste->LblVariacao->Text(), QStringLiteral("[0] INDEFINIDA"));
    EXPECT_FALSE(tela->ItemIniciarAjuste->LblSetorNormal->Visible());
    EXPECT_EQ(tela->ItemIniciarAjuste->Altura(), 290);

    // Unlike an interruption, advancing with no reason and no item is accepted and stores item 0,
    // open.
    tela->BarraNavIniciarAjustesbtnAvancarClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiAjusteDeMaquina);
    const auto ajustes = Registros(codigo, TDM::pcsAjusteDeMaquina);
    ASSERT_EQ(ajustes.size(), 1);
    EXPECT_EQ(ajustes[0].value("ITEM_APONT").ToInt(), 0);
    EXPECT_TRUE(ajustes[0].value("HORAFIM_APONT").IsNull());

    ciclo->BtnAjuste_AjusteClick();
    tela = Aberta<TFCicloProdutivo_Ajuste>();
    ASSERT_NE(tela, nullptr);
    ASSERT_EQ(tela->LbxListaAjuste->Count(), 1);
    const auto& linha = tela->LbxListaAjuste->Item(0);
    // The stored adjustment lists as the undefined item with code 0, on the normal flow.
    EXPECT_EQ(linha.Elemento("descricao_item"), QStringLiteral("ITEM INDEFINIDO"));
    EXPECT_EQ(linha.Elemento("codigo_item"), QStringLiteral("[0]"));
    EXPECT_EQ(linha.Elemento("fluxo"), QStringLiteral("Fluxo normal"));
    // Each click on the row's button switches its expansion.
    tela->ButtonListBoxItemClick(0);
    EXPECT_TRUE(tela->ItemExpandido(0));
    tela->ButtonListBoxItemClick(0);
    EXPECT_FALSE(tela->ItemExpandido(0));

    tela->BarraNavListaAjustessbtnVoltarClick();
    // Finishing from the adjustment page asks first; the end is then stored and the running page
    // is shown.
    ciclo->BtnFinalizarAjuste_AjusteClick();
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Deseja finalizar o ajuste de máquina?"));
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_FALSE(Registros(codigo, TDM::pcsAjusteDeMaquina)[0].value("HORAFIM_APONT").IsNull());
    EXPECT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiIniciado);
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

TEST_F(TelasCiclo, AnEditedOpenAdjustmentKeepsNoEnd)
{
    const int32_t codigo = NovoCiclo();
    TFCicloProdutivo* ciclo = Abrir(codigo);
    TMotivoAjusteDeMaquina motivo;
    // An open adjustment with a default-constructed reason.
    ciclo->DMCadastro->IniciarAjusteDeMaquina(nullptr, &motivo, nullptr);
    ciclo->FormActivate();
    ciclo->BtnAjuste_AjusteClick();
    auto* tela = Aberta<TFCicloProdutivo_Ajuste>();
    ASSERT_NE(tela, nullptr);
    ASSERT_EQ(tela->LbxListaAjuste->Count(), 1);

    // Editing the open adjustment keeps it open.
    tela->LbxListaAjusteItemClick(0);
    // With no item the adjustment is on the normal flow, so the normal sector is hidden.
    EXPECT_EQ(tela->LblCardFluxoNormal->Text(), QStringLiteral("SIM"));
    EXPECT_FALSE(tela->LblCardSetorNormal->Visible());
    tela->ImgBtnEditarClick();
    // An open adjustment's end cannot be edited.
    EXPECT_FALSE(tela->TmeFimCadastroAjuste->Enabled());
    tela->EdtMotivoCadastroAjuste->SetText(QStringLiteral("[9] TROCA DE FERRAMENTA"));
    tela->BarraNavCadastroAjustesbtnAvancarClick();
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Deseja gravar ajuste de máquina?"));
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    const auto editado = Registros(codigo, TDM::pcsAjusteDeMaquina);
    ASSERT_EQ(editado.size(), 1);
    EXPECT_EQ(editado[0].value("MOTIVO_FALHA_APTDET").ToInt(), 9);
    // Saved with reason 9 and still no end, so the adjustment page stays.
    EXPECT_TRUE(editado[0].value("HORAFIM_APONT").IsNull());

    EXPECT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiAjusteDeMaquina);
}

TEST_F(TelasCiclo, AdjustmentsEnteredAfterTheCycleAreCheckedAndShowTheirItem)
{
    // A finished cycle where the sector has planned items and makes other sectors' items as
    // alternatives, so the picker's second list has rows.
    const int32_t codigo = CicloFinalizado(ComItensPrevistosEAlternativos());
    TFCicloProdutivo* ciclo = Abrir(codigo);
    ciclo->BtnAjusteDeMaquina_IniciadoClick();
    auto* tela = Aberta<TFCicloProdutivo_Ajuste>();
    ASSERT_NE(tela, nullptr);
    tela->ImgBtnAddItemListaAjusteClick();
    ASSERT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo_Ajuste::TbiCadastroAjuste);

    // From 10:15 to 10:45 overlaps the 10:00 to 10:30 lunch.
    tela->TmeInicioCadastroAjuste->SetDate(Hr(10, 15));
    tela->TmeFimCadastroAjuste->SetDate(Hr(10, 45));
    tela->BarraNavCadastroAjustesbtnAvancarClick();
    EXPECT_EQ(dialogos.UltimaMensagem(),
              QStringLiteral("O periodo compreendido entre o início e fim desse ajuste de máquina, está em conflito com "
                             "o periodo de outro ajuste de máquina ou interrupção"));
    // From 16:45 to 17:15 runs past the cycle's 17:00 end.
    tela->TmeInicioCadastroAjuste->SetDate(Hr(16, 45));
    tela->TmeFimCadastroAjuste->SetDate(Hr(17, 15));
    tela->BarraNavCadastroAjustesbtnAvancarClick();
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("O tempo do ajuste de máquina está fora do limites de tempo do ciclo"));
    EXPECT_TRUE(Registros(codigo, TDM::pcsAjusteDeMaquina).isEmpty());

    // The item comes from the picker: one of another sector's items this sector makes as an alternative.
    tela->InputItemCadastroAjusteEditClick();
    auto* seletor = Aberta<TFCons_ItemApontamento>();
    ASSERT_NE(seletor, nullptr);
    // The picker is asked for one item and opens on the planned items.
    EXPECT_EQ(seletor->TipoDeConsultaCarregada(), TTipoDeConsulta::conUnicoItem);
    EXPECT_EQ(seletor->TabControl->TabIndex(), TFCons_ItemApontamento::TabItensPrevistos);
    seletor->TabControlChange(TFCons_ItemApontamento::TabItensPrevistosAlternativos);
    ASSERT_GT(seletor->lbxItensOutrosSetore->Count(), 0);
    // The code is read from the first alternative row before it is picked.
    const int32_t item = int32_t(TFuncoesUI::ExtrairCod(seletor->lbxItensOutrosSetore->Item(0).Elemento("item")));
    seletor->lbxItensOutrosSetoreItemClick(0);
    EXPECT_EQ(Aberta<TFCicloProdutivo_Ajuste>(), tela);
    EXPECT_EQ(tela->ItemCadastroAjuste->InputItem->Cod(), item);
    // An item from another sector shows its normal sector, nonzero, and the card grows to 350.
    EXPECT_TRUE(tela->ItemCadastroAjuste->LblSetorNormal->Visible());
    EXPECT_EQ(tela->ItemCadastroAjuste->Altura(), 350);
    const auto setorNormal = int32_t(TFuncoesUI::ExtrairCod(tela->ItemCadastroAjuste->LblSetorNormal->Text()));
    EXPECT_NE(setorNormal, 0);
    // The color text is kept to compare with what gets stored and shown later.
    const QString cor = tela->ItemCadastroAjuste->LblCor->Text();

    // Opened again it starts from the current choice; leaving it changes nothing.
    tela->InputItemCadastroAjusteEditClick();
    seletor = Aberta<TFCons_ItemApontamento>();
    ASSERT_NE(seletor, nullptr);
    // Opened again it starts on the page that builds the item, with the current choice loaded.
    EXPECT_EQ(seletor->TabControl->TabIndex(), TFCons_ItemApontamento::TabMontarItem);
    EXPECT_EQ(seletor->ItemApontamento().Codigo, item);
    // Leaving the picker keeps the item already chosen.
    seletor->BtnVoltarClick();
    EXPECT_EQ(Aberta<TFCicloProdutivo_Ajuste>(), tela);
    EXPECT_EQ(tela->ItemCadastroAjuste->InputItem->Cod(), item);
    EXPECT_EQ(principal->ContadorAguarde(), 0);

    tela->EventoGenericoEditEnter(tela->EdtMotivoCadastroAjuste);
    tela->EdtMotivoCadastroAjuste->SetText(QStringLiteral("9"));
    // A typed 9 resolves to its reason's text.
    EXPECT_TRUE(tela->EventoGenericoEditExit(tela->EdtMotivoCadastroAjuste));
    EXPECT_EQ(tela->EdtMotivoCadastroAjuste->Text(), QStringLiteral("[9] TROCA DE FERRAMENTA"));
    // From 11:00 to 11:20 lies inside the cycle and clear of the lunch, so it saves.
    tela->TmeInicioCadastroAjuste->SetDate(Hr(11, 0));
    tela->TmeFimCadastroAjuste->SetDate(Hr(11, 20));
    tela->BarraNavCadastroAjustesbtnAvancarClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    const auto ajustes = Registros(codigo, TDM::pcsAjusteDeMaquina);
    ASSERT_EQ(ajustes.size(), 1);
    EXPECT_EQ(ajustes[0].value("MOTIVO_FALHA_APTDET").ToInt(), 9);
    EXPECT_EQ(ajustes[0].value("ITEM_APONT").ToInt(), item);
    EXPECT_EQ(ajustes[0].value("COR_APONT").ToInt(), TFuncoesUI::ExtrairCod(cor));
    // The alternative item is stored with flow 1 and the sector it normally belongs to, which the
    // card shows as not normal flow.
    EXPECT_EQ(ajustes[0].value("FLUXO_APONT").ToInt(), 1);
    EXPECT_EQ(ajustes[0].value("SETOR_NORMAL_APONT").ToInt(), setorNormal);
    // The span is kept in seconds, 1200 here, shown as 00:20:00.
    EXPECT_EQ(Hms(ajustes[0].value("TEMPOTOTAL_APONT")), QStringLiteral("00:20:00"));

    ciclo->BtnAjusteDeMaquina_IniciadoClick();
    tela = Aberta<TFCicloProdutivo_Ajuste>();
    ASSERT_NE(tela, nullptr);
    tela->LbxListaAjusteItemClick(0);
    EXPECT_EQ(TFuncoesUI::ExtrairCod(tela->LblCardItem->Text()), item);
    EXPECT_EQ(tela->LblCardCor->Text(), cor);
    EXPECT_EQ(tela->LblCardFluxoNormal->Text(), QStringLiteral("NÃO"));
    EXPECT_TRUE(tela->LblCardSetorNormal->Visible());
}

// Reason codes no operator meant, on the interruption's and the adjustment's start pages: refused
// with the same message, the field shows what it showed, and nothing reaches the database.
TEST_F(TelasCiclo, BadReasonCodesAreRefusedAndStoreNothing)
{
    const int32_t codigo = NovoCiclo();
    TFCicloProdutivo* ciclo = Abrir(codigo);
    ciclo->BtnInterrupcao_IniciadoClick();
    auto* interrupcao = Aberta<TFCicloProdutivo_Interrupcao>();
    ASSERT_NE(interrupcao, nullptr);
    interrupcao->ImgBtnAddItemClick();
    ASSERT_EQ(interrupcao->TabControl->TabIndex(), TFCicloProdutivo_Interrupcao::TbiIniciarInterrupcao);
    // Enter and exit in one call: entering always returns true, leaving returns what the exit
    // handler returns.
    const std::function<bool(TEditModel*, bool)> naInterrupcao = [interrupcao](TEditModel* e, bool entrar) {
        if (entrar)
            interrupcao->EventoGenericoEditEnter(e);
        return entrar || interrupcao->EventoGenericoEditExit(e);
    };

    const QString apenasNumeros = QStringLiteral("O campo deve possuir apenas números");
    struct Entrada
    {
        QString texto;
        QString mensagem; // empty: the field only shows its value again
    };
    // Empty and blank text only restore the field; a run of 300 nines, a minus sign, letters and
    // quotes all get the digits-only message; eleven nines pass that check but find no reason.
    const Entrada entradas[] = {
        {QString(), {}},
        {QStringLiteral("   "), {}},
        {QString(300, u'9'), apenasNumeros},
        {QStringLiteral("cafe"), apenasNumeros},
        {QStringLiteral("-3"), apenasNumeros},
        {QStringLiteral("99999999999"), QStringLiteral("Não foi encontrado um motivo com o código 99999999999")},
        {QStringLiteral("3' or '1'='1"), apenasNumeros},
        {QStringLiteral("\"3\""), apenasNumeros},
    };
    const auto tentar = [&](TEditModel* campo, const std::function<bool(TEditModel*, bool)>& evento) {
        // The field's text on first sight, which every entry must leave it showing again.
        const QString antes = campo->Text();
        for (const Entrada& e : entradas) {
            SCOPED_TRACE(campo->objectName().toStdString() + " <- " + e.texto.left(20).toStdString());
            dialogos.Limpar();
            evento(campo, true);
            campo->SetText(e.texto);
            // A text that is no code keeps the operator in the field.
            EXPECT_EQ(evento(campo, false), e.mensagem != apenasNumeros);
            EXPECT_EQ(campo->Text(), antes);
            EXPECT_EQ(dialogos.UltimaMensagem(), e.mensagem);
        }
    };
    tentar(interrupcao->EdtMotivoIniciarInterrupcao, naInterrupcao);
    // Back twice, from the start page and then from the list, to reach the cycle screen before
    // opening the adjustments.
    interrupcao->BarraNavIniciarInterrupcaosbtnVoltarClick();
    interrupcao->BarraNavListaInterrupcoessbtnVoltarClick();

    ciclo->BtnAjusteDeMaquina_IniciadoClick();
    auto* ajuste = Aberta<TFCicloProdutivo_Ajuste>();
    ASSERT_NE(ajuste, nullptr);
    ajuste->ImgBtnAddItemListaAjusteClick();
    ASSERT_EQ(ajuste->TabControl->TabIndex(), TFCicloProdutivo_Ajuste::TbiIniciarAjuste);
    tentar(ajuste->EdtMotivoIniciarAjuste, [ajuste](TEditModel* e, bool entrar) {
        if (entrar)
            ajuste->EventoGenericoEditEnter(e);
        return entrar || ajuste->EventoGenericoEditExit(e);
    });
    // No entry on either page stored an interruption or an adjustment.
    EXPECT_TRUE(Registros(codigo, TDM::pcsInterrupcao).isEmpty());
    EXPECT_TRUE(Registros(codigo, TDM::pcsAjusteDeMaquina).isEmpty());
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
}

} // namespace
