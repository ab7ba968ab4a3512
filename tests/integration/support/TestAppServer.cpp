/*
 * Runs the erp-appserver executable as a child process for integration tests and talks to it over
 * HTTP. Template builds one initialised database per demo flag by running the executable with
 * --init and --add-user. Start copies that database into the instance's temporary folder, unless
 * an external database is given, and launch starts the server, reading the bound port from its
 * first line of standard output. Post and Call send JSON with an optional X-Session-Token. Rows
 * and Scalar sign in once and reuse that token until Start or Restart clears it, while OwnerRows
 * stops the server, reads the file directly and restarts on the same port.
 */
#include "TestAppServer.h"

#include "DataPacket.h"
#include "Database.h"
#include "Passwords.h"
#include "SharedKeys.h"
#include "VariantJson.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>

#include <httplib.h>

#include <csignal>
#include <stdexcept>

#include <sys/prctl.h>

namespace {
QString Executable()
{
    return QString::fromUtf8(ERP_APPSERVER_EXECUTABLE);
}

// Appends the leak setting to any ASAN_OPTIONS already set, joined by ':' so earlier options stay:
// "halt_on_error=1" becomes "halt_on_error=1:detect_leaks=0", and an empty value becomes just
// "detect_leaks=0".
QProcessEnvironment ChildEnvironment(bool detectLeaks)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString asan = env.value("ASAN_OPTIONS");
    asan += QString(asan.isEmpty() ? "" : ":") + (detectLeaks ? "detect_leaks=1" : "detect_leaks=0");
    env.insert("ASAN_OPTIONS", asan);
    return env;
}

// Standard output and error are merged, so output holds everything the tool printed. The result is
// the exit code, or -1 when the process crashed or was killed after the five-minute wait.
int RunProcess(const QStringList& args, const QByteArray& input, QString* output, bool detectLeaks = false)
{
    QProcess p;
    p.setProcessEnvironment(ChildEnvironment(detectLeaks));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Executable(), args);
    if (!p.waitForStarted(30000))
        throw std::runtime_error("erp-appserver did not start: " + Executable().toStdString());
    if (!input.isEmpty())
        p.write(input);
    // The write channel is closed even with no input, so a tool reading stdin (the --add-user
    // password) sees end-of-file instead of waiting.
    p.closeWriteChannel();
    // On timeout the process is killed and reaped; its exit status is then not NormalExit, so the
    // return below gives -1.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
    }
    if (output)
        *output = QString::fromUtf8(p.readAll());
    // exitCode() only means something after a normal exit, hence the check.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// One initialised database per process and demo flag; servers start from copies of it.
QString Template(bool demo)
{
    // These statics are created once per process. The mutex keeps two threads asking for the same
    // flag from both running --init. The folder lives until exit, so cached paths stay valid for
    // every later Start.
    static QMutex mutex;
    static QTemporaryDir folder(QDir::tempPath() + "/varizo-appserver-template-XXXXXX");
    static QHash<bool, QString> templates;
    QMutexLocker lock(&mutex);
    if (templates.contains(demo))
        return templates.value(demo);
    QString path = folder.filePath(demo ? "demo.fdb" : "core.fdb");
    QString out;
    QStringList init{"--init", "--no-forced-writes", "--database", path};
    if (demo)
        init.append("--demo");
    // When either step fails nothing is cached, so a later call with the same flag runs the steps
    // again.
    if (RunProcess(init, {}, &out) != 0)
        throw std::runtime_error("erp-appserver --init failed:\n" + out.toStdString());
    // The password goes in on stdin followed by a newline, and the user and company come from the
    // class constants, so SignIn's defaults work on every copy.
    if (RunProcess({"--add-user", TestAppServer::User, "--company", QString::number(TestAppServer::Company),
                    "--full-name", "USUARIO DE TESTE", "--database", path},
                   (TestAppServer::Password + "\n").toUtf8(), &out) != 0)
        throw std::runtime_error("erp-appserver --add-user failed:\n" + out.toStdString());
    templates.insert(demo, path);
    return path;
}
} // namespace

