/*
 * Runs the application server process. It blocks the stop signals first, then parses the command
 * line with a settings file's lines placed in front of it. It then either does one task and exits
 * (backup, restore, schema set-up with optional demo data, adding a user, purging the audit trail)
 * or serves HTTP until a stop signal. The order of the checks matters: a backup with --init is
 * taken before the schema scripts run, and the database must exist before a purge or serving.
 * Serving also needs the reader grants updated, and systemd hears READY only after the socket is
 * bound and the workers have started.
 */
#include "AppServer.h"
#include "Audit.h"
#include "Backup.h"
#include "Board.h"
#include "ConfigFile.h"
#include "Database.h"
#include "Housekeeping.h"
#include "Log.h"
#include "Packets.h"
#include "Schema.h"
#include "ServerModules.h"
#include "Sessions.h"
#include "SharedKeys.h"
#include "Users.h"
#ifdef ERP_APPSERVER_WITH_ERP
#include "GrowthData.h"
#endif

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <sys/socket.h>
#include <sys/un.h>

#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {
// Logs the message with the program's prefix and returns exit status 1, so every caller can end
// with `return Fail(...)`.
int Fail(const QString& message)
{
    LogLine(LogLevel::Error, "erp-appserver: " + message);
    return 1;
}

// Used only when --config-file is not given and this file exists.
const QString DefaultConfigFile = "/etc/erp-appserver/erp-appserver.conf";

// Tells systemd (Type=notify) how the service stands: a datagram to the socket it names. Nothing
// when it names none (started by hand or by a test).
void NotifySystemd(const char* state)
{
    // No socket path means nothing to tell. Rejecting a path as long as sun_path keeps at least
    // one zero byte after the copy, because the address is zero-filled.
    const QByteArray path = qgetenv("NOTIFY_SOCKET");
    if (path.isEmpty() || size_t(path.size()) >= sizeof(sockaddr_un::sun_path))
        return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // A leading '@' marks a Linux abstract socket name, which the kernel expects as a leading NUL
    // byte.
    if (address.sun_path[0] == '@')
        address.sun_path[0] = '\0'; // an abstract socket
    // SOCK_CLOEXEC keeps the descriptor out of any child process.
    const int sock = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return;
    // The length covers only the path's bytes, with no terminator. An abstract name needs this,
    // because every byte within the given length is part of its name.
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(path.size()));
    (void)::sendto(sock, state, std::strlen(state), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), length);
    ::close(sock);
}

// A password: from its file when one is named, else from systemd's credential of that name
// (LoadCredential= in the unit), else from the environment variable.
QString Secret(const QString& file, const QString& credential, const char* variable)
{
    // A named file wins even when a credential or the variable is also present.
    if (!file.isEmpty())
        return ReadSecretFile(file);
    const QString credentials = qEnvironmentVariable("CREDENTIALS_DIRECTORY");
    if (!credentials.isEmpty() && QFileInfo::exists(credentials + "/" + credential))
        return ReadSecretFile(credentials + "/" + credential);
    return QProcessEnvironment::systemEnvironment().value(variable);
}

// Anything with a ':' is taken as host:/path and left as it is. For example "erp.fdb" becomes
// "<working folder>/erp.fdb", while "db:/data/erp.fdb" is unchanged.
QString DatabasePath(const QString& given)
{
    // A local file is made absolute so that the engine never depends on the working folder.
    return given.contains(':') ? given : QFileInfo(given).absoluteFilePath();
}

// --demo-years: the plant's history before the demo's days, as whole days (0: none).
struct DemoHistory
{
    // Days of history to generate before the demo data. 0 skips the growth step.
    int Days = 0;
    // Passed as given to the generator; the help text says one seed always yields the same rows.
    quint64 Seed = 1;
};

