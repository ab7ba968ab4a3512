/*
 * Tests the sign-in screens, each over a new main form built on the base fixture's temporary
 * folder: with no connection profile the profile editor opens, otherwise the login screen lists
 * the profiles and the remembered one. The editor checks its fields and writes PERFIL rows, and
 * the profile list shows and deletes those rows. Every dialog goes to the fixture's dialogos
 * recorder, so tests check Caixas, Erros or UltimaMensagem instead of waiting for a box.
 * LoginNoServidor adds one TestAppServer per suite, so real sign-ins, failures and remembered
 * passwords can be tested over a live connection.
 */
#include "../../unit/storage/PastaDeTeste.h"
#include "AppFolders.h"
#include "ClassArquivoINI.h"
#include "ClassCaixasDeDialogos.h"
#include "ClassCredenciais.h"
#include "ClassSecaoAtual.h"
#include "ClassSenhaLembrada.h"
#include "FormatSettings.h"
#include "LocalDatabase.h"
#include "TestAppServer.h"
#include "UCadPerfilAcesso.h"
#include "UDMPerfilAcesso.h"
#include "UHome.h"
#include "UListaPerfis.h"
#include "ULogin.h"
#include "UPrincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A main form over a fresh local database and settings file in a temporary folder.
class TelasLogin : public PastaDeTeste
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the main form exists only
        // between the two.
        PastaDeTeste::SetUp();
        principal = std::make_unique<TFPrincipal>();
    }
    void TearDown() override
    {
        principal.reset();
        // No event loop runs between tests, so objects scheduled with deleteLater would never be
        // destroyed; this flushes them before the base fixture tears down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PastaDeTeste::TearDown();
    }

    // The filter columns get fixed values (by code on, lot, reference and shift off, single shift
    // -1) so each profile passes the editor's checks. CODIGO_PERF is left to the database, which
    // gives the first row 1, the second 2, and so on.
    void InserirPerfil(const QString& descricao, const QString& servidor, int porta, int empresa = 0)
    {
        principal->conLocal().Execute(
            QStringLiteral("insert into PERFIL (DESCRICAO_PERF, IP_PERF, PORTA_PERF, EMPRESA_PERF, "
                           "FILTRAR_OP_POR_CODIGO_PERF, FILTRAR_OP_POR_LOTE_PERF, FILTRAR_OP_POR_REFERENCIA_PERF, "
                           "FILTRAR_OP_POR_TURNO_PERF, TURNO_UNICO_OP_APONTAMENTO_PERF) "
                           "values (:D, :S, :P, :E, 1, 0, 0, 0, -1)"),
            {{QStringLiteral("D"), descricao}, {QStringLiteral("S"), servidor}, {QStringLiteral("P"), porta},
             {QStringLiteral("E"), empresa}});
    }
    // Returns an empty list when the query finds no row, so a size assertion fails cleanly instead
    // of an index going out of range.
    [[nodiscard]] QVariantList Linha(const QString& sql) const
    {
        const auto linhas = principal->conLocal().Rows(sql);
        return linhas.empty() ? QVariantList() : linhas.front();
    }
    template <class T>
    [[nodiscard]] T* Aberta() const
    {
        // qobject_cast yields nullptr when the open form is of another type, so comparing with
        // nullptr checks which screen is showing.
        return qobject_cast<T*>(principal->FormAberto());
    }

    // Declared before principal, so it is built before the main form and destroyed after it.
    TRespondedorRoteirizado dialogos;
    std::unique_ptr<TFPrincipal> principal;
};

// With an empty PERFIL table, FormShow skips the login and opens the editor for a new profile
// (code -1), with the side menu off.
TEST_F(TelasLogin, WithoutProfilesTheEditorOpensForANewOne)
{
    principal->FormShow();
    auto* editor = Aberta<TFCadPerfilAcesso>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->CodigoAtual(), -1);
    EXPECT_EQ(editor->LblTituloToolbar->Text(), QStringLiteral("Cadastro de Perfil"));
    EXPECT_EQ(editor->EdtPorta->Text(), QStringLiteral("0"));
    EXPECT_TRUE(editor->CkbFiltrarOpPorCodigo->IsChecked());
    EXPECT_FALSE(principal->MultiViewHabilitado());
    EXPECT_TRUE(dialogos.Erros().isEmpty());
}

