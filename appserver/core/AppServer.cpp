#include "AppServer.h"

#include "AppliedRequests.h"
#include "DataPacket.h"
#include "Database.h"
#include "Health.h"
#include "Log.h"
#include "ServerModules.h"
#include "Sessions.h"
#include "VariantJson.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <condition_variable>
#include <cstring>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
class ERequestError : public Exception
{
public:
    ERequestError(int status, const QString& message) : Exception(message), Status(status) {}
    int Status;
};

QByteArray ErrorBody(const QString& message, const QString& className)
{
    const QJsonObject error{{"message", message}, {"class", className}};
    return QJsonDocument(QJsonObject{{"error", error}}).toJson(QJsonDocument::Compact);
}

FrontResponse Error(int status, const QString& message, const QString& className = "Exception")
{
    return {status, ErrorBody(message, className), {}};
}

QString ClassOf(const std::exception& e)
{
    if (dynamic_cast<const ESessionError*>(&e))
        return "ESessionError";
    if (dynamic_cast<const EDatabaseError*>(&e))
        return "EDatabaseError";
    if (dynamic_cast<const EConvertError*>(&e))
        return "EConvertError";
    return "Exception";
}

QJsonObject ParseObject(const QByteArray& body)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    if (err.error != QJsonParseError::NoError)
        throw ERequestError(400, "Requisição inválida: " + err.errorString());
    if (!doc.isObject())
        throw ERequestError(400, "Requisição inválida: o corpo deve ser um objeto JSON");
    return doc.object();
}

using Clock = std::chrono::steady_clock;

// Waits for events on sock until the deadline (and at most maxMs); true when they came.
bool WaitFor(int sock, short events, Clock::time_point deadline, int maxMs)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{sock, events, 0};
        const int r = ::poll(&p, 1, int(std::min<long long>(left, maxMs)));
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0 && !(p.revents & (POLLERR | POLLNVAL));
    }
}

// One connection as the library's request reader sees it. Reading a request (its head and body)
// has one deadline for the whole, so a client that sends a byte now and then cannot keep a worker
// longer than that; each wait is also bounded by the read time-out.
class FrontStream : public httplib::Stream
{
public:
    FrontStream(int sock, int readMs, int writeMs) : m_sock(sock), m_readMs(readMs), m_writeMs(writeMs) {}

    // Bytes already received and not read yet (a pipelined request).
    [[nodiscard]] virtual bool Buffered() const = 0;
    void SetDeadline(Clock::time_point deadline) { m_deadline = deadline; }

    bool is_readable() const override { return WaitFor(m_sock, POLLIN, m_deadline, m_readMs); }
    bool is_writable() const override
    {
        return WaitFor(m_sock, POLLOUT, Clock::now() + std::chrono::milliseconds(m_writeMs), m_writeMs);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
    socket_t socket() const override { return m_sock; }

protected:
    int m_sock;
    int m_readMs;
    int m_writeMs;
    Clock::time_point m_deadline = Clock::time_point::max();

private:
    void Address(bool remote, std::string& ip, int& port) const
    {
        sockaddr_storage a{};
        socklen_t length = sizeof a;
        const int r = remote ? ::getpeername(m_sock, reinterpret_cast<sockaddr*>(&a), &length)
                             : ::getsockname(m_sock, reinterpret_cast<sockaddr*>(&a), &length);
        std::array<char, NI_MAXHOST> host{};
        if (r != 0 || ::getnameinfo(reinterpret_cast<sockaddr*>(&a), length, host.data(), socklen_t(host.size()),
                                    nullptr, 0, NI_NUMERICHOST) != 0)
            return;
        ip = host.data();
        port = ntohs(a.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&a)->sin6_port
                                             : reinterpret_cast<sockaddr_in*>(&a)->sin_port);
    }
};

// A plain connection. The library reads the request head a byte at a time, so reads go through a
// buffer; a connection goes back to the accept loop only with that buffer empty.
class PlainStream final : public FrontStream
{
public:
    using FrontStream::FrontStream;

    bool Buffered() const override { return m_begin < m_end; }
    bool is_readable() const override { return Buffered() || FrontStream::is_readable(); }
    ssize_t read(char* ptr, size_t size) override
    {
        if (!Buffered()) {
            if (!is_readable())
                return -1;
            ssize_t n;
            do
                n = ::recv(m_sock, m_buffer.data(), m_buffer.size(), 0);
            while (n < 0 && errno == EINTR);
            if (n <= 0)
                return n;
            m_begin = 0;
            m_end = size_t(n);
        }
        const size_t n = std::min(size, m_end - m_begin);
        std::memcpy(ptr, m_buffer.data() + m_begin, n);
        m_begin += n;
        return ssize_t(n);
    }
    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t n;
        do
            n = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }

