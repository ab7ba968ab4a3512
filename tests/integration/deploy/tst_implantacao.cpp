// The server as a plant installs it: its configuration file and password files, its log, the health
// answer a balancer polls, its readiness message to systemd, and backups that restore.
#include "Backup.h"
#include "ConfigFile.h"
#include "Exceptions.h"
#include "FirebirdServer.h"
#include "TestAppServer.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Writes text over whatever the file held, then sets the permissions only after closing, so the
// owner-only default holds for the finished file; a failed open fails the test but returns from
// this helper only, and the caller goes on.
void WriteFile(const QString& path, const QByteArray& text, QFile::Permissions permissions = QFile::ReadOwner |
                                                                                            QFile::WriteOwner)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    f.setPermissions(permissions);
}

// erp-appserver run as an administrator runs it; returns its exit code, its output in out.
int Tool(const QStringList& args, QString* out = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Appends detect_leaks=0 to any sanitizer options already set, so a leak report at exit cannot
    // turn a good command into a non-zero exit code.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ERP_APPSERVER_EXECUTABLE, args);
    p.waitForFinished(300000);
    if (out)
        *out = QString::fromUtf8(p.readAll());
    // A crash or kill gives -1 instead of whatever exit code QProcess last held, so callers
    // comparing with 0 never take a crashed run for a success.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Restores an environment variable when the test ends.
class EnvironmentChange
{
public:
    // Saves whether the variable was set at all, apart from its value, so a variable set to an
    // empty string comes back empty rather than unset; a null QByteArray means unset it for the
    // scope. Only the pointer to the name is kept, so the name must outlive the object, as string
    // literals do.
    EnvironmentChange(const char* name, const QByteArray& value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentChange()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

// Each case writes a configuration file and either expects merged arguments or a refusal; an empty
// error string means the case must be accepted.
TEST(ArquivoDeConfiguracao, ChavesDoArquivoAntesDaLinhaDeComandoQueVence)
{
    const QList<QCommandLineOption> options{{"listen", "", "host:port"}, {"log-calls", ""}, {"init", ""}};
    struct Caso
    {
        const char* file;
        QStringList args;
        QString listen;   // expected --listen; empty: refused
        bool logCalls;
        const char* error; // part of the message when refused
    };
    const Caso casos[] = {
        {"# settings\n\nlisten = 0.0.0.0:1\nlog-calls = true\n", {}, "0.0.0.0:1", true, ""},
        {"listen = 0.0.0.0:1\nlog-calls = false\n", {"--listen", "127.0.0.1:2"}, "127.0.0.1:2", false, ""},
        {"log-calls = false\n", {"--log-calls"}, "", true, ""},
        {"listen=0.0.0.0:3", {}, "0.0.0.0:3", false, ""},
        {"\nlsiten = 0.0.0.0:1\n", {}, "", false, ":2: chave desconhecida"},
        {"init = true\n", {}, "", false, "init"},
        {"log-calls = yes\n", {}, "", false, "true ou false"},
        {"listen\n", {}, "", false, "chave = valor"},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.file);
        const QString file = dir.filePath("erp-appserver.conf");
        WriteFile(file, c.file);
        const QStringList args = QStringList{"erp-appserver"} + c.args;
        // Tests the first character only, so "" selects the accepted branch; continue skips the
        // parser checks for refused cases.
        if (*c.error) {
            try {
                (void)ArgumentsWithConfigFile(args, options, file, {"init"});
                ADD_FAILURE() << "accepted";
            }
            catch (const Exception& e) {
                EXPECT_TRUE(QString(e.what()).contains(c.error)) << e.what();
            }
            continue;
        }
        QCommandLineParser parser;
        parser.addOptions(options);
        ASSERT_TRUE(parser.parse(ArgumentsWithConfigFile(args, options, file, {"init"})));
        EXPECT_EQ(parser.value("listen"), c.listen);
        EXPECT_EQ(parser.isSet("log-calls"), c.logCalls);
    }
}

// The trailing newline is dropped but inner spaces and symbols are kept; a file readable by group
// or others is refused even though the owner can read it, and so is a missing file.
TEST(ArquivoDeConfiguracao, SenhaSoDeArquivoQueSoODonoLe)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("db-password");
    WriteFile(file, "s3nh@ com espaço\n");
    EXPECT_EQ(ReadSecretFile(file), "s3nh@ com espaço");
    for (const QFile::Permissions open : {QFile::ReadGroup, QFile::ReadOther}) {
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | open);
        EXPECT_THROW((void)ReadSecretFile(file), Exception);
    }
    EXPECT_THROW((void)ReadSecretFile(dir.filePath("nenhum")), Exception);
}

