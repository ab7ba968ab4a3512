/*
 * Drives the main form's shell through its own methods: the nested wait overlay, showing and
 * closing screens with their origin, the back key, the navigation drawer, the shift made for the
 * on-screen keyboard, modal dialog boxes, the services each screen reaches, checks on leaving an
 * edit, code fields and popup inputs. Each test builds its own TFPaiPrincipal or models on the
 * stack and reads the results through their getters. Screens destroyed by FecharForm are deleted
 * later through deferred deletion, so a test flushes those events with ApagarPendentes before
 * checking that a QPointer has gone null.
 */
#include "CamadaDialogos.h"
#include "CampoCodigo.h"
#include "ClassCaixasDeDialogos.h"
#include "ControlModels.h"
#include "PopupInputs.h"
#include "TelasDeTeste.h"
#include "UHome.h"
#include "UPaiPrincipal.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Delivers every DeferredDelete event queued so far. Objects whose deletion was deferred are then
// really gone, so a QPointer to one of them reads null; before this call it would still be set.
void ApagarPendentes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The wait overlay keeps a count of open calls. It is hidden only when the count returns to zero,
// and its texts can change while it is open.
TEST(WaitOverlay, NestedCallsAndTexts)
{
    TFPaiPrincipal p;
    p.AbrirAguarde(QStringLiteral("Conectando ao servidor"), QStringLiteral("Aguarde"));
    p.AbrirAguarde();
    // Each open adds one to the count. The second open passes no texts, so the title is empty and
    // its line hidden, while the text still reads Aguarde.
    EXPECT_EQ(p.ContadorAguarde(), 2);
    EXPECT_FALSE(p.LblTituloaguardeVisivel()) << "an empty title hides the title line";
    EXPECT_EQ(p.LblTextoAguarde(), QStringLiteral("Aguarde"));

    p.FecharAguarde();
    // After one close the count is 1, which is still above zero.
    EXPECT_TRUE(p.RectAguardeVisivel()) << "only the outermost close hides the overlay";
    // An empty text argument to AtualizarAguarde leaves the current text in place and changes only
    // the title, which then becomes visible.
    p.AtualizarAguarde(QStringLiteral("Carregando lista"), QString());
    EXPECT_TRUE(p.LblTituloaguardeVisivel());
    EXPECT_EQ(p.LblTituloaguarde(), QStringLiteral("Carregando lista"));
    EXPECT_EQ(p.LblTextoAguarde(), QStringLiteral("Aguarde"));
    p.FecharAguarde();
    EXPECT_FALSE(p.RectAguardeVisivel());
    // This close comes after the count has already reached zero; the count must stay at 0 rather
    // than go negative.
    p.FecharAguarde();
    EXPECT_EQ(p.ContadorAguarde(), 0) << "an extra close never drives the count below zero";
    // From zero, one open is enough to show the overlay again.
    p.AbrirAguarde();
    EXPECT_TRUE(p.RectAguardeVisivel());
}

