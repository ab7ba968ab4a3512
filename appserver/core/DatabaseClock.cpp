#include "DatabaseClock.h"

#include <QDateTime>

#include <cmath>

namespace {
constexpr double MsPerDay = 86400000.0;

qint64 ToMs(TDateTime t)
{
    return std::llround(t.Value() * MsPerDay);
}
} // namespace

DatabaseClock::DatabaseClock(std::chrono::milliseconds resync, Source local)
    : m_resync(resync), m_local(local ? std::move(local) : Source([] { return FromQDateTime(QDateTime::currentDateTime()); }))
{
}

TDateTime DatabaseClock::Now(const Source& readDatabase)
{
    std::optional<qint64> offset;
    bool fresh = false;
    {
        std::lock_guard lock(m_mutex);
        offset = m_offsetMs;
        fresh = offset && Steady::now() - m_readAt < m_resync;
    }
    if (!fresh) {
        // Whoever finds the reading stale reads again; the others keep the old difference meanwhile,
        // and wait only when there is none yet.
        std::unique_lock reading(m_readMutex, std::defer_lock);
        if (offset)
            (void)reading.try_lock();
        else
            reading.lock();
        if (reading.owns_lock()) {
            std::lock_guard lock(m_mutex);
            fresh = m_offsetMs && Steady::now() - m_readAt < m_resync;
            offset = m_offsetMs;
        }
        if (reading.owns_lock() && !fresh) {
            try {
                const qint64 before = ToMs(m_local());
                const qint64 database = ToMs(readDatabase());
                const qint64 after = ToMs(m_local());
                // The database answered somewhere between the two local readings: take the middle.
                offset = database - (before + (after - before) / 2);
                std::lock_guard lock(m_mutex);
                m_offsetMs = offset;
                m_readAt = Steady::now();
            }
            catch (...) {
                if (!offset)
                    throw;
            }
        }
    }
    return TDateTime((ToMs(m_local()) + *offset) / MsPerDay);
}
