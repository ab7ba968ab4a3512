/*
 * Drives the new production cycle registration screen, Tela, through the Cadastro fixture. Each
 * test opens the screen with Abrir, works it through its own handlers and checks the edits,
 * messages, layout and the TCicloProdutivo behind them. Typed input goes through Digitar, and the
 * call count kept by contado shows whether a step reached the server. The storing tests read the
 * saved row back through servidor and check the cycle screen then opened from home. Some tests
 * change settings held outside the screen, in TConfiguracoes and Apontamento, before opening it.
 */
#include "Cadastro.h"

#include "UFCicloProdutivo.h"

#include <QPointer>
#include <QSignalSpy>

#include <cmath>

namespace {

// Each case sets the station switch, the pointing mode and the sector and process flags, then
// reopens the screen from home and checks which rows are visible and in what order.
TEST_F(Cadastro, LayoutFollowsTheConfiguration)
{
    // One configuration and what the screen must show for it: the visible rows in order and the
    // label of the sector/process row.
    struct Caso
    {
        const char* nome;
        bool posto;
        TConfiguracoes::TTipoDeApontamentoComPosto tipo;
        // setor and processo allow choosing by sector and by process; filtrarTurno turns on the
        // shift filter, which hides LayTurno.
        bool setor, processo, filtrarTurno;
        QStringList linhas;
        QString label;
    };
    // The shift goes to position 8, just above the row standing there.
    const QStringList fim{"LayResponsavel", "LaySequencial", "LayEquipe", "LayOrdemDeProducao", "LayTurno",
                          "LayLote", "LayFormula"};
    // With a station the shift row moves up, between the sequence and the crew rows.
    const QStringList fimComPosto{"LayResponsavel", "LaySequencial", "LayTurno", "LayEquipe", "LayOrdemDeProducao",
                                  "LayLote", "LayFormula"};
    // The same tail with no shift row, for the case where the shift is filtered.
    const QStringList fimSemTurno{"LayResponsavel", "LaySequencial", "LayEquipe", "LayOrdemDeProducao", "LayLote",
                                  "LayFormula"};
    const Caso casos[] = {
        {"by sector and process", false, TConfiguracoes::tapApontarPeloSetorDoPosto, true, true, false,
         QStringList{"LayDatas", "LaySetorProcesso"} + fim, "Setor / Processo"},
        {"by sector", false, TConfiguracoes::tapApontarPeloSetorDoPosto, true, false, false,
         QStringList{"LayDatas", "LaySetorProcesso"} + fim, "Setor"},
        {"by process, shift filtered", false, TConfiguracoes::tapApontarPeloSetorDoPosto, false, true, true,
         QStringList{"LayDatas", "LaySetorProcesso"} + fimSemTurno, "Processo"},
        {"station, its sector", true, TConfiguracoes::tapApontarPeloSetorDoPosto, true, true, false,
         QStringList{"LayDatas", "LayPostoDeTrabalho", "LaySetorDoPosto"} + fimComPosto, "Setor / Processo"},
        {"station, a process of its sector", true, TConfiguracoes::tapApontaPorProcessoDoSetorDoPosto, false, false,
         false, QStringList{"LayDatas", "LayPostoDeTrabalho", "LaySetorDoPosto", "LaySetorProcesso"} + fimComPosto,
         "Processo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Configurar runs before home->FormActivate and Abrir, so the new screen is laid out from
        // the settings just chosen.
        Configurar(c.posto, c.tipo, c.setor, c.processo);
        Apontamento().SetFiltrarTurno(c.filtrarTurno);
        home->FormActivate();
        Tela* t = Abrir();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->lblTitulo(), QStringLiteral("Novo Ciclo Produtivo"));
        // Rows are joined with spaces so that a failure prints both orders in full.
        EXPECT_EQ(LinhasVisiveis(*t).join(' ').toStdString(), c.linhas.join(' ').toStdString());
        EXPECT_EQ(t->LaySetorProcesso->Label->Text(), c.label);
        // The field area grows by one AlturaLinha per visible row plus 15; the first case has 2 +
        // 7 = 9 rows, so it expects 9 * AlturaLinha + 15.
        EXPECT_EQ(t->AlturaCampos(), Tela::AlturaLinha * c.linhas.size() + 15);
        // Truncating Now() keeps only the whole-day part, so both dates of a new cycle must be
        // today with no time part.
        EXPECT_EQ(t->CicloProdutivo()->DataDeExecucao().Value(), std::trunc(Now().Value()));
        EXPECT_EQ(t->CicloProdutivo()->DataPrevista().Value(), std::trunc(Now().Value()));
    }
    // Turns the shift filter back off, since the third case left it on.
    Apontamento().SetFiltrarTurno(false);
}

// A fresh screen has no sector and no lot, so pressing "Avançar" at once must raise both field
// errors and the general panel.
TEST_F(Cadastro, FieldChecksAndTheStartRefusal)
{
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->EdtSetorProcesso->Text(), QStringLiteral("[0] INDEFINIDO")) << "first time: no sector";