// The profile box is hidden for a single profile and shown once there are more.
TEST_F(TelasLogin, ProfileBoxAndSelection)
{
    InserirPerfil(QStringLiteral("Unico"), QStringLiteral("127.0.0.1"), 5700);
    principal->FormShow();
    auto* login = Aberta<TFLogin>();
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(login->LayPerfisConexoes->Visible()) << "one profile: the box is hidden";
    EXPECT_EQ(login->CbxPerfisConexoes->ItemIndex(), 0);
    EXPECT_EQ(login->LblNomeAplicativo->Text(), QStringLiteral("Zezudodi Zerozu"));

    // Inserted after "Unico", so codes are Unico 1, beta 2, Alfa 3.
    InserirPerfil(QStringLiteral("beta"), QStringLiteral("10.0.0.2"), 5700);
    InserirPerfil(QStringLiteral("Alfa"), QStringLiteral("10.0.0.1"), 5700);
    // Code 99 is no profile, so the login falls back to the first item.
    TArquivoINI::Gravar(QStringLiteral("App"), QStringLiteral("CodigoUltimoPerfil"), 99);
    // Showing the login again makes it reload the profiles and the settings file.
    principal->MostrarForm<TFLogin>(principal->Referencia<TFLogin>(), nullptr);
    EXPECT_TRUE(login->LayPerfisConexoes->Visible());
    EXPECT_EQ(login->CbxPerfisConexoes->Items(),
              (QStringList{QStringLiteral("Alfa"), QStringLiteral("beta"), QStringLiteral("Unico")}));
    EXPECT_EQ(login->CbxPerfisConexoes->ItemIndex(), 0) << "a deleted last profile selects the first";

    // Code 2 is "beta", which is the second item after sorting, so the index is 1.
    TArquivoINI::Gravar(QStringLiteral("App"), QStringLiteral("CodigoUltimoPerfil"), 2);
    principal->MostrarForm<TFLogin>(principal->Referencia<TFLogin>(), nullptr);
    EXPECT_EQ(login->CbxPerfisConexoes->ItemIndex(), 1);

    login->EdtUsuario->SetText(QString());
    login->LblBtnEntrarClick();
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Preencha todas as informações antes de entrar"));
    // Key code 13 submits the form and is reported as handled; other keys such as A are not.
    EXPECT_TRUE(login->EdtUsuarioKeyDown(13));
    EXPECT_FALSE(login->EdtUsuarioKeyDown(Qt::Key_A));
}