private:
    std::array<char, 4096> m_buffer{};
    size_t m_begin = 0;
    size_t m_end = 0;
};

// A TLS connection on a non-blocking socket; its session (SSL) lives with the connection, so an
// idle one waits in the accept loop like a plain one.
class TlsStream final : public FrontStream
{
public:
    TlsStream(int sock, SSL* ssl, int readMs, int writeMs) : FrontStream(sock, readMs, writeMs), m_ssl(ssl) {}

    bool Buffered() const override { return SSL_pending(m_ssl) > 0; }
    bool is_readable() const override { return Buffered() || FrontStream::is_readable(); }

    // The handshake, within the current deadline.
    bool Accept()
    {
        return Retry([this] { return SSL_accept(m_ssl); }) > 0;
    }
    ssize_t read(char* ptr, size_t size) override
    {
        return Retry([&] { return SSL_read(m_ssl, ptr, int(std::min<size_t>(size, INT_MAX))); });
    }
    ssize_t write(const char* ptr, size_t size) override
    {
        const auto writeDeadline = Clock::now() + std::chrono::milliseconds(m_writeMs);
        const auto readDeadline = std::exchange(m_deadline, writeDeadline);
        const ssize_t n = Retry([&] { return SSL_write(m_ssl, ptr, int(std::min<size_t>(size, INT_MAX))); });
        m_deadline = readDeadline;
        return n;
    }

private:
    template <class Op>
    ssize_t Retry(Op op)
    {
        for (;;) {
            ERR_clear_error();
            const int n = op();
            if (n > 0)
                return n;
            const int error = SSL_get_error(m_ssl, n);
            if (error == SSL_ERROR_WANT_READ) {
                if (!WaitFor(m_sock, POLLIN, m_deadline, m_readMs))
                    return -1;
            }
            else if (error == SSL_ERROR_WANT_WRITE) {
                if (!WaitFor(m_sock, POLLOUT, m_deadline, m_writeMs))
                    return -1;
            }
            else
                return error == SSL_ERROR_ZERO_RETURN ? 0 : -1;
        }
    }

    SSL* m_ssl;
};

// What becomes of a connection after a worker answered what had arrived on it: it waits for its next
// request in the accept loop (no worker), closes, or stops sending and is closed once the client has
// read the answer and closed too (or after a few seconds), so that the unread rest of a refused
// request does not reset the connection before the client reads why.
enum class AfterServe
{
    Wait,
    Close,
    Drain
};

// Set while a request is served when its connection must close after the answer (a request the
// server refused before reading its body, or one it could not read).
thread_local bool t_closeAfterAnswer = false;
// Set when one of the server's own handlers made the answer (not the library, for a request it
// could not read or route).
thread_local bool t_handlerAnswered = false;

// The library's server with the listening socket set from outside (it answers while that socket is
// valid) and the connections served one request at a time by the server's own workers.
template <class Base>
class FrontServer final : public Base
{
public:
    using Base::Base;
    void SetListening(socket_t sock) { this->svr_sock_ = sock; }

    [[nodiscard]] int ReadMs() const { return int(this->read_timeout_sec_ * 1000 + this->read_timeout_usec_ / 1000); }
    [[nodiscard]] int WriteMs() const
    {
        return int(this->write_timeout_sec_ * 1000 + this->write_timeout_usec_ / 1000);
    }

    // Serves the requests that have arrived on the connection, each within requestTime.
    AfterServe Serve(FrontStream& stream, std::chrono::milliseconds requestTime)
    {
        do {
            if (this->svr_sock_ == INVALID_SOCKET)
                return AfterServe::Close;
            stream.SetDeadline(Clock::now() + requestTime);
            t_closeAfterAnswer = false;
            t_handlerAnswered = false;
            bool closed = false;
            const bool answered = this->process_request(stream, false, closed, nullptr);
            if (t_closeAfterAnswer)
                return answered ? AfterServe::Drain : AfterServe::Close;
            if (!answered || closed)
                return AfterServe::Close;
        } while (stream.Buffered());
        return this->svr_sock_ != INVALID_SOCKET ? AfterServe::Wait : AfterServe::Close;
    }
};