    t->BarraNavegacaoCadParte1sbtnAvancarClick();
    EXPECT_TRUE(t->LayMensagemDeErro->Visible());
    EXPECT_EQ(t->LblMensagemDeErro->Text(), QStringLiteral("Verifique os campos do cadastro!"));
    EXPECT_EQ(t->LaySetorProcesso->Mensagem->Text(), QStringLiteral("* O setor não pode ser indefinido"));
    EXPECT_EQ(t->LayLote->Mensagem->Text(), QStringLiteral("* O lote não pode ser indefinido"));
    // TemErro reports whether a row is marked as blocking.
    EXPECT_TRUE(t->TemErro(t->LaySetorProcesso) && t->TemErro(t->LayLote));
    // OK on the panel only hides it; the row messages set above stay in place.
    t->LblBtnOKMensagemDeErroClick();
    EXPECT_FALSE(t->LayMensagemDeErro->Visible());

    // A negative crew: red, rejected, and the start refused even with sector and lot set.
    Preencher(*t->CicloProdutivo(), 1, 1);
    // The sector's crew and the cycle's crew are both set to 4, so the rejected entry has a known
    // previous value to fall back on.
    t->CicloProdutivo()->CentroDeTrabalho()->SetQuantidadeDePessoas(4);
    t->CicloProdutivo()->SetQuantidadeDePessoas(4);
    Digitar(*t, t->EdtEquipe, QStringLiteral("-2"));
    EXPECT_EQ(t->LayEquipe->Mensagem->Text(), QStringLiteral("* Não é permitida uma quantidade negativa"));
    EXPECT_EQ(t->LayEquipe->Mensagem->Color(), Vermelho);
    EXPECT_EQ(t->CicloProdutivo()->QuantidadeDePessoas(), 4);
    EXPECT_EQ(t->EdtEquipe->Text(), QStringLiteral("4")) << "the previous value is shown again";
    // Calls are counted from here, so that an unchanged count after "Avançar" proves the refused
    // start stored nothing.
    const int contagem = contado->Chamadas;
    t->BarraNavegacaoCadParte1sbtnAvancarClick();
    EXPECT_EQ(t->LblMensagemDeErro->Text(), QStringLiteral("Verifique os campos do cadastro!"));
    EXPECT_EQ(contado->Chamadas, contagem) << "nothing stored";

    // A crew that differs from the sector's: amber, and no longer blocking.
    Digitar(*t, t->EdtEquipe, QStringLiteral("3"));
    EXPECT_EQ(t->CicloProdutivo()->QuantidadeDePessoas(), 3);
    EXPECT_EQ(t->LayEquipe->Mensagem->Text(), QStringLiteral("Essa quantidade é diferente da quantidade de pessoas desse setor"));
    EXPECT_EQ(t->LayEquipe->Mensagem->Color(), Ambar);
    EXPECT_FALSE(t->TemErro(t->LayEquipe));

