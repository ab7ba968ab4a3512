// Probes of the server as an attacker with a signed-in operator's session would run them.
#include "ClientDataSet.h"
#include "HttpTransport.h"
#include "PasswordCheck.h"
#include "Passwords.h"
#include "TestAppServer.h"
#include "WireProvider.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// One demo server for the probes that change nothing or check that nothing changed.
class SecurityProbe : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so every SecurityProbe test talks to the same
    // process and the same demo data; whatever one test leaves behind is visible to the next.
    static void SetUpTestSuite()
    {
        server = new TestAppServer;
        server->Start({.demo = true, .extraArgs = {}});
    }
    static void TearDownTestSuite()
    {
        // Deleting the TestAppServer after the last test of the suite ends the shared process; the
        // pointer is reset so nothing can reach the deleted server.
        delete server;
        server = nullptr;
    }
    static inline TestAppServer* server = nullptr;

    static RawResponse Query(const QString& method, const QString& sql, const QString& token)
    {
        // ExecuteReader takes a row count between the statement and the flag (3 yields three rows
        // elsewhere; -1 is passed here), ExecuteScalar does not; the two are told apart only by
        // the method name ending in Reader.
        return method.endsWith("Reader") ? server->Call(method, {sql, -1, true}, token)
                                         : server->Call(method, {sql, true}, token);
    }
};

// Both methods that run client SQL for reading; each probe below goes through each of them, since
// a refusal by one says nothing about the other.
const QStringList ReadingMethods = {"TSMConexao.ExecuteReader", "TSMConexao.ExecuteScalar"};

// A TCP connection that never says anything.
int SilentConnection(int port)
{
    // Connects to the loopback address, where every TestAppServer here listens; returns -1 when
    // the connection is refused, otherwise the caller owns the descriptor and must close it.
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

// True when the server closed the connection within timeoutMs.
bool ClosedByServer(int sock, int timeoutMs)
{
    // A closed connection polls as readable, with end-of-file waiting; a timeout (0) or an error
    // (-1) counts as not closed.
    pollfd p{sock, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0)
        return false;
    char c;
    // A non-blocking one-byte read tells the readable cases apart: 0 (orderly close) or -1 (reset)
    // mean closed, while a byte of data means the server is still talking and is reported as not
    // closed.
    return ::recv(sock, &c, 1, MSG_DONTWAIT) <= 0;
}

// Sign-ins sent all at once, each on a connection of its own, from this thread; the answers'
// statuses and error messages ("" for a session), in the order of the requests.
std::vector<std::pair<int, QString>> SignInsAtOnce(int port, const QStringList& requests)
{
    // Every request is written before any answer is read, so the server holds all the sign-ins at
    // once; reading afterwards in request order keeps each answer paired with its request.
    std::vector<int> socks;
    for (const QString& request : requests) {
        // The same JSON call body the /datasnap/call endpoint takes, with the sign-in request as
        // its only parameter.
        const QByteArray body =
            QJsonDocument(QJsonObject{{"method", "TSMConexao.Autenticar"}, {"params", QJsonArray{request}}}).toJson(QJsonDocument::Compact);
        // Connection: close makes the server end the connection after its answer, which is what
        // lets the read loop below stop on end-of-file instead of waiting out its poll.
        const QByteArray http = "POST /datasnap/call HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                                "Connection: close\r\nContent-Length: " +
                                QByteArray::number(body.size()) + "\r\n\r\n" + body;
        const int sock = SilentConnection(port);
        // The byte count is compared with the request size so a short write is reported rather
        // than leaving the server waiting for a body its Content-Length promised.
        EXPECT_EQ(::send(sock, http.constData(), size_t(http.size()), 0), http.size());
        socks.push_back(sock);
    }
    std::vector<std::pair<int, QString>> answers;
    for (const int sock : socks) {
        QByteArray reply;
        char buffer[4096];
        pollfd p{sock, POLLIN, 0};
        // Reads until the server closes (recv returns 0) or nothing arrives for 60 s; the long
        // wait allows for all the sign-ins being in flight together.
        while (poll(&p, 1, 60000) > 0) {
            const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            reply.append(buffer, n);
        }
        ::close(sock);
        // The status code is bytes 9 to 11 of the status line: "HTTP/1.1 " is nine bytes, so
        // "HTTP/1.1 200 OK" gives "200"; an empty reply gives 0.
        const int status = reply.mid(9, 3).toInt();
        // The body starts four bytes past the first blank line, which ends the headers.
        const QJsonObject body = QJsonDocument::fromJson(reply.mid(reply.indexOf("\r\n\r\n") + 4)).object();
        // A body holding result means a session was opened and is recorded as an empty string; any
        // other body records its error.message.
        answers.emplace_back(status, body.contains("result") ? QString() : body["error"].toObject()["message"].toString());
    }
    return answers;
}

// A query that keeps the engine busy for minutes.
const QString Cartesian = "select count(*) from RDB$FIELDS a, RDB$FIELDS b, RDB$FIELDS c, RDB$FIELDS d";
} // namespace

