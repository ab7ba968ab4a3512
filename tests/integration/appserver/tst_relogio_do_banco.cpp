/*
 * Tests DatabaseClock, which answers Now() with the local clock plus a stored difference to the
 * database clock, and asks the database callback for a new difference only once the period given
 * to the constructor has passed. FakeClock is the local Source, moved by hand, and each database
 * lambda counts its reads so each test can check how often the database was asked.
 */
#include "DatabaseClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
// TDateTime counts days, so this is one millisecond as a fraction of a day; 10 * 1000 * Ms is ten
// seconds.
constexpr double Ms = 1.0 / 86400000.0;

// A wall clock the test moves by hand.
struct FakeClock
{
    std::atomic<double> now{EncodeDate(2026, 3, 1) + EncodeTime(7, 0, 0, 0)};
    DatabaseClock::Source Source()
    {
        return [this] { return TDateTime(now.load()); };
    }
};

qint64 MsBetween(TDateTime a, TDateTime b)
{
    // Rounding to the nearest integer keeps floating-point error from turning 1000 ms into 999.
    return std::llround((b.Value() - a.Value()) / Ms);
}
} // namespace

TEST(DatabaseClock, FollowsTheDatabaseDifferenceBetweenReadings)
{
    FakeClock local;
    // This works out to 11825123 ms.
    const qint64 ahead = ((3 * 60 + 17) * 60 + 5) * 1000 + 123; // the database runs 3h17m05.123s ahead
    int reads = 0;
    auto database = [&] {
        ++reads;
        return TDateTime(local.now.load() + ahead * Ms);
    };
    DatabaseClock clock(std::chrono::hours(1), local.Source());
    for (int step = 0; step < 5; ++step) {
        EXPECT_EQ(MsBetween(local.now.load(), clock.Now(database)), ahead) << step;
        local.now = local.now.load() + 10 * 1000 * Ms; // ten seconds pass between questions
    }
    // With a one-hour period, the 40 seconds over five calls never make the difference stale, so
    // only the first call reads.
    EXPECT_EQ(reads, 1);
}

TEST(DatabaseClock, ReadsAgainWhenStaleAndKeepsTheLastDifferenceWhenTheDatabaseFails)
{
    FakeClock local;
    qint64 ahead = 1000;
    bool fail = false;
    int reads = 0;
    auto database = [&] {
        ++reads;
        if (fail)
            throw std::runtime_error("database down");
        return TDateTime(local.now.load() + ahead * Ms);
    };
    // With a zero period every call reads again; all four calls count, the failing first one
    // included.
    DatabaseClock clock(std::chrono::milliseconds(0), local.Source());

    fail = true;
    EXPECT_THROW((void)clock.Now(database), std::runtime_error) << "nothing to fall back on yet";
    fail = false;
    EXPECT_EQ(MsBetween(local.now.load(), clock.Now(database)), 1000);
    ahead = -2500; // the database clock was set back
    EXPECT_EQ(MsBetween(local.now.load(), clock.Now(database)), -2500);
    fail = true;
    EXPECT_EQ(MsBetween(local.now.load(), clock.Now(database)), -2500);
    EXPECT_EQ(reads, 4);
}

TEST(DatabaseClock, ConcurrentCallersShareOneReading)
{
    FakeClock local;
    std::atomic<int> reads{0};
    auto database = [&] {
        ++reads;
        // The sleep makes calls overlap, so a single read shows that waiting callers reuse one
        // reading.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return TDateTime(local.now.load() + 42 * Ms);
    };
    DatabaseClock clock(std::chrono::hours(1), local.Source());
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    threads.reserve(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                if (MsBetween(local.now.load(), clock.Now(database)) != 42)
                    ++wrong;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(reads.load(), 1);
    EXPECT_EQ(wrong.load(), 0);
}
