#pragma once

#include "DateTime.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

// The database server's clock without a round trip per question: its time is read now and then,
// and in between the local clock is followed with the difference last seen. Several application
// servers on one database thus agree on the time even when their own clocks do not.
class DatabaseClock
{
public:
    using Source = std::function<TDateTime()>;

    // local: this machine's wall clock (tests pass a fake one); resync: how old a reading may get.
    explicit DatabaseClock(std::chrono::milliseconds resync = std::chrono::seconds(30), Source local = {});

    // The database's time now. readDatabase is called when there is no fresh reading; when it throws
    // and an older reading exists, the older difference keeps serving until the next attempt.
    [[nodiscard]] TDateTime Now(const Source& readDatabase);

private:
    using Steady = std::chrono::steady_clock;

    std::chrono::milliseconds m_resync;
    Source m_local;
    std::mutex m_mutex;     // guards the fields below
    std::mutex m_readMutex; // one reading at a time
    std::optional<qint64> m_offsetMs;
    Steady::time_point m_readAt;
};