// status stays 0 when no HTTP response arrives at all; ms is wall time of the single request.
struct Saude
{
    int status = 0;
    std::string body;
    qint64 ms = 0;
};

Saude GetSaude(int port)
{
    httplib::Client client("127.0.0.1", port);
    // A 30 s read timeout, far above the 2000 ms bound tested below, so a slow answer shows up as
    // a large ms rather than as no response.
    client.set_read_timeout(30, 0);
    QElapsedTimer timer;
    timer.start();
    const auto res = client.Get("/saude");
    Saude s;
    s.ms = timer.elapsed();
    if (res) {
        s.status = res->status;
        s.body = res->body;
    }
    return s;
}

TEST(ServidorInstalado, SaudeDizSeOBancoRespondeDentroDoLimiteESoIsso)
{
    if (!FirebirdServer::Available())
        GTEST_SKIP() << "the Firebird server is not installed (scripts/install-deps installs it)";
    FirebirdServer firebird;
    QString out;
    ASSERT_EQ(firebird.InitDatabase("erp.fdb", &out), 0) << out.toStdString();
    TestAppServer server;
    TestAppServerOptions options;
    options.serverDatabase = firebird.DatabaseSpec("erp.fdb");
    options.readerUser = FirebirdServer::ReaderUser;
    server.Start(options);
    const Saude ok = GetSaude(server.Port());
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, R"({"status":"ok"})");

    // The database server hangs (stopped, its connections open): the instance says so within the bound,
    // twice while the first probe still waits, and recovers when the database does.
    QFile pidFile(QFileInfo(firebird.DatabaseSpec("x").section(':', 1)).path() + "/server.pid");
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t firebirdPid = pid_t(pidFile.readAll().trimmed().toInt());
    ASSERT_GT(firebirdPid, 0);
    // SIGSTOP freezes the database server with its connections left open, so queries hang instead
    // of failing fast.
    ASSERT_EQ(::kill(firebirdPid, SIGSTOP), 0);
    for (int i = 0; i < 2; ++i) {
        const Saude down = GetSaude(server.Port());
        EXPECT_EQ(down.status, 503);
        EXPECT_EQ(down.body, R"({"status":"indisponivel"})");
        // The bound is 2000 ms plus 1500 ms of slack; the second probe runs while the instance's
        // first database check may still be hanging.
        EXPECT_LT(down.ms, 2000 + 1500);
    }
    ::kill(firebirdPid, SIGCONT);
    QElapsedTimer waited;
    waited.start();
    int status = 0;
    // Polls every 200 ms for up to 20 s after SIGCONT, since the instance needs time to notice the
    // database is back.
    while ((status = GetSaude(server.Port()).status) != 200 && waited.elapsed() < 20000)
        QThread::msleep(200);
    EXPECT_EQ(status, 200);
}

TEST(ServidorInstalado, AvisaOSystemdQuandoEstaProntoEQuandoPara)
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("notify").toUtf8();
    // A datagram socket bound at a temporary path stands in for the notify socket, so each message
    // the server sends is read as one datagram.
    const int sock = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    auto next = [sock] {
        pollfd p{sock, POLLIN, 0};
        // Waits up to 10 s per message; a timeout returns "(nothing)" so the comparison prints a
        // readable failure instead of blocking.
        if (poll(&p, 1, 10000) <= 0)
            return std::string("(nothing)");
        char buffer[256] = {};
        // Reads at most 255 bytes so the zeroed buffer keeps a terminator; a negative result
        // becomes an empty string.
        const ssize_t n = ::recv(sock, buffer, sizeof buffer - 1, 0);
        return std::string(buffer, size_t(std::max<ssize_t>(n, 0)));
    };
    TestAppServer server;
    {
        // NOTIFY_SOCKET is set only around Start and restored when the scope closes, so only this
        // server's start sees it.
        EnvironmentChange notify("NOTIFY_SOCKET", path);
        server.Start();
    }
    EXPECT_EQ(next(), "READY=1");
    // Stop must both exit with 0 and send STOPPING=1 before exiting.
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_EQ(next(), "STOPPING=1");
    ::close(sock);
}