// Each case starts from a new profile and an empty recorder, so one wrong field gives exactly one
// warning and no row is written.
TEST_F(TelasLogin, EditorChecksBeforeStoring)
{
    principal->FormShow();
    auto* editor = Aberta<TFCadPerfilAcesso>();
    ASSERT_NE(editor, nullptr);
    const QChar dq('"');
    struct Caso
    {
        const char* nome;
        std::function<void(TFCadPerfilAcesso&)> preparar;
        QString aviso;
    };
    const std::vector<Caso> casos = {
        {"no OP filter", [](TFCadPerfilAcesso& e) { e.CkbFiltrarOpPorCodigo->SetIsChecked(false); },
         QStringLiteral("Pelo menos um tipo de filtragem de OP deve ser marcado")},
        {"port with a letter", [](TFCadPerfilAcesso& e) { e.EdtPorta->SetText(QStringLiteral("57a0")); },
         QStringLiteral("No campo ") + dq + "Porta" + dq + QStringLiteral(" deve ser informado um valor numérico")},
        {"port empty", [](TFCadPerfilAcesso& e) { e.EdtPorta->SetText(QStringLiteral("")); },
         QStringLiteral("No campo ") + dq + "Porta" + dq + QStringLiteral(" deve ser informado um valor numérico")},
        {"port blank", [](TFCadPerfilAcesso& e) { e.EdtPorta->SetText(QStringLiteral("   ")); },
         QStringLiteral("No campo ") + dq + "Porta" + dq + QStringLiteral(" deve ser informado um valor numérico")},
        {"port negative", [](TFCadPerfilAcesso& e) { e.EdtPorta->SetText(QStringLiteral("-5700")); },
         QStringLiteral("No campo ") + dq + "Porta" + dq + QStringLiteral(" deve ser informado um valor numérico")},
        {"port huge", [](TFCadPerfilAcesso& e) { e.EdtPorta->SetText(QStringLiteral("99999999999")); },
         QStringLiteral("No campo ") + dq + "Porta" + dq + QStringLiteral(" deve ser informado um valor numérico")},
        {"port quoted", [](TFCadPerfilAcesso& e) { e.EdtPorta->SetText(QStringLiteral("\"5700\"")); },
         QStringLiteral("No campo ") + dq + "Porta" + dq + QStringLiteral(" deve ser informado um valor numérico")},
        {"company negative",
         [](TFCadPerfilAcesso& e) {
             // The Change handler is called by hand after each tick. It is what enables the linked
             // field, as the shift case below checks with edtTurnoOP.
             e.CkbTravarEmpresaUnica->SetIsChecked(true);
             e.CkbTravarEmpresaUnicaChange();
             e.EdtEmpresaUnica->SetText(QStringLiteral("-1"));
         },
         QStringLiteral("O código informado da única empresa permitida para login é inválido")},
        {"company huge",
         [](TFCadPerfilAcesso& e) {
             e.CkbTravarEmpresaUnica->SetIsChecked(true);
             e.CkbTravarEmpresaUnicaChange();
             e.EdtEmpresaUnica->SetText(QStringLiteral("99999999999"));
         },
         QStringLiteral("O código informado da única empresa deve ser maior que zero")},
        {"company zero",
         [](TFCadPerfilAcesso& e) {
             e.CkbTravarEmpresaUnica->SetIsChecked(true);
             e.CkbTravarEmpresaUnicaChange();
             e.EdtEmpresaUnica->SetText(QStringLiteral("0"));
         },
         QStringLiteral("O código informado da única empresa deve ser maior que zero")},
        {"company not a number",
         [](TFCadPerfilAcesso& e) {
             e.CkbTravarEmpresaUnica->SetIsChecked(true);
             e.CkbTravarEmpresaUnicaChange();
             e.EdtEmpresaUnica->SetText(QStringLiteral("1x"));
         },
         QStringLiteral("O código informado da única empresa permitida para login é inválido")},
        {"single sector without code",
         [](TFCadPerfilAcesso& e) {
             // The sector and station checks only need a code once their box is ticked; the field
             // is left empty here.
             e.CkbSetorUnico->SetIsChecked(true);
             e.CkbSetorUnicoChange();
         },
         QStringLiteral("O campo ") + dq + QStringLiteral("Setor único") + dq +
             QStringLiteral(" deve ser prenchido com um código de um setor")},
        {"single station without code",
         [](TFCadPerfilAcesso& e) {
             e.CkbPostoUnico->SetIsChecked(true);
             e.CkbPostoUnicoChange();
         },
         QStringLiteral("O campo ") + dq + QStringLiteral("Posto de trabalho único") + dq +
             QStringLiteral(" deve ser prenchido com um código de um posto de trabalho")},
    };
    for (const Caso& c : casos) {
        editor->Carregar(-1);
        dialogos.Limpar();
        c.preparar(*editor);
        editor->BtnGravarClick();
        ASSERT_EQ(dialogos.Caixas().size(), 1) << c.nome;
        EXPECT_EQ(dialogos.Caixas().first().Tipo, TMsgDlgType::mtWarning) << c.nome;
        EXPECT_EQ(dialogos.UltimaMensagem(), c.aviso) << c.nome;
        // A failed check keeps the editor open, so the next case can run Carregar on the same
        // form.
        EXPECT_EQ(principal->FormAberto(), editor) << c.nome;
    }
    // After every failing case, PERFIL must still be empty.
    EXPECT_TRUE(principal->conLocal().Rows(QStringLiteral("select * from PERFIL")).empty());

    editor->Carregar(-1);
    dialogos.Limpar();
    // A shift filter ticked with no shift fails differently from the cases above: it is reported
    // through Erros, not as a warning box.
    editor->CkbFiltrarOpPorTurno->SetIsChecked(true);
    editor->CkbFiltrarOpPorTurnoChange();
    EXPECT_TRUE(editor->edtTurnoOP->Enabled());
    editor->BtnGravarClick();
    ASSERT_EQ(dialogos.Erros().size(), 1);
    EXPECT_EQ(dialogos.Erros().first(), QStringLiteral("Informe o Turno."));
    editor->BtnVoltarClick();
}

