/*
 * Drives one shared running server through its JSON call endpoint and checks its answers, often
 * against rows read back through the owner's connection. Tests on the shared server see each
 * other's changes, so they check relative values such as key counts before and after. The
 * AppServerLimits tests start servers of their own because they need short session lifetimes, a
 * body cap or a restart. Bad sign-in requests are derived from a good one by rewriting a single
 * key=value line.
 */
#include "Passwords.h"
#include "SharedAppServerTest.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {
using AppServerTest = SharedAppServerTest;

// Splits the request into its CRLF-separated key=value lines and rewrites every line of that key;
// matching "key=" keeps a key from catching longer keys it prefixes. A key absent from the request
// leaves it unchanged. The caller joins the lines back.
QStringList ReplaceLine(const QString& request, const QString& key, const QString& value)
{
    QStringList lines = request.split("\r\n");
    for (QString& line : lines)
        if (line.startsWith(key + "="))
            line = key + "=" + value;
    return lines;
}
} // namespace

TEST_F(AppServerTest, SignInAcceptsTheKnownUserAndRefusesEverythingElse)
{
    const QString good = TestAppServer::AutenticarRequest(TestAppServer::User, TestAppServer::Password, 1);
    struct Case
    {
        const char* name;
        QString request;
        QString error; // empty: accepted
    };
    // Login is matched regardless of case and company 0 takes the user's default; each refusal has
    // its own message.
    const QList<Case> cases = {
        {"known user", good, {}},
        {"login typed in lower case", TestAppServer::AutenticarRequest("teste", TestAppServer::Password, 1), {}},
        {"company 0 takes the default", TestAppServer::AutenticarRequest(TestAppServer::User, TestAppServer::Password, 0), {}},
        {"wrong password", TestAppServer::AutenticarRequest(TestAppServer::User, "OUTRA", 1), "Usuário ou senha inválidos."},
        {"unknown user", TestAppServer::AutenticarRequest("NINGUEM", TestAppServer::Password, 1), "Usuário ou senha inválidos."},
        {"plain password instead of the enciphered one",
         ReplaceLine(good, "DSAuthenticationPassword", TestAppServer::Password).join("\r\n"), "Usuário ou senha inválidos."},
        {"company the user may not enter", TestAppServer::AutenticarRequest(TestAppServer::User, TestAppServer::Password, 7),
         "O usuário não tem acesso à empresa de código 7."},
        {"another program", ReplaceLine(good, "Sistema", "24").join("\r\n"), "Aplicação não autorizada a conectar neste servidor."},
        {"another consumer", ReplaceLine(good, "Consumidor", "REC-{00000000-0000-0000-0000-000000000000}").join("\r\n"),
         "Aplicação não autorizada a conectar neste servidor."},
        {"no password", ReplaceLine(good, "DSAuthenticationPassword", "").join("\r\n"), "Usuário ou senha não informados."},
    };
    for (const Case& c : cases) {
        const RawResponse r = server->Call("TSMConexao.Autenticar", {c.request});
        if (c.error.isEmpty()) {
            ASSERT_TRUE(r.ok()) << c.name << ": " << r.errorMessage().toStdString();
            // The result is the session's GUID text, which starts with a brace; the next test
            // looks the session up by it.
            EXPECT_TRUE(r.result().toString().startsWith('{')) << c.name;
            EXPECT_GE(r.token.size(), 40) << c.name;
        }
        else {
            EXPECT_FALSE(r.ok()) << c.name;
            EXPECT_EQ(r.errorMessage(), c.error) << c.name;
            // No token is issued on any refusal.
            EXPECT_TRUE(r.token.isEmpty()) << c.name;
        }
    }
}