// How a request is framed, checked before its body is read: a length and a chunked coding together
// (or two lengths) could be read one way here and another way by a balancer in front, and a length
// over the limit is refused without reading the body. Returns 0 when the request may be read.
int RefusedFraming(const httplib::Request& req, size_t maxBody)
{
    const size_t lengths = req.get_header_value_count("Content-Length");
    const size_t codings = req.get_header_value_count("Transfer-Encoding");
    if (lengths > 1 || (lengths && codings))
        return 400;
    if (codings > 1 || (codings && strcasecmp(req.get_header_value("Transfer-Encoding").c_str(), "chunked") != 0))
        return 501;
    if (lengths) {
        const std::string text = req.get_header_value("Content-Length");
        if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
            return 400;
        if (std::stoull(text) > maxBody)
            return 413;
    }
    return 0;
}

void SendFront(httplib::Response& res, const FrontResponse& r)
{
    t_handlerAnswered = true;
    res.status = r.Status;
    std::string contentType = "application/json; charset=utf-8";
    for (auto it = r.Headers.constBegin(); it != r.Headers.constEnd(); ++it) {
        const std::string name = it.key().toStdString();
        if (it.key().compare("Content-Type", Qt::CaseInsensitive) == 0)
            contentType = it.value().toStdString();
        else if (it.key().compare("Set-Cookie", Qt::CaseInsensitive) == 0)
            for (const QString& cookie : it.value().split('\n', Qt::SkipEmptyParts))
                res.headers.emplace(name, cookie.toStdString());
        else
            res.set_header(name, it.value().toStdString());
    }
    res.set_content(r.Body.toStdString(), contentType);
}

FrontRequest ToFrontRequest(const httplib::Request& req)
{
    FrontRequest out;
    out.Method = QString::fromStdString(req.method == "HEAD" ? std::string("GET") : req.method);
    out.Path = QString::fromStdString(req.path);
    if (const size_t q = req.target.find('?'); q != std::string::npos)
        out.Query = QString::fromStdString(req.target.substr(q + 1));
    for (const auto& [name, value] : req.headers) {
        const QString key = QString::fromStdString(name).toLower();
        const QString text = QString::fromStdString(value);
        const auto it = out.Headers.find(key);
        if (it == out.Headers.end())
            out.Headers.insert(key, text);
        else
            *it += (key == u"cookie" ? QStringLiteral("; ") : QStringLiteral(", ")) + text;
    }
    out.Body = QByteArray::fromStdString(req.body);
    out.Peer = QString::fromStdString(req.remote_addr);
    return out;
}

// The connection the current worker serves, for the "client went away" check.
thread_local int t_connectionSocket = -1;

bool PeerClosed(int sock)
{
    if (sock < 0)
        return false;
    pollfd p{sock, POLLRDHUP, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}

// A method name as it may appear in one log line.
QString LogSafe(const QString& text)
{
    QString out = text.left(200);
    for (QChar& c : out)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = '?';
    return out;
}

QJsonObject MethodJson(const MethodInfo& m)
{
    QJsonArray params;
    for (const ParamInfo& p : m.Params)
        params.append(QJsonObject{{"name", p.Name}, {"type", ParamTypeName(p.Type)}});
    if (m.Return)
        params.append(QJsonObject{{"name", "ReturnParameter"}, {"type", ParamTypeName(*m.Return)}});
    return QJsonObject{{"method", m.QualifiedName()}, {"params", params}};
}
// A request id is a short text of letters, digits, '-', '{' and '}' (a GUID in any of its forms).
bool ValidRequestId(const QJsonValue& id)
{
    if (!id.isString())
        return false;
    const QString text = id.toString();
    if (text.isEmpty() || text.size() > MaxRequestIdLength)
        return false;
    for (const QChar c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'{' && c != u'}')
            return false;
    return true;
}

} // namespace

struct AppServer::Impl
{
    Impl(ServerModules& m, Database& db, SessionStore& s, AppServerOptions o)
        : modules(m), database(db), sessions(s), options(std::move(o))
    {
    }
    ServerModules& modules;
    Database& database;
    SessionStore& sessions;
    AppServerOptions options;
    std::unique_ptr<httplib::Server> server;
    std::function<void(socket_t)> setListening;
    // An open connection, as the accept loop and the workers share it.
    struct Connection
    {
        int Sock;
        std::string Address;
        SSL* Ssl = nullptr; // a TLS connection's session, from its handshake on
    };
    // Serves the requests that have arrived on a connection.
    std::function<AfterServe(Connection&)> serveConnection;
    SSL_CTX* tlsContext = nullptr;

    int listenSocket = -1;
    int wakePipe[2] = {-1, -1};
    std::atomic<bool> stopping{false};