TEST(Navigation, ShowingAgainKeepsStateAndRunsActivation)
{
    TFPaiPrincipal p;
    QPointer<TFTelaTeste> ref;
    // On first use MostrarForm creates the screen and stores it in the reference passed in. The
    // second argument is the origin screen, which is none here.
    TFTelaTeste* t = p.MostrarForm(ref, nullptr);
    ASSERT_EQ(ref.data(), t);
    // The value set here is checked again at the end of the test. It is still there, so the screen
    // was reused rather than rebuilt.
    t->Estado = QStringLiteral("digitado");
    EXPECT_EQ(p.FormAberto(), t);
    EXPECT_TRUE(t->LayoutPrincipalVisivel());
    EXPECT_EQ(t->lblTitulo(), QStringLiteral("Titulo"));
    EXPECT_EQ(t->ToolBarCor(), QColor(0xFF2D8426u));

    QPointer<TFOutraTela> outraRef;
    // Showing a screen with t as its origin hides t's main layout. The new screen keeps t as
    // FormOrigem and receives the two-element parameter array in Parametros.
    TFOutraTela* outra = p.MostrarForm(outraRef, t, TVariantArray{Variant(12), Variant(QStringLiteral("x"))});
    EXPECT_FALSE(t->LayoutPrincipalVisivel());
    EXPECT_EQ(outra->FormOrigem(), t);
    ASSERT_EQ(outra->Parametros.size(), 2);
    EXPECT_EQ(outra->Parametros.at(0).ToInt(), 12);

    // Passing false closes without destroying. The origin t is shown and activated again, so its
    // activation count is 2: the first show plus this return.
    p.FecharForm(outra, false);
    EXPECT_EQ(p.FormAberto(), t) << "closing shows the origin";
    EXPECT_EQ(t->Ativacoes, 2) << "the origin is activated again";
    EXPECT_TRUE(outraRef) << "closing without destroying keeps the instance";

    // Showing through a reference that still holds the kept instance creates nothing new: Criacoes
    // stays at 1, while activation and display both reach 2.
    p.MostrarForm(outraRef, t);
    EXPECT_EQ(outra->Criacoes, 1);
    EXPECT_EQ(outra->Ativacoes, 2);
    EXPECT_EQ(outra->Exibicoes, 2);
    EXPECT_EQ(t->Estado, QStringLiteral("digitado"));
    // After all these shows and closes no wait overlay is left open.
    EXPECT_EQ(p.ContadorAguarde(), 0);
}

TEST(Navigation, ClosingWithoutOriginLeavesNothingShownAndDestroyingForgetsTheScreen)
{
    TFPaiPrincipal p;
    QPointer<TFTelaTeste> ref;
    TFTelaTeste* t = p.MostrarForm(ref, nullptr);
    // Passing true destroys the screen. With no origin, nothing is left shown and the list of
    // forms is emptied.
    p.FecharForm(t, true);
    EXPECT_EQ(p.FormAberto(), nullptr);
    EXPECT_TRUE(p.Forms().isEmpty());
    // The instance is freed only once the deferred deletions have run.
    ApagarPendentes();
    EXPECT_TRUE(ref.isNull());

    // The reference is null now, so MostrarForm builds a fresh instance whose creation count
    // starts again at 1.
    TFTelaTeste* nova = p.MostrarForm(ref, nullptr);
    EXPECT_EQ(nova->Criacoes, 1);
    p.FecharForm(nova, false);
    EXPECT_EQ(p.FormAberto(), nullptr);
    // Closing without destroying hides the main layout even when there is no origin to show
    // instead.
    EXPECT_FALSE(nova->LayoutPrincipalVisivel());
}

TEST(Navigation, AFailureInActivationReachesTheCallerWithTheOverlayClosed)
{
    TFPaiPrincipal p;
    QPointer<TFTelaTeste> ref;
    TFTelaTeste* t = p.MostrarForm(ref, nullptr);
    // The second MostrarForm reactivates the screen that already exists, so this flag makes that
    // activation throw.
    t->FalharAoAtivar = true;
    // The exception passes through MostrarForm to the caller. The overlay count is nevertheless
    // back at zero and the overlay hidden.
    EXPECT_THROW(p.MostrarForm(ref, nullptr), Exception);
    EXPECT_EQ(p.ContadorAguarde(), 0);
    EXPECT_FALSE(p.RectAguardeVisivel());
}

