/*
 * An in-process HTTP server for wire tests, built on httplib and listening on a free loopback port
 * from a background thread. Tests register methods with Add. The metadata endpoint describes a
 * method's parameters and return type. The call endpoint records each request with its session
 * token, applies any queued failure, then runs the handler and wraps its result or exception
 * message as JSON. State used by both the test thread and the request threads lives in Impl under
 * its mutex; the ping and metadata counters are atomics.
 */
#include "FakeServer.h"

#include <httplib.h>

#include <QJsonDocument>

#include <chrono>
#include <thread>

// Shared between the test thread and httplib's request threads; every container here is read or
// changed under the mutex.
struct FakeServer::Impl
{
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    QMap<QString, Method> methods; // upper-case name
    QList<Received> calls;
    // Queued failures, used in the order they were added, one per call.
    QList<QPair<QString, int>> failures;
    // Counter behind the token-N values given to successful authentication calls.
    int tokens = 0;
};

namespace {
// Every reply is compact JSON with the given status, 200 unless told otherwise.
void Answer(httplib::Response& res, const QJsonObject& body, int status = 200)
{
    res.status = status;
    res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}
// The error body has the shape {"error":{"message":...,"class":...}}.
QJsonObject Error(const QString& message, const QString& cls = "Exception")
{
    return {{"error", QJsonObject{{"message", message}, {"class", cls}}}};
}
} // namespace

FakeServer::FakeServer() : d(std::make_unique<Impl>())
{
    d->server.Get("/datasnap/ping", [this](const httplib::Request&, httplib::Response& res) {
        ++m_pings;
        Answer(res, {{"result", "pong"}});
    });
    d->server.Post("/datasnap/metadata", [this](const httplib::Request& req, httplib::Response& res) {
        ++m_metadata;
        // Names are stored upper-cased, so lookup ignores case; an unknown name gets a 404 with
        // the same message a call would get.
        const QString name = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object().value("method").toString();
        std::lock_guard lock(d->mutex);
        auto it = d->methods.constFind(name.toUpper());
        if (it == d->methods.constEnd())
            return Answer(res, Error("Método \"" + name + "\" não encontrado no servidor"), 404);
        QJsonArray params;
        for (const auto& p : it->Params)
            params.append(QJsonObject{{"name", p.first}, {"type", p.second}});
        // The return type is sent as a last parameter named ReturnParameter, so an empty Return
        // adds nothing.
        if (!it->Return.isEmpty())
            params.append(QJsonObject{{"name", "ReturnParameter"}, {"type", it->Return}});
        Answer(res, {{"result", QJsonObject{{"method", name}, {"params", params}}}});
    });
    d->server.Post("/datasnap/call", [this](const httplib::Request& req, httplib::Response& res) {
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
        const QString name = body.value("method").toString();
        const QJsonArray params = body.value("params").toArray();
        Method method;
        QPair<QString, int> failure;
        {
            std::lock_guard lock(d->mutex);
            // Each call is recorded before any failure or lookup, so failed and unknown calls
            // still appear in Calls.
            d->calls.append({name, params, QString::fromStdString(req.get_header_value("X-Session-Token"))});
            // Exactly one queued failure is used per call, including a call to an unknown method.
            if (!d->failures.isEmpty())
                failure = d->failures.takeFirst();
            method = d->methods.value(name.toUpper());
            // Only an authentication call that is not being failed gets a fresh token; the counter
            // is incremented first, so the first token is token-1.
            if (name.compare("TSMConexao.Autenticar", Qt::CaseInsensitive) == 0 && failure.first.isEmpty())
                res.set_header("X-Session-Token", "token-" + std::to_string(++d->tokens));
        }
        // A queued failure takes precedence over the handler and is answered with its own status.
        if (!failure.first.isEmpty())
            return Answer(res, Error(failure.first), failure.second);
        if (!method.Handler)
            return Answer(res, Error("Método \"" + name + "\" não encontrado no servidor"), 404);
        // A handler that throws std::exception is answered with an error body, but with status
        // 200.
        try {
            Answer(res, {{"result", method.Handler(params)}});
        } catch (const std::exception& e) {
            Answer(res, Error(QString::fromUtf8(e.what())));
        }
    });
    // Binding before the thread starts makes the port known as soon as the constructor returns.
    d->port = d->server.bind_to_any_port("127.0.0.1");
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // stop() before the loop runs would be lost, so the server is only handed out once it runs.
    while (!d->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeServer::~FakeServer()
{
    // stop() ends listen_after_bind, which lets the thread be joined.
    d->server.stop();
    d->thread.join();
}

void FakeServer::Add(const QString& name, Method method)
{
    std::lock_guard lock(d->mutex);
    // Adding a name that already exists replaces the earlier method, whatever its case.
    d->methods.insert(name.toUpper(), method);
}

void FakeServer::FailNextCall(const QString& message, int status)
{
    std::lock_guard lock(d->mutex);
    d->failures.append({message, status});
}

int FakeServer::Port() const
{
    return d->port;
}

QList<FakeServer::Received> FakeServer::Calls() const
{
    std::lock_guard lock(d->mutex);
    return d->calls;
}

// Counts the recorded calls whose name matches, ignoring case.
int FakeServer::CallCount(const QString& method) const
{
    std::lock_guard lock(d->mutex);
    int n = 0;
    for (const Received& r : d->calls)
        n += r.Method.compare(method, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return n;
}