    std::mutex mutex;
    std::condition_variable jobReady;
    // Open connections by address (waiting and served), and by an id of their own (a socket number is
    // reused as soon as it is closed).
    std::map<std::string, int> perAddress;
    std::map<quint64, Connection> active;
    quint64 nextId = 0;
    // Connections with a request arriving: queued for a worker, or waiting for one of their address's
    // workers (an address holds at most MaxWorkersPerAddress, so its slow requests delay only its own).
    std::deque<quint64> jobs;
    std::map<std::string, int> working;
    std::map<std::string, std::deque<quint64>> waiting;
    // Connections a worker has answered, handed to the accept loop: kept-alive ones to wait for their
    // next request, closing ones to be drained.
    std::vector<quint64> parked;
    std::vector<quint64> draining;
    int idleWorkers = 0;
    std::vector<std::thread> threads;
    int warmed = 0;
    std::condition_variable warmedAll;

    // Closes a connection and forgets it. Called with the mutex held.
    void Release(quint64 id)
    {
        const auto it = active.find(id);
        if (it == active.end())
            return;
        if (--perAddress[it->second.Address] <= 0)
            perAddress.erase(it->second.Address);
        if (it->second.Ssl) {
            SSL_shutdown(it->second.Ssl);
            SSL_free(it->second.Ssl);
        }
        ::shutdown(it->second.Sock, SHUT_RDWR);
        ::close(it->second.Sock);
        active.erase(it);
    }

    void Wake() const
    {
        if (wakePipe[1] >= 0)
            (void)::write(wakePipe[1], "x", 1);
    }

    void Serve(quint64 id)
    {
        Connection connection;
        {
            std::lock_guard lock(mutex);
            const auto it = active.find(id);
            if (it == active.end())
                return;
            connection = it->second;
        }
        t_connectionSocket = connection.Sock;
        AfterServe after = AfterServe::Close;
        try {
            after = serveConnection(connection);
        }
        catch (...) {
        }
        t_connectionSocket = -1;
        std::lock_guard lock(mutex);
        const auto it = active.find(id);
        if (it != active.end())
            it->second.Ssl = connection.Ssl;
        else if (connection.Ssl)
            SSL_free(connection.Ssl);
        const std::string& address = connection.Address;
        if (--working[address] <= 0)
            working.erase(address);
        if (const auto queued = waiting.find(address); queued != waiting.end()) {
            const quint64 next = queued->second.front();
            queued->second.pop_front();
            if (queued->second.empty())
                waiting.erase(queued);
            Dispatch(next);
        }
        if (after == AfterServe::Wait && !stopping) {
            parked.push_back(id);
            Wake();
        }
        else if (after == AfterServe::Drain && !stopping) {
            ::shutdown(connection.Sock, SHUT_WR);
            draining.push_back(id);
            Wake();
        }
        else
            Release(id);
    }

    // Workers are started as the load needs them, up to MaxConnections, and then kept.
    void Worker(bool warm = false)
    {
        if (warm) {
            // Opening a database connection costs tens of milliseconds, and fifty at once on a busy
            // machine over a second: the first workers open theirs before the server says it is ready.
            // The reading connection waits for its first query: opening both doubled the start-up and
            // made the first answers slower when measured.
            try {
                (void)database.Connection();
            }
            catch (...) {
                // the first request on this worker reports it
            }
            std::lock_guard lock(mutex);
            ++warmed;
            warmedAll.notify_all();
        }
        std::unique_lock lock(mutex);
        for (;;) {
            ++idleWorkers;
            jobReady.wait(lock, [this] { return stopping || !jobs.empty(); });
            --idleWorkers;
            if (jobs.empty())
                return;
            const quint64 id = jobs.front();
            jobs.pop_front();
            lock.unlock();
            Serve(id);
            lock.lock();
        }
    }

    // Hands a connection with a request arriving to a worker, or queues it behind its address's
    // workers. Called with the mutex held.
    void Dispatch(quint64 id)
    {
        const auto it = active.find(id);
        if (it == active.end())
            return;
        int& busy = working[it->second.Address];
        if (busy >= std::max(1, options.MaxWorkersPerAddress)) {
            waiting[it->second.Address].push_back(id);
            return;
        }
        ++busy;
        jobs.push_back(id);
        if (idleWorkers < int(jobs.size()) && int(threads.size()) < std::max(2, options.MaxConnections))
            threads.emplace_back([this] { Worker(); });
        jobReady.notify_one();
    }

    void AcceptLoop();
};