TEST_F(TelasLogin, EditorStoresWhatWasTypedAndTheLoginOffersIt)
{
    principal->FormShow();
    auto* editor = Aberta<TFCadPerfilAcesso>();
    ASSERT_NE(editor, nullptr);
    editor->edtDescricao->SetText(QStringLiteral("Fábrica"));
    editor->edtServidor->SetText(QStringLiteral("127.0.0.1"));
    // Spaces around the port are trimmed: " 5700 " is stored as 5700, while a port of only spaces
    // is rejected.
    editor->EdtPorta->SetText(QStringLiteral(" 5700 "));
    editor->CkbSetorUnico->SetIsChecked(true);
    editor->CkbSetorUnicoChange();
    editor->EditSetorUnico->SetText(QStringLiteral("3"));
    editor->CkbPostoUnico->SetIsChecked(true);
    editor->CkbPostoUnicoChange();
    // Ticking the station after the sector keeps both; ticking the sector afterwards does not, as
    // shown further down.
    EXPECT_TRUE(editor->CkbSetorUnico->IsChecked()) << "ticking the station keeps the sector";
    editor->EdtPostoUnico->SetText(QStringLiteral("8"));
    editor->BtnGravarClick();
    ASSERT_TRUE(dialogos.Caixas().isEmpty()) << dialogos.UltimaMensagem().toStdString();
    ASSERT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('|').toStdString();

    const QVariantList linha = Linha(QStringLiteral(
        "select DESCRICAO_PERF, PORTA_PERF, SETOR_UNICO_APONTAMENTO_PERF, POSTO_UNICO_APONTAMENTO_PERF, "
        "TURNO_UNICO_OP_APONTAMENTO_PERF, CODIGO_PERF, FILTRAR_OP_POR_CODIGO_PERF from PERFIL"));
    ASSERT_EQ(linha.size(), 7);
    EXPECT_EQ(linha[0].toString(), QStringLiteral("Fábrica"));
    EXPECT_EQ(linha[1].toInt(), 5700);
    EXPECT_EQ(linha[2].toInt(), 3);
    EXPECT_EQ(linha[3].toInt(), 8);
    // TURNO_UNICO_OP_APONTAMENTO_PERF is stored as -1 when the shift filter is off.
    EXPECT_EQ(linha[4].toInt(), -1) << "Turno unticked stores -1";
    EXPECT_EQ(linha[5].toInt(), 1) << "the first profile gets code 1";
    EXPECT_EQ(linha[6].toInt(), 1);

    // Saving the first profile closes the editor and shows the login, which now lists it.
    auto* login = Aberta<TFLogin>();
    ASSERT_NE(login, nullptr) << "closing the editor returns to the login, which reloads";
    EXPECT_EQ(login->CbxPerfisConexoes->Items(), QStringList{QStringLiteral("Fábrica")});

    // Ticking the sector afterwards unticks the station and empties its code.
    principal->MostrarForm<TFCadPerfilAcesso>(principal->Referencia<TFCadPerfilAcesso>(), login);
    // Carregar with an existing code fills the fields from the row and changes the title from
    // "Cadastro de Perfil" to "Perfil".
    editor->Carregar(1);
    EXPECT_EQ(editor->LblTituloToolbar->Text(), QStringLiteral("Perfil"));
    EXPECT_TRUE(editor->CkbPostoUnico->IsChecked());
    EXPECT_EQ(editor->EdtPostoUnico->Text(), QStringLiteral("8"));
    // The sector box is unticked and ticked again so its Change handler runs with the box ticked.
    // That clears and disables the station.
    editor->CkbSetorUnico->SetIsChecked(false);
    editor->CkbSetorUnicoChange();
    editor->CkbSetorUnico->SetIsChecked(true);
    editor->CkbSetorUnicoChange();
    EXPECT_FALSE(editor->CkbPostoUnico->IsChecked());
    EXPECT_TRUE(editor->EdtPostoUnico->Text().isEmpty());
    EXPECT_FALSE(editor->EdtPostoUnico->Enabled());
    // The hardware back button leaves the editor just as BtnVoltarClick does.
    editor->HardwareBackButtonTap();
    EXPECT_EQ(principal->FormAberto(), login);
}

