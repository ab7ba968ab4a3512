#pragma once

#include <QSqlDatabase>

class CallContext;

// Applies are made idempotent by the request id a client may send with a call ("id" in the body):
// the id is stored in the apply's own transaction, so a repeated request finds that the first one
// was stored, and a request that was not stored is not found. Without an id nothing is remembered.

// Whether an apply with this call's request id was stored for the calling user in the session's company.
[[nodiscard]] bool WasApplied(const CallContext& ctx);
// Records this call's request id; call inside the apply's write transaction, last.
void RememberApplied(QSqlDatabase& db, const CallContext& ctx);

// The longest request id accepted, and how long an applied id is remembered.
constexpr int MaxRequestIdLength = 64;
constexpr qint64 AppliedRequestLifetimeMs = 24LL * 3600 * 1000;