TEST_F(AppServerTest, SessionStoresOnlyTheTokenHashAndServesItsDocument)
{
    const RawResponse signIn = server->Call(
        "TSMConexao.Autenticar", {TestAppServer::AutenticarRequest(TestAppServer::User, TestAppServer::Password, 1)});
    ASSERT_TRUE(signIn.ok());
    const QString guid = signIn.result().toString();
    const QList<TestRow> rows = server->OwnerRows("select * from APPSERVER_SESSAO where GUID_SESSAO = '" + guid + "'");
    ASSERT_EQ(rows.size(), 1);
    // The stored column is TokenHash of the token; the loop after it checks that no column holds
    // the token itself, not even as part of a value.
    EXPECT_EQ(rows[0].value("TOKENHASH_SESSAO").ToString(), TokenHash(signIn.token));
    for (const Variant& v : rows[0])
        EXPECT_FALSE(v.ToString().contains(signIn.token));

    const RawResponse doc = server->Call("TSMConexao.SecaoAtualSerializada", {}, signIn.token);
    ASSERT_TRUE(doc.ok()) << doc.errorMessage().toStdString();
    const QJsonObject fields =
        QJsonDocument::fromJson(doc.result().toString().toUtf8()).object().value("fields").toObject();
    // Walks a dotted path through nested objects: "Usuario.fields.Nome" reads Usuario, then
    // fields, then Nome; a missing key yields an undefined value, which fails the type checks.
    auto at = [&](const QString& path) {
        QJsonValue v = fields;
        for (const QString& key : path.split('.'))
            v = v.toObject().value(key);
        return v;
    };
    EXPECT_EQ(at("Guid").toString(), guid);
    EXPECT_EQ(at("Usuario.fields.Nome").toString(), "USUARIO DE TESTE");
    EXPECT_EQ(at("Empresa.fields.Codigo").toInt(), 1);
    const QStringList integers = {"Sistema", "Usuario.fields.Codigo", "Empresa.fields.Codigo",
        "Parametro.fields.StatusInativo", "Parametro.fields.StatusListaNegra", "Parametro.fields.StatusClienteEncerrado",
        "Parametro.fields.StatusDocPendente", "Parametro.fields.StatusRecepcao", "Parametro.fields.StatusDocCanceladoParcial",
        "Parametro.fields.StatusDocCancelado", "Parametro.fields.StatusLiberado", "Parametro.fields.StatusEmCarga",
        "Parametro.fields.StatusFaturadoParcial", "Parametro.fields.StatusFaturado", "Parametro.fields.StatusEmTransporte",
        "Parametro.fields.StatusEntregue", "Parametro.fields.StatusEncProducao", "Parametro.fields.StatusNfeCompartOrgao",
        "Parametro.fields.StatusFaturamentoSolicitado", "Parametro.fields.StatusFaturamentoPendente",
        "Parametro.fields.QualificacaoExtra"};
    // JSON numbers are doubles, so isDouble checks that each integer field is sent as a number,
    // not as text.
    for (const QString& p : integers)
        EXPECT_TRUE(at(p).isDouble()) << p.toStdString();
    for (const QString p : {"Guid", "Usuario.fields.Nome", "Empresa.fields.Nome", "Empresa.fields.CNPJ"})
        EXPECT_TRUE(at(p).isString()) << p.toStdString();
    for (const QString p : {"Parametro.fields.Variacao", "Parametro.fields.Cor", "Parametro.fields.Acabamento",
                             "Parametro.fields.Grade", "ConfigPCP.fields.AvisarApontamentoIncompativel"})
        EXPECT_TRUE(at(p).isBool()) << p.toStdString();
}

TEST_F(AppServerTest, EveryMethodButAutenticarNeedsALiveSession)
{
    // An empty metadata request lists every method with its parameters.
    const RawResponse all = server->Post("metadata", "{}");
    ASSERT_TRUE(all.ok());
    const QJsonArray methods = all.result().toObject().value("methods").toArray();
    ASSERT_GE(methods.size(), 8);
    for (const QJsonValue m : methods) {
        const QString name = m.toObject().value("method").toString();
        if (name == "TSMConexao.Autenticar")
            continue;
        TVariantArray args;
        // The last params entry is the return value (ReturnParameter, as the discovery test
        // shows), so one null fewer gives each method its argument count; the call must then be
        // refused on the session.
        for (qsizetype i = 0; i + 1 < m.toObject().value("params").toArray().size(); ++i)
            args.append(Variant::Null());
        // No token and a token never issued are refused the same way.
        for (const QString& token : QStringList{QString(), QString("nao-e-um-token")}) {
            const RawResponse r = server->Call(name, args, token);
            EXPECT_EQ(r.status, 401) << name.toStdString();
            EXPECT_EQ(r.errorMessage(), "Conexão não autenticada") << name.toStdString();
        }
    }
}