// The list sorts by description, shows the port as "Porta: <n>" and the host from IP_PERF, and
// shows an empty layout when no profile is left.
TEST_F(TelasLogin, ListShowsProfilesInDescriptionOrderAndDeletes)
{
    InserirPerfil(QStringLiteral("Zeta"), QStringLiteral("10.0.0.9"), 5709);
    InserirPerfil(QStringLiteral("Alfa"), QStringLiteral("10.0.0.1"), 5701);
    principal->FormShow();
    auto* login = Aberta<TFLogin>();
    ASSERT_NE(login, nullptr);
    login->LblGerenciarConexoesClick();
    auto* lista = Aberta<TFListaPerfis>();
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->LbxPerfis->Count(), 2);
    EXPECT_EQ(lista->LbxPerfis->Item(0).Texto, QStringLiteral("Alfa"));
    EXPECT_EQ(lista->LbxPerfis->Item(0).Dados.value(QStringLiteral("Porta")).toString(), QStringLiteral("Porta: 5701"));
    EXPECT_EQ(lista->LbxPerfis->Item(0).Dados.value(QStringLiteral("Host")).toString(), QStringLiteral("10.0.0.1"));
    EXPECT_FALSE(lista->LayListBoxPerfisVazio->Visible());

    // A new profile saved from the list comes back in description order.
    lista->BtnFlutuanteClick();
    auto* editor = Aberta<TFCadPerfilAcesso>();
    ASSERT_NE(editor, nullptr);
    editor->edtDescricao->SetText(QStringLiteral("Meio"));
    editor->edtServidor->SetText(QStringLiteral("10.0.0.5"));
    editor->EdtPorta->SetText(QStringLiteral("5705"));
    editor->BtnGravarClick();
    ASSERT_EQ(Aberta<TFListaPerfis>(), lista);
    ASSERT_EQ(lista->LbxPerfis->Count(), 3);
    EXPECT_EQ(lista->LbxPerfis->Item(1).Texto, QStringLiteral("Meio"));

    // Editing an existing one from its item.
    lista->LbxPerfisItemClick(lista->LbxPerfis->Item(2).Tag);
    ASSERT_EQ(Aberta<TFCadPerfilAcesso>(), editor);
    EXPECT_EQ(editor->edtDescricao->Text(), QStringLiteral("Zeta"));
    editor->BtnVoltarClick();
    ASSERT_EQ(Aberta<TFListaPerfis>(), lista);

    // Each delete removes the first item until none is left. Deleting the last one shows the empty
    // layout and leaves PERFIL empty.
    while (lista->LbxPerfis->Count() > 0)
        lista->EventoApagarItemPerfil(lista->LbxPerfis->Item(0).Tag);
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('|').toStdString();
    EXPECT_TRUE(lista->LayListBoxPerfisVazio->Visible()) << "deleting the last profile shows the empty layout";
    EXPECT_TRUE(principal->conLocal().Rows(QStringLiteral("select * from PERFIL")).empty());

    // 4242 is the code of no profile; the delete reports one error starting with "Erro ao excluir
    // item" and the original message.
    lista->EventoApagarItemPerfil(4242);
    ASSERT_EQ(dialogos.Erros().size(), 1);
    EXPECT_TRUE(dialogos.Erros().first().startsWith(QStringLiteral("Erro ao excluir item\r\rMensagem Original: ")));

    // Going back from the list reloads the login. With no profile left, it opens the editor.
    lista->BtnVoltarClick();
    EXPECT_NE(Aberta<TFCadPerfilAcesso>(), nullptr) << "back to the login, which finds no profile";
}

