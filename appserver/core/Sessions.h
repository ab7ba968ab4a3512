#pragma once

#include "Exceptions.h"
#include "MethodRegistry.h"

#include <QHash>
#include <QString>

#include <mutex>

class Database;

// A call that lacks a live session; the front answers it with HTTP 401 and the message, which the
// client treats as a lost connection.
class ESessionError : public Exception
{
public:
    using Exception::Exception;
};

inline const char* const MsgSessaoNaoAutenticada = "Conexão não autenticada";
inline const char* const MsgSessaoExpirada = "Conexão expirada";

// Sessions live in APPSERVER_SESSAO so that any instance can serve any call; this object only caches
// what it read for a second and refreshes the idle clock in the table every few seconds.
class SessionStore
{
public:
    SessionStore(Database& database, int idleSeconds);

    struct Created
    {
        QString Guid;
        QString Token; // the secret, handed to the client once and never stored
    };
    // info.Guid is ignored and filled in; device holds the request lines worth recording.
    [[nodiscard]] Created Create(SessionInfo info, const QString& device);

    // The session of a token; throws ESessionError ("Conexão não autenticada" / "Conexão expirada").
    [[nodiscard]] SessionInfo Validate(const QString& token);

    // Ends the session of a token (sign-out); unknown tokens are ignored.
    void End(const QString& token);

    // Removes the sessions that have expired; run at start-up and with sign-ins (at most once a minute).
    void Purge();

    [[nodiscard]] int IdleSeconds() const { return m_idleSeconds; }
    [[nodiscard]] Database& Db() const { return m_db; }

private:
    struct Cached
    {
        SessionInfo Info;
        qint64 DbLastAccess = 0;
        qint64 LocalLastSeen = 0;
        qint64 CheckedAt = 0;
    };

    Database& m_db;
    int m_idleSeconds;
    qint64 m_touchIntervalMs;
    std::mutex m_mutex;
    QHash<QString, Cached> m_cache; // by token hash
    qint64 m_lastPurge = 0;
};