    // The sequence is checked for text first, then for sign; a valid 7 hides the message and
    // reaches the cycle.
    Digitar(*t, t->EdtSequencial, QStringLiteral("x"));
    EXPECT_EQ(t->LaySequencial->Mensagem->Text(), QStringLiteral("* Deve ser informado um valor numérico"));
    Digitar(*t, t->EdtSequencial, QStringLiteral("-1"));
    EXPECT_EQ(t->LaySequencial->Mensagem->Text(), QStringLiteral("* Não é permitido um sequencial negativo"));
    Digitar(*t, t->EdtSequencial, QStringLiteral("7"));
    EXPECT_FALSE(t->LaySequencial->Mensagem->Visible());
    EXPECT_EQ(t->CicloProdutivo()->Sequencial(), 7);
}

// Covers what entering, leaving and pressing Enter do in the code edits, and the shift edit's key
// filter.
TEST_F(Cadastro, CodeEditsEnterLeaveAndEnterKey)
{
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    t->CicloProdutivo()->Lote()->SetCodigo(5);
    t->CicloProdutivo()->Lote()->SetReferencia(QStringLiteral("26005"));
    // A code edit shows the linked record as "[code] reference".
    EXPECT_EQ(t->EdtLote->Text(), QStringLiteral("[5] 26005"));

    // On entry the label takes the focus colour and the shown value moves into the prompt, so the
    // operator types into an empty field.
    t->EventoGenericoEditEnter(t->EdtLote);
    EXPECT_EQ(t->LayLote->Label->Color(), QStringLiteral("#ff2d9e6f"));
    EXPECT_EQ(t->EdtLote->Prompt(), QStringLiteral("[5] 26005"));
    EXPECT_TRUE(t->EdtLote->Text().isEmpty());
    // The count taken here shows that leaving an empty field fetches nothing.
    const int contagem = contado->Chamadas;
    t->EventoGenericoEditExit(t->EdtLote);
    EXPECT_EQ(t->LayLote->Label->Color(), QStringLiteral("#ff999999"));
    EXPECT_EQ(t->EdtLote->Text(), QStringLiteral("[5] 26005")) << "emptied: the value comes back";
    EXPECT_EQ(contado->Chamadas, contagem) << "and nothing is fetched";

    // The spy counts every time the lot edit asks for the focus, both on leaving with bad text and
    // after OK.
    QSignalSpy foco(t->EdtLote, &TControlModel::focusRequested);
    // A code with a letter in it is refused before any fetch: the panel opens and both the text
    // and the lot code stay as they were.
    Digitar(*t, t->EdtLote, QStringLiteral("12a"));
    EXPECT_EQ(t->LblMensagemDeErro->Text(), QStringLiteral("O código deve possuir apenas números"));
    EXPECT_EQ(t->EdtLote->Text(), QStringLiteral("[5] 26005"));
    EXPECT_EQ(t->CicloProdutivo()->Lote()->Codigo(), 5);
    t->LblBtnOKMensagemDeErroClick();
    EXPECT_GE(foco.count(), 2) << "refocused on leaving and after OK";

    // With the lot code set straight to 666666, entering the formula edit sends the focus back to
    // the lot edit once.
    t->CicloProdutivo()->Lote()->SetCodigo(666666);
    QSignalSpy focoLote(t->EdtLote, &TControlModel::focusRequested);
    t->EventoGenericoEditEnter(t->EdtFormula);
    EXPECT_EQ(focoLote.count(), 1) << "the formula waits for a real lot";
    EXPECT_EQ(t->EdtFormula->Text(), QStringLiteral("[0] INDEFINIDA"));

    // Each pair is an edit and the edit that key 13 (Enter) must focus next, in the order of the
    // form.
    const QList<std::pair<TEditModel*, TEditModel*>> cadeia{
        {t->EdtPostoDetrabalho, t->EdtSetorProcesso}, {t->EdtSetorProcesso, t->EdtResponsavel},
        {t->EdtResponsavel, t->EdtSequencial},        {t->EdtSequencial, t->EdtEquipe},
        {t->EdtEquipe, t->EdtOrdemDeProducao},        {t->EdtOrdemDeProducao, t->EdtLote},
        {t->EdtLote, t->EdtFormula}};
    for (const auto& [de, para] : cadeia) {
        QSignalSpy s(para, &TControlModel::focusRequested);
        EXPECT_TRUE(t->EventoGenericoEditKeyDown(de, 13));
        EXPECT_EQ(s.count(), 1) << de->objectName().toStdString();
    }
    // Enter on the last edit is still taken as handled, while a letter key is passed on.
    EXPECT_TRUE(t->EventoGenericoEditKeyDown(t->EdtFormula, 13));
    EXPECT_FALSE(t->EventoGenericoEditKeyDown(t->EdtFormula, Qt::Key_A));

    // The shift edit: digits, backspace, and one leading minus.
    t->EdtTurno->SetText(QString());
    // The second argument decides the minus: accepted with 0 on an empty text, refused with 1, and
    // refused again once the text already holds a minus.
    EXPECT_TRUE(t->EdtTurnoKeyDown(QStringLiteral("7"), 0));
    EXPECT_TRUE(t->EdtTurnoKeyDown(QStringLiteral("-"), 0));
    EXPECT_FALSE(t->EdtTurnoKeyDown(QStringLiteral("-"), 1));
    EXPECT_FALSE(t->EdtTurnoKeyDown(QStringLiteral("a"), 0));
    t->EdtTurno->SetText(QStringLiteral("-1"));
    EXPECT_FALSE(t->EdtTurnoKeyDown(QStringLiteral("-"), 0));
    // Entering the shift edit shows a hint asking for a production order; leaving hides it and
    // keeps the typed text.
    t->EdtTurnoEnter();
    EXPECT_EQ(t->LayTurno->Mensagem->Text(), QStringLiteral("* Deve ser informado uma Ordem de Produção"));
    t->EdtTurnoExit();
    EXPECT_FALSE(t->LayTurno->Mensagem->Visible());
    EXPECT_EQ(t->EdtTurno->Text(), QStringLiteral("-1"));
}