// Only 0 reads as unticked: the row stores 0 for code, 2 for lot and -1 for reference.
TEST_F(TelasLogin, EditorReadsEveryFilterFlagButZeroAsTicked)
{
    // Older versions and other tools store other non-zero values for "on".
    principal->conLocal().Execute(
        QStringLiteral(
            "insert into PERFIL (DESCRICAO_PERF, IP_PERF, PORTA_PERF, EMPRESA_PERF, "
            "FILTRAR_OP_POR_CODIGO_PERF, FILTRAR_OP_POR_LOTE_PERF, FILTRAR_OP_POR_REFERENCIA_PERF, "
            "FILTRAR_OP_POR_TURNO_PERF, TURNO_UNICO_OP_APONTAMENTO_PERF) "
            "values ('Antigo', '127.0.0.1', 5700, 0, 0, 2, -1, 0, -1)"),
        {});
    principal->FormShow();
    auto* login = Aberta<TFLogin>();
    ASSERT_NE(login, nullptr);
    auto* editor =
        principal->MostrarForm<TFCadPerfilAcesso>(principal->Referencia<TFCadPerfilAcesso>(), login);
    // The only row's code is read back, since the database assigned it.
    editor->Carregar(Linha(QStringLiteral("select CODIGO_PERF from PERFIL")).value(0).toInt());
    EXPECT_FALSE(editor->CkbFiltrarOpPorCodigo->IsChecked());
    EXPECT_TRUE(editor->CkbFiltrarOpPorLote->IsChecked());
    EXPECT_TRUE(editor->CkbFiltrarOpPorReferencia->IsChecked());
}

// The server is started once in SetUpTestSuite and shared by every test in the suite through the
// static pointer. Each test still gets its own main form and folder from TelasLogin.
class LoginNoServidor : public TelasLogin
{
protected:
    static void SetUpTestSuite()
    {
        servidor = new TestAppServer();
        servidor->Start();
    }
    static void TearDownTestSuite()
    {
        delete servidor;
        servidor = nullptr;
    }
    static inline TestAppServer* servidor = nullptr;
};

TEST_F(LoginNoServidor, SignsInWithTrimmedUpperCaseUserAndRemembersTheChoice)
{
    InserirPerfil(QStringLiteral("Local"), servidor->Host(), servidor->Port());
    principal->FormShow();
    auto* login = Aberta<TFLogin>();
    ASSERT_NE(login, nullptr);
    // The user is typed in lower case with spaces around it; the session and the settings file
    // both hold TestAppServer::User. The password is also typed in lower case and is accepted.
    login->EdtUsuario->SetText(QStringLiteral("  ") + TestAppServer::User.toLower() + QStringLiteral(" "));
    login->EdtSenha->SetText(TestAppServer::Password.toLower());
    login->ChbLembrarSenha->SetIsChecked(false);
    login->LblBtnEntrarClick();
    ASSERT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('|').toStdString();
    ASSERT_NE(Aberta<TFHome>(), nullptr);
    // The wait counter must return to zero after the sign-in, so no wait indicator is left
    // showing.
    EXPECT_EQ(principal->ContadorAguarde(), 0);
    EXPECT_EQ(SecaoAtual()->Usuario()->Nome(), TestAppServer::User);
    EXPECT_FALSE(principal->LblNomeUsuarioMenu().isEmpty());
    // Home is opened with no origin form, so there is no form behind it to go back to.
    EXPECT_EQ(Aberta<TFHome>()->FormOrigem(), nullptr);
    EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("UltimoUsuario")), TestAppServer::User);
    EXPECT_EQ(TArquivoINI::Ler_Integer(QStringLiteral("App"), QStringLiteral("UltimaEmpresa"), -1),
              TestAppServer::Company);
    // With the box unticked, no password is written to the settings file.
    EXPECT_TRUE(TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("SenhaUltimoUsuario")).isEmpty());

    // "Sair" goes back to the login: the password field is empty and the box unticked.
    principal->lbiSairClick();
    ASSERT_EQ(Aberta<TFLogin>(), login);
    EXPECT_EQ(login->EdtUsuario->Text(), TestAppServer::User);
    EXPECT_TRUE(login->EdtSenha->Text().isEmpty());
    EXPECT_FALSE(login->ChbLembrarSenha->IsChecked());

    // Ticked: the next visit shows only a marker, never the password.
    login->EdtSenha->SetText(TestAppServer::Password);
    login->ChbLembrarSenha->SetIsChecked(true);
    login->LblBtnEntrarClick();
    ASSERT_NE(Aberta<TFHome>(), nullptr);
    principal->lbiSairClick();
    // A remembered password shows only TSenhaLembrada::Marcador in the field; the stored text
    // never reaches the screen.
    EXPECT_EQ(login->EdtSenha->Text(), TSenhaLembrada::Marcador());
    EXPECT_TRUE(login->ChbLembrarSenha->IsChecked());
    EXPECT_FALSE(login->EdtSenha->Text().contains(TestAppServer::Password));
}