TEST(BackKey, ReachesTheOpenScreenUnlessKeyboardOrOverlayIsShown)
{
    // The scripted responder receives the error box raised at the end of this test and records its
    // text.
    TRespondedorRoteirizado dialogos;
    TFPaiPrincipal p;
    QPointer<TFTelaTeste> ref;
    TFTelaTeste* t = p.MostrarForm(ref, nullptr);

    // One case per row: whether the keyboard or the wait overlay is shown, which key is released,
    // and how many times the screen's back handler must run.
    struct Caso
    {
        const char* nome;
        bool teclado;
        bool aguarde;
        int tecla;
        int voltas;
    };
    // Escape and the Android back key each reach the screen once, any other key does nothing, and
    // a shown keyboard or wait overlay swallows the key.
    const Caso casos[] = {
        {"escape", false, false, Qt::Key_Escape, 1},
        {"android back", false, false, Qt::Key_Back, 1},
        {"other key", false, false, Qt::Key_A, 0},
        {"keyboard shown", true, false, Qt::Key_Back, 0},
        {"wait overlay shown", false, true, Qt::Key_Escape, 0},
    };
    for (const Caso& c : casos) {
        t->Voltas = 0;
        // The keyboard rectangle is 200 px tall at y 400, on a screen height of 600.
        if (c.teclado)
            p.TecladoMostrado(QRectF(0, 400, 800, 200), 600);
        if (c.aguarde)
            p.AbrirAguarde();
        p.FormKeyUp(c.tecla);
        EXPECT_EQ(t->Voltas, c.voltas) << c.nome;
        // The keyboard and the overlay are taken down after every case, so the next case starts
        // with neither shown.
        p.TecladoEscondido();
        if (c.aguarde)
            p.FecharAguarde();
    }

    // An exception in the handler stops at the guard and is shown.
    t->AoVoltar = [] { TCaixasDeDialogo::Erro(QStringLiteral("Falhou"), QStringLiteral("detalhe")); };
    // The handler's error box throws out of Erro. FormKeyUp catches it, so nothing reaches the
    // test, and the box reaches the responder exactly once.
    EXPECT_NO_THROW(p.FormKeyUp(Qt::Key_Escape));
    ASSERT_EQ(dialogos.Erros().size(), 1);
    // The recorded text is the message, two carriage returns, then "Mensagem Original:" followed
    // by the detail.
    EXPECT_EQ(dialogos.Erros().first(), QStringLiteral("Falhou\r\rMensagem Original: detalhe"));
}

TEST(Drawer, HeaderMenusAndDisabling)
{
    TFPaiPrincipal p;
    // A company name of INDEFINIDA shows as an empty label; any other name is shown as given. The
    // user name is shown either way.
    const struct
    {
        const char* empresa;
        const char* esperado;
    } casos[] = {{"INDEFINIDA", ""}, {"Malharia Norte", "Malharia Norte"}};
    for (const auto& c : casos) {
        p.ConfigurarSessaoNavigationDrawer(QStringLiteral("ANA"), QString::fromUtf8(c.empresa));
        EXPECT_EQ(p.LblEmpresaMenu(), QString::fromUtf8(c.esperado));
        EXPECT_EQ(p.LblNomeUsuarioMenu(), QStringLiteral("ANA"));
    }

    // The more button hides the main menu box and turns its arrow by 180 degrees. Opening and then
    // closing the drawer brings the menu box back.
    p.BtnMaisMenuClick();
    EXPECT_FALSE(p.VsbMenuPrincipalVisivel());
    EXPECT_EQ(p.BtnMaisMenuRotacao(), 180);
    p.AbrirNavigationDrawer();
    p.FecharNavigationDrawer();
    EXPECT_TRUE(p.VsbMenuPrincipalVisivel()) << "hiding the drawer returns to the main menu box";

    // Disabling the drawer sets its width to 0 and its touch area to -10, and the drawer then
    // refuses to open.
    p.DesabilitarNavigationDrawer();
    EXPECT_EQ(p.MultiViewLargura(), 0);
    EXPECT_EQ(p.MultiViewAreaToque(), -10);
    p.AbrirNavigationDrawer();
    EXPECT_FALSE(p.MultiViewAberto()) << "a disabled drawer does not open";
    // Enabling it again restores the width of 300 and the touch area of 50.
    p.HabilitarNevigationDrawer();
    EXPECT_EQ(p.MultiViewLargura(), 300);
    EXPECT_EQ(p.MultiViewAreaToque(), 50);
    EXPECT_FALSE(p.NavigationDrawerHabilitado());
}

