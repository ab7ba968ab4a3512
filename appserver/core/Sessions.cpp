/*
 * Keeps sessions in the APPSERVER_SESSAO table, keyed by the SHA-256 hash of the token, with a
 * per-process cache in front. Create writes the row and seeds the cache. Validate rereads the row
 * once the cached copy is a second old and judges idleness by the later of the stored and local
 * clocks. It writes the stored clock only once per touch interval. Purge drops rows idle past the
 * limit plus a margin for other instances, and End deletes one session. One mutex guards the cache
 * and the purge clock; database work runs outside it.
 */
#include "Sessions.h"

#include "Database.h"
#include "Passwords.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

namespace {
qint64 NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}
constexpr qint64 RecheckMs = 1000;
} // namespace

// The touch interval is a quarter of the idle time, capped at 15 s: e.g. 1800 s idle gives 15000
// ms and 20 s gives 5000 ms; idle time is at least 1 s.
SessionStore::SessionStore(Database& database, int idleSeconds)
    : m_db(database), m_idleSeconds(std::max(1, idleSeconds)),
      m_touchIntervalMs(std::min<qint64>(15000, qint64(m_idleSeconds) * 1000 / 4))
{
}

SessionStore::Created SessionStore::Create(SessionInfo info, const QString& device)
{
    Created created;
    created.Guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    created.Token = NewSessionToken();
    info.Guid = created.Guid;
    info.Dispositivo = device.left(1000);
    const qint64 now = NowMs();
    bool purge = false;
    {
        std::lock_guard lock(m_mutex);
        // The flag is taken under the lock so that only one Create per minute runs the purge;
        // m_lastPurge starts at 0, so the first Create purges.
        if (now - m_lastPurge > 60000) {
            m_lastPurge = now;
            purge = true;
        }
    }
    if (purge)
        Purge();
    m_db.WriteTransaction([&](QSqlDatabase& db) {
        (void)Database::Exec(db,
                             "insert into APPSERVER_SESSAO (GUID_SESSAO, TOKENHASH_SESSAO, USUARIO_SESSAO, "
                             "EMPRESA_SESSAO, SISTEMA_SESSAO, CRIACAO_SESSAO, ULTIMOACESSO_SESSAO, DISPOSITIVO_SESSAO) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?)",
                             {created.Guid, TokenHash(created.Token), info.UsuarioCodigo, info.EmpresaCodigo,
                              info.Sistema, int64_t(now), int64_t(now), info.Dispositivo});
    });
    std::lock_guard lock(m_mutex);
    // The cache holds the row just written as checked now, so a Validate within the next second
    // needs no read.
    m_cache.insert(TokenHash(created.Token), Cached{info, now, now, now});
    return created;
}