TEST_F(LoginNoServidor, ServerThatDoesNotAnswerAndWrongPassword)
{
    InserirPerfil(QStringLiteral("Fora"), QStringLiteral("127.0.0.1"), 1);
    principal->FormShow();
    auto* login = Aberta<TFLogin>();
    ASSERT_NE(login, nullptr);
    login->EdtUsuario->SetText(TestAppServer::User);
    login->EdtSenha->SetText(TestAppServer::Password);
    login->LblBtnEntrarClick();
    ASSERT_EQ(dialogos.Erros().size(), 1);
    EXPECT_TRUE(dialogos.Erros().first().startsWith(
        QStringLiteral("Falha ao conectar no servidor 127.0.0.1/1\r\rMensagem Original: ")))
        << dialogos.Erros().first().toStdString();
    EXPECT_EQ(Aberta<TFLogin>(), login);
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

TEST_F(LoginNoServidor, UntickingARememberedPasswordSignsInWithItAndOnlyThenForgetsIt)
{
    // Sorted by description, the unreachable profile is item 0 and the test server's profile is
    // item 1.
    InserirPerfil(QStringLiteral("A fora do ar"), QStringLiteral("127.0.0.1"), 1);
    InserirPerfil(QStringLiteral("B local"), servidor->Host(), servidor->Port());
    TArquivoINI::Gravar(QStringLiteral("App"), QStringLiteral("UltimoUsuario"), TestAppServer::User);
    // Stores the encrypted password for the user, as a ticked earlier sign-in would.
    TSenhaLembrada::Registrar(TestAppServer::User, TCredenciais::Cifrar(TestAppServer::Password), true);
    principal->FormShow();
    auto* login = Aberta<TFLogin>();
    ASSERT_NE(login, nullptr);
    ASSERT_EQ(login->EdtSenha->Text(), TSenhaLembrada::Marcador());

    // Another user name clears the marker, and it stays cleared when the name comes back.
    login->EdtUsuario->SetText(QStringLiteral("OUTRO"));
    EXPECT_TRUE(login->EdtSenha->Text().isEmpty());
    login->EdtUsuario->SetText(TestAppServer::User);
    EXPECT_TRUE(login->EdtSenha->Text().isEmpty());
    login->FormActivate();
    ASSERT_EQ(login->EdtSenha->Text(), TSenhaLembrada::Marcador());
    // The box is unticked while the marker still stands for the remembered password.
    login->ChbLembrarSenha->SetIsChecked(false);

    // A server out of reach: the remembered password is kept for the next try.
    login->CbxPerfisConexoes->SetItemIndex(0);
    login->LblBtnEntrarClick();
    ASSERT_EQ(dialogos.Erros().size(), 1);
    EXPECT_TRUE(
        dialogos.Erros().first().startsWith(QStringLiteral("Falha ao conectar no servidor 127.0.0.1/1")));
    EXPECT_TRUE(TSenhaLembrada::Existe(TestAppServer::User));

    // Signs in with the remembered password, then forgets it.
    login->CbxPerfisConexoes->SetItemIndex(1);
    login->LblBtnEntrarClick();
    // Still one error, the one from the failed try: the sign-in with the remembered password added
    // none.
    ASSERT_EQ(dialogos.Erros().size(), 1) << dialogos.Erros().join('|').toStdString();
    ASSERT_NE(Aberta<TFHome>(), nullptr);
    // The unticked box takes effect only now, after the successful sign-in, and the remembered
    // password is gone.
    EXPECT_FALSE(TSenhaLembrada::Existe(TestAppServer::User));
    principal->lbiSairClick();
    EXPECT_TRUE(login->EdtSenha->Text().isEmpty());
    EXPECT_FALSE(login->ChbLembrarSenha->IsChecked());
}

} // namespace