TEST(KeyboardShift, FocusedFieldBelowKeyboardScrollsByTheOverlap)
{
    TFPaiPrincipal p;
    QPointer<TFTelaTeste> ref;
    TFTelaTeste* t = p.MostrarForm(ref, nullptr);
    // A container 800 wide and 600 tall is wider than it is tall, so both the screen and the main
    // form report landscape.
    p.LayoutContainerResized(800, 600);
    EXPECT_EQ(t->Orientacao, TOrientacaoDaTela::ortPaisagem);
    EXPECT_EQ(p.GetOrientacaoDaTela(), TOrientacaoDaTela::ortPaisagem);

    // Keyboard of 250 px at the bottom of a 600 px screen: its top counts as half the screen (300).
    p.TecladoMostrado(QRectF(0, 350, 800, 250), 600);
    // The field spans 320 to 370 and the keyboard's top counts as 300. Its bottom is 70 below that
    // line, so the viewport moves by 70.
    p.FocoAlterado(QRectF(10, 320, 300, 50));
    EXPECT_DOUBLE_EQ(t->PosicaoViewport(), 70.0);
    // While the content is shifted, the layout container stops filling the window and the
    // content's minimum height becomes 2 × 600 − 300 = 900.
    EXPECT_FALSE(p.LayoutContainerPreenche());
    EXPECT_DOUBLE_EQ(t->AlturaMinimaConteudo(), 2 * 600.0 - 300.0);

    // This field ends at 150, above the 300 line, so the shift goes back to 0.
    p.FocoAlterado(QRectF(10, 100, 300, 50));
    EXPECT_DOUBLE_EQ(t->PosicaoViewport(), 0.0) << "a field above the keyboard needs no shift";

    // Focusing the low field shifts the viewport again. Hiding the keyboard then resets the shift
    // to 0 and lets the container fill the window again.
    p.FocoAlterado(QRectF(10, 320, 300, 50));
    p.TecladoEscondido();
    EXPECT_DOUBLE_EQ(t->PosicaoViewport(), 0.0);
    EXPECT_TRUE(p.LayoutContainerPreenche());

    // 480 wide by 800 tall switches the screen to portrait.
    p.LayoutContainerResized(480, 800);
    EXPECT_EQ(t->Orientacao, TOrientacaoDaTela::ortRetrato);
}

TEST(Dialogs, ModalBoxReturnsAfterTheAnswerAndTheCallback)
{
    TCamadaDialogos camada;
    // The static boxes go through the service set here, so this layer is what shows and answers
    // them.
    TCaixasDeDialogo::SetServico(&camada);
    const struct
    {
        int resposta;
    } casos[] = {{mrNo}, {mrYes}};
    for (const auto& c : casos) {
        // This timer fires only once Confirma is waiting for an answer. It checks the open box and
        // answers it from inside that wait.
        QTimer::singleShot(0, &camada, [&] {
            EXPECT_TRUE(camada.Visivel());
            EXPECT_TRUE(camada.Confirmacao());
            EXPECT_EQ(camada.Mensagem(), QStringLiteral("Deseja continuar?"));
            camada.Responder(mrOk); // not a button of this box: ignored
            camada.Responder(c.resposta);
        });
        int recebido = -1;
        bool depois = false;
        // Confirma returns only after the answer and the callback. So recebido is already set when
        // the next statement runs, and the layer is hidden by then.
        TCaixasDeDialogo::Confirma(QStringLiteral("Deseja continuar?"), [&](int r) { recebido = r; });
        depois = true;
        EXPECT_EQ(recebido, c.resposta);
        EXPECT_TRUE(depois);
        EXPECT_FALSE(camada.Visivel());
    }

    // A box opened from a callback stacks on top and returns first.
    QList<int> ordem;
    // This timer answers the first box. That box's callback then queues the answer for the second
    // box before opening it.
    QTimer::singleShot(0, &camada, [&] { camada.Responder(mrOk); });
    TCaixasDeDialogo::Informacao(QStringLiteral("primeira"), [&](int) {
        ordem.append(1);
        QTimer::singleShot(0, &camada, [&] {
            EXPECT_EQ(camada.Mensagem(), QStringLiteral("segunda\n\nMensagem Original: x"));
            camada.Responder(mrOk);
        });
        // MostrarErro shows the text with each \r turned into \n. It returns only once the second
        // box has been answered, and only then does the callback append 2.
        camada.MostrarErro(QStringLiteral("segunda\r\rMensagem Original: x"));
        ordem.append(2);
    });
    // The order 1, 2 shows that the inner box opened and closed inside the outer callback, before
    // Informacao itself returned.
    EXPECT_EQ(ordem, (QList<int>{1, 2}));
    // The service is cleared because this layer is a stack object that goes away at the end of the
    // test.
    TCaixasDeDialogo::SetServico(nullptr);
}