// Returns the process exit status. Demo data is refused on an existing database before anything is
// created or changed, so demo generators only ever fill a database made in this run.
int Init(Database& db, ServerModules& modules, bool demo, const QString& schemaDir, bool noForcedWrites,
         const DemoHistory& history = {})
{
    QElapsedTimer timer;
    timer.start();
    // Checked before Create, so `created` records whether this run made the file.
    const bool created = !db.Exists();
    if (demo && !created)
        return Fail("--demo só pode ser usado ao criar um banco de dados novo: " + db.Settings().Path);
    if (created)
        db.Create();
    // Only ever switched off here; nothing in this path turns forced writes back on.
    if (noForcedWrites)
        db.SetForcedWrites(false);
    // The audit triggers name every column of their tables, so a script could not change one while
    // they exist; they are made again below from the columns the scripts leave.
    if (!created)
        DropAuditTriggers(db);
    // An empty --schema-dir means the built-in scripts.
    const QList<SchemaScript> scripts = schemaDir.isEmpty() ? BuiltInSchemaScripts() : SchemaScriptsInFolder(schemaDir);
    const QStringList applied = ApplySchema(db, scripts);
    std::printf("%s: %lld script(s) applied\n", db.Settings().Path.toUtf8().constData(),
                static_cast<long long>(applied.size()));
    if (demo) {
        // Generators run in the order DemoGenerators yields them. stdout is flushed after each
        // name so progress shows before a long generator finishes.
        for (const auto& [name, generator] : modules.DemoGenerators()) {
            std::printf("demo: %s\n", name.toUtf8().constData());
            std::fflush(stdout);
            generator(db);
        }
#ifdef ERP_APPSERVER_WITH_ERP
        // Only an ERP build generates the history. Elsewhere --demo-years is checked but has no
        // effect.
        if (history.Days > 0)
            (void)GenerateErpGrowth(db, {.Days = history.Days, .Seed = history.Seed});
#endif
    }
    // After the demo, which is made data rather than anyone's change.
    EnsureAuditTriggers(db, modules.AuditedTables);
    // Releases this thread's connection before the process exits.
    db.CloseThreadConnection();
    // Only a local file has a size to report; a server path contains ':'.
    if (demo && !db.Settings().Path.contains(':'))
        std::printf("database: %.1f MB, made in %.1f s\n", double(QFileInfo(db.Settings().Path).size()) / 1e6,
                    double(timer.elapsed()) / 1000.0);
    return 0;
}

int PurgeAuditTrail(Database& db, const QString& before)
{
    // Only an ISO date (yyyy-mm-dd) parses. Rows older than that day's local midnight are removed.
    const QDate date = QDate::fromString(before, Qt::ISODate);
    if (!date.isValid())
        return Fail("data inválida em --purge-audit-before (use AAAA-MM-DD): " + before);
    const int removed = PurgeAudit(db, date.startOfDay());
    std::printf("audit trail: %d row(s) before %s removed\n", removed, date.toString(Qt::ISODate).toUtf8().constData());
    db.CloseThreadConnection();
    return 0;
}