QString TestAppServer::TemplateDatabase(bool demo)
{
    return Template(demo);
}

Variant RawResponse::value() const
{
    return VariantFromJson(result());
}

QString RawResponse::errorMessage() const
{
    return body.value("error").toObject().value("message").toString();
}

// folder holds this instance's database copy and server.log and is removed with the Impl.
// readerToken is mutable so the const Rows and Scalar can cache a session.
struct TestAppServer::Impl
{
    QTemporaryDir folder{QDir::tempPath() + "/varizo-appserver-XXXXXX"};
    TestAppServerOptions options;
    std::unique_ptr<QProcess> process;
    int port = 0;
    mutable QString readerToken;

    // An external serverDatabase always wins; otherwise the copy in folder is used.
    QString database() const
    {
        return options.serverDatabase.isEmpty() ? folder.filePath("erp.fdb") : options.serverDatabase;
    }
    QString log() const { return folder.filePath("server.log"); }

    // Start passes 0 so the server picks a free port; Restart passes the previous port. The
    // process replaces any earlier one.
    void launch(int wantedPort)
    {
        process = std::make_unique<QProcess>();
        // A test process that dies without its destructors must not leave servers behind.
        process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process->setProcessEnvironment(ChildEnvironment(options.detectLeaks));
        // Standard error is appended, not truncated, so after a Restart server.log and ServerLog
        // hold the output of every run. Standard output stays piped for the ready line.
        process->setStandardErrorFile(log(), QIODevice::Append);
        QStringList args{"--database", database(), "--listen", QString("127.0.0.1:%1").arg(wantedPort),
                         "--session-idle", QString::number(options.sessionIdleSeconds)};
        if (!options.readerUser.isEmpty())
            args << "--db-reader-user" << options.readerUser;
        // Each first worker opens its database connection before the server is ready; a test needs few
        // (more start as needed). A "--threads" among the extra arguments comes later and wins.
        args << "--threads" << "4";
        args += options.extraArgs;
        process->start(Executable(), args);
        if (!process->waitForStarted(30000))
            throw std::runtime_error("erp-appserver did not start");
        // Reads stdout until the first newline. A 60-second wait without data only ends the loop
        // when the process has stopped; while it runs, the loop keeps waiting. It also ends once
        // the process has exited and no bytes remain.
        QByteArray out;
        while (!out.contains('\n')) {
            if (!process->waitForReadyRead(60000) && process->state() != QProcess::Running)
                break;
            out += process->readAllStandardOutput();
            if (process->state() != QProcess::Running && !process->bytesAvailable())
                break;
        }
        const QByteArray marker = "listening on 127.0.0.1:";
        const qsizetype at = out.indexOf(marker);
        if (at < 0) {
            QFile f(log());
            f.open(QIODevice::ReadOnly);
            throw std::runtime_error("erp-appserver did not come up:\n" + out.toStdString() + f.readAll().toStdString());
        }
        port = out.mid(at + marker.size()).trimmed().toInt();
    }
};

TestAppServer::TestAppServer() : d(std::make_unique<Impl>())
{
    // The fixture speaks the wire itself (its owner calls), so it installs the packet codec as the
    // client's connection does.
    RegisterDataPacketJson();
}

TestAppServer::~TestAppServer()
{
    Stop();
}

// Stop comes first, so Start may be called again on the same instance and replaces the old process
// and database copy.
void TestAppServer::Start(const TestAppServerOptions& options)
{
    Stop();
    d->options = options;
    d->readerToken.clear();
    // With serverDatabase set, nothing is copied and that database is used as it stands.
    if (options.serverDatabase.isEmpty()) {
        // QFile::copy does not overwrite an existing file, so the previous copy is removed first.
        QFile::remove(d->database());
        if (!QFile::copy(TemplateDatabase(options.demo), d->database()))
            throw std::runtime_error("could not copy the template database");
        QFile::setPermissions(d->database(), QFile::ReadOwner | QFile::WriteOwner);
    }
    d->launch(0);
}

