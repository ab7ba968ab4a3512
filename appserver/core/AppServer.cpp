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

#include <array>
#include <atomic>
#include <cerrno>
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

// The HTTP library serves one accepted socket through a private member; the server runs its own
// accept loop (to hold silent connections without a worker and to count them per address) and hands
// each socket that has sent something to that member. Taking a private member's address is allowed
// in an explicit instantiation.
using ProcessSocketFn = bool (httplib::Server::*)(socket_t);
ProcessSocketFn ProcessAndCloseSocket();
template <ProcessSocketFn F>
struct ProcessSocketAccess
{
    friend ProcessSocketFn ProcessAndCloseSocket() { return F; }
};
template struct ProcessSocketAccess<&httplib::Server::process_and_close_socket>;

// A kept-alive plain connection as the library's request reader sees it. It reads the request head
// a byte at a time, so reads go through a buffer, kept from one request to the next.
class KeptSocketStream final : public httplib::Stream
{
public:
    KeptSocketStream(int sock, int readMs, int writeMs) : m_sock(sock), m_readMs(readMs), m_writeMs(writeMs) {}

    [[nodiscard]] bool Buffered() const { return m_begin < m_end; }

    bool is_readable() const override { return Wait(POLLIN, m_readMs); }
    bool is_writable() const override { return Wait(POLLOUT, m_writeMs); }
    ssize_t read(char* ptr, size_t size) override
    {
        if (!Buffered()) {
            if (!is_readable())
                return -1;
            const ssize_t n = Receive(m_buffer.data(), m_buffer.size());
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
    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
    socket_t socket() const override { return m_sock; }

private:
    bool Wait(short events, int ms) const
    {
        pollfd p{m_sock, events, 0};
        int r;
        do
            r = ::poll(&p, 1, ms);
        while (r < 0 && errno == EINTR);
        return r > 0 && !(p.revents & (POLLERR | POLLNVAL));
    }
    ssize_t Receive(char* ptr, size_t size) const
    {
        ssize_t n;
        do
            n = ::recv(m_sock, ptr, size, 0);
        while (n < 0 && errno == EINTR);
        return n;
    }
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

    int m_sock;
    int m_readMs;
    int m_writeMs;
    std::array<char, 4096> m_buffer{};
    size_t m_begin = 0;
    size_t m_end = 0;
};

// The library's server with the listening socket set from outside (its serving loops run while
// that socket is valid).
template <class Base>
class FrontServer final : public Base
{
public:
    using Base::Base;
    void SetListening(socket_t sock) { this->svr_sock_ = sock; }
    void SetIdle(time_t keepAliveSeconds) { this->keep_alive_timeout_sec_ = keepAliveSeconds; }

    // Serves a plain connection's requests until the client closes it, stays silent for the
    // keep-alive time or the server stops, then closes it. Between requests the worker waits in one
    // poll: the library's own wait (process_and_close_socket) looks every 10 ms and sleeps 1 ms
    // between looks, which with fifty kept-alive devices woke the server some 4,500 times a second
    // and delayed a request by up to a millisecond.
    void ServeKeptAlive(socket_t sock)
    {
        KeptSocketStream stream(sock, int(this->read_timeout_sec_ * 1000 + this->read_timeout_usec_ / 1000),
                                int(this->write_timeout_sec_ * 1000 + this->write_timeout_usec_ / 1000));
        for (bool first = true; this->svr_sock_ != INVALID_SOCKET; first = false) {
            if (!first && !stream.Buffered()) {
                pollfd p{sock, POLLIN, 0};
                int r;
                do
                    r = ::poll(&p, 1, int(this->keep_alive_timeout_sec_ * 1000));
                while (r < 0 && errno == EINTR);
                if (r <= 0 || !(p.revents & POLLIN))
                    break;
            }
            bool closed = false;
            if (!this->process_request(stream, false, closed, nullptr) || closed)
                break;
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
    }
};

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
    std::function<void(socket_t)> serveSocket; // serves an accepted socket's requests, then closes it

    int listenSocket = -1;
    int wakePipe[2] = {-1, -1};
    std::atomic<bool> stopping{false};

    // Connections by address (pending and served) and the sockets being served.
    std::mutex mutex;
    std::condition_variable jobReady;
    std::map<std::string, int> perAddress;
    // Open connections by an id of their own (a socket number is reused as soon as it is closed).
    struct Connection
    {
        int Sock;
        std::string Address;
    };
    std::map<quint64, Connection> active;
    quint64 nextId = 0;
    std::deque<quint64> jobs;
    int idleWorkers = 0;
    std::vector<std::thread> threads;
    int warmed = 0;
    std::condition_variable warmedAll;

    // Called with the mutex held.
    void Release(quint64 id)
    {
        const auto it = active.find(id);
        if (it == active.end())
            return;
        if (--perAddress[it->second.Address] <= 0)
            perAddress.erase(it->second.Address);
        active.erase(it);
    }

    void Serve(quint64 id, int sock)
    {
        t_connectionSocket = sock;
        try {
            serveSocket(sock);
        }
        catch (...) {
            ::close(sock);
        }
        t_connectionSocket = -1;
        std::lock_guard lock(mutex);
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
            const auto it = active.find(id);
            if (it == active.end())
                continue;
            const int sock = it->second.Sock;
            lock.unlock();
            Serve(id, sock);
            lock.lock();
        }
    }

    // Called with the mutex held.
    void Dispatch(quint64 id)
    {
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
    if (!d->options.TlsCertificate.isEmpty() || !d->options.TlsKey.isEmpty()) {
        if (d->options.TlsCertificate.isEmpty() || d->options.TlsKey.isEmpty())
            throw Exception("--tls-cert e --tls-key devem ser informados juntos.");
        const QByteArray cert = d->options.TlsCertificate.toLocal8Bit();
        const QByteArray key = d->options.TlsKey.toLocal8Bit();
        auto tls = std::make_unique<FrontServer<httplib::SSLServer>>(cert.constData(), key.constData());
        if (!tls->is_valid())
            throw Exception("Não foi possível carregar o certificado e a chave TLS: " + d->options.TlsCertificate +
                            ", " + d->options.TlsKey);
        auto* raw = tls.get();
        d->setListening = [raw](socket_t sock) { raw->SetListening(sock); };
        // A TLS connection's state lives in the library's own stream: its serving loop keeps it.
        d->serveSocket = [raw](socket_t sock) { (raw->*ProcessAndCloseSocket())(sock); };
        raw->SetIdle(std::max(1, d->options.IdleSeconds));
        d->server = std::move(tls);
    }
    else {
        auto plain = std::make_unique<FrontServer<httplib::Server>>();
        auto* raw = plain.get();
        d->setListening = [raw](socket_t sock) { raw->SetListening(sock); };
        d->serveSocket = [raw](socket_t sock) { raw->ServeKeptAlive(sock); };
        raw->SetIdle(std::max(1, d->options.IdleSeconds));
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

    auto send = [](httplib::Response& res, const FrontResponse& r) {
        res.status = r.Status;
        for (auto it = r.Headers.constBegin(); it != r.Headers.constEnd(); ++it)
            res.set_header(it.key().toStdString(), it.value().toStdString());
        res.set_content(r.Body.toStdString(), "application/json; charset=utf-8");
    };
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
        if (!res.body.empty())
            return;
        QString message;
        switch (res.status) {
        case 404: message = "Recurso não encontrado"; break;
        case 413: message = "Requisição maior que o limite aceito pelo servidor"; break;
        case 400: message = "Requisição inválida"; break;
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
    using Clock = std::chrono::steady_clock;
    struct Pending
    {
        quint64 id;
        int sock;
        Clock::time_point since;
    };
    std::vector<Pending> pending;
    const auto firstRequest = std::chrono::seconds(std::max(1, options.FirstRequestSeconds));
    while (!stopping) {
        std::vector<pollfd> fds{{listenSocket, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        for (const Pending& p : pending)
            fds.push_back({p.sock, POLLIN | POLLRDHUP, 0});
        if (poll(fds.data(), nfds_t(fds.size()), 100) < 0 && errno != EINTR)
            break;
        if (stopping)
            break;
        const auto now = Clock::now();
        // Pending sockets that spoke (or hung up) go to a worker; silent ones past their time are closed.
        std::vector<Pending> still;
        for (size_t i = 0; i < pending.size(); ++i) {
            const Pending& p = pending[i];
            const short ev = fds[i + 2].revents;
            std::lock_guard lock(mutex);
            if (ev & POLLIN) {
                Dispatch(p.id);
            }
            else if ((ev & (POLLHUP | POLLERR | POLLRDHUP | POLLNVAL)) || now - p.since > firstRequest) {
                Release(p.id);
                ::close(p.sock);
            }
            else
                still.push_back(p);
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
            pending.push_back({id, sock, Clock::now()});
        }
    }
    std::lock_guard lock(mutex);
    for (const Pending& p : pending) {
        Release(p.id);
        ::close(p.sock);
    }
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
        for (const quint64 id : d->jobs) {
            const auto it = d->active.find(id);
            if (it != d->active.end()) {
                ::close(it->second.Sock);
                d->active.erase(it);
            }
        }
        d->jobs.clear();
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
    if (d->wakePipe[1] >= 0)
        (void)::write(d->wakePipe[1], "x", 1);
    d->jobReady.notify_all();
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