TEST(ServidorInstalado, LogUmaLinhaPorEventoComNivelSemSenhaNemToken)
{
    const QString wrongPassword = "Err@da-9f3k";
    // Runs once as a terminal would see the log and once with JOURNAL_STREAM set, where each line
    // must start with a syslog priority such as <6> instead of a word level.
    for (const bool journal : {false, true}) {
        SCOPED_TRACE(journal ? "journal" : "terminal");
        TestAppServer server;
        {
            EnvironmentChange stream("JOURNAL_STREAM", journal ? QByteArray("8:1234") : QByteArray());
            TestAppServerOptions options;
            options.extraArgs = {"--log-calls"};
            server.Start(options);
        }
        EXPECT_FALSE(server.Call("TSMConexao.Autenticar",
                                 {TestAppServer::AutenticarRequest(TestAppServer::User, wrongPassword, 1)})
                         .ok());
        const QString token = server.SignIn();
        EXPECT_TRUE(server.Call("TSMConexao.DataHora", {}, token).ok());
        // A method name carrying a newline and a fake "info:" line; if written raw it would split
        // into a second line without a valid prefix and fail the level check below.
        const RawResponse badCall = server.Call("TSMConexao.DataHora\nfalso info: x", {}, token);
        EXPECT_NE(badCall.status, 0);
        EXPECT_EQ(server.Stop(), 0);
        const QString log = server.ServerLog();
        const QRegularExpression level(journal ? "^<[3-6]>" : "^(error|warning|notice|info): ");
        int calls = 0;
        for (const QString& line : log.split('\n', Qt::SkipEmptyParts)) {
            // The sign-in guard writes its own lines (user, address, time), without a level as yet.
            if (line.startsWith("sign-in "))
                continue;
            EXPECT_TRUE(level.match(line).hasMatch()) << line.toStdString();
            calls += line.contains("TSMConexao.DataHora") ? 1 : 0;
        }
        // Two lines name TSMConexao.DataHora: the good call and the malformed one, which must stay
        // on a single line.
        EXPECT_EQ(calls, 2) << log.toStdString();
        // Neither the rejected password, the real password nor the issued token may appear
        // anywhere in the log.
        for (const QString& secret : {wrongPassword, TestAppServer::Password, token})
            EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
    }
}

