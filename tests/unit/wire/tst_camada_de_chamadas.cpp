/*
 * Tests for the call layer behind TFuncoesDataSnap::ExecuteMethods, run against an in-process
 * FakeServer and, in some tests, through a TcpProxy that can cut the link. Each fixture test
 * registers methods on the server with declared parameter and return types and calls them over a
 * TServerConnection aimed at the server's port. It then checks either what the server recorded or
 * what the caller got back: a value, an exception message, or counts of calls, pings, metadata
 * requests and reconnect callbacks. The last test covers classes registered for local execution,
 * with no server involved.
 */
#include "FakeServer.h"
#include "TcpProxy.h"

#include "FuncoesDataSnap.h"
#include "UDMConexao.h"
#include "VariantJson.h"
#include "WireErrors.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Returns the first argument unchanged, so the result is exactly what arrived on the wire. With no
// arguments it returns a marker object, so the answer is still valid JSON.
QJsonValue Echo(const QJsonArray& params)
{
    return params.isEmpty() ? QJsonValue(QJsonObject{{"$", "empty"}}) : params.at(0);
}

class CallLayerTest : public ::testing::Test
{
protected:
    // pt-BR settings are set before each test; the cases depend on them, e.g. "2,5" becomes 2.5
    // and "13/12/2026" is read as day 13, month 12.
    void SetUp() override
    {
        TFormatSettings::SetCurrent(TFormatSettings::PtBR());
        conn.SetParam("Port", QString::number(server.Port()));
    }

    // `retry` decides whether a session or socket failure leads to one reconnect and one retry.
    // `afterConnect` runs after that reconnect, and the tests use it to count reconnects.
    Variant Sync(const QString& method, const TVariantArray& args, bool retry = true,
                 const TMetodoAposConectar& afterConnect = {})
    {
        return TFuncoesDataSnap::ExecuteMethods(&conn, method, args, TExecucao::teSincrona, retry, afterConnect, true,
                                                {});
    }

    // Returns the text of the std::exception that `f` throws, via ExceptionMessage. When nothing
    // is thrown it returns "<no failure>", so a mismatched EXPECT_EQ shows plainly that no call
    // failed.
    static QString Message(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            return ExceptionMessage(e);
        }
        return "<no failure>";
    }

    // Declared before `conn`, so the server is built first and destroyed last, outliving the
    // connection that points at its port.
    FakeServer server;
    TServerConnection conn;
};

TEST_F(CallLayerTest, ArgumentsReachTheServerConvertedByDeclaredType)
{
    // `element` is what the caller passes; `onTheWire` is what the server must record after
    // conversion by the declared type.
    struct Case
    {
        const char* type;
        Variant element;
        Variant onTheWire;
    };
    // Worked cases: DOUBLE 1.23456 is sent as 1.2346 (four decimals), and Currency 1.23456 is sent
    // as raw 12346. "9007199254740993" is 2^53+1, which a double cannot hold, so it must travel as
    // a 64-bit integer. Null stays null for INT32 and DATETIME.
    const QList<Case> cases = {
        {"INT32", Variant::Null(), Variant::Null()},
        {"DATETIME", Variant::Null(), Variant::Null()},
        {"DOUBLE", 1.23456, 1.2346},
        {"BCD", QString("2,5"), 2.5},
        {"INT32", QString("42"), 42},
        {"INT16", 7.0, 7},
        {"UINT8", Variant::Int8(0), 0},
        {"INT64", QString("9007199254740993"), Variant(int64_t(9007199254740993LL))},
        {"Currency", 1.23456, Currency::FromRaw(12346)},
        {"WideString", 12, QString("12")},
        {"ZSTRING", true, QString("True")},
        {"BOOL", 1, true},
        {"DATETIME", QString("13/12/2026 08:30:00"), EncodeDateTime(2026, 12, 13, 8, 30)},
        {"DATE", EncodeDate(2026, 1, 2), EncodeDate(2026, 1, 2)},
        {"BLOB", QByteArray("\x01\x02", 2), QByteArray("\x01\x02", 2)},
        {"BLOB", QString("abc"), QByteArray("abc")},
        {"Variant", VarArrayOf({1, "a"}), VarArrayOf({1, "a"})},
    };
    for (const Case& c : cases) {
        const QString method = QString("Teste.Eco_%1").arg(c.type);
        server.Add(method, {{{"Valor", c.type}}, "Variant", Echo});
        // The index tells apart types that appear more than once (INT32, DATETIME, BLOB).
        SCOPED_TRACE(method.toStdString() + " #" + std::to_string(&c - cases.data()));
        (void)Sync(method, {c.element});
        // Stops the case before last() could be called on an empty list.
        ASSERT_FALSE(server.Calls().isEmpty());
        // Each case registers its own method name, so the last recorded call is the one just made.
        EXPECT_EQ(server.Calls().last().Params.at(0), VariantToJson(c.onTheWire));
    }
}