TEST_F(AppServerTest, ReaderRunsSelectsOnlyAndChangesNothing)
{
    const QString token = server->SignIn();
    auto reader = [&](const QString& sql, int size = -1) {
        return server->Call("TSMConexao.ExecuteReader", {sql, size, true}, token);
    };
    const RawResponse all = reader("select CODIGO_EMP, NOME_EMP from EMPRESA order by CODIGO_EMP");
    ASSERT_TRUE(all.ok()) << all.errorMessage().toStdString();
    const QList<TestRow> rows = PacketRowsFromJson(all.result().toObject().value("v"));
    ASSERT_GE(rows.size(), 1);
    EXPECT_EQ(rows[0].value("CODIGO_EMP").ToInt(), 1);

    // One column per type: NUMERIC(15,4) must arrive as a Currency with raw value 1.2346 × 10000 =
    // 12346, TIME as a date-time below 1.0 (only a fraction of a day), and NULL as null.
    const RawResponse typed = reader(
        "select cast('S' as char(1)) FLAG, cast(1.2346 as numeric(15,4)) QTDE, cast(7 as bigint) GRANDE, "
        "cast(2.5 as double precision) REAL_, cast('2026-12-13 08:59:00' as timestamp) QUANDO, "
        "cast('08:30:00' as time) HORA, cast(null as integer) NADA from RDB$DATABASE");
    ASSERT_TRUE(typed.ok()) << typed.errorMessage().toStdString();
    const QList<TestRow> t = PacketRowsFromJson(typed.result().toObject().value("v"));
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].value("FLAG"), Variant("S"));
    EXPECT_EQ(t[0].value("QTDE").ToCurrency(), Currency::FromRaw(12346));
    EXPECT_EQ(t[0].value("GRANDE").ToInt64(), 7);
    EXPECT_DOUBLE_EQ(t[0].value("REAL_").ToDouble(), 2.5);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss", t[0].value("QUANDO").ToDateTime(), TFormatSettings::PtBR()), "13/12/2026 08:59:00");
    EXPECT_EQ(FormatDateTime("hh:nn:ss", t[0].value("HORA").ToDateTime(), TFormatSettings::PtBR()), "08:30:00");
    EXPECT_LT(t[0].value("HORA").ToDateTime().Value(), 1.0);
    EXPECT_TRUE(t[0].value("NADA").IsNull());

    // The second argument caps the rows returned: three of the catalogue's many relations.
    const RawResponse first = reader("select RDB$RELATION_NAME from RDB$RELATIONS", 3);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(PacketRowsFromJson(first.result().toObject().value("v")).size(), 3);

    const int before = server->OwnerScalar("select count(*) from USUARIO").ToInt();
    const QStringList writes = {
        "delete from USUARIO",
        "update USUARIO set ATIVO_USUARIO = 'N'",
        "insert into EMPRESA (CODIGO_EMP, PESSOA_EMP, NOME_EMP) values (99, 1, 'X')",
        "execute block as begin in autonomous transaction do delete from USUARIO; end",
        "drop table USUARIO_EMPRESA",
    };
    for (const QString& sql : writes) {
        for (const QString method : {"TSMConexao.ExecuteReader", "TSMConexao.ExecuteScalar"}) {
            // ExecuteScalar takes no row count, so only the reader goes through the helper.
            const RawResponse r = method.endsWith("Reader") ? reader(sql)
                                                            : server->Call(method, {sql, true}, token);
            EXPECT_FALSE(r.ok()) << method.toStdString() << ": " << sql.toStdString();
            EXPECT_FALSE(r.errorMessage().isEmpty());
        }
    }
    // The owner's count catches a write that reported failure yet took effect.
    EXPECT_EQ(server->OwnerScalar("select count(*) from USUARIO").ToInt(), before);
    EXPECT_EQ(server->Scalar("select count(*) from EMPRESA where CODIGO_EMP = 99").ToInt(), 0);

    const RawResponse scalar = server->Call("TSMConexao.ExecuteScalar", {"select 0 from CONFIG_SISTEMA", true}, token);
    ASSERT_TRUE(scalar.ok());
    EXPECT_EQ(scalar.value().ToInt(), 0);
    // No row gives null, not an error; the query before shows a real 0 stays 0.
    const RawResponse none = server->Call("TSMConexao.ExecuteScalar", {"select 1 from EMPRESA where 1 = 0", true}, token);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.value().IsNull());
}

