/*
 * Implements the server connection: name=value parameters, a lazily built HTTP transport, the ping
 * that opens, the method metadata cache and JSON method calls, all guarded by m_ioLock. Every
 * request goes through Exchange, which builds the transport from the parameters on first use and
 * sends with the session token. Exchange turns transport failures, server error objects, non-200
 * statuses and unparsable bodies into exceptions. The transport is kept until Open fails or Close
 * runs, so parameters changed while it exists take effect only after that. Open must succeed
 * first; before it, MethodInfo and Call throw ESocketError.
 */
#include "ServerConnection.h"

#include "HttpTransport.h"

#include "DataPacket.h"
#include "WireProtocol.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <utility>

namespace {

// No time-out is asked as a week: long enough for any call, short enough for poll()'s int.
constexpr int kNoTimeoutSeconds = 7 * 24 * 3600;
constexpr int kConnectTimeoutSeconds = 15;

QString Address(const QString& host, const QString& port)
{
    return host + ":" + port;
}

QString StatusText(int status)
{
    switch (status) {
    case 400: return QStringLiteral("Bad Request");
    case 401: return QStringLiteral("Unauthorized");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("Not Found");
    case 413: return QStringLiteral("Payload Too Large");
    case 500: return QStringLiteral("Internal Server Error");
    case 502: return QStringLiteral("Bad Gateway");
    case 503: return QStringLiteral("Service Unavailable");
    default: return QStringLiteral("Error");
    }
}

// A read failure, the peer closing the connection, becomes EConnClosedGracefully; every other
// failure kind becomes ESocketError naming the address.
[[noreturn]] void ThrowTransport(const HttpReply& reply, const QString& address)
{
    const QString text = QString::fromStdString(reply.FailureText);
    switch (reply.Failed) {
    case HttpReply::Failure::Read:
        throw EConnClosedGracefully("Connection closed gracefully (" + address + ").");
    case HttpReply::Failure::ConnectionTimeout:
        throw ESocketError("Socket error: connection to " + address + " timed out.");
    case HttpReply::Failure::Connection:
        throw ESocketError("Socket error: could not connect to " + address + ".");
    case HttpReply::Failure::Write:
        throw ESocketError("Socket error: could not send to " + address + ".");
    case HttpReply::Failure::Tls:
        throw ESocketError("Socket error: TLS handshake with " + address + " failed (" + text + ").");
    default:
        throw ESocketError("Socket error: " + text + " (" + address + ").");
    }
}

} // namespace

struct TServerConnection::Transport
{
    std::unique_ptr<IHttpTransport> Client;
    QString Address;
    QByteArray Context; // "/datasnap/"
};

TServerConnection::TServerConnection()
    : m_params{"DriverUnit=Data.DBXDataSnap", "HostName=127.0.0.1", "Port=5700", "CommunicationProtocol=tcp/ip",
               "DatasnapContext=datasnap/"}
{
    RegisterDataPacketJson();
}

TServerConnection::~TServerConnection()
{
    Close();
}

QStringList TServerConnection::Params() const
{
    std::lock_guard lock(m_ioLock);
    return m_params;
}

void TServerConnection::SetParams(const QStringList& lines)
{
    std::lock_guard lock(m_ioLock);
    m_params = lines;
}