TEST_F(CallLayerTest, ReturnValuesAreConvertedByDeclaredType)
{
    struct Case
    {
        const char* type;
        Variant sent;
        Variant expected;
    };
    // DOUBLE from raw Currency 15000 must give 1.5 (four implied decimals). INT16 and UINT8 must
    // narrow the variant type, and DATETIME must keep its 123 ms.
    const QList<Case> cases = {
        {"INT16", 7, Variant::Int16(7)},
        {"INT32", Variant::Int16(7), 7},
        {"UINT8", 5, Variant::Int8(5)},
        {"INT64", 12, Variant(int64_t(12))},
        {"DOUBLE", Currency::FromRaw(15000), 1.5},
        {"Currency", 1.5, 1.5},
        {"WideString", 12, QString("12")},
        {"BOOL", true, true},
        {"DATETIME", EncodeDateTime(2026, 12, 13, 8, 59, 0, 123), EncodeDateTime(2026, 12, 13, 8, 59, 0, 123)},
        {"Variant", VarArrayOf({1.5, "x"}), VarArrayOf({1.5, "x"})},
    };
    for (const Case& c : cases) {
        const QString method = QString("Teste.Retorno_%1").arg(c.type);
        const QJsonValue json = VariantToJson(c.sent);
        // NOLINTNEXTLINE(performance-no-automatic-move): a capture is copied on each call, never moved
        server.Add(method, {{}, c.type, [json](const QJsonArray&) { return json; }});
        SCOPED_TRACE(method.toStdString());
        const Variant result = Sync(method, {});
        // Checking Type() first makes a result with the right value but the wrong variant type
        // fail.
        EXPECT_EQ(result.Type(), c.expected.Type());
        EXPECT_TRUE(result == c.expected) << result.ToString().toStdString();
    }

    server.Add("Teste.Json", {{}, "JSON", [](const QJsonArray&) { return QJsonObject{{"a", "é\n"}}; }});
    EXPECT_EQ(Sync("Teste.Json", {}).ToString(), QString(R"({"a":"\u00e9\n"})"));
}

TEST_F(CallLayerTest, TypesTheLayerCannotConvertFailWithTheirNames)
{
    server.Add("Teste.Cursor", {{{"Lista", "CURSOR"}}, "Variant", Echo});
    server.Add("Teste.Adt", {{}, "ADT", Echo});
    // A return value with no name of its own is reported as ReturnParameter.
    EXPECT_EQ(Message([&] { Sync("Teste.Cursor", {1}); }),
              "Tipo CURSOR não preparado para o parâmetro Lista\r\n\r\nExecução do método: Teste.Cursor");
    EXPECT_EQ(Message([&] { Sync("Teste.Adt", {}); }),
              "Tipo ADT não preparado para o retorno ReturnParameter\r\n\r\nExecução do método: Teste.Adt");
    // The CURSOR check fails on the client side: the server never saw the call.
    EXPECT_EQ(server.CallCount("Teste.Cursor"), 0);
}

TEST_F(CallLayerTest, WrongArgumentCountsFailBeforeTheCallIsSent)
{
    server.Add("Teste.Dois", {{{"A", "INT32"}, {"B", "WideString"}}, "INT32", Echo});
    server.Add("Teste.SoRetorno", {{}, "INT32", [](const QJsonArray&) { return 3; }});
    // A method with no declared return type yields an empty Variant, as checked below.
    server.Add("Teste.Nada", {{}, {}, Echo});
    const QString expected = "Numero de parâmetros inválidos para a chamada do metodos \"Teste.Dois\", esperado 2 "
                             "encontrado %1\r\n\r\nExecução do método: Teste.Dois";
    EXPECT_EQ(Message([&] { Sync("Teste.Dois", {1}); }), expected.arg(1));
    EXPECT_EQ(Message([&] { Sync("Teste.Dois", {1, "a", 3}); }), expected.arg(3));
    // The count is checked on the client: neither wrong count reached the server.
    EXPECT_EQ(server.CallCount("Teste.Dois"), 0);

    EXPECT_EQ(Sync("Teste.SoRetorno", {}).ToInt(), 3);
    EXPECT_TRUE(Sync("Teste.Nada", {}).IsEmpty());
    EXPECT_TRUE(Message([&] { Sync("Teste.Nada", {1}); }).contains("esperado 0 encontrado 1"));
}

