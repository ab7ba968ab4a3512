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
    // Connections: a new one must send its first request within FirstRequestSeconds and a kept-alive
    // one its next within IdleSeconds (both wait without a worker); a request's head and body (and a
    // TLS handshake) must arrive whole within RequestSeconds, with no pause over ReadSeconds; one
    // address holds at most MaxConnectionsPerAddress connections and MaxWorkersPerAddress workers at a
    // time (its further requests wait for its own workers); workers grow from Threads up to MaxConnections.
    int FirstRequestSeconds = 5;
    int IdleSeconds = 10;
    int ReadSeconds = 10;
    int RequestSeconds = 30;
    int MaxConnectionsPerAddress = 64;
    int MaxWorkersPerAddress = 16;
    int MaxConnections = 256;
    // How long a reading statement (ExecuteReader, ExecuteScalar) may run; 0: no limit.
    int StatementSeconds = 30;
    // PEM files; both set: the server speaks HTTPS only.
    QString TlsCertificate;
    QString TlsKey;
};

// One answer of the front, before it becomes an HTTP response. Without a "Content-Type" header the
// body is sent as JSON; several "Set-Cookie" values go in one entry, separated by '\n'.
struct FrontResponse
{
    int Status = 200;
    QByteArray Body;
    QHash<QString, QString> Headers;
};

// One request as a route added with AddRoute sees it.
struct FrontRequest
{
    QString Method;                  // "GET", "POST"... ("GET" also for a HEAD request)
    QString Path;                    // decoded, without the query: "/painel/index.html"
    QString Query;                   // as sent, without the '?': "a=1&b=2"
    QHash<QString, QString> Headers; // names lower-cased; repeated ones joined ("cookie" with "; ")
    QByteArray Body;
    QString Peer;                    // the client's address as the server saw it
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

    // Answers requests of this method ("GET", "POST", "PUT", "PATCH", "DELETE", "OPTIONS") whose path
    // begins with pathPrefix (e.g. "/painel/"), on a worker thread like a call; add routes before Run().
    // The call, metadata and ping paths of the context come first. Throws on an unknown method.
    void AddRoute(const QString& method, const QString& pathPrefix, FrontHandler handler);

    // The dispatch the HTTP handlers use (headers with lower-case names).
    [[nodiscard]] FrontResponse Call(const QByteArray& body, const QHash<QString, QString>& headers,
                                     const QString& peer) const;
    [[nodiscard]] FrontResponse Metadata(const QByteArray& body) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
