#pragma once

#include "WireDataTypes.h"
#include "WireErrors.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// One declared parameter of a server method, as the server's metadata lists it.
struct TServerParameter
{
    QString Name;
    TDataType DataType = TDataType::UNKNOWN;
};

// The parameter list of one server method; the return value, when there is one, is the last
// parameter, named "ReturnParameter".
struct TServerMethodInfo
{
    QString Name;
    QList<TServerParameter> Parameters;
};

// While it lives, every call this thread makes carries this request id ("id" in the call's body).
// The call layer repeats a call after a lost connection with the same id, and the server stores an
// apply with an id it has already stored only once (docs/protocol.md, "Repeated applies").
class TRequestIdScope
{
public:
    explicit TRequestIdScope(QString id);
    ~TRequestIdScope();
    TRequestIdScope(const TRequestIdScope&) = delete;
    TRequestIdScope& operator=(const TRequestIdScope&) = delete;

    // The id of this thread's calls now; empty outside a scope.
    [[nodiscard]] static QString Current();
    // A new id (a GUID without braces).
    [[nodiscard]] static QString NewId();

private:
    QString m_previous;
};

// A link to the application server: name=value parameters, open/close, and the HTTP/JSON exchange
// of docs/protocol.md. The session token lives here, in memory only.
//
// Two locks: CallLock() serialises whole calls (held by asynchronous calls for their full length,
// reconnection and retry included); an inner lock keeps each single HTTP exchange atomic so that the
// re-authentication a waiting worker forwards to the UI thread can use the link meanwhile.
class TServerConnection
{
public:
    TServerConnection();
    ~TServerConnection();
    TServerConnection(const TServerConnection&) = delete;
    TServerConnection& operator=(const TServerConnection&) = delete;

    // Parameter lines "Name=Value"; names compare without regard to case.
    [[nodiscard]] QStringList Params() const;
    void SetParams(const QStringList& lines);
    [[nodiscard]] QString Param(const QString& name) const;
    void SetParam(const QString& name, const QString& value);

    [[nodiscard]] QString HostName() const { return Param("HostName"); }
    [[nodiscard]] QString Port() const { return Param("Port"); }

    // Connects and asks the server whether it answers; throws ESocketError when it does not.
    void Open();
    // Drops the transport, the method metadata and the session token. Never throws.
    void Close();
    [[nodiscard]] bool Connected() const;

    [[nodiscard]] std::mutex& CallLock() { return m_callLock; }

    // Parameter list of a method, asked once per open connection.
    [[nodiscard]] TServerMethodInfo MethodInfo(const QString& method);

    // Calls a method with already typed JSON arguments; returns the typed JSON result.
    // timeoutSeconds 0 means no time-out. Throws ESocketError, EConnClosedGracefully, EServerError.
    [[nodiscard]] QJsonValue Call(const QString& method, const QJsonArray& params, int timeoutSeconds);

    // HTTP requests this object has sent so far (pings and metadata included): one is one round trip.
    [[nodiscard]] int64_t RequestsSent() const { return m_requestsSent.load(std::memory_order_relaxed); }

    [[nodiscard]] bool HasSessionToken() const;
    void ClearSessionToken();

private:
    struct Transport;
    [[nodiscard]] QJsonObject Exchange(const QByteArray& path, const QByteArray& body, int timeoutSeconds,
                                      bool captureToken);
    void EnsureTransport();
    void RequireOpen() const;

    mutable std::mutex m_ioLock;
    std::mutex m_callLock;
    QStringList m_params;
    std::unique_ptr<Transport> m_transport;
    bool m_connected = false;
    QByteArray m_token;
    QHash<QString, TServerMethodInfo> m_methods; // key: upper-case method name
    std::atomic<int64_t> m_requestsSent = 0;
};