TEST_F(AppServerTest, KeysAreNeverGivenTwiceUnderConcurrentCalls)
{
    constexpr int threads = 8;
    constexpr int perThread = 25;
    std::mutex mutex;
    QList<qint64> keys;
    QStringList failures;
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            const QString token = server->SignIn();
            for (int i = 0; i < perThread; ++i) {
                // Every fifth call (i = 4, 9, …) asks for a block of three keys, the others for
                // one key; the lower-case table name must work just as well.
                const RawResponse r = (i % 5 == 4)
                    ? server->Call("TSMConexao.ProximoCodigoAcrescimo", {"USUARIO", 0, 3}, token)
                    : server->Call("TSMConexao.ProximoCodigo", {"usuario", 0}, token);
                // The lock guards only the shared lists; each server call is made outside it so
                // the threads really overlap.
                std::lock_guard lock(mutex);
                if (!r.ok()) {
                    failures.append(r.errorMessage());
                    continue;
                }
                const qint64 key = r.value().ToInt64();
                // A block of three answers its highest key; the caller uses it and the two below.
                if (i % 5 == 4)
                    keys << key << key - 1 << key - 2;
                else
                    keys << key;
                (void)t;
            }
        });
    }
    for (auto& w : workers)
        w.join();
    EXPECT_TRUE(failures.isEmpty()) << failures.join("; ").toStdString();
    // A key given twice, alone or inside a block, collapses in the set and makes it smaller than
    // the list.
    const QSet<qint64> unique(keys.begin(), keys.end());
    EXPECT_EQ(unique.size(), keys.size());
    // Each thread makes 25 calls: 5 blocks of 3 and 20 single keys, 35 keys; 8 threads give 280 =
    // 8 × (25 / 5) × (4 + 3).
    EXPECT_EQ(keys.size(), threads * (perThread / 5) * (4 + 3));
}

TEST_F(AppServerTest, KeyGeneratorRefusesUnknownTablesAndBadSteps)
{
    const QString token = server->SignIn();
    struct Case
    {
        const char* name;
        QString method;
        TVariantArray params;
        QString error;
    };
    const QList<Case> cases = {
        {"unknown table", "TSMConexao.ProximoCodigo", {"TABELA_QUE_NAO_EXISTE", 0},
         "Não existe gerador de códigos para a tabela \"TABELA_QUE_NAO_EXISTE\"."},
        {"not an identifier", "TSMConexao.ProximoCodigo", {"USUARIO\", 1) from RDB$DATABASE --", 0},
         "Não existe gerador de códigos para a tabela \"USUARIO\", 1) from RDB$DATABASE --\"."},
        {"zero step", "TSMConexao.ProximoCodigoAcrescimo", {"USUARIO", 0, 0}, "O acréscimo deve ser maior que zero."},
        {"negative step", "TSMConexao.ProximoCodigoAcrescimo", {"USUARIO", 0, -10}, "O acréscimo deve ser maior que zero."},
    };
    // Taken before the refusals so the end can check none of them moved the USUARIO generator: the
    // next key is exactly one more.
    const qint64 before = server->Call("TSMConexao.ProximoCodigo", {"USUARIO", 0}, token).value().ToInt64();
    for (const Case& c : cases) {
        const RawResponse r = server->Call(c.method, c.params, token);
        // Refusals come back as HTTP 200 with an error message, not as an HTTP error status.
        EXPECT_EQ(r.status, 200) << c.name;
        EXPECT_EQ(r.errorMessage(), c.error) << c.name;
    }
    EXPECT_EQ(server->Call("TSMConexao.ProximoCodigo", {"USUARIO", 0}, token).value().ToInt64(), before + 1);
}

TEST_F(AppServerTest, ClockAndMethodDiscovery)
{
    const QString token = server->SignIn();
    const RawResponse clock = server->Call("TSMConexao.DataHora", {}, token);
    ASSERT_TRUE(clock.ok());
    const Variant now = clock.value();
    ASSERT_EQ(now.Type(), TVarType::DateTime);
    // The server clock must be within a minute of this machine's.
    EXPECT_LT(std::abs(ToQDateTime(now.ToDateTime()).secsTo(QDateTime::currentDateTime())), 60);
    // The clock is the database's, followed between readings: it agrees with a fresh reading.
    const TDateTime database = server->Scalar("select current_timestamp from RDB$DATABASE").ToDateTime();
    const TDateTime again = server->Call("TSMConexao.DataHora", {}, token).value().ToDateTime();
    EXPECT_GE(again.Value(), now.ToDateTime().Value());
    // A second reading is not earlier than the first and lies within 1.5 s of the database's
    // current_timestamp.
    EXPECT_LT(std::abs(ToQDateTime(again).msecsTo(ToQDateTime(database))), 1500);

    struct Case
    {
        QString className, method;
        int rows;
    };
    // Names match regardless of case; an empty class or method name filters nothing on that part,
    // per the one-row results for DSAdmin and for ProximoCodigo.
    const QList<Case> cases = {
        {"TSMConexao", "ExecuteReader", 1}, {"tsmconexao", "executereader", 1}, {"TSMConexao", "NaoExiste", 0},
        {"DSAdmin", "", 1}, {"", "ProximoCodigo", 1},
    };
    for (const Case& c : cases) {
        const RawResponse r = server->Call("DSAdmin.FindMethods", {"", c.className, c.method}, token);
        ASSERT_TRUE(r.ok()) << r.errorMessage().toStdString();
        EXPECT_EQ(PacketRowsFromJson(r.result().toObject().value("v")).size(), c.rows)
            << c.className.toStdString() << "." << c.method.toStdString();
    }

    const RawResponse meta = server->Post("metadata", R"({"method":"TSMConexao.ProximoCodigo"})");
    ASSERT_TRUE(meta.ok());
    const QJsonArray params = meta.result().toObject().value("params").toArray();
    // Two arguments and the return value, the last named ReturnParameter; the second argument is
    // declared UINT8.
    ASSERT_EQ(params.size(), 3);
    EXPECT_EQ(params[1].toObject().value("type").toString(), "UINT8");
    EXPECT_EQ(params[2].toObject().value("name").toString(), "ReturnParameter");
    EXPECT_EQ(params[2].toObject().value("type").toString(), "INT64");
    EXPECT_EQ(server->Post("metadata", R"({"method":"X.Y"})").status, 404);
}

