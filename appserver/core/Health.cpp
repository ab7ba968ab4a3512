/*
 * Answers the health check by running a trivial query on a detached thread and waiting at most
 * boundMs for its result. A Probe per database, kept in a mutex-guarded map, lets concurrent
 * callers share one shared_future. The first caller starts the thread, and later callers reuse the
 * pending answer until that thread clears running. A timeout and a failed query both give 503.
 */
#include "Health.h"

#include "Database.h"

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {
struct Probe
{
    std::shared_future<bool> answer;
    bool running = false;
};

std::mutex probesMutex;
std::map<const Database*, Probe> probes;

bool DatabaseAnswers(Database& database)
{
    try {
        database.ReadTransaction([](QSqlDatabase& conn) {
            (void)Database::Scalar(conn, "select 1 from RDB$DATABASE");
        });
        return true;
    }
    catch (...) {
        return false;
    }
}
} // namespace

FrontResponse HealthResponse(Database& database, int boundMs)
{
    std::shared_future<bool> answer;
    {
        std::lock_guard lock(probesMutex);
        // operator[] creates a Probe with running false the first time a database address is seen;
        // entries are never erased.
        Probe& probe = probes[&database];
        if (!probe.running) {
            auto promise = std::make_shared<std::promise<bool>>();
            probe.answer = promise->get_future().share();
            probe.running = true;
            // Its own thread, with its own connection (closed when the thread ends), so a hung attach
            // or query never keeps a worker past the bound.
            std::thread([&database, promise] {
                const bool ok = DatabaseAnswers(database);
                database.CloseThreadConnection();
                {
                    std::lock_guard lock(probesMutex);
                    // Cleared under the lock before the answer is set, so any caller arriving
                    // afterwards starts a fresh probe instead of reading this finished one.
                    probes[&database].running = false;
                }
                promise->set_value(ok);
            }).detach();
        }
        answer = probe.answer;
    }
    // The && skips get() on a timeout, and a probe still running past boundMs counts as
    // unavailable while its thread goes on.
    const bool ok = answer.wait_for(std::chrono::milliseconds(boundMs)) == std::future_status::ready && answer.get();
    FrontResponse response;
    response.Status = ok ? 200 : 503;
    response.Body = ok ? R"({"status":"ok"})" : R"({"status":"indisponivel"})";
    response.Headers.insert("Cache-Control", "no-store");
    return response;
}