TEST_F(CallLayerTest, MetadataIsAskedOncePerOpenConnection)
{
    server.Add("Teste.Eco", {{{"V", "INT32"}}, "INT32", Echo});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Sync("Teste.Eco", {i}).ToInt(), i);
    // Three calls on one open connection fetch metadata once; Close discards it, so the next call
    // fetches it again, making 2.
    EXPECT_EQ(server.MetadataRequests(), 1);
    conn.Close();
    (void)Sync("Teste.Eco", {1});
    EXPECT_EQ(server.MetadataRequests(), 2);
}

TEST_F(CallLayerTest, OtherServerMessagesGetTheMethodAppendedAndDoNotReconnect)
{
    server.Add("Teste.Eco", {{{"V", "INT32"}}, "INT32", Echo});
    int reconnects = 0;
    (void)Sync("Teste.Eco", {1});
    // Taken after a first call, so the baseline already includes whatever opening the link cost.
    const int pings = server.Pings();
    server.FailNextCall("Tabela XYZ desconhecida");
    try {
        Sync("Teste.Eco", {1}, true, [&](TServerConnection&) { ++reconnects; });
        FAIL() << "no failure";
    } catch (const EServerError& e) {
        EXPECT_EQ(e.Message(), "Tabela XYZ desconhecida\r\n\r\nExecução do método: Teste.Eco");
    }
    // An ordinary server message gets the method name appended, but there is no reconnect, no
    // extra ping, and the link stays open.
    EXPECT_EQ(reconnects, 0);
    EXPECT_EQ(server.Pings(), pings);
    EXPECT_TRUE(conn.Connected());
}