AppServer::AppServer(ServerModules& modules, Database& database, SessionStore& sessions, AppServerOptions options)
    : d(std::make_unique<Impl>(modules, database, sessions, std::move(options)))
{
    // Packets travel inside variants on this wire: the server's side installs their codec.
    RegisterDataPacketJson();
    // A client that leaves while its answer (or a TLS alert) is written must not end the process.
    ::signal(SIGPIPE, SIG_IGN);
    if (!d->options.TlsCertificate.isEmpty() || !d->options.TlsKey.isEmpty()) {
        if (d->options.TlsCertificate.isEmpty() || d->options.TlsKey.isEmpty())
            throw Exception("--tls-cert e --tls-key devem ser informados juntos.");
        const QByteArray cert = d->options.TlsCertificate.toLocal8Bit();
        const QByteArray key = d->options.TlsKey.toLocal8Bit();
        auto tls = std::make_unique<FrontServer<httplib::SSLServer>>(cert.constData(), key.constData());
        if (!tls->is_valid())
            throw Exception("Não foi possível carregar o certificado e a chave TLS: " + d->options.TlsCertificate +
                            ", " + d->options.TlsKey);
        // TLS 1.2 offers only suites with forward secrecy and authenticated encryption; 1.3 has no others.
        SSL_CTX* ctx = tls->ssl_context();
        SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
        if (SSL_CTX_set_cipher_list(ctx, "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                                         "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                                         "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305") != 1)
            throw Exception("Não foi possível configurar as cifras TLS.");
        d->tlsContext = ctx;
        auto* raw = tls.get();
        d->setListening = [raw](socket_t sock) { raw->SetListening(sock); };
        d->serveConnection = [this, raw](Impl::Connection& c) {
            const auto requestTime = std::chrono::seconds(std::max(1, d->options.RequestSeconds));
            if (!c.Ssl) {
                c.Ssl = SSL_new(d->tlsContext);
                if (!c.Ssl)
                    return AfterServe::Close;
                ::fcntl(c.Sock, F_SETFL, ::fcntl(c.Sock, F_GETFL) | O_NONBLOCK);
                SSL_set_fd(c.Ssl, c.Sock);
                TlsStream handshake(c.Sock, c.Ssl, raw->ReadMs(), raw->WriteMs());
                handshake.SetDeadline(Clock::now() + requestTime);
                if (!handshake.Accept())
                    return AfterServe::Close;
            }
            TlsStream stream(c.Sock, c.Ssl, raw->ReadMs(), raw->WriteMs());
            return raw->Serve(stream, requestTime);
        };
        d->server = std::move(tls);
    }
    else {
        auto plain = std::make_unique<FrontServer<httplib::Server>>();
        auto* raw = plain.get();
        d->setListening = [raw](socket_t sock) { raw->SetListening(sock); };
        d->serveConnection = [this, raw](Impl::Connection& c) {
            PlainStream stream(c.Sock, raw->ReadMs(), raw->WriteMs());
            return raw->Serve(stream, std::chrono::seconds(std::max(1, d->options.RequestSeconds)));
        };
        d->server = std::move(plain);
    }
    QString context = d->options.Context;
    if (!context.startsWith('/'))
        context.prepend('/');
    if (!context.endsWith('/'))
        context.append('/');
    const std::string prefix = context.toStdString();
    auto& svr = *d->server;
    svr.set_tcp_nodelay(true);
    svr.set_keep_alive_max_count(100000);
    svr.set_keep_alive_timeout(std::max(1, d->options.IdleSeconds));
    svr.set_read_timeout(std::max(1, d->options.ReadSeconds), 0);
    svr.set_write_timeout(std::max(1, d->options.ReadSeconds), 0);
    svr.set_payload_max_length(d->options.MaxBodyBytes);

    svr.set_pre_routing_handler([maxBody = d->options.MaxBodyBytes](const httplib::Request& req,
                                                                     httplib::Response& res) {
        const int refused = RefusedFraming(req, maxBody);
        if (!refused)
            return httplib::Server::HandlerResponse::Unhandled;
        // The body was not read: nothing on this connection can be read as a request after it.
        t_closeAfterAnswer = true;
        res.status = refused;
        res.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
    });
    auto send = [](httplib::Response& res, const FrontResponse& r) { SendFront(res, r); };
    svr.Post(prefix + "call", [this, send](const httplib::Request& req, httplib::Response& res) {
        QHash<QString, QString> headers;
        for (const auto& [name, value] : req.headers)
            headers.insert(QString::fromStdString(name).toLower(), QString::fromStdString(value));
        send(res, Call(QByteArray::fromStdString(req.body), headers, QString::fromStdString(req.remote_addr)));
    });
    svr.Post(prefix + "metadata", [this, send](const httplib::Request& req, httplib::Response& res) {
        send(res, Metadata(QByteArray::fromStdString(req.body)));
    });
    svr.Get("/saude", [this, send](const httplib::Request&, httplib::Response& res) {
        send(res, HealthResponse(d->database));
    });
    svr.Get(prefix + "ping", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"result":"pong"})", "application/json; charset=utf-8");
    });
    svr.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (t_handlerAnswered || !res.body.empty())
            return;
        // An answer the library made itself, but for an unknown path, means the request could not be
        // read whole: the connection closes after it.
        if (res.status != 404) {
            t_closeAfterAnswer = true;
            res.set_header("Connection", "close");
        }
        QString message;
        switch (res.status) {
        case 404: message = "Recurso não encontrado"; break;
        case 413: message = "Requisição maior que o limite aceito pelo servidor"; break;
        case 400: message = "Requisição inválida"; break;
        case 501: message = "Codificação de transferência não suportada"; break;
        default: message = QString("Erro HTTP %1").arg(res.status); break;
        }
        res.set_content(ErrorBody(message, "Exception").toStdString(), "application/json; charset=utf-8");
    });
    svr.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content(ErrorBody("Erro interno do servidor", "Exception").toStdString(),
                        "application/json; charset=utf-8");
    });
}