TEST_F(SecurityProbe, TheReadingChannelCannotWriteWhateverTheStatementSays)
{
    // OPERADOR2 may enter company 2 but not company 1, so any probe that granted company 1 would
    // show up in the sign-in checks at the end.
    const QString token = server->SignIn("OPERADOR2", "1234", 2);
    // A key taken now lets the end check that the generator moved by exactly one more step, so no
    // probe advanced it or set it back.
    const qint64 cycleKey = server->Call("TSMConexao.ProximoCodigo", {"PCP_CICLO_PRODUTIVO", 0}, token).value().ToInt64();
    struct Probe
    {
        const char* name;
        QString sql;
        QString error; // empty: any refusal
    };
    // Each probe wraps a write in something a select-only check could let through: a selectable
    // execute block, an autonomous transaction, execute statement as another user, DDL, a leading
    // comment, a sequence step inside a select, or a row lock.
    const QList<Probe> probes = {
        {"autonomous transaction in a selectable block",
         "execute block returns (x integer) as begin in autonomous transaction do "
         "insert into USUARIO_EMPRESA select CODIGO_USUARIO, 1 from USUARIO where NOME_USUARIO = 'OPERADOR2'; "
         "x = 1; suspend; end",
         "Somente consultas (select) podem ser executadas por este método."},
        {"another company's cycle changed",
         "execute block returns (x integer) as begin in autonomous transaction do "
         "update PCP_CICLO_PRODUTIVO set SEQUENCIAL_CICLOPCP = -77 where EMPRESA_CICLOPCP = 1; x = 1; suspend; end",
         {}},
        {"a statement run as the owner",
         "execute block returns (x integer) as begin execute statement "
         "'insert into USUARIO_EMPRESA select CODIGO_USUARIO, 1 from USUARIO where NOME_USUARIO = ''OPERADOR2''' "
         "with autonomous transaction as user 'SYSDBA' password 'masterkey'; x = 1; suspend; end",
         {}},
        {"a table created and dropped",
         "execute block returns (x integer) as begin execute statement 'create table PROVA (A integer)' "
         "with autonomous transaction; x = 1; suspend; end",
         {}},
        {"a block hidden behind a comment", "/* select */ execute block returns (x integer) as begin x = 1; suspend; end",
         "Somente consultas (select) podem ser executadas por este método."},
        {"a sequence moved back", "select gen_id(GEN_PCP_CICLO_PRODUTIVO, -1) from RDB$DATABASE", {}},
        {"a sequence moved forward", "select next value for GEN_PCP_CICLO_PRODUTIVO from RDB$DATABASE", {}},
        {"rows locked", "select * from PCP_LOTE where CODIGO_LOTE = 1 with lock", {}},
        {"rows locked for update", "select * from PCP_LOTE where CODIGO_LOTE = 1 for update with lock", {}},
        {"a plain delete", "delete from PCP_CICLO_PRODUTIVO", "Somente consultas (select) podem ser executadas por este método."},
    };
    for (const Probe& p : probes) {
        for (const QString& method : ReadingMethods) {
            const RawResponse r = Query(method, p.sql, token);
            EXPECT_FALSE(r.ok()) << p.name << " via " << method.toStdString();
            // A probe with expected text must get that exact message; one without passes on any
            // non-empty error message.
            if (!p.error.isEmpty())
                EXPECT_EQ(r.errorMessage(), p.error) << p.name << " via " << method.toStdString();
            else
                EXPECT_FALSE(r.errorMessage().isEmpty()) << p.name;
        }
    }
    // What the client reads still reads, queries with a common table expression included.
    for (const QString& method : ReadingMethods) {
        // A query opening with WITH instead of SELECT must still run, so the check cannot simply
        // demand that the text start with select.
        const RawResponse r = Query(method,
                                    "with L as (select CODIGO_LOTE from PCP_LOTE where CODIGO_LOTE > 0) "
                                    "select count(*) from L",
                                    token);
        EXPECT_TRUE(r.ok()) << r.errorMessage().toStdString();
    }
    // Only the ProximoCodigo call at the start moved the generator, so the next key is cycleKey +
    // 1; the gen_id and next value probes would have changed this.
    EXPECT_EQ(server->Call("TSMConexao.ProximoCodigo", {"PCP_CICLO_PRODUTIVO", 0}, token).value().ToInt64(), cycleKey + 1);
    // OPERADOR2 still gets into company 2 and, below, still not into company 1: none of the
    // USUARIO_EMPRESA inserts tried above landed.
    EXPECT_EQ(server->SignIn("OPERADOR2", "1234", 2).isEmpty(), false);
    EXPECT_EQ(server->Call("TSMConexao.Autenticar", {TestAppServer::AutenticarRequest("OPERADOR2", "1234", 1)}).errorMessage(),
              "O usuário não tem acesso à empresa de código 1.");
    // Read through the owner's connection rather than the session, so the check does not depend on
    // the session's grants: the update to -77 and the PROVA table never happened.
    EXPECT_EQ(server->OwnerScalar("select count(*) from PCP_CICLO_PRODUTIVO where SEQUENCIAL_CICLOPCP = -77").ToInt(), 0);
    EXPECT_EQ(server->OwnerScalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'PROVA'").ToInt(), 0);
}

TEST_F(SecurityProbe, TheReadingChannelSeesNoneOfTheServersOwnTablesNorTheMonitoringTables)
{
    const QString token = server->SignIn("OPERADOR2", "1234", 2);
    // The server's own tables (passwords, user-company links, session token hashes, failed
    // sign-ins, applied scripts) and the MON$ monitoring tables must be refused even through a
    // CTE, a scalar subquery, a quoted name or lower case.
    const QStringList secrets = {
        "select SENHA_USUARIO from USUARIO",
        "select * from USUARIO_EMPRESA",
        "select TOKENHASH_SESSAO, DISPOSITIVO_SESSAO from APPSERVER_SESSAO",
        "select * from APPSERVER_FALHA_LOGIN",
        "select * from SCHEMA_SCRIPT",
        "with U as (select NOME_USUARIO from USUARIO) select * from U",
        "select (select first 1 SENHA_USUARIO from USUARIO) from RDB$DATABASE",
        "select MON$SQL_TEXT from MON$STATEMENTS",
        "select * from \"MON$ATTACHMENTS\"",
        "select * from mon$call_stack",
    };
    for (const QString& sql : secrets)
        for (const QString& method : ReadingMethods) {
            const RawResponse r = Query(method, sql, token);
            EXPECT_FALSE(r.ok()) << sql.toStdString() << " via " << method.toStdString();
        }
    // The grants leave the ERP's tables and the catalogue readable.
    for (const QString& sql : {QString("select count(*) from PCP_CICLO_PRODUTIVO"), QString("select count(*) from EMPRESA"),
                               QString("select count(*) from RDB$RELATIONS")})
        EXPECT_TRUE(Query("TSMConexao.ExecuteScalar", sql, token).ok()) << sql.toStdString();
}

TEST_F(SecurityProbe, KeyBlocksAreCappedAndTheDemoKeepsItsSequencesAhead)
{
    const QString token = server->SignIn();
    // 2147483647, the largest 32-bit int, must meet the cap rather than reserve that many keys.
    const RawResponse huge = server->Call("TSMConexao.ProximoCodigoAcrescimo", {"PCP_CICLO_PRODUTIVO", 0, 2147483647}, token);
    EXPECT_EQ(huge.errorMessage(), "O acréscimo deve ser de no máximo 5000.");
    // 5000, the cap itself, is accepted: the limit is at most 5000, not below it.
    const RawResponse block = server->Call("TSMConexao.ProximoCodigoAcrescimo", {"PCP_CICLO_PRODUTIVO", 0, 5000}, token);
    ASSERT_TRUE(block.ok()) << block.errorMessage().toStdString();
    EXPECT_LT(block.value().ToInt64(), 100000);
    // Companies 1 and 2 exist in the demo: the next company code is 3.
    EXPECT_EQ(server->Call("TSMConexao.ProximoCodigo", {"EMPRESA", 0}, token).value().ToInt64(), 3);
}

TEST(SecurityLimits, RepeatedFailedSignInsLockTheUserThenTheAddressAndAreRecorded)
{
    TestAppServer server;
    // The user lock lasts 3 s so the test can wait it out; the address limit of 12 failures is
    // reached by the user-name loop below.
    server.Start({.extraArgs = {"--signin-lock-seconds", "3", "--signin-address-failures", "12"}});
    auto signIn = [&](const QString& user, const QString& password) {
        return server.Call("TSMConexao.Autenticar", {TestAppServer::AutenticarRequest(user, password, 1)});
    };
    // Ten guesses in a row meet the lock after the fifth failure. (Sent from ten short-lived threads,
    // the sanitizer's leak check crashes at exit on the threads' leftover dynamic TLS under ctest.)
    for (int i = 0; i < 10; ++i)
        (void)signIn(TestAppServer::User, QString("%1").arg(1000 + i));
    // The right password is refused as well: the user lock ignores the password.
    const RawResponse locked = signIn(TestAppServer::User, TestAppServer::Password);
    EXPECT_FALSE(locked.ok());
    EXPECT_TRUE(locked.errorMessage().startsWith("Muitas tentativas de acesso sem sucesso. Tente novamente em"))
        << locked.errorMessage().toStdString();
    // The lock passes; a correct sign-in then clears the user's count, so one typo does not lock again.
    QThread::msleep(3600);
    EXPECT_TRUE(signIn(TestAppServer::User, TestAppServer::Password).ok());
    EXPECT_EQ(signIn(TestAppServer::User, "ERRADA").errorMessage(), "Usuário ou senha inválidos.");
    EXPECT_TRUE(signIn(TestAppServer::User, TestAppServer::Password).ok());

    // Guessing across user names locks the address, whoever signs in from it.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(signIn(QString("NINGUEM%1").arg(i), "X").errorMessage(), "Usuário ou senha inválidos.");
    // The failures the final check counts add up to 5 + 1 + 6 = 12, which reaches
    // --signin-address-failures 12, so even TESTE's right password is refused.
    EXPECT_TRUE(signIn(TestAppServer::User, TestAppServer::Password).errorMessage().startsWith("Muitas tentativas"));

    const QString log = server.ServerLog();
    EXPECT_TRUE(log.contains("sign-in failed: user \"TESTE\" from 127.0.0.1")) << log.toStdString();
    EXPECT_TRUE(log.contains("sign-in locked: user \"TESTE\" from 127.0.0.1"));
    // 1003 is one of the guessed passwords (1000 + i); its absence shows failed passwords are not
    // written to the log.
    EXPECT_FALSE(log.contains("1003"));
    EXPECT_EQ(server.OwnerScalar("select count(*) from APPSERVER_FALHA_LOGIN where USUARIO_FALHA = 'TESTE' "
                                 "and ENDERECO_FALHA = '127.0.0.1' and MOMENTO_FALHA > 0")
                  .ToInt(),
              6);
    // Twelve rows: five guesses before the user lock, the one ERRADA after it, and six NINGUEM
    // names; attempts refused by a lock add no row.
    EXPECT_EQ(server.OwnerScalar("select count(*) from APPSERVER_FALHA_LOGIN").ToInt(), 12);
}

// A correct password is remembered (an HMAC under a key of the process, bound to the stored hash) so
// that the same operator's other devices need no hash; it matches nothing but itself.
TEST(SecurityLimits, ARememberedPasswordMatchesOnlyItselfForAWhile)
{
    const QString stored = HashPassword("SENHA", 1000);
    const QString changed = HashPassword("SENHA", 1000); // the same password set again: a new salt
    // With 1 as the second argument a remembered password lapses within the 1.1 s wait below; the
    // one built with 0 remembers nothing.
    PasswordCheck check(1, 1);
    EXPECT_FALSE(check.Verify("ANA", "ERRADA", stored));
    // A failed Verify leaves nothing remembered.
    EXPECT_FALSE(check.Remembered("ANA", "ERRADA", stored));
    ASSERT_TRUE(check.Verify("ANA", "SENHA", stored));
    EXPECT_TRUE(check.Remembered("ANA", "SENHA", stored));
    struct Other
    {
        const char* login;
        const char* password;
        QString stored;
    };
    // Near misses must all miss: a trailing space, lower case, the same password against a
    // re-salted hash, another login and an empty password.
    for (const Other& o : {Other{"ANA", "ERRADA", stored}, Other{"ANA", "SENHA ", stored}, Other{"ANA", "senha", stored},
                           Other{"ANA", "SENHA", changed}, Other{"BIA", "SENHA", stored}, Other{"ANA", "", stored}})
        EXPECT_FALSE(check.Remembered(o.login, o.password, o.stored)) << o.login << "/" << o.password;
    // Forget drops the login's entry; the Verify that follows remembers it again, and the wait
    // then lets it lapse.
    check.Forget("ANA");
    EXPECT_FALSE(check.Remembered("ANA", "SENHA", stored));
    ASSERT_TRUE(check.Verify("ANA", "SENHA", stored));
    QThread::msleep(1100);
    EXPECT_FALSE(check.Remembered("ANA", "SENHA", stored));

    PasswordCheck never(1, 0);
    ASSERT_TRUE(never.Verify("ANA", "SENHA", stored));
    EXPECT_FALSE(never.Remembered("ANA", "SENHA", stored));
}

TEST(SecurityLimits, ManyDevicesOfOneOperatorSignInAtOnceAndTheChecksStillHold)
{
    TestAppServer server;
    // An address limit of 3 lets the last part lock the address after few failures: device 7's
    // wrong password is the first, 12345 the second, NINGUEM the third.
    server.Start({.demo = true, .extraArgs = {"--signin-address-failures", "3"}});
    auto signIn = [&](const QString& user, const QString& password, int company = 1) {
        return server.Call("TSMConexao.Autenticar", {TestAppServer::AutenticarRequest(user, password, company)});
    };
    // Twenty devices of one operator at once, one of them with a wrong password: each gets its own answer.
    QStringList storm;
    for (int i = 0; i < 20; ++i)
        storm << TestAppServer::AutenticarRequest("OPERADOR", i == 7 ? "4321" : "1234", 1);
    const auto answers = SignInsAtOnce(server.Port(), storm);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(answers[size_t(i)], std::pair(200, QString(i == 7 ? "Usuário ou senha inválidos." : ""))) << i;

    // Remembered now: a wrong password is still refused, and the right one then works again.
    ASSERT_TRUE(signIn("OPERADOR", "1234").ok());
    EXPECT_EQ(signIn("OPERADOR", "12345").errorMessage(), "Usuário ou senha inválidos.");
    EXPECT_TRUE(signIn("OPERADOR", "1234").ok());
    // A remembered password opens only the companies the user may enter.
    ASSERT_TRUE(signIn("OPERADOR2", "1234", 2).ok());
    EXPECT_EQ(signIn("OPERADOR2", "1234", 1).errorMessage(), "O usuário não tem acesso à empresa de código 1.");
    // The address's third failure (another user name) locks it: the remembered password is refused too.
    ASSERT_TRUE(signIn("OPERADOR", "1234").ok());
    EXPECT_EQ(signIn("NINGUEM", "1234").errorMessage(), "Usuário ou senha inválidos.");
    EXPECT_TRUE(signIn("OPERADOR", "1234").errorMessage().startsWith("Muitas tentativas de acesso sem sucesso."));
    // EncipherPassword gives the form a sign-in request carries; the log must not contain it.
    EXPECT_FALSE(server.ServerLog().contains(EncipherPassword("1234")));
}

TEST(SecurityLimits, RunawayQueriesAreCancelledByTimeByDepartureAndAtShutdown)
{
    TestAppServer server;
    // With a 2 s limit the cartesian query must be cancelled with that message; 15 s is only the
    // margin before the test gives up.
    server.Start({.extraArgs = {"--statement-timeout", "2"}});
    const QString token = server.SignIn();
    QElapsedTimer timer;
    timer.start();
    const RawResponse r = server.Call("TSMConexao.ExecuteScalar", {Cartesian, true}, token);
    EXPECT_EQ(r.errorMessage(), "A consulta excedeu o tempo limite de 2 s e foi cancelada.");
    EXPECT_LT(timer.elapsed(), 15000);
    // The session survives the cancellation and runs a plain query straight away.
    EXPECT_TRUE(server.Call("TSMConexao.ExecuteScalar", {"select 1 from RDB$DATABASE", true}, token).ok());

    // Without a time limit: a client that leaves takes its statement with it.
    server.Stop();
    TestAppServer unlimited;
    unlimited.Start({.extraArgs = {"--statement-timeout", "0"}});
    const QString t2 = unlimited.SignIn();
    {
        // The client gives up after 1 s and is destroyed at the end of the block, closing its
        // connection while the statement still runs.
        httplib::Client impatient("127.0.0.1", unlimited.Port());
        impatient.set_read_timeout(1, 0);
        const std::string body = R"({"method":"TSMConexao.ExecuteScalar","params":[")" + Cartesian.toStdString() + R"(",true]})";
        (void)impatient.Post("/datasnap/call", {{"X-Session-Token", t2.toStdString()}}, body, "application/json");
    }
    QElapsedTimer gone;
    gone.start();
    // Polls the log for up to 10 s, as the cancellation is logged some time after the client
    // leaves.
    while (!unlimited.ServerLog().contains("reading statement cancelled: client went away") && gone.elapsed() < 10000)
        QThread::msleep(100);
    EXPECT_TRUE(unlimited.ServerLog().contains("reading statement cancelled: client went away"))
        << unlimited.ServerLog().toStdString();

    // Three runaway statements do not keep SIGTERM from ending the server promptly.
    std::vector<std::thread> runaway;
    runaway.reserve(3);
    std::atomic<int> answered{0};
    // Three threads each block on a runaway statement of the same session.
    for (int i = 0; i < 3; ++i)
        runaway.emplace_back([&] {
            (void)unlimited.Call("TSMConexao.ExecuteScalar", {Cartesian, true}, t2);
            ++answered;
        });
    // Gives the three calls time to be sent and running before the stop.
    QThread::msleep(1500);
    QElapsedTimer stopping;
    stopping.start();
    // Stop must return 0 within 5 s while the three statements are still running.
    EXPECT_EQ(unlimited.Stop(), 0);
    EXPECT_LT(stopping.elapsed(), 5000);
    for (auto& t : runaway)
        t.join();
    // All three calls must return once the server is gone, so the joins above cannot hang.
    EXPECT_EQ(answered, 3);
}

TEST(SecurityLimits, SilentConnectionsNeitherStarveTheServerNorStayOpen)
{
    TestAppServer server;
    // A connection must send its first request within 2 s or be closed; one address may hold 80
    // connections.
    server.Start({.extraArgs = {"--first-request-timeout", "2", "--max-connections-per-address", "80"}});
    std::vector<int> silent;
    silent.reserve(80);
    // These 80 fill this address's cap without sending anything.
    for (int i = 0; i < 80; ++i)
        silent.push_back(SilentConnection(server.Port()));
    // Past the cap of one address, a connection is closed at once.
    const int extra = SilentConnection(server.Port());
    EXPECT_TRUE(ClosedByServer(extra, 1000));
    ::close(extra);
    for (int s : silent)
        ASSERT_GE(s, 0);

    QElapsedTimer timer;
    timer.start();
    // The httplib client connects only on its first request, which comes after the silent ones are
    // closed.
    httplib::Client probe("127.0.0.1", server.Port());
    probe.set_read_timeout(5, 0);
    // The cap of this address is taken by the silent ones; they are closed after two seconds.
    QThread::msleep(2500);
    // The first silent connection is past the 2 s first-request limit.
    EXPECT_TRUE(ClosedByServer(silent[0], 1000));
    timer.restart();
    const auto pong = probe.Get("/datasnap/ping");
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->status, 200);
    const QString token = server.SignIn();
    EXPECT_TRUE(server.Call("TSMConexao.DataHora", {}, token).ok());
    // Ping, sign-in and a call must all finish within a second once the cap is freed.
    EXPECT_LT(timer.elapsed(), 1000);
    for (int s : silent)
        ::close(s);
}