SessionInfo SessionStore::Validate(const QString& token)
{
    if (token.isEmpty())
        throw ESessionError(MsgSessaoNaoAutenticada);
    const QString hash = TokenHash(token);
    const qint64 now = NowMs();
    Cached entry;
    bool fresh = false;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_cache.constFind(hash);
        if (it != m_cache.constEnd()) {
            entry = *it;
            // An entry checked less than RecheckMs (1 s) ago is used without reading the table.
            fresh = now - entry.CheckedAt < RecheckMs;
        }
    }
    if (!fresh) {
        // The join drops sessions of users who are no longer active, so such a session fails at
        // its next reread.
        const bool found = m_db.ReadTransaction([&](QSqlDatabase& db) {
            QSqlQuery q = Database::Exec(db,
                                         "select s.GUID_SESSAO, s.USUARIO_SESSAO, s.EMPRESA_SESSAO, s.SISTEMA_SESSAO, "
                                         "s.ULTIMOACESSO_SESSAO, u.NOME_USUARIO, u.NOMECOMPLETO_USUARIO, s.DISPOSITIVO_SESSAO "
                                         "from APPSERVER_SESSAO s join USUARIO u on u.CODIGO_USUARIO = s.USUARIO_SESSAO "
                                         "where s.TOKENHASH_SESSAO = ? and u.ATIVO_USUARIO = 'S'",
                                         {hash});
            if (!q.next())
                return false;
            entry.Info.Guid = q.value(0).toString();
            entry.Info.UsuarioCodigo = q.value(1).toInt();
            entry.Info.EmpresaCodigo = q.value(2).toInt();
            entry.Info.Sistema = q.value(3).toInt();
            entry.DbLastAccess = q.value(4).toLongLong();
            entry.Info.UsuarioNome = q.value(5).toString();
            entry.Info.UsuarioNomeCompleto = q.value(6).toString();
            entry.Info.Dispositivo = q.value(7).toString();
            entry.CheckedAt = now;
            return true;
        });
        if (!found) {
            // The stale cache entry is removed too, so the next call with this token rereads the
            // table instead of using it.
            std::lock_guard lock(m_mutex);
            m_cache.remove(hash);
            throw ESessionError(MsgSessaoNaoAutenticada);
        }
    }
    // Another instance may have touched the row, and this one may have seen calls not yet written,
    // so the later of the two counts; e.g. with 1800 s idle, a last use 1801 s ago is expired.
    const qint64 last = std::max(entry.DbLastAccess, entry.LocalLastSeen);
    if (now - last > qint64(m_idleSeconds) * 1000)
        throw ESessionError(MsgSessaoExpirada);
    entry.LocalLastSeen = now;
    // The clock is written at most once per touch interval; the condition ULTIMOACESSO_SESSAO <
    // now keeps a later value from another instance from being set back.
    if (now - entry.DbLastAccess >= m_touchIntervalMs) {
        m_db.WriteTransaction([&](QSqlDatabase& db) {
            (void)Database::Exec(db,
                                 "update APPSERVER_SESSAO set ULTIMOACESSO_SESSAO = ? "
                                 "where TOKENHASH_SESSAO = ? and ULTIMOACESSO_SESSAO < ?",
                                 {int64_t(now), hash, int64_t(now)});
        });
        entry.DbLastAccess = now;
    }
    {
        std::lock_guard lock(m_mutex);
        // Each clock takes the maximum, so an older copy from a slower concurrent Validate does
        // not move back what a faster one stored.
        Cached& stored = m_cache[hash];
        stored.Info = entry.Info;
        stored.DbLastAccess = std::max(stored.DbLastAccess, entry.DbLastAccess);
        stored.LocalLastSeen = std::max(stored.LocalLastSeen, entry.LocalLastSeen);
        stored.CheckedAt = std::max(stored.CheckedAt, entry.CheckedAt);
    }
    return entry.Info;
}

void SessionStore::Purge()
{
    const qint64 now = NowMs();
    // Another instance refreshes its sessions' clock only every m_touchIntervalMs, so those are given
    // that much more before they count as expired here.
    const qint64 expiredBefore = now - qint64(m_idleSeconds) * 1000 - m_touchIntervalMs - 1000;
    // E.g. 1800 s idle and a 15 s touch interval delete rows last touched more than 1816000 ms
    // ago.
    m_db.WriteTransaction([&](QSqlDatabase& db) {
        (void)Database::Exec(db, "delete from APPSERVER_SESSAO where ULTIMOACESSO_SESSAO < ?", {int64_t(expiredBefore)});
    });
    std::lock_guard lock(m_mutex);
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        // The cache uses the same cut-off, taking the later of each entry's two clocks.
        if (std::max(it->DbLastAccess, it->LocalLastSeen) < expiredBefore)
            it = m_cache.erase(it);
        else
            ++it;
    }
}

void SessionStore::End(const QString& token)
{
    // An empty token has no session, so nothing is written.
    if (token.isEmpty())
        return;
    const QString hash = TokenHash(token);
    m_db.WriteTransaction([&](QSqlDatabase& db) {
        (void)Database::Exec(db, "delete from APPSERVER_SESSAO where TOKENHASH_SESSAO = ?", {hash});
    });
    std::lock_guard lock(m_mutex);
    m_cache.remove(hash);
}
