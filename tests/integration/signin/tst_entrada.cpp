/*
 * Drives TDMConexao::ConectarServidorAplicacao against a shared application server, a counting
 * TcpProxy and a FakeServer whose session document each test writes. Before every sign-in,
 * NovaSecao installs a fresh global session built from a Perfil, and the results are read back
 * through SecaoAtual(). Each test of the fixture opens its own INI file in a new temporary folder
 * and closes it afterwards; the suite clears the global session once the shared server is gone.
 * The tests without the fixture check sign-out on a server of their own, the request lines built
 * by LinhasAutenticacao, the version text and the device description.
 */
#include "FakeServer.h"
#include "TcpProxy.h"
#include "SharedAppServerTest.h"

#include "ClassArquivoINI.h"
#include "ClassConfigApp.h"
#include "ClassRorUdiruVurida.h"
#include "SharedKeys.h"
#include "UDMConexao.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TTipo = TDMConexao::TTipoResultadoConexao;

// A connection profile that defaults to loopback with the test server's user and password. Its
// port of 0 counts as a missing credential, as the first test shows.
struct Perfil
{
    QString servidor = "127.0.0.1";
    int porta = 0;
    QString usuario = TestAppServer::User;
    QString senha = TestAppServer::Password;
    int empresaUnica = 0;
};

// A new session for the profile; answers the credentials to sign in with.
TCredenciais NovaSecao(const Perfil& p)
{
    // The session is built completely before SetSecaoAtual takes ownership of it, which replaces
    // whatever session the previous case left behind.
    auto secao = std::make_unique<TSecaoAtual>();
    secao->Conexao()->SetServidor(p.servidor);
    secao->Conexao()->SetPorta(p.porta);
    secao->Usuario()->SetNome(p.usuario);
    secao->ConfigSistema()->SetEmpresaUnicaApp(p.empresaUnica);
    secao->Empresa()->SetCodigo(p.empresaUnica);
    SetSecaoAtual(std::move(secao));
    // Only the credentials carry the password; the session is given just the user name.
    return TCredenciais::DaSenha(p.usuario, p.senha);
}

class SignInTest : public SharedAppServerTest
{
protected:
    static void TearDownTestSuite()
    {
        SharedAppServerTest::TearDownTestSuite();
        // The global session is cleared after the shared server goes down, so no session outlives
        // the suite.
        SetSecaoAtual(nullptr);
    }
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        // A fresh INI file per test. TheSessionHoldsTheServersDescription reads the GUID that the
        // sign-in writes into it.
        TArquivoINI::Abrir(settingsDir.path(), "Varizo.ini");
    }
    void TearDown() override { TArquivoINI::Fechar(); }

    QTemporaryDir settingsDir;
    TDMConexao dm;
};

TEST_F(SignInTest, MissingCredentialsNeverContactTheServer)
{
    // The proxy forwards to the shared server and counts the connections it accepts. Zero at the
    // end proves that no case reached the network.
    TcpProxy proxy(server->Port());
    // Empty password, empty user, empty server, port 0 and port -1 are each rejected before any
    // connection is made.
    const QList<Perfil> cases = {
        {.porta = proxy.Port(), .senha = ""},
        {.porta = proxy.Port(), .usuario = ""},
        {.servidor = "", .porta = proxy.Port()},
        {.porta = 0},
        {.porta = -1},
    };
    for (const Perfil& p : cases) {
        const TCredenciais credenciais = NovaSecao(p);
        const auto r = dm.ConectarServidorAplicacao(credenciais);
        EXPECT_EQ(r.Tipo, TTipo::rconFaltaCredencias);
        EXPECT_EQ(r.Mensagem,
                  "Não foram fornecidas todas credenciais necessárias para realizar uma conexão com o servidor");
    }
    EXPECT_EQ(proxy.Accepted(), 0);
}