AppServer::~AppServer()
{
    // Workers started without Run() (a failure between StartWorkers() and Run()).
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->jobReady.notify_all();
    for (std::thread& t : d->threads)
        if (t.joinable())
            t.join();
    if (d->listenSocket >= 0)
        ::close(d->listenSocket);
    for (int fd : d->wakePipe)
        if (fd >= 0)
            ::close(fd);
}

int AppServer::Bind()
{
    const std::string host = d->options.Host.toStdString();
    const std::string port = std::to_string(d->options.Port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.empty() ? nullptr : host.c_str(), port.c_str(), &hints, &list) != 0 || !list)
        throw Exception(QString("Não foi possível escutar em %1:%2").arg(d->options.Host).arg(d->options.Port));
    int sock = -1;
    for (addrinfo* a = list; a && sock < 0; a = a->ai_next) {
        sock = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (sock < 0)
            continue;
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(sock, a->ai_addr, a->ai_addrlen) != 0 || ::listen(sock, 512) != 0) {
            ::close(sock);
            sock = -1;
        }
    }
    freeaddrinfo(list);
    if (sock < 0)
        throw Exception(QString("Não foi possível escutar em %1:%2").arg(d->options.Host).arg(d->options.Port));
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(sock, reinterpret_cast<sockaddr*>(&bound), &length);
    const int boundPort = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                                      : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    fcntl(sock, F_SETFL, fcntl(sock, F_GETFL) | O_NONBLOCK);
    if (pipe2(d->wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Exception("Não foi possível criar o canal interno do servidor.");
    d->listenSocket = sock;
    d->setListening(sock);
    return boundPort;
}

void AppServer::Impl::AcceptLoop()
{
    // Connections waiting for a request without a worker: new ones (FirstRequestSeconds) and kept-alive
    // ones between requests (IdleSeconds).
    struct Pending
    {
        quint64 id;
        int sock;
        Clock::time_point deadline;
        bool draining = false; // what arrives is read and dropped until the client closes
    };
    std::vector<Pending> pending;
    const auto firstRequest = std::chrono::seconds(std::max(1, options.FirstRequestSeconds));
    const auto idle = std::chrono::seconds(std::max(1, options.IdleSeconds));
    while (!stopping) {
        std::vector<pollfd> fds{{listenSocket, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        for (const Pending& p : pending)
            fds.push_back({p.sock, POLLIN | POLLRDHUP, 0});
        if (poll(fds.data(), nfds_t(fds.size()), 100) < 0 && errno != EINTR)
            break;
        if (stopping)
            break;
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (::read(wakePipe[0], drain, sizeof drain) > 0) {
            }
        }
        const auto now = Clock::now();
        // Pending sockets that spoke (or hung up) go to a worker; silent ones past their time are closed.
        std::vector<Pending> still;
        {
            std::lock_guard lock(mutex);
            for (size_t i = 0; i < pending.size(); ++i) {
                const Pending& p = pending[i];
                const short ev = fds[i + 2].revents;
                if (p.draining && (ev & POLLIN) && now <= p.deadline) {
                    char drop[16384];
                    const ssize_t n = ::recv(p.sock, drop, sizeof drop, MSG_DONTWAIT);
                    if (n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR)))
                        still.push_back(p);
                    else
                        Release(p.id);
                }
                else if ((ev & POLLIN) && !p.draining)
                    Dispatch(p.id);
                else if ((ev & (POLLHUP | POLLERR | POLLRDHUP | POLLNVAL)) || now > p.deadline)
                    Release(p.id);
                else
                    still.push_back(p);
            }
            for (const quint64 id : parked)
                if (const auto it = active.find(id); it != active.end())
                    still.push_back({id, it->second.Sock, now + idle});
            parked.clear();
            for (const quint64 id : draining)
                if (const auto it = active.find(id); it != active.end())
                    still.push_back({id, it->second.Sock, now + std::chrono::seconds(2), true});
            draining.clear();
        }
        pending.swap(still);
        if (!(fds[0].revents & POLLIN))
            continue;
        for (;;) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            const int sock = ::accept4(listenSocket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
            if (sock < 0)
                break;
            char text[INET6_ADDRSTRLEN] = {};
            if (peer.ss_family == AF_INET6)
                inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr, text, sizeof text);
            else
                inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&peer)->sin_addr, text, sizeof text);
            const std::string address = text;
            quint64 id = 0;
            {
                std::lock_guard lock(mutex);
                int& count = perAddress[address];
                if (count >= std::max(1, options.MaxConnectionsPerAddress) ||
                    int(active.size()) >= std::max(2, options.MaxConnections) * 4) {
                    if (count == 0)
                        perAddress.erase(address);
                    ::close(sock);
                    continue;
                }
                ++count;
                id = ++nextId;
                active.emplace(id, Connection{sock, address});
            }
            const int yes = 1;
            setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            pending.push_back({id, sock, Clock::now() + firstRequest});
        }
    }
    std::lock_guard lock(mutex);
    for (const Pending& p : pending)
        Release(p.id);
    for (const quint64 id : parked)
        Release(id);
    for (const quint64 id : draining)
        Release(id);
    parked.clear();
    draining.clear();
}