TEST_F(CallLayerTest, SessionMessagesReconnectReauthenticateAndRetryOnce)
{
    server.Add("Teste.Eco", {{{"V", "INT32"}}, "INT32", Echo});
    struct Case
    {
        QString message;
        int status;
    };
    // Each of these texts counts as a lost session whatever its HTTP status, including 200.
    const QList<Case> cases = {
        {"Conexão expirada", 401},
        {"Conexão não autenticada", 401},
        {"Erro: Conexão encerrada pelo servidor", 200},
        {"Conexão solicitado ShutDown", 200},
        {"Conexão em processo de encerramento", 200},
        {"HTTP/1.1 500 Session expired", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        (void)Sync("Teste.Eco", {0});
        const int pings = server.Pings();
        const int calls = server.CallCount("Teste.Eco");
        int reconnects = 0;
        server.FailNextCall(c.message, c.status);
        EXPECT_EQ(Sync("Teste.Eco", {7}, true, [&](TServerConnection& c) {
                      ++reconnects;
                      EXPECT_TRUE(c.Connected());
                  }).ToInt(),
                  7);
        EXPECT_EQ(reconnects, 1);
        EXPECT_EQ(server.Pings(), pings + 1);
        // Both the failed attempt and the retry reach the server, hence two more calls.
        EXPECT_EQ(server.CallCount("Teste.Eco"), calls + 2);
    }
}

TEST_F(CallLayerTest, ARetryThatFailsAgainIsWhatTheCallerSees)
{
    server.Add("Teste.Eco", {{{"V", "INT32"}}, "INT32", Echo});
    (void)Sync("Teste.Eco", {0});
    int reconnects = 0;
    // Two failures are queued: the first uses up the one retry, and the second goes to the caller
    // unchanged, with no method suffix.
    server.FailNextCall("Conexão expirada", 401);
    server.FailNextCall("Conexão expirada de novo", 401);
    EXPECT_EQ(Message([&] { Sync("Teste.Eco", {1}, true, [&](TServerConnection&) { ++reconnects; }); }),
              "Conexão expirada de novo");
    EXPECT_EQ(reconnects, 1);
    // Three calls: the warm-up, the failed attempt and the failed retry. The link is left closed.
    EXPECT_EQ(server.CallCount("Teste.Eco"), 3);
    EXPECT_FALSE(conn.Connected());

    // Without permission to retry the link is closed and the message is unchanged.
    (void)Sync("Teste.Eco", {0});
    server.FailNextCall("Conexão expirada", 401);
    EXPECT_EQ(Message([&] { Sync("Teste.Eco", {1}, false); }), "Conexão expirada");
    EXPECT_FALSE(conn.Connected());
}

TEST_F(CallLayerTest, ASocketFailureMidCallReconnectsAndRetriesExactlyOnce)
{
    server.Add("Teste.Eco", {{{"V", "INT32"}}, "INT32", Echo});
    // The connection is re-aimed at the proxy, so DropNextRequest looks to the call layer like a
    // socket failure mid-call.
    TcpProxy proxy(server.Port());
    conn.SetParam("Port", QString::number(proxy.Port()));
    (void)Sync("Teste.Eco", {0});

    int reconnects = 0;
    proxy.DropNextRequest();
    EXPECT_EQ(Sync("Teste.Eco", {5}, true, [&](TServerConnection&) { ++reconnects; }).ToInt(), 5);
    EXPECT_EQ(proxy.Dropped(), 1);
    EXPECT_EQ(reconnects, 1);
    EXPECT_EQ(server.CallCount("Teste.Eco"), 2); // the dropped request never arrived

    // The retry's own failure is the outcome; there is no second retry.
    reconnects = 0;
    // The dropped request never reaches the server, so the queued failure hits the retry. Since
    // the retry is already spent, its message is what the caller gets.
    server.FailNextCall("Conexão expirada", 401);
    proxy.DropNextRequest();
    EXPECT_EQ(Message([&] { Sync("Teste.Eco", {5}, true, [&](TServerConnection&) { ++reconnects; }); }),
              "Conexão expirada");
    EXPECT_EQ(reconnects, 1);
}

TEST_F(CallLayerTest, ACallOnALinkThatCannotOpenIsNotSent)
{
    TServerConnection dead;
    // Port 1 gives a link that cannot open. The call is aborted before sending, and the message
    // names host and port.
    dead.SetParam("Port", "1");
    EXPECT_EQ(Message([&] {
                  TFuncoesDataSnap::ExecuteMethods(&dead, "Teste.Eco", {1}, TExecucao::teSincrona, true, {}, true, {});
              }),
              "Conexão o servidor \"127.0.0.1/1\" não está ativa.\rExecução do método \"Teste.Eco\" será abortada."
              "\r\n\r\nExecução do método: Teste.Eco");

    // The string-list overload builds its own connection from key=value settings. Only the prefix
    // of its message is fixed here, because the text after "Mensagem original: " is not set by the
    // test.
    const QString text = Message([&] {
        TFuncoesDataSnap::ExecuteMethods(QStringList{"HostName=127.0.0.1", "Port=1", "DatasnapContext=datasnap/"},
                                         "Teste.Eco", {1});
    });
    EXPECT_TRUE(text.startsWith("Erro ao conectar no servidor 127.0.0.1/1\rMensagem original: ")) << text.toStdString();
}

TEST_F(CallLayerTest, TimeOutsFollowTheProtocol)
{
    // HTTP and https, in either case, get 1800 s; tcp/ip and an empty protocol get 0.
    const QList<QPair<QString, int>> cases = {{"HTTP", 1800}, {"https", 1800}, {"tcp/ip", 0}, {"", 0}};
    for (const auto& [protocol, seconds] : cases)
        EXPECT_EQ(TFuncoesDataSnap::TimeOutPorProtocolo(protocol), seconds) << protocol.toStdString();
}

TEST_F(CallLayerTest, AsynchronousCallsOnOneLinkNeverInterleaveAndCallBackOnTheUiThread)
{
    // Guards `spans` against two handler runs touching it at once.
    std::mutex mutex;
    QList<QPair<int64_t, int64_t>> spans;
    // Each run sleeps 150 ms and records its start and end, so overlapping calls would show up as
    // overlapping spans.
    server.Add("Teste.Lento", {{{"V", "INT32"}}, "INT32", [&](const QJsonArray& p) {
                                   const auto start = std::chrono::steady_clock::now().time_since_epoch().count();
                                   std::this_thread::sleep_for(150ms);
                                   const auto end = std::chrono::steady_clock::now().time_since_epoch().count();
                                   std::lock_guard lock(mutex);
                                   spans.append({start, end});
                                   return p.at(0);
                               }});
    Variant second;
    std::thread::id callbackThread;
    // Fires 30 ms in, while the first asynchronous call is still running. It can only fire if that
    // call keeps processing events on this thread.
    QTimer::singleShot(30, [&] {
        second = TFuncoesDataSnap::ExecuteMethods(&conn, "Teste.Lento", {2}, TExecucao::teAssincrona, true, {}, true,
                                                  [&](bool, const Variant&) { callbackThread = std::this_thread::get_id(); });
    });
    const Variant first =
        TFuncoesDataSnap::ExecuteMethods(&conn, "Teste.Lento", {1}, TExecucao::teAssincrona, true, {}, true, {});
    EXPECT_EQ(first.ToInt(), 1);
    EXPECT_EQ(second.ToInt(), 2);
    ASSERT_EQ(spans.size(), 2);
    // The two spans must not overlap: one call ends before the other starts.
    EXPECT_TRUE(spans[0].second <= spans[1].first || spans[1].second <= spans[0].first);
    // The callback must run on the test's own thread, not on a worker.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
}

TEST_F(CallLayerTest, ACallStartedFromACallbackWhileItsWorkerWaitsStillRuns)
{
    // The first call's worker waits for its callback on the UI thread; the call made there must get a
    // worker of its own, also after earlier calls left idle workers behind.
    server.Add("Teste.Eco", {{{"V", "INT32"}}, "INT32", [](const QJsonArray& p) { return p.at(0); }});
    // These calls leave idle workers behind before the nested case runs.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TFuncoesDataSnap::ExecuteMethods(&conn, "Teste.Eco", {i}, TExecucao::teAssincrona, true, {}, true, {})
                      .ToInt(),
                  i);
    // The nested calls go over a second connection to the same server.
    TServerConnection outra;
    outra.SetParam("Port", QString::number(server.Port()));
    QList<int> vistos;
    const Variant primeiro = TFuncoesDataSnap::ExecuteMethods(
        &conn, "Teste.Eco", {1}, TExecucao::teAssincrona, true, {}, true, [&](bool, const Variant& v) {
            vistos.append(v.ToInt());
            for (int i = 2; i <= 4; ++i)
                vistos.append(TFuncoesDataSnap::ExecuteMethods(&outra, "Teste.Eco", {i}, TExecucao::teAssincrona, true,
                                                                {}, true, {})
                                  .ToInt());
        });
    EXPECT_EQ(primeiro.ToInt(), 1);
    // The order shows the callback ran with the first result, and each nested call finished inside
    // it.
    EXPECT_EQ(vistos, (QList<int>{1, 2, 3, 4}));
}