// Bar code readings hold letter-tagged numbers: O order, L lot, S sector, P process.
TEST_F(Cadastro, BarCodeFormat)
{
    struct Caso
    {
        const char* texto;
        // The order, lot, sector and process codes expected from the reading, 0 where it has none.
        int o, l, s, p;
        bool valido;
    };
    // A later tag of the same letter wins ("S5S9" gives 9), and text before a tag is skipped. A
    // tag with no digits after it counts as 0. In these cases a reading is valid exactly when at
    // least one of its four codes is non-zero.
    const Caso casos[] = {
        {"O1234L56P7", 1234, 56, 0, 7, true},
        {"L56O1234", 1234, 56, 0, 0, true},
        {"xxS5", 0, 0, 5, 0, true},
        {"S5S9", 0, 0, 9, 0, true},
        {"S5L", 0, 0, 5, 0, true},
        {"O0L0S0P0", 0, 0, 0, 0, false},
        {"OaL2", 0, 2, 0, 0, true},
        {"12345", 0, 0, 0, 0, false},
        {"", 0, 0, 0, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto r = Tela::LerCodigoDeBarras(QString::fromLatin1(c.texto));
        EXPECT_EQ(r.OrdemDeProducao, c.o);
        EXPECT_EQ(r.Lote, c.l);
        EXPECT_EQ(r.Setor, c.s);
        EXPECT_EQ(r.Processo, c.p);
        EXPECT_EQ(r.Valido(), c.valido);
    }

    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    // Opens the reader panel, then feeds it an all-zero reading: the panel closes, the reader edit
    // is emptied and the reading is quoted in the error.
    t->BtnCodigoDeBarrasClick();
    EXPECT_TRUE(t->LayLeituraCodBarras->Visible());
    t->EdtCodBarrasLeitura(QStringLiteral("O0L0S0P0"));
    EXPECT_FALSE(t->LayLeituraCodBarras->Visible());
    EXPECT_TRUE(t->EdtCodBarras->Text().isEmpty());
    EXPECT_EQ(t->LblMensagemDeErro->Text(), QStringLiteral("O código de barras O0L0S0P0 está em um formato inválido"));
}

// Preencher(*c, 3, 9) gives the cycle sector 3 and lot 9; the other fields are set by hand so the
// test can see which ones a stored configuration clears.
TEST_F(Cadastro, ConfigurationPanelStoresAndResets)
{
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    TCicloProdutivo* c = t->CicloProdutivo();
    Preencher(*c, 3, 9);
    c->OrdemDeProducao()->SetCodigo(33);
    c->Responsavel()->SetCodigo(12);
    c->SetSequencial(4);

    t->BtnConfiguracoesClick();
    EXPECT_TRUE(t->LayConfiguracoes->Visible() && t->LayConfigJanela->Visible());
    EXPECT_FALSE(t->SwtConfigHabilitarPostoDeTrabalho->IsChecked());
    EXPECT_TRUE(t->LayConfigChecks->Visible());
    EXPECT_FALSE(t->LayConfigRadios->Visible());
    // With the station switch off, the panel shows the sector and process checkboxes, both
    // checked, instead of the radio buttons.
    EXPECT_TRUE(t->ChkConfigApontarPorSetor->IsChecked() && t->ChkConfigApontarPorProcesso->IsChecked());

    t->SwtConfigHabilitarPostoDeTrabalho->SetIsChecked(true);
    // Only the switch handler swaps the checkboxes for the radio buttons, so the test calls it
    // after setting the switch.
    t->SwtConfigHabilitarPostoDeTrabalhoSwitch();
    EXPECT_TRUE(t->LayConfigRadios->Visible());
    t->RbtConfigApontarPeloSetorDoPosto->SetIsChecked(false);
    t->RbtConfigApontarPorProcessoDoSetor->SetIsChecked(true);
    // Apply asks for confirmation, hiding the settings window behind the confirmation layer.
    t->LblConfigBotaoAplicarClick();
    EXPECT_TRUE(t->LayConfirConfig->Visible());
    EXPECT_FALSE(t->LayConfigJanela->Visible());
    t->LblConfirConfigBotaoNaoClick();
    EXPECT_FALSE(t->LayConfiguracoes->Visible());
    EXPECT_FALSE(TConfiguracoes::CadastroDeCiclo().MostrarCampoPostoDeTrabalho) << "\"Não\" changes nothing";
    EXPECT_EQ(c->CentroDeTrabalho()->Codigo(), 3);

    // Second round: the same choices, this time confirmed with "Sim".
    t->BtnConfiguracoesClick();
    t->SwtConfigHabilitarPostoDeTrabalho->SetIsChecked(true);
    t->RbtConfigApontarPeloSetorDoPosto->SetIsChecked(false);
    t->RbtConfigApontarPorProcessoDoSetor->SetIsChecked(true);
    t->LblConfigBotaoAplicarClick();
    t->LblConfirConfigBotaoSimClick();
    EXPECT_FALSE(t->LayConfiguracoes->Visible());
    EXPECT_TRUE(TConfiguracoes::CadastroDeCiclo().MostrarCampoPostoDeTrabalho);
    EXPECT_EQ(TConfiguracoes::CadastroDeCiclo().TipoDeApontamentoComPosto,
              TConfiguracoes::tapApontaPorProcessoDoSetorDoPosto);
    // The in-memory flag is cleared before Carregar, so a true after reloading can only come from
    // what was stored.
    TConfiguracoes::CadastroDeCiclo().MostrarCampoPostoDeTrabalho = false;
    TConfiguracoes::Carregar();
    EXPECT_TRUE(TConfiguracoes::CadastroDeCiclo().MostrarCampoPostoDeTrabalho) << "stored in the settings file";
    // Storing the configuration empties the sector and the station; the lot, order, responsible
    // and sequence are kept.
    EXPECT_EQ(c->CentroDeTrabalho()->Codigo(), 0);
    EXPECT_EQ(c->CentroDeTrabalho()->Descricao(), QStringLiteral("INDEFINIDO"));
    EXPECT_EQ(c->PostoDeTrabalho()->Codigo(), 0);
    EXPECT_EQ(c->Lote()->Codigo(), 9);
    EXPECT_EQ(c->OrdemDeProducao()->Codigo(), 33);
    EXPECT_EQ(c->Responsavel()->Codigo(), 12);
    EXPECT_EQ(c->Sequencial(), 4);
    EXPECT_EQ(t->EdtSetorProcesso->Text(), QStringLiteral("[0] INDEFINIDO"));
    EXPECT_TRUE(t->LayPostoDeTrabalho->Visible()) << "laid out again";
    // In the by-process-of-the-station's-sector mode the sector/process row is labelled
    // "Processo".
    EXPECT_EQ(t->LaySetorProcesso->Label->Text(), QStringLiteral("Processo"));
}

// Fills the cycle by hand, starts it, and checks the stored row, the request count, the cycle
// screen that opens and the remembered sector.
TEST_F(Cadastro, StartStoresTheCycleAndRemembersTheSector)
{
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    TCicloProdutivo* c = t->CicloProdutivo();
    c->CentroDeTrabalho()->SetCodigo(2);
    c->Lote()->SetCodigo(3);
    c->OrdemDeProducao()->SetCodigo(10);
    c->Responsavel()->SetCodigo(7);
    c->FormulaDeRateio()->SetCodigo(2);
    c->PostoDeTrabalho()->SetCodigo(0);
    Digitar(*t, t->EdtEquipe, QStringLiteral("5"));
    Digitar(*t, t->EdtSequencial, QStringLiteral("41"));
    // Moves the planned date two days ahead, checked later as hoje + 2.
    t->DteDataPrevista->SetDate(t->DteDataPrevista->Date() + 2);

    // As on a device already at work: a block of keys is held and the methods' descriptions (asked once
    // per connection) are known.
    (void)ServidorDaSecao()->ProximoCodigo(QStringLiteral("PCP_CICLO_PRODUTIVO"));
    for (const char* metodo : {"TSMConexao.ExecutarLote", "TSMCadPCP_CicloProdutivo.DSPCadastro.ApplyUpdates"})
        (void)principal->DMConexao().conServer().MethodInfo(QString::fromLatin1(metodo));
    const int64_t pedidos = principal->DMConexao().conServer().RequestsSent();
    t->BarraNavegacaoCadParte1sbtnAvancarClick();
    ASSERT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    // A stored cycle has a code above 0.
    ASSERT_GT(c->Codigo(), 0);
    // One request stores the cycle and reads what the cycle screen shows; one stores its start.
    EXPECT_EQ(principal->DMConexao().conServer().RequestsSent() - pedidos, 2);
    const auto linhas = servidor->Rows(QStringLiteral("select * from PCP_CICLO_PRODUTIVO where CODIGO_CICLOPCP = ") +
                                       QString::number(c->Codigo()));
    ASSERT_EQ(linhas.size(), 1);
    const TestRow& r = linhas.first();
    // The stored dates are compared as whole days, the same way the screen set them.
    const double hoje = std::trunc(Now().Value());
    EXPECT_EQ(r.value("EMPRESA_CICLOPCP").ToInt(), TestAppServer::Company);
    EXPECT_EQ(r.value("SETOR_CICLOPCP").ToInt(), 2);
    EXPECT_EQ(r.value("LOTEPRODUCAO_CICLOPCP").ToInt(), 3);
    EXPECT_EQ(r.value("ORDEMPRODUCAO_CICLOPCP").ToInt(), 10);
    EXPECT_EQ(r.value("POSTODETRABALHO_CICLOPCP").ToInt(), 0);
    EXPECT_EQ(r.value("RESPONSAVEL_CICLOPCP").ToInt(), 7);
    EXPECT_EQ(r.value("FORMULARATEIO_CICLOPCP").ToInt(), 2);
    EXPECT_EQ(r.value("QTDEPESSOASEQUIPE_CICLOPCP").ToInt(), 5);
    EXPECT_EQ(r.value("SEQUENCIAL_CICLOPCP").ToInt(), 41);
    EXPECT_EQ(r.value("DTEXECUCAO_CICLOPCP").ToDateTime().Value(), hoje);
    EXPECT_EQ(r.value("DTPREVISTA_CICLOPCP").ToDateTime().Value(), hoje + 2);
    // Stored waiting, then opened on the cycle screen through the home screen, which starts it.
    auto* ciclo = qobject_cast<TFCicloProdutivo*>(principal->FormAberto());
    ASSERT_NE(ciclo, nullptr);
    EXPECT_EQ(ciclo->FormOrigem(), home);
    EXPECT_EQ(home->FCicloProdutivo.data(), ciclo);
    // The screen holds what it would have asked itself: the stored cycle and its planned pieces.
    EXPECT_EQ(ciclo->DMCadastro->CDSCadastro.FieldByName("CODIGO_CICLOPCP")->AsInteger(), c->Codigo());
    EXPECT_EQ(ciclo->DMCadastro->CDSCadastro.FieldByName("SEQUENCIAL_CICLOPCP")->AsInteger(), 41);
    ASSERT_NE(ciclo->DMCadastro->CDSItensPrevistos(), nullptr);
    // Asks the server directly for the planned pieces of sector 2, order 10 and lot 3, to compare
    // counts with what the cycle screen already loaded.
    TClientDataSet previstas;
    previstas.SetData(ServidorDaSecao()->ExecuteMethods(
        QStringLiteral("TSMCadPCP_OrdemProducaoPecaSetor.GetPecasPrevistasParaSetor"), {2, 10, 3, true}));
    EXPECT_EQ(ciclo->DMCadastro->CDSItensPrevistos()->RecordCount(), previstas.RecordCount());
    // The cycle has a start time and no end time yet.
    EXPECT_FALSE(r.value("HORARIO_INICIO_CICLOPCP").IsNull());
    EXPECT_TRUE(r.value("HORARIO_TERMINO_CICLOPCP").IsNull());
    // The sector of the stored cycle becomes the system default read through psSetorCiclo.
    EXPECT_EQ(principal->DMPrincipal().GetPadraoSistema(TDMPrincipal::psSetorCiclo).ToInt(), 2);
}

TEST_F(Cadastro, AFailedSaveKeepsTheOperatorOnTheRegistration)
{
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    Preencher(*t->CicloProdutivo(), 2, 3);
    // Over the column's 1000 characters: the server refuses the record.
    t->CicloProdutivo()->SetObservacoes(QString(1001, u'x'));
    t->BarraNavegacaoCadParte1sbtnAvancarClick();
    // Exactly one error dialog, starting with the save failure message, which the stream shows in
    // full.
    ASSERT_EQ(dialogos.Erros().size(), 1);
    EXPECT_TRUE(dialogos.Erros()[0].startsWith(QStringLiteral("Não foi possivel gravar o ciclo produtivo!")))
        << dialogos.Erros()[0].toStdString();
    EXPECT_EQ(principal->FormAberto(), t) << "no cycle screen for a cycle that was not stored";
    EXPECT_EQ(home->FCicloProdutivo.data(), nullptr);
    // The wait counter is back to 0, so the wait shown during the save is not left open.
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

} // namespace

namespace {

TEST_F(Cadastro, EveryPressOfCriarNovoCicloIsAFreshScreen)
{
    // "Criar novo" on home opens the registration screen with home as its origin.
    home->sbtnCriarNovoClick();
    QPointer<Tela> primeira = qobject_cast<Tela*>(principal->FormAberto());
    ASSERT_NE(primeira, nullptr);
    EXPECT_EQ(primeira->FormOrigem(), home);
    primeira->CicloProdutivo()->SetSequencial(9);
    primeira->BarraNavegacaoCadParte1sbtnVoltarClick();
    // Handles pending deferred deletes so the screen left with "Voltar" is destroyed before the
    // QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primeira.isNull()) << "\"Cancelar\" destroys the screen";

    // Shows home again, as the app would, before the second press.
    principal->MostrarForm<TFHome>(principal->Referencia<TFHome>(), nullptr);
    home->sbtnCriarNovoClick();
    auto* segunda = qobject_cast<Tela*>(principal->FormAberto());
    ASSERT_NE(segunda, nullptr);
    EXPECT_EQ(segunda->CicloProdutivo()->Sequencial(), 0) << "a fresh cycle";
}

} // namespace

// Whatever an operator types into a field of the form: the cycle keeps its value, a message says
// why, nothing reaches the server, and the screen goes on.
TEST_F(Cadastro, BadInputInEveryTypedField)
{
    // Every typed field is fed every kind of bad text; the fields are first given known values so
    // that "unchanged" can be checked.
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    TCicloProdutivo* c = t->CicloProdutivo();
    Preencher(*c, 3, 9);
    c->Responsavel()->SetCodigo(12);
    c->OrdemDeProducao()->SetCodigo(0);
    c->FormulaDeRateio()->SetCodigo(0);
    c->SetSequencial(4);
    c->SetQuantidadeDePessoas(2);
    struct Campo
    {
        TEditModel* edit;
        std::function<int()> valor;
        // Null for the code edits, whose errors go to the shared panel.
        Tela::TLinha* linha; // the line whose own message speaks, for the cycle's numbers
    };
    const Campo campos[] = {
        {t->EdtSetorProcesso, [c] { return c->CentroDeTrabalho()->Codigo(); }, nullptr},
        {t->EdtResponsavel, [c] { return c->Responsavel()->Codigo(); }, nullptr},
        {t->EdtOrdemDeProducao, [c] { return c->OrdemDeProducao()->Codigo(); }, nullptr},
        {t->EdtLote, [c] { return c->Lote()->Codigo(); }, nullptr},
        {t->EdtFormula, [c] { return c->FormulaDeRateio()->Codigo(); }, nullptr},
        {t->EdtSequencial, [c] { return c->Sequencial(); }, t->LaySequencial},
        {t->EdtEquipe, [c] { return c->QuantidadeDePessoas(); }, t->LayEquipe},
    };
    struct Entrada
    {
        QString texto;
        bool mensagem; // an empty or blank field only puts the value back
    };
    // A blank entry must only put the value back. The others are too long, not numbers, negative,
    // beyond int range, or hold quotes, and each must raise a message.
    const Entrada entradas[] = {
        {QString(), false},
        {QStringLiteral("   "), false},
        {QString(300, u'9'), true},
        {QStringLiteral("doze"), true},
        {QStringLiteral("-5"), true},
        {QStringLiteral("99999999999"), true},
        {QStringLiteral("1' or '1'='1"), true},
        {QStringLiteral("\"7\""), true},
    };
    for (const Campo& campo : campos) {
        for (const Entrada& e : entradas) {
            SCOPED_TRACE(campo.edit->objectName().toStdString() + " <- " + e.texto.left(20).toStdString());
            // Read before typing, to prove afterwards that the cycle's value did not move.
            const int antes = campo.valor();
            // Zeroed before each entry, so any server call made for that one entry fails the
            // check.
            contado->Zerar();
            Digitar(*t, campo.edit, e.texto);
            EXPECT_EQ(campo.valor(), antes);
            EXPECT_EQ(contado->Chamadas, 0) << contado->Metodos.join(QLatin1Char(',')).toStdString();
            // A message counts whether it shows on the shared panel or on the field's own row.
            const bool mensagem = t->LayMensagemDeErro->Visible() || (campo.linha && campo.linha->Mensagem->Visible());
            EXPECT_EQ(mensagem, e.mensagem) << t->LblMensagemDeErro->Text().toStdString();
            // Closes the panel before the next entry; it is pressed even when no panel opened.
            t->LblBtnOKMensagemDeErroClick();
        }
    }
}