// The password comes from the first line of standard input, so it never appears among the
// process's arguments. Reaching end of input or an empty line fails.
int AddUser(Database& db, const QString& login, int company, const QString& fullName)
{
    std::string password;
    if (!std::getline(std::cin, password) || password.empty())
        return Fail("a senha deve ser informada na primeira linha da entrada padrão");
    // Strips the carriage return of a CRLF line, so "secret\r" becomes "secret".
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    // The user is added or updated inside one write transaction. The printed login is upper-cased
    // and shown with the code the call returns.
    const int code = db.WriteTransaction([&](QSqlDatabase& conn) {
        return AddOrUpdateUser(conn, login, QString::fromStdString(password), fullName, company);
    });
    std::printf("user %s (%d) may sign in to company %d\n", login.toUpper().toUtf8().constData(), code, company);
    db.CloseThreadConnection();
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // Stop signals are taken by one waiting thread; every other thread inherits the block.
    sigset_t stopSignals;
    // The mask is set before QCoreApplication and before any thread starts, so every later thread
    // inherits it. Only the sigwait in signalWaiter then receives these signals. SIGUSR1 also
    // serves to wake that waiter when the server stops on its own.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("erp-appserver");
    InstallLogMessageHandler();

    QCommandLineParser parser;
    parser.setApplicationDescription("Reference ERP application server");
    parser.addHelpOption();
    // One list feeds both parsers and the settings-file merge, so a file's keys are matched
    // against the same options and defaults. A fourth element gives an option's default value.
    const QList<QCommandLineOption> optionList{
        {"config-file", "Settings file, one option a line as key = value (the command line wins). Read when "
                        "it exists: " + DefaultConfigFile + ".", "file"},
        {"init", "Create the database (when missing) and apply the schema scripts, then exit."},
        {"demo", "With --init on a new database: add the demonstration data."},
        {"demo-years", "With --demo: also N years (decimals allowed) of a 50-station plant's history.", "years"},
        {"demo-seed", "Seed of --demo-years; the same seed makes the same rows.", "number", "1"},
        {"no-forced-writes", "With --init: do not wait for the disk on every commit (tests, demos)."},
        {"schema-dir", "Apply the *.sql scripts of this folder instead of the built-in ones.", "folder"},
        {"add-user", "Add a user (password read from standard input), then exit.", "login"},
        {"company", "Company of --add-user.", "code", "1"},
        {"purge-audit-before", "Delete the audit trail's rows older than this date (as the database owner), then exit.",
         "yyyy-mm-dd"},
        {"full-name", "Full name of --add-user.", "name"},
        {"audit-keep-days", "Days of the audit trail the housekeeping keeps (0: all of it).", "days", "0"},
        {"backup", "Back the database up to this file, or into this folder as erp-<time>.fbk, then exit; with "
                   "--init, first (when the database exists).", "file"},
        {"backup-keep", "With --backup to a folder: keep only this many newest backups there (0: all).", "count", "0"},
        {"restore", "Restore this backup as the new database --database, then exit.", "file"},
        {"database", "Embedded database file, or host:/path of a Firebird server.", "path", "erp.fdb"},
        {"db-user", "Database user.", "user", "SYSDBA"},
        {"db-password-file", "File holding the database user's password, readable by its owner only (else "
                             "the credential db-password, else ISC_PASSWORD).", "file"},
        {"db-reader-password-file", "File holding the reading user's password, readable by its owner only "
                                    "(else the credential db-reader-password, else ISC_READER_PASSWORD).", "file"},
        {"db-reader-user", "Database user of the reading channel on a Firebird server (password from "
                           "ISC_READER_PASSWORD); the embedded engine needs none.", "user"},
        {"db-reader-role", "Role that holds the reading channel's grants.", "role", "VARIZO_LEITURA"},
        {"listen", "Address and port to listen on (port 0: any free port).", "host:port", "127.0.0.1:5700"},
        {"context", "URL prefix (the client's DatasnapContext).", "path", "datasnap/"},
        {"config", "Settings file with the keys shared with the client.", "file"},
        {"threads", "Worker threads.", "count", "48"},
        {"session-idle", "Seconds without calls after which a session expires.", "seconds", "1800"},
        {"max-body", "Largest request body accepted, in bytes.", "bytes", "8388608"},
        {"log-calls", "Log every call (method, status, time; never arguments)."},
        {"first-request-timeout", "Seconds a new connection may stay silent.", "seconds", "5"},
        {"idle-timeout", "Seconds a kept-alive connection may stay silent between requests.", "seconds", "10"},
        {"max-connections", "Connections served at once (worker threads grow up to this).", "count", "256"},
        {"max-connections-per-address", "Open connections one client address may hold.", "count", "64"},
        {"max-workers-per-address", "Requests of one client address served at once.", "count", "16"},
        {"request-timeout", "Seconds a request's head and body may take to arrive.", "seconds", "30"},
        {"statement-timeout", "Seconds a client's query may run before it is cancelled (0: no limit).", "seconds", "30"},
        {"signin-user-failures", "Failed sign-ins of one user before it is locked.", "count", "5"},
        {"signin-address-failures", "Failed sign-ins from one address before it is locked.", "count", "20"},
        {"signin-lock-seconds", "First lock after too many failed sign-ins; doubles with each further one.",
         "seconds", "30"},
        {"signin-remember-seconds",
         "Seconds a correct password is remembered, so the same operator's next sign-ins need no hash (0: never).",
         "seconds", "300"},
        {"tls-cert", "PEM certificate (chain) for HTTPS; with --tls-key.", "file"},
        {"tls-key", "PEM private key for HTTPS (else the credential tls-key).", "file"},
    };
    parser.addOptions(optionList);

    try {
        // The configuration file is found before the real parse: its settings go in front of the
        // command line's.
        QCommandLineParser first;
        // This pre-parse only finds --config-file. Its result is ignored, because errors and
        // --help are handled by parser.process below.
        first.addOptions(optionList);
        first.addHelpOption();
        (void)first.parse(app.arguments());
        // Precedence: an explicit --config-file, then the default file if it exists, else none.
        const QString configFile = first.isSet("config-file") ? first.value("config-file")
                                   : QFileInfo::exists(DefaultConfigFile) ? DefaultConfigFile
                                                                          : QString();
        // These are handed to ArgumentsWithConfigFile as one-shot names. They are the options that
        // make the program act once and exit, plus config-file itself.
        const QStringList oneShot{"config-file", "init", "demo", "add-user", "purge-audit-before", "backup", "restore"};
        parser.process(configFile.isEmpty() ? app.arguments()
                                            : ArgumentsWithConfigFile(app.arguments(), optionList, configFile, oneShot));

        // Get is called either way, so the shared keys are set up at start-up rather than on a
        // first request.
        if (parser.isSet("config"))
            TChavesCompartilhadas::Carregar(parser.value("config"));
        (void)TChavesCompartilhadas::Get();

        DatabaseSettings dbSettings;
        dbSettings.Path = DatabasePath(parser.value("database"));
        dbSettings.User = parser.value("db-user");
        dbSettings.Password = Secret(parser.value("db-password-file"), "db-password", "ISC_PASSWORD");
        // Shared by a lone --backup and by --init, which backs up before its scripts. The log line
        // reports the file written and each old backup deleted by --backup-keep.
        const auto backUp = [&] {
            const BackupOutcome b = BackupDatabase(dbSettings, parser.value("backup"), parser.value("backup-keep").toInt());
            LogLine(LogLevel::Info, QString("backup %1: %2 bytes in %3 ms").arg(b.File).arg(b.Bytes).arg(b.Milliseconds));
            for (const QString& old : b.Removed)
                LogLine(LogLevel::Info, "backup removed (kept count): " + old);
        };
        // A lone --backup returns before reader settings, module registration or any other option
        // is looked at.
        if (parser.isSet("backup") && !parser.isSet("init")) {
            backUp();
            return 0;
        }
        // Reached only without --backup, or with --backup and --init together. Restore also
        // returns before --init or serving.
        if (parser.isSet("restore")) {
            const qint64 ms = RestoreDatabase(dbSettings, parser.value("restore"));
            LogLine(LogLevel::Info, QString("restored %1 as %2 in %3 ms")
                                        .arg(parser.value("restore"), dbSettings.Path)
                                        .arg(ms));
            return 0;
        }
        ReaderSettings reader;
        reader.User = parser.value("db-reader-user");
        reader.Password = Secret(parser.value("db-reader-password-file"), "db-reader-password", "ISC_READER_PASSWORD");
        reader.Role = parser.value("db-reader-role");
        // A Firebird server needs a separate reading user. The embedded engine does not.
        if (dbSettings.Path.contains(':') && reader.User.isEmpty())
            return Fail("--db-reader-user é obrigatório com um servidor Firebird");
        Database db(dbSettings);
        db.SetReader(reader);

        ServerModules modules;
        SessionStore sessions(db, parser.value("session-idle").toInt());
        SignInLimits signIn;
        signIn.UserFailures = parser.value("signin-user-failures").toInt();
        signIn.AddressFailures = parser.value("signin-address-failures").toInt();
        // The lock time is raised to at least 1 second, so a value of 0 or less still gives a lock
        // that can double: 1, 2, 4 and so on.
        signIn.LockSeconds = std::max(1, parser.value("signin-lock-seconds").toInt());
        // A negative value becomes 0, which means passwords are never remembered.
        signIn.RememberSeconds = std::max(0, parser.value("signin-remember-seconds").toInt());
        RegisterCoreMethods(modules, sessions, signIn);
#ifdef ERP_APPSERVER_WITH_ERP
        RegisterErpModule(modules);
#endif

        // Schema scripts change the database: the copy from before them comes first.
        if (parser.isSet("init") && parser.isSet("backup") && db.Exists())
            backUp();
        if (parser.isSet("init")) {
            DemoHistory history;
            if (parser.isSet("demo-years")) {
                bool ok = false;
                const double years = parser.value("demo-years").toDouble(&ok);
                // Demo history needs --demo and 0 to 50 years. A non-number also fails here.
                if (!ok || years < 0 || years > 50 || !parser.isSet("demo"))
                    return Fail("--demo-years pede --demo e um número de anos entre 0 e 50: " + parser.value("demo-years"));
                // Whole days, rounded: 1.5 years is 547.875 days, so 548. 0 years gives 0, so no
                // history.
                history.Days = int(std::lround(years * 365.25));
                // A value that is not a number parses as 0, which is then used as the seed.
                history.Seed = parser.value("demo-seed").toULongLong();
            }
            return Init(db, modules, parser.isSet("demo"), parser.value("schema-dir"), parser.isSet("no-forced-writes"),
                        history);
        }
        if (parser.isSet("add-user"))
            return AddUser(db, parser.value("add-user"), parser.value("company").toInt(), parser.value("full-name"));
        // Both the purge and the server need an existing database. Only --init creates one.
        if (!db.Exists())
            return Fail("o banco de dados não existe (use --init): " + dbSettings.Path);
        if (parser.isSet("purge-audit-before"))
            return PurgeAuditTrail(db, parser.value("purge-audit-before"));

        const QString listen = parser.value("listen");
        const qsizetype colon = listen.lastIndexOf(':');
        AppServerOptions options;
        options.Host = colon > 0 ? listen.left(colon) : QString("127.0.0.1");
        bool portOk = false;
        options.Port = listen.mid(colon + 1).toInt(&portOk);
        // Port 0 is accepted and lets the system pick a port; Bind returns the one chosen.
        if (!portOk || options.Port < 0 || options.Port > 65535)
            return Fail("endereço inválido em --listen: " + listen);
        options.Context = parser.value("context");
        options.Threads = parser.value("threads").toInt();
        // Bodies of at least 1024 bytes are always accepted. A non-number parses as 0 and so
        // becomes 1024.
        options.MaxBodyBytes = size_t(std::max(1024LL, parser.value("max-body").toLongLong()));
        options.LogCalls = parser.isSet("log-calls");
        options.FirstRequestSeconds = parser.value("first-request-timeout").toInt();
        options.IdleSeconds = parser.value("idle-timeout").toInt();
        options.MaxConnections = parser.value("max-connections").toInt();
        options.MaxConnectionsPerAddress = parser.value("max-connections-per-address").toInt();
        options.MaxWorkersPerAddress = parser.value("max-workers-per-address").toInt();
        options.RequestSeconds = parser.value("request-timeout").toInt();
        options.StatementSeconds = parser.value("statement-timeout").toInt();
        options.TlsCertificate = parser.value("tls-cert");
        options.TlsKey = parser.value("tls-key");
        const QString credentials = qEnvironmentVariable("CREDENTIALS_DIRECTORY");
        // The systemd credential is used only when a certificate is given without a key file.
        if (options.TlsKey.isEmpty() && !options.TlsCertificate.isEmpty() && !credentials.isEmpty())
            options.TlsKey = credentials + "/tls-key";

        // Opening the database once here reports a bad path before the server says it is ready; the
        // reader's grants follow tables added since the last --init.
        (void)db.Connection();
        db.EnsureReaderGrants();
        sessions.Purge();
        db.CloseThreadConnection();

        AppServer server(modules, db, sessions, options);
        // The board is marked secure only when HTTPS is set up. It is installed before Bind and
        // before the workers start.
        const Board board(modules, db, sessions, BoardOptions{.Secure = !options.TlsCertificate.isEmpty()});
        board.Install(server);
        // Bind returns the real port, which is what gets printed, and is the only way to learn it
        // when --listen asked for port 0.
        const int port = server.Bind();
        server.StartWorkers();
        HousekeepingRules housekeepingRules;
        // Widened to 64 bits before multiplying by 1000.
        housekeepingRules.SessionIdleMs = qint64(sessions.IdleSeconds()) * 1000;
        // A negative value becomes 0, which keeps the whole audit trail.
        housekeepingRules.AuditKeepDays = std::max(0, parser.value("audit-keep-days").toInt());
        // Lives until main returns, so it covers the whole of server.Run.
        const Housekeeping housekeeping(db, housekeepingRules);
        // Takes the signal set by copy. Whichever of the three signals arrives first, systemd is
        // told the service is stopping and Stop makes Run return.
        std::thread signalWaiter([&server, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            NotifySystemd("STOPPING=1");
            server.Stop();
        });
        // Printed after Bind, so the real port is shown. The flush lets a pipe or test reading
        // stdout see it at once.
        std::printf("listening on %s:%d\n", options.Host.toUtf8().constData(), port);
        std::fflush(stdout);
        // READY is sent only after the socket is bound and the workers have started.
        NotifySystemd("READY=1");
        server.Run();
        // Wakes the waiter when the server ended on its own.
        kill(getpid(), SIGUSR1);
        // After a signal-driven stop the waiter has already returned, and the SIGUSR1 just sent
        // stays pending but blocked until the process exits.
        signalWaiter.join();
        LogLine(LogLevel::Notice, "erp-appserver: stopped");
        return 0;
    }
    catch (const std::exception& e) {
        // Any std::exception from parsing to serving ends the process with status 1 and its
        // message in the log.
        return Fail(ExceptionMessage(e));
    }
}