void AppServer::StartWorkers()
{
    std::unique_lock lock(d->mutex);
    if (!d->threads.empty())
        return;
    const int count = std::clamp(d->options.Threads, 2, std::max(2, d->options.MaxConnections));
    for (int i = 0; i < count; ++i)
        d->threads.emplace_back([this] { d->Worker(true); });
    d->warmedAll.wait(lock, [&] { return d->warmed >= count || d->stopping; });
}

void AppServer::Run()
{
    StartWorkers();
    d->AcceptLoop();
    // Serving loops end after their current request once the listening socket is gone; reading
    // halves are shut so that none waits for a request that is still on its way.
    {
        std::lock_guard lock(d->mutex);
        d->setListening(INVALID_SOCKET);
        ::close(d->listenSocket);
        d->listenSocket = -1;
        std::vector<quint64> queued(d->jobs.begin(), d->jobs.end());
        for (const auto& [address, ids] : d->waiting)
            queued.insert(queued.end(), ids.begin(), ids.end());
        for (const quint64 id : queued)
            d->Release(id);
        d->jobs.clear();
        d->waiting.clear();
        for (const auto& [id, connection] : d->active)
            ::shutdown(connection.Sock, SHUT_RD);
    }
    d->jobReady.notify_all();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(d->mutex);
        threads.swap(d->threads);
    }
    for (std::thread& t : threads)
        t.join();
}

void AppServer::Stop()
{
    d->stopping = true;
    d->database.CancelAllReaders();
    d->Wake();
    d->jobReady.notify_all();
}

void AppServer::AddRoute(const QString& method, const QString& pathPrefix, FrontHandler handler)
{
    // The prefix is matched as text: every character of it is escaped for the library's pattern.
    std::string pattern;
    for (const char c : pathPrefix.toStdString()) {
        if (std::strchr(".^$|()[]{}*+?\\", c))
            pattern += '\\';
        pattern += c;
    }
    pattern += ".*";
    auto serve = [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        FrontResponse answer;
        try {
            answer = handler(ToFrontRequest(req));
        }
        catch (const std::exception& e) {
            std::fprintf(stderr, "route %s failed: %s\n", LogSafe(QString::fromStdString(req.path)).toUtf8().constData(),
                         LogSafe(ExceptionMessage(e)).toUtf8().constData());
            answer = Error(500, "Erro interno do servidor");
        }
        SendFront(res, answer);
    };
    auto& svr = *d->server;
    const QString m = method.toUpper();
    if (m == "GET")
        svr.Get(pattern, serve);
    else if (m == "POST")
        svr.Post(pattern, serve);
    else if (m == "PUT")
        svr.Put(pattern, serve);
    else if (m == "PATCH")
        svr.Patch(pattern, serve);
    else if (m == "DELETE")
        svr.Delete(pattern, serve);
    else if (m == "OPTIONS")
        svr.Options(pattern, serve);
    else
        throw Exception("Método HTTP não suportado numa rota: " + method);
}