// Returns 0 when there is no process, including after an earlier Stop, because the process is
// reset below. Returns -1 when the process had to be killed after 20 s or did not exit normally. A
// process that already ended on its own still reports its exit code. d->port is kept for Restart.
int TestAppServer::Stop()
{
    if (!d->process)
        return 0;
    int code = -1;
    if (d->process->state() != QProcess::NotRunning) {
        d->process->terminate();
        if (!d->process->waitForFinished(20000)) {
            d->process->kill();
            d->process->waitForFinished();
        }
        else if (d->process->exitStatus() == QProcess::NormalExit)
            code = d->process->exitCode();
    }
    else if (d->process->exitStatus() == QProcess::NormalExit)
        code = d->process->exitCode();
    d->process.reset();
    return code;
}

// The port is read before Stop. The database is not copied again, so data written before the
// restart stays. launch is tried up to 21 times, 250 ms apart (about 5 s), and any failure is
// retried until the last, which is rethrown.
void TestAppServer::Restart()
{
    const int port = d->port;
    Stop();
    // The cached reader session belongs to the stopped process; clearing it makes the next Rows or
    // Scalar sign in against the new one.
    d->readerToken.clear();
    // The port was just released by the stopped server; it may take a moment to be bindable again.
    for (int attempt = 0;; ++attempt) {
        try {
            d->launch(port);
            return;
        }
        catch (const std::exception&) {
            if (attempt >= 20)
                throw;
            QThread::msleep(250);
        }
    }
}

bool TestAppServer::IsRunning() const
{
    return d->process && d->process->state() == QProcess::Running;
}

qint64 TestAppServer::ProcessId() const
{
    return d->process ? d->process->processId() : 0;
}

int TestAppServer::Port() const
{
    return d->port;
}

QString TestAppServer::DatabasePath() const
{
    return d->database();
}

QString TestAppServer::Folder() const
{
    return d->folder.path();
}

