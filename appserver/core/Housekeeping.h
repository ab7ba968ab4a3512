#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>

class Database;

// What the server removes on its own so that its tables do not grow without bound. The business
// data (cycles, records, orders) is never touched; the audit trail only when a retention is set.
struct HousekeepingRules
{
    qint64 AppliedRequestsKeepMs = 24LL * 3600 * 1000; // request ids of stored applies: a repeat comes within a day
    qint64 SessionIdleMs = 1800LL * 1000;                 // --session-idle
    qint64 SessionGraceMs = 10LL * 60 * 1000;             // another instance's sessions refresh their clock late
    qint64 SignInFailuresKeepMs = 30LL * 24 * 3600 * 1000; // long past the lock's window, kept to look into
    int AuditKeepDays = 0;                                 // 0: the trail is kept whole (--purge-audit-before by hand)
    int IntervalSeconds = 600;                             // at most this often, over all instances
};

struct HousekeepingResult
{
    bool Ran = false; // false: another instance ran it within the interval
    int AppliedRequests = 0;
    int Sessions = 0;
    int SignInFailures = 0;
    int AuditRows = 0;
};

// Runs the rules once, at `nowMs`, unless an instance on this database ran them less than an interval
// ago or is running them now; the claim and the deletes share one transaction.
HousekeepingResult RunHousekeeping(Database& db, const HousekeepingRules& rules, qint64 nowMs);

// RunHousekeeping every minute (each run decides whether its interval has passed) on a thread of
// its own, until destroyed. A failure is reported on standard error and tried again later.
class Housekeeping
{
public:
    Housekeeping(Database& db, HousekeepingRules rules);
    ~Housekeeping();
    Housekeeping(const Housekeeping&) = delete;
    Housekeeping& operator=(const Housekeeping&) = delete;

private:
    void Loop();

    Database& m_db;
    HousekeepingRules m_rules;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};
