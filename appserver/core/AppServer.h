#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

class Database;
class ServerModules;
class SessionStore;

struct AppServerOptions
{
    QString Host = "127.0.0.1";
    int Port = 5700; // 0: any free port
    QString Context = "datasnap/";
    int Threads = 48;
    size_t MaxBodyBytes = size_t{8} * 1024 * 1024;
    bool LogCalls = false;
    // Connections: a new one must send its first request within FirstRequestSeconds (it holds no
    // worker meanwhile); a kept-alive one is closed after IdleSeconds of silence; one address holds
    // at most MaxConnectionsPerAddress at a time; workers grow from Threads up to MaxConnections.
    int FirstRequestSeconds = 5;
    int IdleSeconds = 10;
    int ReadSeconds = 10;
    int MaxConnectionsPerAddress = 64;
    int MaxConnections = 256;
    // How long a reading statement (ExecuteReader, ExecuteScalar) may run; 0: no limit.
    int StatementSeconds = 30;
    // PEM files; both set: the server speaks HTTPS only.
    QString TlsCertificate;
    QString TlsKey;
};

// One answer of the front, before it becomes an HTTP response.
struct FrontResponse
{
    int Status = 200;
    QByteArray Body;
    QHash<QString, QString> Headers;
};

// A request for a route added with AddRoute.
struct FrontRequest
{
    QString Method; // "GET", "POST"
    QString Path;   // decoded, from the first '/'
    QHash<QString, QString> Query;
    QHash<QString, QString> Headers; // lower-case names
    QByteArray Body;
    QString Peer;
};
using FrontHandler = std::function<FrontResponse(const FrontRequest&)>;

// The HTTP front: decodes calls, checks the session, runs the method, encodes the answer.
class AppServer
{
public:
    AppServer(ServerModules& modules, Database& database, SessionStore& sessions, AppServerOptions options);
    ~AppServer();

    // Binds the listening socket; returns the port (the chosen one when Port is 0). Throws on failure.
    int Bind();
    // Starts the first workers (Threads) and waits until each has opened its database connection, so
    // the first requests do not wait for that; Run() does it when it was not done before.
    void StartWorkers();
    // Serves until Stop(); returns when every worker has finished.
    void Run();
    // Safe from any thread, also a signal-handling one.
    void Stop();

    // The dispatch the HTTP handlers use (headers with lower-case names).
    [[nodiscard]] FrontResponse Call(const QByteArray& body, const QHash<QString, QString>& headers,
                                     const QString& peer) const;
    [[nodiscard]] FrontResponse Metadata(const QByteArray& body) const;

    // Serves every path that starts with pathPrefix for this method ("GET" or "POST") with handler,
    // run on the connection's worker. A "Content-Type" header of the answer is its body's type
    // (JSON otherwise). Add routes before Run().
    void AddRoute(const QString& method, const QString& pathPrefix, FrontHandler handler);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
