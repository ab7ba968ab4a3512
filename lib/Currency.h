#pragma once

#include "FormatSettings.h"

#include <QString>

#include <compare>
#include <cstdint>

// Exact fixed point with four decimals in a 64-bit integer (ten-thousandths).
class Currency
{
public:
    constexpr Currency() = default;
    constexpr Currency(int units) : m_raw(int64_t(units) * 10000) {}

    [[nodiscard]] static constexpr Currency FromRaw(int64_t raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    // Rounds to four decimals, ties to even (as the floating-point unit does).
    [[nodiscard]] static Currency FromDouble(double value);
    [[nodiscard]] static Currency FromInt64(int64_t units);
    // Parses "1.234,5678" style text with the settings' separators; more than four decimals
    // are rounded ties-to-even on the exact digits. Throws std::invalid_argument.
    [[nodiscard]] static Currency Parse(const QString& text, const TFormatSettings& fs = TFormatSettings::Current());
    [[nodiscard]] static bool TryParse(const QString& text, Currency& out,
                                       const TFormatSettings& fs = TFormatSettings::Current());

    [[nodiscard]] constexpr int64_t Raw() const { return m_raw; }
    [[nodiscard]] double ToDouble() const { return double(m_raw) / 10000.0; }
    // Whole units, truncated toward zero.
    [[nodiscard]] constexpr int64_t Trunc() const { return m_raw / 10000; }
    // Whole units, rounded ties to even.
    [[nodiscard]] int64_t Round() const;

    // Shortest text: "1,5", "10", "-0,0001" (decimal separator of the settings, no grouping).
    [[nodiscard]] QString ToString(const TFormatSettings& fs = TFormatSettings::Current()) const;
    // Fixed decimals with optional grouping: Format(2, true) -> "1.234,50".
    [[nodiscard]] QString Format(int decimals, bool grouping = false,
                                 const TFormatSettings& fs = TFormatSettings::Current()) const;

    constexpr Currency operator-() const { return FromRaw(-m_raw); }
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator*(Currency o) const; // rounded ties to even
    Currency operator/(Currency o) const; // rounded ties to even; throws on division by zero
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    constexpr auto operator<=>(const Currency&) const = default; // NOLINT(modernize-use-nullptr): tidy 14 bug
    constexpr bool operator==(const Currency&) const = default;

private:
    int64_t m_raw = 0;
};