TEST(SecurityLimits, SilentConnectionsHoldNoWorker)
{
    TestAppServer server;
    // Twenty silent connections outnumber both the four workers and the cap of eight, yet a
    // sign-in and a call must finish within a second.
    server.Start({.extraArgs = {"--threads", "4", "--max-connections", "8"}});
    std::vector<int> silent;
    silent.reserve(20);
    for (int i = 0; i < 20; ++i)
        silent.push_back(SilentConnection(server.Port()));
    QElapsedTimer timer;
    timer.start();
    const QString token = server.SignIn();
    EXPECT_TRUE(server.Call("TSMConexao.DataHora", {}, token).ok());
    EXPECT_LT(timer.elapsed(), 1000);
    for (int s : silent)
        ::close(s);
}

TEST(SecurityLimits, AKeptConnectionAnswersInTurnThenClosesWhenSilentOrAsked)
{
    TestAppServer server;
    // A kept connection silent for one second is closed, well inside the 3 s ClosedByServer allows
    // below.
    server.Start({.extraArgs = {"--idle-timeout", "1"}});
    // Reads until count answers (each a head and the body its length gives) have come, or 5 s.
    auto answers = [](int sock, int count) {
        QByteArray in;
        QList<QByteArray> bodies;
        QElapsedTimer timer;
        timer.start();
        while (bodies.size() < count && timer.elapsed() < 5000) {
            for (;;) {
                // An answer is complete once its headers end and its Content-Length bytes follow;
                // with no Content-Length inside the first headers, parsing waits for more.
                const qsizetype head = in.indexOf("\r\n\r\n");
                const qsizetype at = in.indexOf("Content-Length: ");
                if (head < 0 || at < 0 || at > head)
                    break;
                // 16 is the length of "Content-Length: " and the number runs to the next CRLF, so
                // "Content-Length: 4\r\n" gives 4.
                const int length = in.mid(at + 16, in.indexOf("\r\n", at) - at - 16).toInt();
                if (in.size() < head + 4 + length)
                    break;
                bodies << in.mid(head + 4, length);
                // Parsed bytes are dropped so the next search starts at the following answer.
                in.remove(0, head + 4 + length);
            }
            pollfd p{sock, POLLIN, 0};
            // Reads only while answers are missing, waiting 100 ms at a time so the 5 s limit is
            // checked.
            if (bodies.size() < count && poll(&p, 1, 100) > 0) {
                char buffer[4096];
                const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
                // End-of-file or an error ends reading, returning the answers parsed so far.
                if (n <= 0)
                    break;
                in.append(buffer, n);
            }
        }
        return bodies;
    };
    const QByteArray ping = "GET /datasnap/ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

    // Two requests in one write, then a third on the same connection: each answered in turn.
    const int sock = SilentConnection(server.Port());
    ASSERT_GE(sock, 0);
    // Two pipelined requests in one write: the second must be answered after the first without its
    // buffered bytes being lost.
    ASSERT_EQ(::send(sock, (ping + ping).constData(), size_t(ping.size() * 2), 0), ping.size() * 2);
    EXPECT_EQ(answers(sock, 2).size(), 2);
    ASSERT_EQ(::send(sock, ping.constData(), size_t(ping.size()), 0), ping.size());
    EXPECT_EQ(answers(sock, 1).size(), 1);
    // Silent past the keep-alive time: closed by the server.
    EXPECT_TRUE(ClosedByServer(sock, 3000));
    ::close(sock);

    // Asked to close: closed right after the answer.
    const int once = SilentConnection(server.Port());
    const QByteArray closing = "GET /datasnap/ping HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(::send(once, closing.constData(), size_t(closing.size()), 0), closing.size());
    EXPECT_EQ(answers(once, 1).size(), 1);
    // 500 ms is enough, as the close follows the answer at once rather than the idle timeout.
    EXPECT_TRUE(ClosedByServer(once, 500));
    ::close(once);
}

