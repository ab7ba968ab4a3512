/*
 * Drives the client connection module (TDMConexao through SignedIn) against a real server shared
 * by the suite. The tests cover the call wrappers, the exact text of server errors, reconnection
 * after a dropped socket and after a session expires, and a remote provider's fetch. Session
 * counts are read as owner from APPSERVER_SESSAO, which stops and restarts the shared server on
 * the same port each time. A test needing another idle timeout starts its own server, and broken
 * links come from a TcpProxy between client and server.
 */
#include "TcpProxy.h"
#include "SharedAppServerTest.h"
#include "SignedIn.h"

#include "ClassArquivoINI.h"
#include "DataPacket.h"
#include "UDMConexao.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Gives the caught exception's text, or "<no failure>", so an EXPECT_EQ against the expected
// message fails readably when nothing was thrown.
QString Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    }
    return "<no failure>";
}

class ServerCallTest : public SharedAppServerTest
{
protected:
    // Hides the base's teardown to also clear the current section that each SignedIn installed, so
    // it does not outlive the suite.
    static void TearDownTestSuite()
    {
        SharedAppServerTest::TearDownTestSuite();
        SetSecaoAtual(nullptr);
    }
    // OwnerScalar stops and restarts the shared server on the same port, so open SignedIn
    // connections keep their address.
    static int Sessions() { return server->OwnerScalar("select count(*) from APPSERVER_SESSAO").ToInt(); }

};

TEST_F(ServerCallTest, WrappersReachTheServerMethods)
{
    SignedIn s(server->Port());
    EXPECT_EQ(s.dm.ExecuteScalar("select 0 from CONFIG_SISTEMA").ToInt(), 0);
    const TDataPacket rows = TDataPacket::FromVariant(
        s.dm.ExecuteReader("select CODIGO_EMP, NOME_EMP from EMPRESA order by CODIGO_EMP", -1, true));
    ASSERT_GE(rows.RowCount(), 1);
    EXPECT_EQ(rows.Value(0, "CODIGO_EMP").ToInt(), 1);

    const double now = Now();
    // The tolerance is 5/86400 of a unit, about 0.0000579: five seconds if the value counts days.
    EXPECT_NEAR(s.dm.DataHoraServidor(), now, 5.0 / 86400);

    const int64_t a = s.dm.ProximoCodigo("EMPRESA");
    const int64_t b = s.dm.ProximoCodigo("EMPRESA");
    const int64_t c = s.dm.ProximoCodigo("EMPRESA", 5);
    EXPECT_GT(b, a);
    // c asks for an increment of 5, so it must lie at least 5 past b.
    EXPECT_GE(c, b + 5);

    EXPECT_TRUE(TFuncoesDataSnap::ExecuteMethods_Existe(&s.dm.conServer(), "TSMConexao", "DataHora"));
    EXPECT_FALSE(TFuncoesDataSnap::ExecuteMethods_Existe(&s.dm.conServer(), "TSMConexao", "NaoExiste"));
}

TEST_F(ServerCallTest, ServerMessagesCarryThePrefixOnceAndTheMethod)
{
    SignedIn s(server->Port());
    const int before = Sessions();
    // The text must match exactly: the doubled space, the lone \r before the server's message,
    // then the method and error class.
    EXPECT_EQ(Message([&] { s.dm.ExecuteScalar("delete from EMPRESA"); }),
              "Falha na  tentativa de consulta ao servidor\rSomente consultas (select) podem ser executadas por este "
              "método.\r\n\r\nExecução do método: TSMConexao.ExecuteScalar\r\nClasse do Erro: EServerError");
    EXPECT_EQ(Sessions(), before); // no reconnection for an ordinary failure
    // The refused delete left EMPRESA's single row in place.
    EXPECT_EQ(server->Scalar("select count(*) from EMPRESA").ToInt(), 1);

    const QString tooMany = Message([&] { s.dm.ExecuteMethods("TSMConexao.DataHora", {1}); });
    // DataHora takes no parameters, so one argument is refused with the counts in the message.
    EXPECT_TRUE(tooMany.contains("esperado 0 encontrado 1")) << tooMany.toStdString();
}

TEST_F(ServerCallTest, ASocketFailureMidCallReauthenticatesAndRetriesOnce)
{
    TcpProxy proxy(server->Port());
    SignedIn s(proxy.Port());
    const int before = Sessions();
    // Only the next request is dropped. The client signs in again, making one more session, and
    // its single retry gets the 7.
    proxy.DropNextRequest();
    EXPECT_EQ(s.dm.ExecuteScalar("select 7 from rdb$database").ToInt(), 7);
    EXPECT_EQ(proxy.Dropped(), 1);
    EXPECT_EQ(Sessions(), before + 1); // signed in again before the retry

    // The connection check restores a link that dropped while the device sat idle.
    proxy.CloseAll();
    EXPECT_TRUE(s.dm.VericarConexao());
}

TEST_F(ServerCallTest, AnExpiredSessionIsRestoredTransparently)
{
    // A separate one-second idle server: each 2.5 s sleep outlasts the idle time, so the session
    // has expired before the next call.
    TestAppServer shortLived;
    TestAppServerOptions options;
    options.sessionIdleSeconds = 1;
    shortLived.Start(options);
    SignedIn s(shortLived.Port());
    EXPECT_EQ(s.dm.ExecuteScalar("select 1 from rdb$database").ToInt(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(s.dm.ExecuteScalar("select 2 from rdb$database").ToInt(), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_NO_THROW(s.dm.VericiarConexaoEReconectar());
}

TEST_F(ServerCallTest, TheCycleProviderFetchesThroughTheServer)
{
    SignedIn s(server->Port());
    auto provider = s.dm.ProvedorRemoto("TSMCadPCP_CicloProdutivo.DSPCadastro");
    TParams params = provider->FetchParams();
    ASSERT_EQ(params.Count(), 2);
    EXPECT_EQ(params[0].Name(), "EMPRESA_CICLOPCP");
    EXPECT_EQ(params[1].DataType(), ftInteger);
    params[0].SetAsInteger(1);
    // Company 1 and -1 for the second parameter return no cycles, but the packet still carries the
    // field list.
    params[1].SetAsInteger(-1);
    const TDataPacket packet = provider->GetRecords(params);
    EXPECT_EQ(packet.RowCount(), 0);
    EXPECT_GE(packet.FieldIndex("CODIGO_CICLOPCP"), 0);
}

} // namespace