TEST_F(SignInTest, OutcomesAgainstTheServer)
{
    struct Case
    {
        const char* what;
        Perfil perfil;
        TTipo tipo;
        QString mensagem; // a regular expression
        bool conectado;
    };
    const QList<Case> cases = {
        {"no server listening", {.porta = 1}, TTipo::rconServAplicNaoEncontrado, R"(^Socket error: .*127\.0\.0\.1:1)", false},
        {"wrong password", {.porta = server->Port(), .senha = "ERRADA"}, TTipo::rconErro,
         "^Usuário ou senha inválidos\\.\r\n\r\nExecução do método: TSMConexao\\.Autenticar$", false},
        {"profile fixes company 5, the user may not enter it", {.porta = server->Port(), .empresaUnica = 5},
         TTipo::rconErro, "^O usuário não tem acesso à empresa de código 5\\.", false},
        {"profile fixes company 1", {.porta = server->Port(), .empresaUnica = 1}, TTipo::rconSucesso, "^$", true},
        {"profile fixes none", {.porta = server->Port()}, TTipo::rconSucesso, "^$", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TCredenciais credenciais = NovaSecao(c.perfil);
        const auto r = dm.ConectarServidorAplicacao(credenciais);
        EXPECT_EQ(r.Tipo, c.tipo);
        EXPECT_TRUE(QRegularExpression(c.mensagem).match(r.Mensagem).hasMatch()) << r.Mensagem.toStdString();
        // Being connected and holding a session token must always go together, whether the sign-in
        // failed or succeeded.
        EXPECT_EQ(dm.conServer().Connected(), c.conectado);
        EXPECT_EQ(dm.conServer().HasSessionToken(), c.conectado);
    }
}

TEST_F(SignInTest, AnEncipheredPasswordSignsInWithoutTheClearText)
{
    // The password is enciphered with the shared authentication key, as a stored password would
    // be, and passed straight in as SenhaCifrada. Only the right password's cipher signs in.
    const QString chave = TChavesCompartilhadas::Get().ChaveAutenticacao;
    struct Case
    {
        QString cifrada;
        TTipo tipo;
    } cases[] = {
        {TFuncoesCriptografia::Codifica(TestAppServer::Password, chave), TTipo::rconSucesso},
        {TFuncoesCriptografia::Codifica("OUTRA", chave), TTipo::rconErro},
    };
    for (const Case& c : cases) {
        // The profile's password is empty; only the user is taken from these credentials.
        const TCredenciais credenciais = NovaSecao({.porta = server->Port(), .senha = ""});
        EXPECT_EQ(dm.ConectarServidorAplicacao({credenciais.Usuario, c.cifrada}).Tipo, c.tipo);
        // Closing the connection between cases makes the second case sign in from scratch.
        dm.conServer().Close();
    }
}

TEST_F(SignInTest, TheSessionHoldsTheServersDescription)
{
    // The user is typed as "TESTE". The session keeps the typed name, and the full name comes from
    // the server.
    const TCredenciais credenciais = NovaSecao({.porta = server->Port(), .usuario = "TESTE"});
    const auto r = dm.ConectarServidorAplicacao(credenciais);
    ASSERT_EQ(r.Tipo, TTipo::rconSucesso) << r.Mensagem.toStdString();
    TSecaoAtual* s = SecaoAtual();

    EXPECT_EQ(s->Usuario()->Nome(), "TESTE");
    EXPECT_EQ(s->Usuario()->NomeCompleto(), "USUARIO DE TESTE");
    EXPECT_GT(s->Usuario()->Codigo(), 0);
    EXPECT_EQ(s->Empresa()->Codigo(), TestAppServer::Company);
    // The company's names are read straight from the server's database, so the test does not
    // depend on the demo data's text.
    EXPECT_EQ(s->Empresa()->NomeEmpresa(),
              server->Scalar("select NOME_EMP from EMPRESA where CODIGO_EMP = 1").ToString());
    EXPECT_EQ(s->Empresa()->Razaosocial(),
              server->Scalar("select RAZAOSOCIAL_PESSOA from PESSOA where CODIGO_PESSOA = 1").ToString());
    EXPECT_EQ(s->ConfigSistema()->Status()->Inaivo(), 2);
    EXPECT_NE(s->ConfigSistema()->Status()->FaturamentoPendente(), -1);
    EXPECT_FALSE(s->Conexao()->GUID().isEmpty());
    // The session's GUID is also written to the App section of the INI file.
    EXPECT_EQ(TArquivoINI::Ler("App", "GUID"), s->Conexao()->GUID());

    EXPECT_TRUE(dm.VericarConexao());
    EXPECT_EQ(dm.ExecuteScalar("select 0 from CONFIG_SISTEMA").ToInt(), 0);
}

TEST_F(SignInTest, AServerRestartedBetweenTwoCallsIsReconnectedTransparently)
{
    const TCredenciais credenciais = NovaSecao({.porta = server->Port()});
    ASSERT_EQ(dm.ConectarServidorAplicacao(credenciais).Tipo, TTipo::rconSucesso);
    EXPECT_EQ(dm.ExecuteScalar("select 1 from rdb$database").ToInt(), 1);
    // The restart falls between two queries; the second must still answer without the test signing
    // in again.
    server->Restart();
    EXPECT_EQ(dm.ExecuteScalar("select 2 from rdb$database").ToInt(), 2);
    EXPECT_NO_THROW(dm.VericiarConexaoEReconectar());
}

QJsonObject Campos(const QJsonObject& o)
{
    return {{"fields", o}};
}

QJsonObject DocumentoDeSecao()
{
    QJsonObject parametro{{"Variacao", true}, {"Cor", false}, {"Acabamento", true}, {"Grade", false},
                          {"QualificacaoExtra", 4}};
    const char* status[] = {"StatusInativo", "StatusListaNegra", "StatusClienteEncerrado", "StatusDocPendente",
                            "StatusRecepcao", "StatusDocCanceladoParcial", "StatusDocCancelado", "StatusLiberado",
                            "StatusEmCarga", "StatusFaturadoParcial", "StatusFaturado", "StatusEmTransporte",
                            "StatusEntregue", "StatusEncProducao", "StatusNfeCompartOrgao",
                            "StatusFaturamentoSolicitado", "StatusFaturamentoPendente"};
    int n = 10;
    for (const char* s : status)
        parametro.insert(s, n++);
    return {{"Sistema", 25},
            {"Guid", "{GUID-DA-SECAO}"},
            {"Usuario", Campos({{"Codigo", 7}, {"Nome", "MARIA DA SILVA"}})},
            {"Empresa", Campos({{"Codigo", 3}, {"Nome", "EMPRESA TRES"}, {"CNPJ", "00.000.000/0001-00"}})},
            {"Parametro", Campos(parametro)},
            {"ConfigPCP", Campos({{"AvisarApontamentoIncompativel", false}})}};
}

// A server whose session document the test controls, to reach the document's failure paths.
struct DocumentServer
{
    // Serves three methods. Autenticar always answers a fixed GUID, and SecaoAtualSerializada
    // answers the given fields, wrapped once more in "fields". ExecuteReader answers, whatever the
    // SQL, one row holding a company's two names.
    explicit DocumentServer(const QJsonObject& fields)
    {
        const QString doc = QJsonDocument(Campos(fields)).toJson(QJsonDocument::Compact);
        fake.Add("TSMConexao.Autenticar", {{{"Dados", "WideString"}}, "WideString",
                                           [](const QJsonArray&) { return "{GUID-AUTENTICADO}"; }});
        // NOLINTNEXTLINE(performance-no-automatic-move): a capture is copied on each call, never moved
        fake.Add("TSMConexao.SecaoAtualSerializada", {{}, "WideString", [doc](const QJsonArray&) { return doc; }});
        fake.Add("TSMConexao.ExecuteReader",
                 {{{"SQL", "WideString"}, {"TamanhoPacote", "INT32"}, {"CriarTransacao", "BOOL"}}, "Variant",
                  [](const QJsonArray&) {
                      return QJsonObject{{"$", "packet"},
                                         {"v", QJsonDocument::fromJson(R"({"fields":[
                          {"name":"RAZAOSOCIAL_PESSOA","type":"string","size":60},
                          {"name":"NOMEFANTASIA_PESSOA","type":"string","size":60}],
                          "rows":[["EMPRESA TRES LTDA","TRES"]]})").object()}};
                  }});
    }
    // The fake is constructed before the constructor body registers its methods on it.
    FakeServer fake;
};

TEST_F(SignInTest, EveryPathOfTheSessionDocumentIsRequiredWithItsType)
{
    {
        DocumentServer doc(DocumentoDeSecao());
        const TCredenciais credenciais = NovaSecao({.porta = doc.fake.Port(), .usuario = "maria"});
        const auto r = dm.ConectarServidorAplicacao(credenciais);
        ASSERT_EQ(r.Tipo, TTipo::rconSucesso) << r.Mensagem.toStdString();
        TSecaoAtual* s = SecaoAtual();
        EXPECT_EQ(s->Usuario()->Nome(), "maria");
        EXPECT_EQ(s->Usuario()->NomeCompleto(), "MARIA DA SILVA");
        // The session's GUID comes from the document, not from Autenticar's answer.
        EXPECT_EQ(s->Conexao()->GUID(), "{GUID-DA-SECAO}");
        EXPECT_EQ(s->Empresa()->Codigo(), 3);
        // Both names come from the single row that the fake's ExecuteReader returns.
        EXPECT_EQ(s->Empresa()->Razaosocial(), "EMPRESA TRES LTDA");
        EXPECT_EQ(s->Empresa()->NomeFantasia(), "TRES");
        EXPECT_TRUE(s->ConfigSistema()->TrabalhaComDetalhamento()->Acabamento());
        EXPECT_EQ(s->ConfigSistema()->Status()->ClieneEncerrado(), 12);
        EXPECT_EQ(s->ConfigSistema()->Status()->FaturamentoPendente(), 26);
        EXPECT_EQ(s->Parametro()->QualificacaoExtra(), 4);
        EXPECT_FALSE(s->ConfigSistema()->ConfigApontamento()->AvisaDetIncompativel());

        // The request lines in their order; no token was given and no connection kind is ever sent.
        const QString dados = doc.fake.Calls().first().Params.at(0).toString();
        QStringList keys;
        for (const QString& line : dados.split("\r\n"))
            keys << line.section('=', 0, 0);
        EXPECT_EQ(keys, QStringList({"Sistema", "Quebra", "DSAuthenticationUser", "DSAuthenticationPassword",
                                     "Plataforma", "IP", "Host", "SistemaOperacional", "UsuarioSO", "App",
                                     "Consumidor", "Versao"}));
        // Sistema=25 must be a whole line, either the first one or one that follows a line break.
        EXPECT_TRUE(dados.contains("\r\nSistema=25") || dados.startsWith("Sistema=25"));
        // The password in clear text never appears as the value of any line.
        EXPECT_FALSE(dados.contains("=" + TestAppServer::Password));
    }
    {
        // The profile fixes company 5 and the server signs the user in to company 3.
        DocumentServer doc(DocumentoDeSecao());
        // The document signs the user in to company 3 while the profile allows only 5. The sign-in
        // is refused and the connection closed, yet the session already holds company 3.
        const TCredenciais credenciais = NovaSecao({.porta = doc.fake.Port(), .empresaUnica = 5});
        const auto r = dm.ConectarServidorAplicacao(credenciais);
        EXPECT_EQ(r.Tipo, TTipo::rconServAplicNaoEncontrado);
        EXPECT_EQ(r.Mensagem, "Não foi possível entrar com a empresa de código 5 que está configurada como a única "
                              "permitida nas configurações do perfil de conexão selecionado.");
        EXPECT_FALSE(dm.conServer().Connected());
        EXPECT_EQ(SecaoAtual()->Empresa()->Codigo(), 3);
    }

    struct Case
    {
        const char* what;
        QJsonObject fields;
        QString message;
    };
    QJsonObject semEntregue = DocumentoDeSecao();
    QJsonObject parametro = semEntregue["Parametro"].toObject()["fields"].toObject();
    parametro.remove("StatusEntregue");
    semEntregue["Parametro"] = Campos(parametro);
    QJsonObject codigoTexto = DocumentoDeSecao();
    codigoTexto["Usuario"] = Campos({{"Codigo", "7"}, {"Nome", "MARIA"}});
    QJsonObject semGuid = DocumentoDeSecao();
    semGuid.remove("Guid");
    // A missing path and a value of the wrong type each fail the sign-in. The message names the
    // whole path, and for a type error, the type expected.
    const QList<Case> cases = {
        {"missing status", semEntregue, "Value 'Parametro.fields.StatusEntregue' not found"},
        {"code as text", codigoTexto, "Value 'Usuario.fields.Codigo' is not of type Integer"},
        {"missing guid", semGuid, "Value 'Guid' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentServer doc(c.fields);
        const TCredenciais credenciais = NovaSecao({.porta = doc.fake.Port()});
        const auto r = dm.ConectarServidorAplicacao(credenciais);
        EXPECT_EQ(r.Tipo, TTipo::rconErro);
        EXPECT_EQ(r.Mensagem, c.message);
    }
}

// Leaving the program (the connection module going away) signs out: the session is gone from the server.
TEST(SignOut, LeavingEndsTheSessionOnTheServer)
{
    // A server of its own, started with "--log-calls" so that its log records each method called
    // and the status it answered.
    TestAppServer server;
    server.Start({.extraArgs = {"--log-calls"}});
    QTemporaryDir settings;
    TArquivoINI::Abrir(settings.path(), "Varizo.ini");
    // The server's session count before signing in. It must return to this count once the module
    // is gone.
    const int before = server.OwnerScalar("select count(*) from APPSERVER_SESSAO").ToInt();
    {
        // The connection module lives only inside this block; leaving the block destroys it.
        TDMConexao dm;
        ASSERT_EQ(dm.ConectarServidorAplicacao(NovaSecao({.porta = server.Port()})).Tipo, TTipo::rconSucesso);
        ASSERT_TRUE(dm.conServer().HasSessionToken());
    }
    // The log must show a call to Encerrar answered with status 200.
    EXPECT_TRUE(server.ServerLog().contains(QRegularExpression("TSMConexao\\.Encerrar 200"))) << server.ServerLog().toStdString();
    EXPECT_EQ(server.OwnerScalar("select count(*) from APPSERVER_SESSAO").ToInt(), before);
    // Without a fixture, this test closes the INI file and clears the session itself.
    TArquivoINI::Fechar();
    SetSecaoAtual(nullptr);
}

TEST(SignInRequest, TokenOnlyWhenGivenAndNeverAConnectionKind)
{
    const TCredenciais c = TCredenciais::DaSenha("teste", "senha");
    // The arguments are the system, the user, the enciphered password and a token; an empty token
    // leaves the Token line out.
    const QStringList com = TDMConexao::LinhasAutenticacao(1, c.Usuario, c.SenhaCifrada, "abc");
    const QStringList sem = TDMConexao::LinhasAutenticacao(1, c.Usuario, c.SenhaCifrada, "");
    const QString cifrada =
        TFuncoesCriptografia::Codifica("SENHA", TChavesCompartilhadas::Get().ChaveAutenticacao);
    // With a token, "Token=abc" is the fifth line, and it is the only line the token adds.
    EXPECT_EQ(com.indexOf("Token=abc"), 4);
    EXPECT_EQ(com.size(), sem.size() + 1);
    for (const QStringList& linhas : {com, sem}) {
        EXPECT_FALSE(linhas.join('\n').contains("TipoConexao"));
        // The user goes out in upper case. DaSenha("senha") must equal Codifica("SENHA"), so the
        // password is upper-cased before it is enciphered.
        EXPECT_TRUE(linhas.contains("DSAuthenticationUser=TESTE"));
        EXPECT_TRUE(linhas.contains("DSAuthenticationPassword=" + cifrada));
    }
    // A line break typed into the login cannot forge another request line.
    const QStringList forjado = TDMConexao::LinhasAutenticacao(1, "TESTE\r\nQuebra=9", c.SenhaCifrada, "");
    EXPECT_EQ(forjado.filter(QRegularExpression("^Quebra=")).size(), 1);
}

TEST(SignInRequest, VersionAndDevice)
{
    // The argument is the number of version parts, capped at three: 1 gives "5", 2 gives "5.2",
    // and 99 gives "5.2.0".
    EXPECT_EQ(TDMConexao::GetVersaoApp(1), "5");
    EXPECT_EQ(TDMConexao::GetVersaoApp(2), "5.2");
    EXPECT_EQ(TDMConexao::GetVersaoApp(99), "5.2.0");

    TDispositivo& d = ConfigApp()->Dispositivo();
    EXPECT_LE(d.Nome().size(), 15);
    EXPECT_FALSE(d.Nome().isEmpty());
    EXPECT_EQ(d.Modelo(), "WIN32");
    // The serial is either empty or eight upper-case hexadecimal digits. The IP is either empty or
    // a dotted quad.
    EXPECT_TRUE(d.Serial().isEmpty() || QRegularExpression("^[0-9A-F]{8}$").match(d.Serial()).hasMatch())
        << d.Serial().toStdString();
    EXPECT_FALSE(d.SistemaOperacional().isEmpty());
    EXPECT_TRUE(d.IP().isEmpty() || QRegularExpression(R"(^\d+\.\d+\.\d+\.\d+$)").match(d.IP()).hasMatch());
    EXPECT_EQ(d.Plataforma(), "App");
    EXPECT_EQ(d.Aplicacao(), "Varizo.exe");
}

} // namespace