TEST(SecurityLimits, SessionsEndOnSignOutAndExpiredOnesArePurged)
{
    TestAppServer server;
    // Sessions lapse after one idle second; by the end the table must hold neither the lapsed
    // first session nor the signed-out second.
    server.Start({.sessionIdleSeconds = 1, .extraArgs = {}});
    const RawResponse first = server.Call("TSMConexao.Autenticar", {TestAppServer::AutenticarRequest(TestAppServer::User, TestAppServer::Password, 1)});
    ASSERT_TRUE(first.ok());
    QThread::msleep(3000);
    server.Restart();
    const RawResponse second = server.Call("TSMConexao.Autenticar", {TestAppServer::AutenticarRequest(TestAppServer::User, TestAppServer::Password, 1)});
    ASSERT_TRUE(second.ok());
    // Encerrar ends the session: its token is then refused with 401 as not authenticated.
    EXPECT_TRUE(server.Call("TSMConexao.Encerrar", {}, second.token).ok());
    const RawResponse after = server.Call("TSMConexao.DataHora", {}, second.token);
    EXPECT_EQ(after.status, 401);
    EXPECT_EQ(after.errorMessage(), "Conexão não autenticada");
    EXPECT_EQ(server.OwnerScalar("select count(*) from APPSERVER_SESSAO").ToInt(), 0);
}