TEST_F(CallLayerTest, AsynchronousFailuresNameTheClassAndReauthenticateOnTheUiThread)
{
    server.Add("Teste.Eco", {{{"V", "INT32"}}, "INT32", Echo});
    server.FailNextCall("Valor inválido");
    EXPECT_EQ(Message([&] {
                  TFuncoesDataSnap::ExecuteMethods(&conn, "Teste.Eco", {1}, TExecucao::teAssincrona, true, {}, true, {});
              }),
              "Valor inválido\r\n\r\nExecução do método: Teste.Eco\r\nClasse do Erro: EServerError");

    std::thread::id reconnectThread;
    server.FailNextCall("Conexão expirada", 401);
    EXPECT_EQ(TFuncoesDataSnap::ExecuteMethods(
                  &conn, "Teste.Eco", {4}, TExecucao::teAssincrona, true,
                  [&](TServerConnection&) { reconnectThread = std::this_thread::get_id(); }, true, {})
                  .ToInt(),
              4);
    // The reconnect callback runs on the test's thread, even though the call itself ran
    // asynchronously.
    EXPECT_EQ(reconnectThread, std::this_thread::get_id());

    // A caller that does not wait gets its result through the callback, on the UI thread.
    bool done = false;
    Variant result;
    (void)TFuncoesDataSnap::ExecuteMethods(&conn, "Teste.Eco", {9}, TExecucao::teAssincrona, true, {}, false,
                                           [&](bool ok, const Variant& v) {
                                               done = ok;
                                               result = v;
                                           });
    // Polls for up to 200 × 5 ms = 1 s, processing events so the queued callback can be delivered.
    for (int i = 0; i < 200 && !done; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(result.ToInt(), 9);
}

TEST_F(CallLayerTest, ServerCallFailuresCarryThePrefixOnceAndTheOverlayIsBalanced)
{
    struct Overlay : IAguarde
    {
        int open = 0, depth = 0, maxDepth = 0;
        // The comma operator opens a level and records the deepest nesting reached.
        void AbrirAguarde() override { ++open, maxDepth = std::max(maxDepth, ++depth); }
        void FecharAguarde() override { --depth; }
    } overlay;
    server.Add("TSMConexao.ExecuteScalar", {{{"SQL", "WideString"}, {"CriarTransacao", "BOOL"}}, "Variant",
                                            [](const QJsonArray&) { return 0; }});
    TDMConexao dm;
    dm.SetAguarde(&overlay);
    dm.conServer().SetParam("Port", QString::number(server.Port()));
    dm.conServer().Open();
    EXPECT_EQ(dm.ExecuteScalar("select 0 from CONFIG_SISTEMA").ToInt(), 0);
    // One ExecuteScalar opens the overlay twice, nested, for a maximum depth of 2.
    EXPECT_EQ(overlay.maxDepth, 2);

    server.FailNextCall("Coluna desconhecida");
    // The prefix appears once, followed by the server's text, the method and the error class.
    EXPECT_EQ(Message([&] { dm.ExecuteScalar("select X from Y"); }),
              "Falha na  tentativa de consulta ao servidor\rColuna desconhecida\r\n\r\nExecução do método: "
              "TSMConexao.ExecuteScalar\r\nClasse do Erro: EServerError");
    EXPECT_EQ(overlay.depth, 0);
    // Each call opens the overlay twice; depth back at 0 shows the failed call closed every level
    // it opened.
    EXPECT_EQ(overlay.open, 2 + 2);
}

// Q_INVOKABLE on the constructor and the methods lets the local runner create the class and call
// its methods by name through the meta-object. Q_OBJECT in a .cpp is why the .moc is included at
// the end.
class TSMLocalTeste : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TSMLocalTeste(QObject* parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE int Somar(int a, int b) { return a + b; }
    Q_INVOKABLE QString Saudar(const QString& nome) { return "Olá " + nome; }
    Q_INVOKABLE double Metade(double v) { return v / 2; }
    Q_INVOKABLE bool Negar(bool v) { return !v; }
    Q_INVOKABLE Variant Eco(const Variant& v) { return v; }
    Q_INVOKABLE void Nada() {}
};

TEST(LocalMethods, RunRegisteredClassesByName)
{
    TFuncoesDataSnap::RegistrarClasseLocal(TSMLocalTeste::staticMetaObject);
    // The string "3" is converted to the declared int.
    EXPECT_EQ(TFuncoesDataSnap::ExecuteMethods_Local("TSMLocalTeste.Somar", {2, "3"}).ToInt(), 5);
    // Class and method names are matched without regard to case.
    EXPECT_EQ(TFuncoesDataSnap::ExecuteMethods_Local("tsmlocalteste.saudar", {"Ana"}).ToString(), "Olá Ana");
    // 1.23456 / 2 = 0.61728, yet 0.6173 is expected, which shows rounding to four decimals.
    EXPECT_DOUBLE_EQ(TFuncoesDataSnap::ExecuteMethods_Local("TSMLocalTeste.Metade", {1.23456}).ToDouble(), 0.6173);
    EXPECT_EQ(TFuncoesDataSnap::ExecuteMethods_Local("TSMLocalTeste.Negar", {false}).ToBool(), true);
    EXPECT_TRUE(TFuncoesDataSnap::ExecuteMethods_Local("TSMLocalTeste.Eco", {VarArrayOf({1, 2})}) == VarArrayOf({1, 2}));
    EXPECT_TRUE(TFuncoesDataSnap::ExecuteMethods_Local("TSMLocalTeste.Nada", {}).IsEmpty());

    auto message = [](const QString& m, const TVariantArray& a) {
        try {
            (void)TFuncoesDataSnap::ExecuteMethods_Local(m, a);
        } catch (const std::exception& e) {
            return ExceptionMessage(e);
        }
        // An empty string means the call did not throw.
        return QString();
    };
    EXPECT_EQ(message("TSMLocalTeste.Somar", {1}),
              "Numero de parâmetros inválidos para a chamada do metodos \"TSMLocalTeste.Somar\", esperado 2 encontrado 1");
    // The unknown class name is reported in upper case.
    EXPECT_EQ(message("TSMNinguem.Somar", {}), "Falha ao instanciar o DSServerModule \"TSMNINGUEM\"");
}

} // namespace

#include "tst_camada_de_chamadas.moc"