TEST(Home, ScreensItOpenedAreForgottenOnTheWayBack)
{
    TRespondedorRoteirizado dialogos;
    TFPaiPrincipal p;
    QPointer<TFHome> ref;
    TFHome* home = p.MostrarForm(ref, nullptr);
    // A newly shown Home opens on the cycles tab.
    EXPECT_EQ(home->TabControl1(), TFHome::tabCiclos);

    // A screen Home opened into one of its references is forgotten (and freed) on the way back.
    p.MostrarForm<TFTelaTeste>(home->FCad_CicloProdutivo, home);
    QPointer<TFPai> cadastro = home->FCad_CicloProdutivo;
    ASSERT_TRUE(cadastro);
    EXPECT_EQ(cadastro->FormOrigem(), home);
    // Even though this close passes false, the shell clears Home's reference and queues the screen
    // for deletion, as the checks below show.
    p.FecharForm(cadastro, false);
    EXPECT_EQ(p.FormAberto(), home);
    EXPECT_TRUE(home->FCad_CicloProdutivo.isNull());
    ApagarPendentes();
    EXPECT_TRUE(cadastro.isNull()) << "the forgotten screen is freed";
    // The back-to-menu button moves Home to its main tab, and the change is animated.
    home->sbtnVoltarMenuPrincipalClick();
    EXPECT_EQ(home->TabControl1(), TFHome::tabPrincipal);
    EXPECT_TRUE(home->TabControl1Animado());
}

TEST(Services, EveryScreenGetsTheMainFormsServicesAndAMissingOneIsNamed)
{
    TRespondedorRoteirizado dialogos;
    TFPaiPrincipal p;
    QPointer<TFTelaTeste> ref;
    QPointer<TFOutraTela> outra;
    TFTelaTeste* t = p.MostrarForm(ref, nullptr);
    TFOutraTela* o = p.MostrarForm(outra, t);
    // Each screen, including one opened from another screen, reaches the same service object as
    // the main form, compared here by address.
    EXPECT_EQ(&t->Servicos(), &p.Servicos());
    EXPECT_EQ(&o->Servicos(), &p.Servicos());
    EXPECT_EQ(&t->Principal(), &p);
    // The dialog service every screen reaches is the responder created at the top of the test.
    EXPECT_EQ(&t->Servicos().Dialogos(), &dialogos);
    // No lookup service was configured, so asking for one throws, and the exception's message
    // names Consultas.
    try {
        (void)t->Servicos().Consultas();
        FAIL() << "no lookup service was configured";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Consultas"))) << e.Message().toStdString();
    }
}

