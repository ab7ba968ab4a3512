#pragma once

#include <DateTime.h>

#include <chrono>
#include <mutex>
#include <optional>

// A monotonic local clock that keeps counting while the device sleeps (a tablet's screen going off
// must not stop the server's time).
struct TRelogioMonotonico
{
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<TRelogioMonotonico>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept;
};

// The server's clock without a request per question: each answer that carries the server's time
// gives the difference between it and a monotonic local clock, and the server's time is that local
// clock plus the difference. The local wall clock never counts (a device's may be wrong or jump).
class TRelogioDoServidor
{
public:
    using Steady = TRelogioMonotonico;

    // The server answered `hora` to a request sent at `envio` and answered at `resposta`. The reading
    // counts as made halfway; a reading less certain than the one kept is taken only once that one
    // has aged.
    void Registrar(TDateTime hora, Steady::time_point envio, Steady::time_point resposta);
    [[nodiscard]] bool Conhecido() const;
    // The server's time now; 0 while there has been no reading.
    [[nodiscard]] TDateTime Agora() const;
    // How long ago the last reading was made (a day when there has been none).
    [[nodiscard]] Steady::duration Idade() const;

private:
    mutable std::mutex m_mutex;
    std::optional<double> m_hora; // the server's time (days) at m_momento
    Steady::time_point m_momento;
    Steady::duration m_incerteza{};
};