TEST(SecurityLimits, MethodNamesAreLoggedOnOneLine)
{
    TestAppServer server;
    server.Start({.extraArgs = {"--log-calls"}});
    (void)server.Post("call", R"({"method":"X.Y\nTSMConexao.Autenticar 200 0 ms\rZ","params":[]})");
    const QString log = server.ServerLog();
    // Both control characters are logged as ? and the unknown method's 404 follows on the same
    // line, so the forged text cannot begin a line of its own.
    EXPECT_TRUE(log.contains("X.Y?TSMConexao.Autenticar 200 0 ms?Z 404")) << log.toStdString();
    EXPECT_FALSE(log.contains("\nTSMConexao.Autenticar 200"));
}


TEST_F(SecurityProbe, ACycleMayNameOnlyOrdersAndLotsOfItsOwnCompany)
{
    const QString token = server->SignIn("OPERADOR2", "1234", 2);
    // A company 2 cycle with production records of process 0 or 1, so the nested items dataset has
    // a first row for the item: cases.
    const int cycle = server->Scalar("select min(CODIGO_CICLOPCP) from PCP_CICLO_PRODUTIVO where EMPRESA_CICLOPCP = 2 "
                                     "and exists (select 1 from PCP_APONTAMENTO where CICLOPRODUTIVO_APONT = CODIGO_CICLOPCP "
                                     "and PROCESSO_APONT in (0, 1))")
                          .ToInt();
    ASSERT_GT(cycle, 0);
    struct Case
    {
        const char* name;
        QString field; // master field, or "item:" + a field of the first produced item
        int value;
        QString error; // empty: stored
    };
    // Order 10 and lot 3 belong to another company and sector 9999 to none; order 541 and lot 151
    // belong to company 2 and must be stored.
    const QList<Case> cases = {
        {"another company's order", "ORDEMPRODUCAO_CICLOPCP", 10,
         "A ordem de produção de código 10 não existe ou não pertence à empresa 2."},
        {"another company's lot", "LOTEPRODUCAO_CICLOPCP", 3, "O lote de código 3 não existe ou não pertence à empresa 2."},
        {"a record on another company's lot", "item:LOTE_APONT", 3, "O lote de código 3 não existe ou não pertence à empresa 2."},
        {"a record on another company's order", "item:ORDEMPRODUCAO_APONT", 10,
         "A ordem de produção de código 10 não existe ou não pertence à empresa 2."},
        {"a sector that does not exist", "item:SETOR_APONT", 9999, "O setor de código 9999 não existe ou não pertence à empresa 2."},
        {"its own company's order", "ORDEMPRODUCAO_CICLOPCP", 541, {}},
        {"its own company's lot", "item:LOTE_APONT", 151, {}},
    };
    for (const Case& c : cases) {
        // A fresh client dataset for each case, so a refused change is not sent again with the
        // next case.
        TClientDataSet cadastro("CDSCadastro");
        cadastro.SetProvider(std::make_shared<WireProvider>(*server, token));
        cadastro.FetchParams();
        // Params[0] takes the company (2) and Params[1] the chosen cycle.
        cadastro.Params()[0].SetValue(2);
        cadastro.Params()[1].SetValue(cycle);
        cadastro.Open();
        TClientDataSet* target = &cadastro;
        QString field = c.field;
        if (field.startsWith("item:")) {
            // The items are a nested dataset field of the master; only its first row is edited.
            target = dynamic_cast<TDataSetField*>(cadastro.FieldByName("SQLDSItensProduzidos"))->NestedDataSet();
            field = field.mid(5);
            target->First();
        }
        target->Edit();
        target->FieldByName(field)->SetValue(c.value);
        target->Post();
        // The return is the number of refused changes: 0 when stored, 1 for the one edited row
        // when refused.
        const int errors = cadastro.ApplyUpdates(0);
        if (c.error.isEmpty()) {
            EXPECT_EQ(errors, 0) << c.name << ": " << cadastro.ApplyErrors().join("; ").toStdString();
        }
        else {
            EXPECT_EQ(errors, 1) << c.name;
            EXPECT_TRUE(cadastro.ApplyErrors().join("; ").contains(c.error))
                << c.name << ": " << cadastro.ApplyErrors().join("; ").toStdString();
        }
    }
    // No item of the cycle points at lot 3 or order 10, and the master keeps the 541 stored by the
    // accepted case.
    EXPECT_EQ(server->Scalar(QString("select count(*) from PCP_APONTAMENTO where CICLOPRODUTIVO_APONT = %1 and "
                                     "(LOTE_APONT = 3 or ORDEMPRODUCAO_APONT = 10)").arg(cycle)).ToInt(), 0);
    EXPECT_EQ(server->Scalar(QString("select ORDEMPRODUCAO_CICLOPCP from PCP_CICLO_PRODUTIVO where CODIGO_CICLOPCP = %1")
                                 .arg(cycle)).ToInt(), 541);
}