TEST(EditExit, NumericAndEmailEditsRefuseBadTextWithTheirHint)
{
    TRespondedorRoteirizado dialogos;
    TFPaiPrincipal p;
    QPointer<TFTelaTeste> ref;
    TFTelaTeste* t = p.MostrarForm(ref, nullptr);
    TEditModel porta(QStringLiteral("EdtPorta"));
    // ConfigurarNumerico marks the edit as numeric and gives it the caption that its warning
    // message starts with.
    t->ConfigurarNumerico(&porta, QStringLiteral("Porta"));
    EXPECT_TRUE(porta.Numeric());
    TEditModel email(QStringLiteral("EdtEmail"));
    email.SetEmail(true);
    t->ConfigurarTexto(&email, QStringLiteral("E-mail"));
    TEditModel livre(QStringLiteral("EdtObs"));
    t->ConfigurarTexto(&livre, QStringLiteral("Observação"));
    int focos = 0;
    // Each closed warning asks for focus on its own edit; focos counts these requests over the
    // whole table.
    for (TEditModel* e : {&porta, &email, &livre})
        QObject::connect(e, &TControlModel::focusRequested, [&] { ++focos; });
    // A numeric edit accepts surrounding spaces and an empty text but refuses letters and a minus
    // sign. An e-mail edit refuses text without the at sign and an empty text. A free-text edit
    // accepts anything.
    const struct
    {
        TEditModel* edit;
        const char* texto;
        const char* aviso; // null when the text is accepted
    } casos[] = {
        {&porta, " 5700 ", nullptr},
        {&porta, "", nullptr},
        {&porta, "57a0", "Porta deve possuir apenas número inteiro"},
        {&porta, "-1", "Porta deve possuir apenas número inteiro"},
        {&email, "operador@fabrica.com.br", nullptr},
        {&email, "operador.fabrica.com.br", "E-mail deve ser um e-mail"},
        {&email, "", "E-mail deve ser um e-mail"},
        {&livre, "57a0 sem arroba", nullptr},
    };
    for (const auto& c : casos) {
        dialogos.Limpar();
        c.edit->SetText(QString::fromUtf8(c.texto));
        // EventoGenerico_EditExit returns true when it accepts the text and false after it has
        // raised a warning box.
        EXPECT_EQ(t->EventoGenerico_EditExit(c.edit), c.aviso == nullptr) << c.texto;
        if (c.aviso) {
            ASSERT_EQ(dialogos.Caixas().size(), 1) << c.texto;
            EXPECT_EQ(dialogos.UltimaMensagem(), QString::fromUtf8(c.aviso));
        } else {
            EXPECT_TRUE(dialogos.Caixas().isEmpty()) << c.texto;
        }
    }
    // The table holds four refused texts, and each one asks for focus once.
    EXPECT_EQ(focos, 4) << "closing each warning puts the focus back on its edit";
    dialogos.Limpar();
    porta.SetText(QStringLiteral("x"));
    // Exit only queues the edit's exit, so no warning has been shown by the time it returns.
    porta.Exit();
    EXPECT_TRUE(dialogos.Caixas().isEmpty()) << "the warning waits until the edit's exit has been delivered";
    // Running the queued events calls the exit handler, which raises the warning for "x".
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogos.Caixas().size(), 1) << "ConfigurarEdit installs the exit handler";
}

// What a code field's view reports runs once the event is delivered, never inside it: leaves
// before enters (one tap reports the field it enters before the one it leaves), and an enter whose
// field lost the focus again before it ran is dropped.
TEST(CampoCodigo, ReportedFocusChangesRunAfterTheEventLeavesFirst)
{
    TEditModel a(QStringLiteral("EdtA"));
    TEditModel b(QStringLiteral("EdtB"));
    // Apart from the edit, the arguments are null; these fields need only their edits for this
    // test.
    TCampoCodigo ca(nullptr, &a, nullptr, nullptr);
    TCampoCodigo cb(nullptr, &b, nullptr, nullptr);
    QStringList passos;
    for (const auto& par : {std::pair{&ca, QStringLiteral("A")}, std::pair{&cb, QStringLiteral("B")}}) {
        TCampoCodigo* campo = par.first;
        const QString nome = par.second;
        // AoEntrar and AoSair are the reported actions. Each one records its step and then runs
        // the field's own Entrar or Sair.
        campo->AoEntrar = [&passos, campo, nome] {
            passos << QStringLiteral("entra ") + nome;
            campo->Entrar();
        };
        campo->AoSair = [&passos, campo, nome] {
            passos << QStringLiteral("sai ") + nome;
            campo->Sair();
        };
    }
    // A is entered and events are run, so A is in editing before focus moves.
    ca.FocoEntrou();
    QCoreApplication::processEvents();
    ASSERT_TRUE(ca.EmEdicao());
    passos.clear();

    // A tap reports the field it enters before the field it leaves: B gains focus, then A loses
    // it.
    cb.FocoEntrou();
    ca.FocoSaiu();
    EXPECT_TRUE(passos.isEmpty()) << "nothing runs inside the event that moved the focus";
    // Both steps wait in a queue shared by all code fields, which this static call reports on.
    EXPECT_TRUE(TCampoCodigo::PassosPendentes());
    QCoreApplication::processEvents();
    // Once delivered, A's leave runs before B's enter, whatever order the events came in.
    EXPECT_EQ(passos, (QStringList{QStringLiteral("sai A"), QStringLiteral("entra B")}));
    EXPECT_FALSE(TCampoCodigo::PassosPendentes());

    passos.clear();
    // A gains and then loses focus before anything runs. Its enter is dropped, and only the two
    // leaves run, B's first.
    ca.FocoEntrou();
    cb.FocoSaiu();
    ca.FocoSaiu();
    QCoreApplication::processEvents();
    EXPECT_EQ(passos, (QStringList{QStringLiteral("sai B"), QStringLiteral("sai A")}));
    EXPECT_FALSE(ca.EmEdicao());
}