TEST_F(AppServerTest, MalformedRequestsGetAnErrorBodyAndTheServerKeepsServing)
{
    const QString token = server->SignIn();
    struct Case
    {
        const char* name;
        QByteArray body;
        int status;
    };
    // Every bad request gets a non-empty error: unknown methods 404, broken shapes 400, while text
    // where a number is declared gets 200 with an error message.
    const QList<Case> cases = {
        {"not JSON", "isto não é JSON", 400},
        {"truncated", R"({"method":"TSMConexao.DataHora","par)", 400},
        {"array body", "[1,2]", 400},
        {"no method", R"({"params":[]})", 400},
        {"params not a list", R"({"method":"TSMConexao.DataHora","params":{}})", 400},
        {"unknown method", R"({"method":"TSMNada.Metodo","params":[]})", 404},
        {"too many arguments", R"({"method":"TSMConexao.DataHora","params":[1]})", 400},
        {"too few arguments", R"({"method":"TSMConexao.ExecuteScalar","params":["select 0 from CONFIG_SISTEMA"]})", 400},
        {"unknown type tag", R"({"method":"TSMConexao.ProximoCodigo","params":[{"$":"nope"},0]})", 400},
        {"text where a number is declared", R"({"method":"TSMConexao.ExecuteReader","params":["select 0 from CONFIG_SISTEMA","muitas",true]})", 200},
        {"empty body", "", 400},
    };
    for (const Case& c : cases) {
        const RawResponse r = server->Post("call", c.body, token);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_FALSE(r.errorMessage().isEmpty()) << c.name;
    }
    // The same session still works after all the bad requests.
    const RawResponse afterwards = server->Call("TSMConexao.DataHora", {}, token);
    EXPECT_TRUE(afterwards.ok());
}

TEST(AppServerLimits, ExpiredSessionsAndOversizedBodiesAreRefused)
{
    TestAppServer server;
    // Sessions idle for a second lapse; bodies over 4096 bytes are refused.
    server.Start({.sessionIdleSeconds = 1, .extraArgs = {"--max-body", "4096"}});
    const QString token = server.SignIn();
    EXPECT_TRUE(server.Call("TSMConexao.DataHora", {}, token).ok());
    // 2.5 s without a call passes the one-second limit: the token is then refused as expired, not
    // as unauthenticated.
    QThread::msleep(2500);
    const RawResponse expired = server.Call("TSMConexao.DataHora", {}, token);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.errorMessage(), "Conexão expirada");

    const QString fresh = server.SignIn();
    // The 10000 characters push the body past 4096 bytes, so it gets 413, and the session keeps
    // working afterwards.
    const QString big = "select '" + QString(10000, 'x') + "' from RDB$DATABASE";
    const RawResponse tooBig = server.Call("TSMConexao.ExecuteScalar", {big, true}, fresh);
    EXPECT_EQ(tooBig.status, 413);
    EXPECT_FALSE(tooBig.errorMessage().isEmpty());
    EXPECT_TRUE(server.Call("TSMConexao.DataHora", {}, fresh).ok());

    EXPECT_EQ(server.Stop(), 0) << server.ServerLog().toStdString();
    // After a clean stop the log must not contain the test password.
    EXPECT_FALSE(server.ServerLog().contains(TestAppServer::Password));
}

TEST(AppServerLimits, SessionsSurviveARestartBecauseTheyLiveInTheDatabase)
{
    TestAppServer server;
    server.Start();
    const QString token = server.SignIn();
    server.Restart();
    // The token issued before the restart still works after it.
    EXPECT_TRUE(server.Call("TSMConexao.DataHora", {}, token).ok());
}
