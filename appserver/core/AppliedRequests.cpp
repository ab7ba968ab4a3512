/*
 * Detects repeated applies by storing each call's request id in APPSERVER_APLICACAO, keyed by id,
 * user and company. WasApplied looks the id up in a read transaction of its own. RememberApplied
 * writes through the caller's write transaction, so the id commits or rolls back with the apply,
 * and now and then it also deletes ids older than AppliedRequestLifetimeMs.
 */
#include "AppliedRequests.h"

#include "Database.h"
#include "MethodRegistry.h"

#include <QDateTime>

#include <atomic>

bool WasApplied(const CallContext& ctx)
{
    // Without an id the call can never be recognised as a repeat, so it always counts as not
    // applied.
    if (ctx.RequestId.isEmpty())
        return false;
    return ctx.Db().ReadTransaction([&](QSqlDatabase& db) {
        // The select yields "1" when a matching row exists; an empty or null scalar means no apply
        // was stored.
        return !Database::Scalar(
                    db, "select 1 from APPSERVER_APLICACAO where REQUISICAO_APLIC = ? and USUARIO_APLIC = ? "
                    "and EMPRESA_APLIC = ?",
                    {ctx.RequestId, ctx.UsuarioCodigo(), ctx.EmpresaCodigo()})
                    .IsNullOrEmpty();
    });
}

void RememberApplied(QSqlDatabase& db, const CallContext& ctx)
{
    if (ctx.RequestId.isEmpty())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    (void)Database::Exec(db,
                         "insert into APPSERVER_APLICACAO (REQUISICAO_APLIC, USUARIO_APLIC, EMPRESA_APLIC, MOMENTO_APLIC) "
                         "values (?, ?, ?, ?)",
                         {ctx.RequestId, ctx.UsuarioCodigo(), ctx.EmpresaCodigo(), Variant(int64_t(now))});
    // Old ids go with an apply now and then (at most every ten minutes per process).
    static std::atomic<qint64> lastPurge = 0;
    qint64 last = lastPurge.load();
    // lastPurge starts at 0, so the first apply in a process purges. Of threads that pass the
    // ten-minute check together, only the one whose compare_exchange swaps the value runs the
    // delete; the others get the fresh value in last and skip.
    if (now - last > qint64{10} * 60 * 1000 && lastPurge.compare_exchange_strong(last, now))
        (void)Database::Exec(db, "delete from APPSERVER_APLICACAO where MOMENTO_APLIC < ?",
                             {Variant(int64_t(now - AppliedRequestLifetimeMs))});
}