// A field left without having been entered runs no leave rule (it only greys its caption), and a
// code whose fetch fails leaves the field as it was before the code was typed: no bare code stays
// behind waiting for a lookup that will not come.
TEST(CampoCodigo, LeavingWithoutEnteringAndAFailedFetch)
{
    TRespondedorRoteirizado dialogos;
    TLabelModel rotulo(QStringLiteral("LblMotivo"));
    TEditModel edit(QStringLiteral("EdtMotivo"));
    // The edit starts with a display text in the form [code] description, not with a code someone
    // typed.
    edit.SetText(QStringLiteral("[0] INDEFINIDA"));
    TCampoCodigo campo(&rotulo, &edit, nullptr, nullptr);
    int buscas = 0;
    // Every fetch fails with the server exception, to show what Sair leaves behind afterwards.
    campo.Buscar = [&](int64_t) {
        ++buscas;
        throw EDozEvuridException(QStringLiteral("Falha na  tentativa de consulta ao servidor"));
    };
    // Sair on a field that was never entered returns true. It runs no fetch and raises no box, and
    // the display text stays.
    EXPECT_TRUE(campo.Sair());
    EXPECT_TRUE(dialogos.Caixas().isEmpty()) << "the display text is no typed code";
    EXPECT_EQ(edit.Text(), QStringLiteral("[0] INDEFINIDA"));

    // Entering and then typing 12 leaves a code waiting for its lookup.
    campo.Entrar();
    edit.SetText(QStringLiteral("12"));
    EXPECT_TRUE(campo.CodigoPendente());
    // Sair fetches once and lets the failure pass to the caller. Before that, the edit gets its
    // display text back, the pending code is dropped, editing ends and the caption changes colour.
    EXPECT_THROW(campo.Sair(), EDozEvuridException);
    EXPECT_EQ(buscas, 1);
    EXPECT_EQ(edit.Text(), QStringLiteral("[0] INDEFINIDA"));
    EXPECT_FALSE(campo.CodigoPendente());
    EXPECT_FALSE(campo.EmEdicao());
    EXPECT_EQ(rotulo.Color(), QStringLiteral("#ff999999"));
}

TEST(PopupInputs, MaskAndInsertValues)
{
    TRIVadizaCustomInput livre;
    // Given a numeric code, the value is formatted as [12] followed by the description without its
    // leading spaces. Without the mask, Desc keeps the spaces exactly as given.
    livre.InsertValues(12, QStringLiteral("  Corte"));
    EXPECT_EQ(livre.Value(), QStringLiteral("[12] Corte"));
    EXPECT_EQ(livre.Desc(), QStringLiteral("  Corte")) << "without the mask the description is kept as given";

    TRIVadizaCustomInput mascarado;
    mascarado.SetForcarMascara(true);
    // With the mask forced, the code given as text is parsed to 12 and the description is trimmed.
    mascarado.InsertValues(QStringLiteral("12"), QStringLiteral("  Corte"));
    EXPECT_EQ(mascarado.Cod(), 12);
    EXPECT_EQ(mascarado.Desc(), QStringLiteral("Corte"));

    // Only "[3] x" is accepted. An empty description, a leading space, a code that is not a number
    // and a line break each fail the mask.
    const struct
    {
        const char* valor;
        bool aceito;
    } casos[] = {{"[3] ", false}, {"[3] x", true}, {" [3] x", false}, {"[a] x", false}, {"[3] x\ny", false}};
    for (const auto& c : casos) {
        TRIVadizaCustomInput in;
        in.SetForcarMascara(true);
        in.InsertValues(1, QStringLiteral("um"));
        if (c.aceito) {
            EXPECT_NO_THROW(in.SetValue(QString::fromUtf8(c.valor))) << c.valor;
            EXPECT_EQ(in.Value(), QString::fromUtf8(c.valor));
        } else {
            try {
                in.SetValue(QString::fromUtf8(c.valor));
                ADD_FAILURE() << c.valor;
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), QStringLiteral(
                    "Não foi possível extrair um codigo, pois o valor recebido não satisfaz a máscara"));
            }
            // A refused value leaves the input with the value and code set by InsertValues.
            EXPECT_EQ(in.Value(), QStringLiteral("[1] um")) << "a refused value changes nothing";
            EXPECT_EQ(in.Cod(), 1);
        }
    }
    // An empty string gives -999999 as the code and an empty description, while text without the
    // mask makes ExtrairDesc throw.
    EXPECT_EQ(TRIVadizaCustomInput::ExtrairCod(QString()), -999999);
    EXPECT_EQ(TRIVadizaCustomInput::ExtrairDesc(QString()), QString());
    EXPECT_THROW((void)TRIVadizaCustomInput::ExtrairDesc(QStringLiteral("sem máscara")), Exception);
}