QString TestAppServer::ServerLog() const
{
    QFile f(d->log());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A new client per call, with a 120 s read timeout. The URL is "/" + Context() + path, so
// Post("call", ...) goes to "/datasnap/call". A failed connection returns the default RawResponse
// with status 0. A body that is not a JSON object parses to {}.
RawResponse TestAppServer::Post(const QString& path, const QByteArray& body, const QString& token) const
{
    httplib::Client client(Host().toStdString(), d->port);
    client.set_read_timeout(120, 0);
    httplib::Headers headers;
    if (!token.isEmpty())
        headers.emplace("X-Session-Token", token.toStdString());
    const std::string url = ("/" + Context() + path).toStdString();
    const auto res = client.Post(url.c_str(), headers, body.toStdString(), "application/json");
    RawResponse r;
    if (!res)
        return r;
    r.status = res->status;
    r.body = QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
    if (res->has_header("X-Session-Token"))
        r.token = QString::fromStdString(res->get_header_value("X-Session-Token"));
    return r;
}

// Builds {"method": method, "params": [...]}, each parameter converted with VariantToJson, and
// sends it compact to "call".
RawResponse TestAppServer::Call(const QString& method, const TVariantArray& params, const QString& token) const
{
    QJsonArray list;
    for (const Variant& v : params)
        list.append(VariantToJson(v));
    const QJsonObject body{{"method", method}, {"params", list}};
    return Post("call", QJsonDocument(body).toJson(QJsonDocument::Compact), token);
}

// Lines are joined with CRLF. The user is upper-cased, and the password goes through
// EncipherPassword. Sistema and Consumidor come from the shared keys, and Quebra carries the
// company, e.g. "Quebra=1" for company 1.
QString TestAppServer::AutenticarRequest(const QString& user, const QString& password, int company)
{
    const TChavesCompartilhadas& keys = TChavesCompartilhadas::Get();
    QStringList lines{
        "Sistema=" + QString::number(keys.IndicePrograma),
        "Quebra=" + QString::number(company),
        "DSAuthenticationUser=" + user.toUpper(),
        "DSAuthenticationPassword=" + EncipherPassword(password),
        "Plataforma=App",
        "IP=127.0.0.1",
        "Host=TESTE",
        "SistemaOperacional=Linux",
        "UsuarioSO=WIN32|",
        "App=Varizo.exe",
        "Consumidor=" + keys.IdentificadorConsumidor,
        "Versao=4",
    };
    return lines.join("\r\n");
}

QString TestAppServer::SignIn(const QString& user, const QString& password, int company) const
{
    const RawResponse r = Call("TSMConexao.Autenticar", {AutenticarRequest(user, password, company)});
    // Both a 200 answer with a result and a token header are required. The message is empty when
    // the answer had no error object.
    if (!r.ok() || r.token.isEmpty())
        throw std::runtime_error("sign-in refused: " + r.errorMessage().toStdString());
    return r.token;
}

// The reader query's answer is a packet object whose "v" member holds the packet JSON decoded
// below. The -1 and true are passed as they stand.
QList<TestRow> TestAppServer::Rows(const QString& sql) const
{
    if (d->readerToken.isEmpty())
        d->readerToken = SignIn();
    const RawResponse r = Call("TSMConexao.ExecuteReader", {sql, -1, true}, d->readerToken);
    if (!r.ok())
        throw std::runtime_error("query failed: " + r.errorMessage().toStdString());
    return PacketRowsFromJson(r.result().toObject().value("v"));
}

Variant TestAppServer::Scalar(const QString& sql) const
{
    if (d->readerToken.isEmpty())
        d->readerToken = SignIn();
    const RawResponse r = Call("TSMConexao.ExecuteScalar", {sql, true}, d->readerToken);
    if (!r.ok())
        throw std::runtime_error("query failed: " + r.errorMessage().toStdString());
    return r.value();
}

// running is read before stopping, so only a server that was running is restarted. The Database
// lives in the inner scope and its thread connection is closed before Restart, so the file is
// released before the server opens it again. Each row maps a column name to its value, converted
// using the field's precision.
QList<TestRow> TestAppServer::OwnerRows(const QString& sql)
{
    const bool running = IsRunning();
    if (running)
        Stop();
    QList<TestRow> rows;
    {
        DatabaseSettings settings;
        settings.Path = d->database();
        Database db(settings);
        rows = db.ReadTransaction([&](QSqlDatabase& conn) {
            QList<TestRow> out;
            QSqlQuery q = Database::Exec(conn, sql);
            while (q.next()) {
                TestRow row;
                const QSqlRecord record = q.record();
                for (int i = 0; i < record.count(); ++i)
                    row.insert(record.fieldName(i), Database::ToVariant(q.value(i), record.field(i).precision()));
                out.append(row);
            }
            return out;
        });
        db.CloseThreadConnection();
    }
    if (running)
        Restart();
    return rows;
}

// rows[0] is a QMap, so first() is the value of the alphabetically smallest column name. For the
// usual single-column query, that is the one selected value. An empty result or a row with no
// columns gives Null.
Variant TestAppServer::OwnerScalar(const QString& sql)
{
    const QList<TestRow> rows = OwnerRows(sql);
    return rows.isEmpty() || rows[0].isEmpty() ? Variant::Null() : rows[0].first();
}

// The server is not stopped here; callers stop it first. The tool's output is captured and
// dropped, and the result follows RunProcess: the exit code, or -1.
int TestAppServer::RunTool(const QStringList& args, const QByteArray& input) const
{
    QString out;
    return RunProcess(QStringList(args) << "--database" << d->database(), input, &out);
}

// Columns are keyed by name in a QMap, so two columns with the same name leave only the later
// one's value.
QList<TestRow> PacketRowsFromJson(const QJsonValue& packet)
{
    const TDataPacket p = TDataPacket::FromJson(packet);
    QList<TestRow> rows;
    for (int r = 0; r < p.RowCount(); ++r) {
        TestRow row;
        for (int c = 0; c < int(p.Fields().size()); ++c)
            row.insert(p.Fields()[size_t(c)].Name, p.Value(r, c));
        rows.append(row);
    }
    return rows;
}
