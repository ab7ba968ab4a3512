#pragma once

#include "AppServer.h"

class Database;

// GET /saude: 200 when the database answers a trivial query within HealthBoundMs, 503 otherwise. The
// body says only which of the two it is, so a balancer or a monitor may call it without a session.
// One probe runs at a time per database: callers that arrive meanwhile wait for the same answer, and a
// database that hangs holds one thread, not one per call.
inline constexpr int HealthBoundMs = 2000;

[[nodiscard]] FrontResponse HealthResponse(Database& database, int boundMs = HealthBoundMs);
