/*
 * Runs a Firebird server for the integration tests through a bash script. The server gets its own
 * temporary folder and a free loopback port. Before the script starts it, the constructor puts
 * random passwords into the process environment, where the script and later child processes
 * inherit them; the destructor asks the script to stop the server. AddDemoDatabase copies the
 * template database into the folder, DatabaseSpec names a database in it for a client, and
 * InitDatabase runs the application server's initialisation on such a database.
 */
#include "FirebirdServer.h"

#include "TestAppServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <stdexcept>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
QString Script()
{
    return QString::fromUtf8(VARIZO_FIREBIRD_SERVER_SCRIPT);
}

// Waits up to 120000 ms and kills the script if it has not finished by then. A crashed or killed
// script yields -1, and its output and errors come back merged.
int RunScript(const QStringList& args, QString* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("bash", QStringList{Script()} + args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
    }
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Binding to port 0 lets the system pick a free port, which getsockname reads back. The socket is
// then closed, so the server can bind the port itself.
int FreePort()
{
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    int port = 0;
    if (::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        port = ntohs(addr.sin_port);
    ::close(sock);
    if (port == 0)
        throw std::runtime_error("no free port for the Firebird server");
    return port;
}

// Twenty characters drawn from 56 letters and digits, with l, o, I, O, 0 and 1 left out. sizeof
// letters - 1 leaves out the terminating NUL.
QByteArray RandomPassword()
{
    static const char letters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QByteArray out;
    for (int i = 0; i < 20; ++i)
        out += letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
    return out;
}
} // namespace

struct FirebirdServer::Impl
{
    // The folder and everything the server wrote into it are removed when Impl is destroyed.
    QTemporaryDir folder{QDir::tempPath() + "/varizo-firebird-XXXXXX"};
    int port = 0;
};

bool FirebirdServer::Available()
{
    return RunScript({"available"}) == 0;
}

FirebirdServer::FirebirdServer() : d(std::make_unique<Impl>())
{
    if (!d->folder.isValid())
        throw std::runtime_error("no temporary folder for the Firebird server");
    // The passwords must be in the environment before the start command runs, since the script
    // only sees what it inherits.
    qputenv("ISC_PASSWORD", RandomPassword());
    qputenv("ISC_READER_PASSWORD", RandomPassword());
    d->port = FreePort();
    QString out;
    if (RunScript({"start", d->folder.path(), QString::number(d->port), ReaderUser}, &out) != 0)
        throw std::runtime_error("the Firebird server did not start:\n" + out.toStdString());
}

// The destructor body runs before the member d is destroyed, so the folder still exists when the
// script is told to stop.
FirebirdServer::~FirebirdServer()
{
    (void)RunScript({"stop", d->folder.path()});
}

int FirebirdServer::Port() const
{
    return d->port;
}

QString FirebirdServer::AddDemoDatabase(const QString& name) const
{
    const QString path = d->folder.filePath(name);
    QFile::remove(path);
    if (!QFile::copy(TestAppServer::TemplateDatabase(true), path))
        throw std::runtime_error("could not copy the demo database for the Firebird server");
    // Only the owner may read and write the copy.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return DatabaseSpec(name);
}

QString FirebirdServer::DatabaseSpec(const QString& name) const
{
    return QString("127.0.0.1/%1:%2").arg(d->port).arg(d->folder.filePath(name));
}

int FirebirdServer::InitDatabase(const QString& name, QString* output) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Appends detect_leaks=0 to any existing ASAN_OPTIONS, with a ":" between them: "a=1" becomes
    // "a=1:detect_leaks=0".
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + (env.contains("ASAN_OPTIONS") ? ":" : "") + "detect_leaks=0");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromUtf8(ERP_APPSERVER_EXECUTABLE),
            {"--init", "--no-forced-writes", "--database", DatabaseSpec(name), "--db-reader-user", ReaderUser});
    // Initialisation may take up to 300000 ms, after which the process is killed and -1 returned.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
    }
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