QString TServerConnection::Param(const QString& name) const
{
    std::lock_guard lock(m_ioLock);
    for (const QString& line : m_params) {
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void TServerConnection::SetParam(const QString& name, const QString& value)
{
    std::lock_guard lock(m_ioLock);
    for (QString& line : m_params) {
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0) {
            line = line.left(eq) + "=" + value;
            return;
        }
    }
    m_params.append(name + "=" + value);
}

void TServerConnection::EnsureTransport()
{
    if (m_transport)
        return;
    // EnsureTransport runs only under m_ioLock, held by its caller through Exchange, so the
    // parameter list is read here without locking again; values are trimmed, unlike Param's.
    auto value = [this](const char* name) {
        for (const QString& line : m_params) {
            const qsizetype eq = line.indexOf('=');
            if (eq >= 0 && line.left(eq).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return line.mid(eq + 1).trimmed();
        }
        return QString();
    };
    const QString host = value("HostName");
    const QString portText = value("Port");
    const QString protocol = value("CommunicationProtocol").toUpper();
    bool ok = false;
    const int port = portText.toInt(&ok);
    // An empty host or a port outside 1..65535 throws before any transport opens; for example,
    // Port=70000 or Port=abc.
    if (host.isEmpty() || !ok || port <= 0 || port > 65535)
        throw ESocketError("Socket error: invalid server address " + Address(host, portText) + ".");

    auto t = std::make_unique<Transport>();
    t->Address = Address(host, portText);
    // HTTPS is chosen only when the upper-cased protocol equals HTTPS; the default tcp/ip gives
    // plain HTTP.
    t->Client = OpenHttpTransport(host.toStdString(), port, protocol == "HTTPS", kConnectTimeoutSeconds);
    QString context = value("DatasnapContext");
    // Both slashes are ensured, so DatasnapContext=datasnap/ becomes /datasnap/ and request paths
    // are appended directly.
    if (!context.startsWith('/'))
        context.prepend('/');
    if (!context.endsWith('/'))
        context.append('/');
    t->Context = context.toUtf8();
    m_transport = std::move(t);
}

QJsonObject TServerConnection::Exchange(const QByteArray& path, const QByteArray& body, int timeoutSeconds,
                                       bool captureToken)
{
    // Caller holds m_ioLock.
    EnsureTransport();
    Transport& t = *m_transport;
    // A time-out of 0 or less becomes a week. For example, 0 sets read and write to 604800 seconds
    // and 30 sets both to 30; a value above a week keeps it for reading, while writing is capped
    // at a week.
    const int timeout = timeoutSeconds > 0 ? timeoutSeconds : kNoTimeoutSeconds;
    t.Client->SetTimeouts(timeout, std::min(timeout, kNoTimeoutSeconds));

    const std::string url = (t.Context + path).toStdString();
    // Counted before sending, so requests that fail in transit are counted too.
    m_requestsSent.fetch_add(1, std::memory_order_relaxed);
    HttpReply res = t.Client->Send(url, m_token.toStdString(), body.isNull() ? nullptr : body.constData(),
                                   size_t(body.size()));
    if (res.Failed != HttpReply::Failure::None)
        ThrowTransport(res, t.Address);

    // Only calls take the token an answer carries; pings and metadata requests leave the stored
    // one as it is.
    if (captureToken && !res.Token.empty())
        m_token = QByteArray::fromStdString(res.Token);

    const QByteArray answer = QByteArray::fromStdString(res.Body);
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &parseError);
    // An error object is turned into EServerError before the HTTP status is looked at, so a
    // non-200 answer carrying one reports the server's message and class rather than the status
    // line.
    if (doc.isObject()) {
        const QJsonObject o = doc.object();
        if (o.contains("error")) {
            const QJsonObject e = o.value("error").toObject();
            throw EServerError(e.value("message").toString(), e.value("class").toString());
        }
    }
    // Without an error object, the status line is reported, using the reply's own reason or else a
    // fixed text by code; for example, 503 with no reason gives "HTTP/1.1 503 Service
    // Unavailable".
    if (res.Status != 200) {
        const QString reason = !res.Reason.empty() ? QString::fromStdString(res.Reason) : StatusText(res.Status);
        throw EServerError("HTTP/1.1 " + QString::number(res.Status) + " " + reason, QString());
    }
    if (!doc.isObject())
        throw EServerError("Invalid answer from the server: " + parseError.errorString(), QString());
    return doc.object();
}

void TServerConnection::RequireOpen() const
{
    if (!m_connected)
        throw ESocketError("Socket error: the connection to the server is closed.");
}

void TServerConnection::Open()
{
    std::lock_guard lock(m_ioLock);
    if (m_connected)
        return;
    // Metadata and token are cleared before the ping, so a reopened connection asks for each
    // method's parameters again and starts without a session.
    m_methods.clear();
    m_token.clear();
    try {
        // Opening means the server answers: a host that does not is reported here, not at the first call.
        (void)Exchange(WireProtocol::kPingPath, QByteArray(), kConnectTimeoutSeconds, false);
    } catch (...) {
        // Dropping the transport on failure makes the next Open build it again from the current
        // parameters.
        m_transport.reset();
        throw;
    }
    m_connected = true;
}

void TServerConnection::Close()
{
    std::lock_guard lock(m_ioLock);
    if (m_transport && m_transport->Client)
        m_transport->Client->Stop();
    m_transport.reset();
    m_connected = false;
    m_methods.clear();
    m_token.fill('\0');
    m_token.clear();
}

bool TServerConnection::Connected() const
{
    std::lock_guard lock(m_ioLock);
    return m_connected;
}

bool TServerConnection::HasSessionToken() const
{
    std::lock_guard lock(m_ioLock);
    return !m_token.isEmpty();
}

void TServerConnection::ClearSessionToken()
{
    std::lock_guard lock(m_ioLock);
    m_token.fill('\0');
    m_token.clear();
}

TServerMethodInfo TServerConnection::MethodInfo(const QString& method)
{
    std::lock_guard lock(m_ioLock);
    RequireOpen();
    const QString key = method.toUpper();
    // Keys are upper-cased, so differently cased spellings of one method share one cache entry
    // until the next Open or Close.
    if (auto it = m_methods.constFind(key); it != m_methods.constEnd())
        return *it;
    const QJsonObject answer =
        Exchange(WireProtocol::kMetadataPath, WireProtocol::MetadataBody(method), kConnectTimeoutSeconds, false);
    TServerMethodInfo info = WireProtocol::ParseMetadata(method, answer);
    m_methods.insert(key, info);
    return info;
}

namespace {
thread_local QString t_requestId;
}

// This thread's previous id is kept and put back by the destructor, so a nested scope restores the
// outer id when it ends.
TRequestIdScope::TRequestIdScope(QString id) : m_previous(std::exchange(t_requestId, std::move(id))) {}

TRequestIdScope::~TRequestIdScope()
{
    t_requestId = std::move(m_previous);
}

QString TRequestIdScope::Current()
{
    return t_requestId;
}

QString TRequestIdScope::NewId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QJsonValue TServerConnection::Call(const QString& method, const QJsonArray& params, int timeoutSeconds)
{
    QJsonObject request{{"method", method}, {"params", params}};
    // The id comes from the calling thread's scope; the body is built before m_ioLock is taken, so
    // serialising does not happen under the lock.
    if (!t_requestId.isEmpty())
        request.insert("id", t_requestId);
    const QByteArray body = QJsonDocument(request).toJson(QJsonDocument::Compact);
    std::lock_guard lock(m_ioLock);
    RequireOpen();
    // Only the answer's result member is returned; an answer without one gives an undefined
    // QJsonValue.
    return Exchange(WireProtocol::kCallPath, body, timeoutSeconds, true).value("result");
}
