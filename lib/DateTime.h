#pragma once

#include "FormatSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>

// Days since 1899-12-30; the time of day is the fraction. Durations are end - start.
// Converts implicitly from and to double so that arithmetic reads as in the formulas.
class TDateTime
{
public:
    constexpr TDateTime() = default;
    constexpr TDateTime(double days) : m_days(days) {}
    constexpr operator double() const { return m_days; }
    [[nodiscard]] constexpr double Value() const { return m_days; }

private:
    double m_days = 0.0;
};

struct TDecodedDate
{
    int Year = 0, Month = 0, Day = 0;
};
struct TDecodedTime
{
    int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};

constexpr double MSecsPerDay = 86400000.0;
constexpr double MinsPerDay = 1440.0;
constexpr double SecsPerDay = 86400.0;

// Throws std::invalid_argument for an impossible date or time.
[[nodiscard]] TDateTime EncodeDate(int year, int month, int day);
[[nodiscard]] TDateTime EncodeTime(int hour, int minute, int second, int msec);
[[nodiscard]] TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                       int msec = 0);
[[nodiscard]] bool TryEncodeDate(int year, int month, int day, TDateTime& out);
[[nodiscard]] bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out);

// Decoding rounds to the nearest millisecond, as the time analysis expects.
[[nodiscard]] TDecodedDate DecodeDate(TDateTime value);
[[nodiscard]] TDecodedTime DecodeTime(TDateTime value);
void DecodeDateTime(TDateTime value, TDecodedDate& date, TDecodedTime& time);

[[nodiscard]] TDateTime DateOf(TDateTime value);
[[nodiscard]] TDateTime TimeOf(TDateTime value);
[[nodiscard]] int64_t DateTimeToMilliseconds(TDateTime value); // since 1899-12-30, rounded
[[nodiscard]] TDateTime MillisecondsToDateTime(int64_t msecs);

[[nodiscard]] TDateTime FromQDate(const QDate& date);
[[nodiscard]] TDateTime FromQTime(const QTime& time);
[[nodiscard]] TDateTime FromQDateTime(const QDateTime& dateTime); // local wall time
[[nodiscard]] QDate ToQDate(TDateTime value);
[[nodiscard]] QTime ToQTime(TDateTime value);
[[nodiscard]] QDateTime ToQDateTime(TDateTime value); // local wall time

[[nodiscard]] TDateTime Now();
[[nodiscard]] TDateTime Date();

// Patterns: d dd m mm mmm yy yyyy h hh n nn s ss z zzz, "/" and ":" are the separators of
// the settings, text in quotes is literal. "m" right after an hour is read as minutes.
[[nodiscard]] QString FormatDateTime(const QString& pattern, TDateTime value,
                                     const TFormatSettings& fs = TFormatSettings::Current());
[[nodiscard]] QString DateToStr(TDateTime value, const TFormatSettings& fs = TFormatSettings::Current());
[[nodiscard]] QString TimeToStr(TDateTime value, const TFormatSettings& fs = TFormatSettings::Current());
[[nodiscard]] QString DateTimeToStr(TDateTime value, const TFormatSettings& fs = TFormatSettings::Current());

// Reads a date/time typed in the settings' short date format (day, month, year order of the
// format) with an optional time; throws EConvertError-style std::invalid_argument on failure.
[[nodiscard]] TDateTime StrToDateTime(const QString& text, const TFormatSettings& fs = TFormatSettings::Current());
[[nodiscard]] bool TryStrToDateTime(const QString& text, TDateTime& out,
                                    const TFormatSettings& fs = TFormatSettings::Current());
[[nodiscard]] bool TryStrToTime(const QString& text, TDateTime& out,
                                const TFormatSettings& fs = TFormatSettings::Current());

// "yyyy-mm-ddThh:nn:ss.zzz" with the day count read continuously (a value before day 0 is a time
// after the earlier midnight), as data packets carry dates. False for years outside 1..9999 or a
// value that is not finite.
[[nodiscard]] bool TryDateTimeToISO8601(TDateTime value, QString& out);
// Reads "yyyy-mm-dd", "yyyy-mm-ddThh:nn:ss" or "yyyy-mm-ddThh:nn:ss.zzz" (a space may stand for the
// "T"); false for anything else or an impossible date or time.
[[nodiscard]] bool TryISO8601ToDateTime(QStringView text, TDateTime& out);