// Every user table's row count and a sum of its rows' hashes, computed by the database server: two
// databases with the same rows in their tables give the same map, in whatever order the rows are.
QMap<QString, QString> EveryTable(const QString& database)
{
    // A connection name per database lets the original and the restored copy be compared with
    // separate connections.
    const QString name = "comparar-" + database;
    QMap<QString, QString> tables;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", name);
        db.setDatabaseName(database);
        db.setUserName("SYSDBA");
        db.setPassword(qEnvironmentVariable("ISC_PASSWORD"));
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery columns(db);
        columns.setForwardOnly(true);
        // User tables only: system relations and views are skipped, and columns come in their
        // stored order so both databases build identical hash expressions.
        columns.exec("select trim(r.RDB$RELATION_NAME), trim(f.RDB$FIELD_NAME) from RDB$RELATIONS r "
                     "join RDB$RELATION_FIELDS f on f.RDB$RELATION_NAME = r.RDB$RELATION_NAME "
                     "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 and r.RDB$VIEW_BLR is null "
                     "order by 1, f.RDB$FIELD_POSITION");
        QMap<QString, QStringList> hashes;
        while (columns.next())
            hashes[columns.value(0).toString()] << "coalesce(hash(\"" + columns.value(1).toString() + "\"), -1)";
        for (auto it = hashes.constBegin(); it != hashes.constEnd(); ++it) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // Each row hash is reduced mod 1000000007 and summed, so row order does not matter;
            // the result reads "count/sum", and an empty table gives "0/0" through coalesce.
            if (!q.exec("select count(*) || '/' || coalesce(sum(mod(hash(" + it.value().join(" || ',' || ") +
                        "), 1000000007)), 0) from \"" + it.key() + "\"") ||
                !q.next())
                throw std::runtime_error(it.key().toStdString() + ": " + q.lastError().text().toStdString());
            tables.insert(it.key(), q.value(0).toString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return tables;
}

TEST(CopiaDeSeguranca, RestauradaTemAsMesmasLinhasDeUmBancoEmUso)
{
    if (!FirebirdServer::Available())
        GTEST_SKIP() << "the Firebird server is not installed (scripts/install-deps installs it)";
    FirebirdServer firebird;
    QTemporaryDir dir;
    // The instance takes its settings and passwords from files only.
    WriteFile(dir.filePath("db-password"), qgetenv("ISC_PASSWORD") + "\n");
    WriteFile(dir.filePath("db-reader-password"), qgetenv("ISC_READER_PASSWORD") + "\n");
    WriteFile(dir.filePath("erp-appserver.conf"),
              ("db-password-file = " + dir.filePath("db-password") + "\n" +
               "db-reader-password-file = " + dir.filePath("db-reader-password") + "\n" +
               "db-reader-user = " + FirebirdServer::ReaderUser + "\nlog-calls = true\n")
                  .toUtf8());
    const QByteArray owner = qgetenv("ISC_PASSWORD");
    TestAppServer server;
    {
        // Both database passwords are removed from the environment while the instance starts, so
        // it can only have read them from the files named in its configuration.
        EnvironmentChange noOwner("ISC_PASSWORD", QByteArray());
        EnvironmentChange noReader("ISC_READER_PASSWORD", QByteArray());
        TestAppServerOptions options;
        options.extraArgs = {"--config-file", dir.filePath("erp-appserver.conf")};
        options.serverDatabase = firebird.AddDemoDatabase();
        server.Start(options);
    }
    // In use: sessions made, keys taken, a session's reading connection attached.
    const QString token = server.SignIn();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(server.Call("TSMConexao.ProximoCodigo", {QString("PCP_APONTAMENTO"), 0}, token).ok());
    // A select through the instance attaches a session's reading connection, part of the database
    // being in use during the backup.
    ASSERT_FALSE(server.Rows("select first 1 CODIGO_CICLOPCP from PCP_CICLO_PRODUTIVO").isEmpty());
    EXPECT_TRUE(server.ServerLog().contains("TSMConexao.ProximoCodigo 200"));

    // Two older backups in the folder: the kept count of 2 removes the oldest.
    const QString folder = dir.filePath("copias/");
    QDir().mkpath(folder);
    for (const char* old : {"erp-20000101-000000.fbk", "erp-20000102-000000.fbk"})
        WriteFile(folder + old, "old");
    // Stays unset until the test ends, so the backup and restore commands get the owner password
    // only from --db-password-file.
    EnvironmentChange noOwner("ISC_PASSWORD", QByteArray());
    QElapsedTimer timer;
    timer.start();
    const QString password = dir.filePath("db-password");
    QString out;
    ASSERT_EQ(Tool({"--backup", folder, "--backup-keep", "2", "--db-password-file", password, "--database",
                    server.DatabasePath()},
                   &out),
              0)
        << out.toStdString();
    const qint64 backupMs = timer.elapsed();
    // With keep 2 the new backup makes three files and the oldest, 20000101, is removed; sorted by
    // name the older 20000102 comes first and the new backup second.
    const QStringList kept = QDir(folder).entryList({"*.fbk*"}, QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 2) << kept.join(' ').toStdString();
    EXPECT_EQ(kept[0], "erp-20000102-000000.fbk");

    const QString restored = firebird.DatabaseSpec("restaurado.fdb");
    timer.restart();
    ASSERT_EQ(Tool({"--restore", folder + kept[1], "--db-password-file", password, "--database", restored}, &out), 0)
        << out.toStdString();
    const qint64 restoreMs = timer.elapsed();
    // Never over a database that exists.
    EXPECT_NE(Tool({"--restore", folder + kept[1], "--db-password-file", password, "--database", restored}), 0);
    std::printf("backup of the demo database in use: %lld ms, restore: %lld ms, %lld bytes\n",
                static_cast<long long>(backupMs), static_cast<long long>(restoreMs),
                static_cast<long long>(QFileInfo(folder + kept[1]).size()));

    // EveryTable reads ISC_PASSWORD, so the owner password is put back before comparing.
    qputenv("ISC_PASSWORD", owner);
    const auto original = EveryTable(server.DatabasePath());
    const auto copy = EveryTable(restored);
    // More than 20 tables and over 10 with rows keep the comparison from passing on an almost
    // empty database.
    ASSERT_GT(original.size(), 20);
    EXPECT_EQ(original.keys(), copy.keys());
    int withRows = 0;
    for (auto it = original.constBegin(); it != original.constEnd(); ++it) {
        EXPECT_EQ(it.value(), copy.value(it.key())) << it.key().toStdString();
        withRows += it.value().startsWith("0/") ? 0 : 1;
    }
    EXPECT_GT(withRows, 10);
}

TEST(CopiaDeSeguranca, DoBancoEmbutidoComOServidorRodando)
{
    // The engine as the packaged units run it: shared mode, lock files in a folder of their own.
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("lock"));
    // Both variables last for the whole test, so the server and the backup command share the same
    // engine root and lock folder.
    EnvironmentChange root("FIREBIRD", VARIZO_SOURCE_DIR "/packaging/firebird");
    EnvironmentChange lock("FIREBIRD_LOCK", dir.filePath("lock").toUtf8());
    TestAppServer server;
    server.Start();
    const QString token = server.SignIn();
    QString out;
    ASSERT_EQ(Tool({"--backup", dir.filePath("copia.fbk"), "--database", server.DatabasePath()}, &out), 0)
        << out.toStdString();
    EXPECT_GT(QFileInfo(dir.filePath("copia.fbk")).size(), 10000);
    // The server must still answer on its existing session after the backup ran against its
    // database.
    EXPECT_TRUE(server.Call("TSMConexao.DataHora", {}, token).ok());
}
} // namespace