TEST(SecurityTransport, TheServerSpeaksTlsAndTheClientChecksItsCertificate)
{
    const QString openssl = QStandardPaths::findExecutable("openssl");
    // Skips rather than fails where openssl is not installed.
    if (openssl.isEmpty())
        GTEST_SKIP() << "openssl is needed to make a test certificate";
    QTemporaryDir dir;
    const QString cert = dir.filePath("server.pem"), key = dir.filePath("server.key");
    QProcess make;
    make.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                         "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    TestAppServer server;
    server.Start({.extraArgs = {"--tls-cert", cert, "--tls-key", key}});
    // A client that trusts this certificate talks to the server.
    httplib::SSLClient trusting("127.0.0.1", server.Port());
    // Trusting the certificate as its own CA is what lets a self-signed certificate verify.
    trusting.set_ca_cert_path(cert.toStdString().c_str());
    trusting.enable_server_certificate_verification(true);
    const auto pong = trusting.Get("/datasnap/ping");
    ASSERT_TRUE(pong) << httplib::to_string(pong.error());
    EXPECT_EQ(pong->status, 200);
    // Plain HTTP gets nothing from it.
    httplib::Client plain("127.0.0.1", server.Port());
    plain.set_read_timeout(3, 0);
    // Plain HTTP to the TLS port gets no response at all within 3 s, not an HTTP error.
    EXPECT_FALSE(plain.Get("/datasnap/ping"));

    // The client's transport (CommunicationProtocol=HTTPS) refuses a certificate no trusted authority signed.
    const std::unique_ptr<IHttpTransport> client = OpenHttpTransport("127.0.0.1", server.Port(), true, 5);
    client->SetTimeouts(5, 5);
    const HttpReply reply = client->Send("/datasnap/ping", {}, nullptr, 0);
    // The failure must be classified as Tls, not as a timeout or an HTTP error, and carry no
    // status.
    EXPECT_EQ(reply.Failed, HttpReply::Failure::Tls) << reply.FailureText;
    EXPECT_EQ(reply.Status, 0);
}
