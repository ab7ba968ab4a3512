/*
 * Prunes the server's bookkeeping tables at most once per interval across every instance sharing
 * the database. RunHousekeeping first claims row 1 of APPSERVER_MANUTENCAO by moving its time
 * forward. Only when that update touched one row does it delete old applied requests, idle
 * sessions, sign-in failures and, when a retention is set, audit rows, all in the same write
 * transaction. Housekeeping owns a thread that calls it once a minute until the destructor sets
 * m_stop and wakes it.
 */
#include "Housekeeping.h"

#include "Database.h"
#include "Exceptions.h"

#include <QDateTime>
#include <QSqlQuery>

#include <cstdio>

namespace {
int Delete(QSqlDatabase& db, const QString& sql, qint64 before)
{
    // Binds the cutoff as a 64-bit value and reports the statement's numRowsAffected as the count
    // removed.
    QSqlQuery q = Database::Exec(db, sql, {Variant(int64_t(before))});
    return q.numRowsAffected();
}
} // namespace

HousekeepingResult RunHousekeeping(Database& db, const HousekeepingRules& rules, qint64 nowMs)
{
    HousekeepingResult result;
    try {
        db.WriteTransaction([&](QSqlDatabase& conn) {
            // The claim: only one transaction can update the row; a second one waits for the first and
            // then fails on the conflict, or finds the time already moved on.
            QSqlQuery claim = Database::Exec(conn, "update APPSERVER_MANUTENCAO set MOMENTO_MANUT = ? "
                                                   "where CODIGO_MANUT = 1 and MOMENTO_MANUT <= ?",
                                             {Variant(int64_t(nowMs)), Variant(int64_t(nowMs - qint64(rules.IntervalSeconds) * 1000))});
            // No row changed means the stored time is less than IntervalSeconds old, and
            // result.Ran stays false. With IntervalSeconds 600 and nowMs 1,000,000, the claim
            // passes only when the stored time is at most 400,000.
            if (claim.numRowsAffected() != 1)
                return;
            result.Ran = true;
            result.AppliedRequests = Delete(conn, "delete from APPSERVER_APLICACAO where MOMENTO_APLIC < ?",
                                            nowMs - rules.AppliedRequestsKeepMs);
            // A session goes only after idle plus grace: with the defaults, 1,800,000 + 600,000
            // ms, so 40 minutes without access.
            result.Sessions = Delete(conn, "delete from APPSERVER_SESSAO where ULTIMOACESSO_SESSAO < ?",
                                     nowMs - rules.SessionIdleMs - rules.SessionGraceMs);
            result.SignInFailures = Delete(conn, "delete from APPSERVER_FALHA_LOGIN where MOMENTO_FALHA < ?",
                                           nowMs - rules.SignInFailuresKeepMs);
            if (rules.AuditKeepDays > 0) {
                // The trail refuses deletes unless the database owner marks the transaction (core/Audit.cpp).
                QSqlQuery mark = Database::Exec(conn, "select rdb$set_context('USER_TRANSACTION', "
                                                      "'VARIZO_EXPURGO_AUDITORIA', 'S') from rdb$database");
                (void)mark.next();
                // The audit cutoff is AuditKeepDays calendar days back from nowMs, as local time,
                // and it is passed as text for the timestamp cast.
                const QDateTime before = QDateTime::fromMSecsSinceEpoch(nowMs).addDays(-rules.AuditKeepDays);
                QSqlQuery q = Database::Exec(conn, "delete from AUDITORIA where MOMENTO_AUDIT < cast(? as timestamp)",
                                             {before.toString("yyyy-MM-dd HH:mm:ss")});
                result.AuditRows = q.numRowsAffected();
            }
        });
    }
    catch (const EDatabaseError& e) {
        // Another instance holds the claim (an update conflict): it does the work.
        if (!QString(e.what()).contains("update conflicts", Qt::CaseInsensitive) &&
            !QString(e.what()).contains("deadlock", Qt::CaseInsensitive))
            throw;
        // Any other database error is rethrown; this empty result reports Ran false.
        return {};
    }
    return result;
}

// m_thread is declared last, so the thread starts only after m_db, m_rules, m_mutex and m_stop are
// initialized.
Housekeeping::Housekeeping(Database& db, HousekeepingRules rules)
    : m_db(db), m_rules(rules), m_thread([this] { Loop(); })
{
}

Housekeeping::~Housekeeping()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // m_stop is set under the mutex before the notify, so Loop either sees it at its predicate
    // check or is woken from the wait; join also waits for a run in progress.
    m_thread.join();
}

void Housekeeping::Loop()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        // The lock is released for the run so the destructor can set m_stop without waiting on the
        // database; it is retaken before the wait.
        lock.unlock();
        try {
            const HousekeepingResult r = RunHousekeeping(m_db, m_rules, QDateTime::currentMSecsSinceEpoch());
            if (r.Ran && (r.AppliedRequests || r.Sessions || r.SignInFailures || r.AuditRows))
                std::fprintf(stderr, "erp-appserver: housekeeping removed %d request id(s), %d session(s), "
                                     "%d sign-in failure(s), %d audit row(s)\n",
                             r.AppliedRequests, r.Sessions, r.SignInFailures, r.AuditRows);
        }
        catch (const std::exception& e) {
            std::fprintf(stderr, "erp-appserver: housekeeping failed: %s\n", ExceptionMessage(e).toUtf8().constData());
        }
        // Closes this thread's connection after every run, failed ones included, so none is held
        // through the minute of waiting.
        m_db.CloseThreadConnection();
        lock.lock();
        // The predicate ends the wait at once on a stop request and ignores spurious wakeups;
        // otherwise the next run comes a minute later.
        m_wake.wait_for(lock, std::chrono::minutes(1), [this] { return m_stop; });
    }
}