TEST(PopupInputs, EventsAndEditWindow)
{
    TRIVadizaEditInput in;
    QStringList antigos;
    int cliques = 0;
    in.OnChangeValue = [&](QObject*, const QString& antigo) { antigos << antigo; };
    in.OnEditClick = [&](QObject*) { ++cliques; };
    // The first SetValue raises a change that carries the previous, empty value. Setting the same
    // value again raises nothing.
    in.SetValue(QStringLiteral("A"));
    in.SetValue(QStringLiteral("A"));
    EXPECT_EQ(antigos, QStringList{QString()}) << "the same value again raises no change";

    // The edit button counts one click and opens the dialog, loaded with the input's current
    // value.
    in.ButtonEditarClick();
    EXPECT_EQ(cliques, 1);
    TRIVadizaEditDialog* d = in.Dialog();
    EXPECT_TRUE(d->Visible());
    EXPECT_EQ(d->Value(), QStringLiteral("A"));
    d->SetValue(QStringLiteral("AB"));
    // Cancel hides the dialog and also puts the dialog's own value back to A.
    d->ButonCancelarClick();
    EXPECT_FALSE(d->Visible());
    EXPECT_EQ(in.Value(), QStringLiteral("A")) << "cancel leaves the input unchanged";
    EXPECT_EQ(d->Value(), QStringLiteral("A")) << "and the window's value as it was when opened";

    in.ButtonEditarClick();
    d->SetValue(QStringLiteral("B"));
    // OK copies the dialog's value into the input, which raises a change carrying A as the old
    // value.
    d->ButtonOKClick();
    EXPECT_EQ(in.Value(), QStringLiteral("B"));
    EXPECT_EQ(antigos.last(), QStringLiteral("A"));

    TRIVadizaEmptyDialog janela;
    int cancelados = 0;
    janela.OnClickCancel = [&](QObject*) { ++cancelados; };
    // With a locked background, a tap outside keeps the window open. Unlocked, the same tap closes
    // it and counts one cancel.
    for (const bool travado : {true, false}) {
        janela.SetLockedBackground(travado);
        janela.Open();
        janela.RectangleBackgroundClick();
        EXPECT_EQ(janela.Visible(), travado);
    }
    EXPECT_EQ(cancelados, 1);
    // The button and bar settings come with these default texts.
    EXPECT_EQ(janela.ConfirmButtonSettings()->Text(), QStringLiteral("OK"));
    EXPECT_EQ(janela.CancelButtonSettings()->Text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(janela.BarSettings()->Text(), QStringLiteral("TRIVadizaEmptyDialog"));

    QObject anexo;
    QObject* antigoAnexo = &anexo;
    int trocas = 0;
    in.OnChangeAnexo = [&](QObject*, QObject* velho) {
        ++trocas;
        antigoAnexo = velho;
    };
    // Setting the same attachment twice raises a single change, and that change reports the
    // previous attachment as null.
    in.SetAnexo(&anexo);
    in.SetAnexo(&anexo);
    EXPECT_EQ(trocas, 1);
    EXPECT_EQ(antigoAnexo, nullptr);
}

} // namespace