FrontResponse AppServer::Call(const QByteArray& body, const QHash<QString, QString>& headers, const QString& peer) const
{
    QElapsedTimer timer;
    timer.start();
    QString method;
    FrontResponse response;
    try {
        const QJsonObject request = ParseObject(body);
        method = request.value("method").toString();
        if (method.isEmpty())
            throw ERequestError(400, "Requisição inválida: falta o nome do método");
        const QJsonValue paramsJson = request.value("params");
        if (!paramsJson.isUndefined() && !paramsJson.isNull() && !paramsJson.isArray())
            throw ERequestError(400, "Requisição inválida: \"params\" deve ser uma lista");
        const QJsonValue idJson = request.value("id");
        if (!idJson.isUndefined() && !idJson.isNull() && !ValidRequestId(idJson))
            throw ERequestError(400, QString("Requisição inválida: \"id\" deve ser um texto de 1 a %1 letras, "
                                             "dígitos, '-', '{' ou '}'")
                                         .arg(MaxRequestIdLength));
        const MethodInfo* info = d->modules.Methods.Find(method);
        if (!info)
            throw ERequestError(404, "Método \"" + method + "\" não encontrado no servidor");
        SessionInfo session;
        if (info->RequiresSession)
            session = d->sessions.Validate(headers.value("x-session-token"));
        TVariantArray args;
        try {
            for (const QJsonValue v : paramsJson.toArray())
                args.append(VariantFromJson(v));
        }
        catch (const std::exception& e) {
            throw ERequestError(400, "Requisição inválida: " + ExceptionMessage(e));
        }
        if (args.size() != info->Params.size())
            throw ERequestError(400, QString("Numero de parâmetros inválidos para a chamada do metodos \"%1\", "
                                             "esperado %2 encontrado %3")
                                         .arg(info->QualifiedName())
                                         .arg(info->Params.size())
                                         .arg(args.size()));
        for (qsizetype i = 0; i < args.size(); ++i)
            args[i] = ConvertToParamType(args[i], info->Params[i].Type);
        CallContext ctx(d->database, info->RequiresSession ? &session : nullptr);
        ctx.RequestHeaders = headers;
        ctx.RequestId = idJson.toString();
        ctx.PeerAddress = peer;
        ctx.StatementLimitMs = std::max(0, d->options.StatementSeconds) * 1000;
        if (const int sock = t_connectionSocket; sock >= 0)
            ctx.ClientGone = [sock] { return PeerClosed(sock); };
        Variant result = info->Handler(ctx, args);
        if (info->Return && *info->Return != ParamType::Variant && *info->Return != ParamType::Table)
            result = ConvertToParamType(result, *info->Return);
        else if (!info->Return)
            result = Variant();
        response.Body = QJsonDocument(QJsonObject{{"result", VariantToJson(result)}}).toJson(QJsonDocument::Compact);
        for (const auto& [name, value] : ctx.ResponseHeaders())
            response.Headers.insert(name, value);
    }
    catch (const ERequestError& e) {
        response = Error(e.Status, e.Message());
    }
    catch (const ESessionError& e) {
        response = Error(401, e.Message(), "ESessionError");
    }
    catch (const std::exception& e) {
        response = Error(200, ExceptionMessage(e), ClassOf(e));
    }
    catch (...) {
        response = Error(500, "Erro interno do servidor");
    }
    if (d->options.LogCalls || response.Status >= 500)
        LogLine(response.Status >= 500 ? LogLevel::Error : LogLevel::Info,
                QString("%1 %2 %3 ms").arg(LogSafe(method)).arg(response.Status).arg(timer.elapsed()));
    return response;
}

FrontResponse AppServer::Metadata(const QByteArray& body) const
{
    try {
        const QJsonObject request = body.trimmed().isEmpty() ? QJsonObject() : ParseObject(body);
        const QString method = request.value("method").toString();
        if (method.isEmpty()) {
            QJsonArray all;
            for (const MethodInfo* m : d->modules.Methods.All())
                all.append(MethodJson(*m));
            return {200, QJsonDocument(QJsonObject{{"result", QJsonObject{{"methods", all}}}}).toJson(QJsonDocument::Compact), {}};
        }
        const MethodInfo* info = d->modules.Methods.Find(method);
        if (!info)
            return Error(404, "Método \"" + method + "\" não encontrado no servidor");
        return {200, QJsonDocument(QJsonObject{{"result", MethodJson(*info)}}).toJson(QJsonDocument::Compact), {}};
    }
    catch (const ERequestError& e) {
        return Error(e.Status, e.Message());
    }
    catch (const std::exception& e) {
        return Error(500, ExceptionMessage(e));
    }
}
