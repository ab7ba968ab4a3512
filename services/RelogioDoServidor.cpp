/*
 * Estimates the server's current time from timed readings on a clock that keeps counting through
 * system suspend where CLOCK_BOOTTIME exists. Registrar takes each reading as true at the midpoint
 * of request and reply and keeps the most precise recent one. Agora and Idade extrapolate from it.
 */
#include "RelogioDoServidor.h"

#include <ctime>

namespace {
constexpr double MsPorDia = 86400000.0;
// A reading older than this gives way to any new one, however slow that one's answer was.
constexpr auto Envelhecida = std::chrono::seconds(60);
} // namespace

TRelogioMonotonico::time_point TRelogioMonotonico::now() noexcept
{
#ifdef CLOCK_BOOTTIME
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0)
        return time_point(duration(rep(ts.tv_sec) * 1000000000 + ts.tv_nsec));
#endif
    return time_point(std::chrono::duration_cast<duration>(std::chrono::steady_clock::now().time_since_epoch()));
}

void TRelogioDoServidor::Registrar(TDateTime hora, Steady::time_point envio, Steady::time_point resposta)
{
    // A zero time counts as no reading, and a reply timed before its request is ignored.
    if (hora == 0 || resposta < envio)
        return;
    // E.g. a 400 ms round trip gives 200 ms of uncertainty, and the reading is placed 200 ms after
    // sending.
    const Steady::duration incerteza = (resposta - envio) / 2;
    std::lock_guard lock(m_mutex);
    // A less precise reading cannot replace one under 60 seconds old.
    if (m_hora && incerteza > m_incerteza && resposta - m_momento < Envelhecida)
        return;
    m_hora = double(hora);
    m_momento = envio + incerteza;
    m_incerteza = incerteza;
}

bool TRelogioDoServidor::Conhecido() const
{
    std::lock_guard lock(m_mutex);
    return m_hora.has_value();
}

TDateTime TRelogioDoServidor::Agora() const
{
    std::lock_guard lock(m_mutex);
    if (!m_hora)
        return 0;
    const double ms = std::chrono::duration<double, std::milli>(Steady::now() - m_momento).count();
    // TDateTime counts days, so elapsed milliseconds are divided by a day's milliseconds.
    return TDateTime(*m_hora + ms / MsPorDia);
}

TRelogioDoServidor::Steady::duration TRelogioDoServidor::Idade() const
{
    std::lock_guard lock(m_mutex);
    // With no reading, 24 hours stands in as a very old age.
    if (!m_hora)
        return std::chrono::hours(24);
    return Steady::now() - m_momento;
}
