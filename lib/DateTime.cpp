/*
 * Converts between TDateTime, a day count from 1899-12-30 whose fraction is the time of day, and
 * calendar parts, Qt types, display text and ISO 8601 text. Dates encode through Julian day
 * numbers and times as a fraction of a day. For values before day zero the time is carried away
 * from zero, so -1.25 is 1899-12-29 06:00. DecodeDateTime is the decoder under DecodeDate,
 * DecodeTime, the ToQ conversions and FormatDateTime. Text parsing and formatting take separators
 * and date order from a TFormatSettings, while the ISO functions use their own civil-day
 * arithmetic and fixed layouts.
 */
#include "DateTime.h"

#include "Exceptions.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace {
constexpr qint64 kJulianOfZero = 2415019; // QDate(1899, 12, 30).toJulianDay()
constexpr qint64 kMsPerDay = 86400000;

QString Pad(qint64 v, int width)
{
    return QString::number(v).rightJustified(width, '0');
}
} // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& out)
{
    // Years are limited to 1..9999 on top of QDate's calendar check, so year 0 and 2023-02-29 both
    // fail.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    // The result is whole days from day zero: 1900-01-01 gives 2.
    out = double(QDate(year, month, day).toJulianDay() - kJulianOfZero);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    // The time becomes a fraction of a day: 12:00 gives 0.5.
    out = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r))
        throw EConvertError(QString("Data inválida: %1/%2/%3").arg(day).arg(month).arg(year));
    return r;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime r;
    if (!TryEncodeTime(hour, minute, second, msec, r))
        throw EConvertError(QString("Hora inválida: %1:%2:%3.%4").arg(hour).arg(minute).arg(second).arg(msec));
    return r;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    const double d = EncodeDate(year, month, day);
    const double t = EncodeTime(hour, minute, second, msec);
    // Before the zero date the time is added away from zero, as the day count's sign says.
    return d < 0 ? d - t : d + t;
}

int64_t DateTimeToMilliseconds(TDateTime value)
{
    // Rounds to the nearest millisecond on the signed linear value.
    return int64_t(std::llround(value.Value() * MSecsPerDay));
}

TDateTime MillisecondsToDateTime(int64_t msecs)
{
    return double(msecs) / MSecsPerDay;
}

void DecodeDateTime(TDateTime value, TDecodedDate& date, TDecodedTime& time)
{
    // Rounding the whole value to the millisecond first, so 0.99999999 reads as the next day.
    const qint64 total = std::llround(value.Value() * MSecsPerDay);
    // Truncating toward zero and taking the remainder's magnitude mirror the encoding's sign rule.
    // -1.25 gives day -1 and 06:00, the same parts from which EncodeDateTime(1899, 12, 29, 6, 0,
    // 0, 0) built -1.25.
    const qint64 days = total / kMsPerDay; // toward zero
    const qint64 ms = std::llabs(total % kMsPerDay);
    const QDate d = QDate::fromJulianDay(days + kJulianOfZero);
    date = {d.year(), d.month(), d.day()};
    time.Hour = int(ms / 3600000);
    time.Minute = int(ms / 60000 % 60);
    time.Second = int(ms / 1000 % 60);
    time.MilliSecond = int(ms % 1000);
}

TDecodedDate DecodeDate(TDateTime value)
{
    TDecodedDate d;
    TDecodedTime t;
    DecodeDateTime(value, d, t);
    return d;
}

TDecodedTime DecodeTime(TDateTime value)
{
    TDecodedDate d;
    TDecodedTime t;
    DecodeDateTime(value, d, t);
    return t;
}

TDateTime DateOf(TDateTime value)
{
    // DateOf keeps the signed whole day count. TimeOf takes the fraction's magnitude, so -1.25
    // gives 0.25.
    return std::trunc(value.Value());
}

TDateTime TimeOf(TDateTime value)
{
    return std::fabs(value.Value() - std::trunc(value.Value()));
}

TDateTime FromQDate(const QDate& date)
{
    return double(date.toJulianDay() - kJulianOfZero);
}

TDateTime FromQTime(const QTime& time)
{
    return time.msecsSinceStartOfDay() / MSecsPerDay;
}

TDateTime FromQDateTime(const QDateTime& dateTime)
{
    const double d = FromQDate(dateTime.date());
    const double t = FromQTime(dateTime.time());
    // The same sign rule as EncodeDateTime applies, so a QDateTime before day zero reads back with
    // the same parts.
    return d < 0 ? d - t : d + t;
}

QDate ToQDate(TDateTime value)
{
    const auto d = DecodeDate(value);
    return QDate(d.Year, d.Month, d.Day);
}

QTime ToQTime(TDateTime value)
{
    const auto t = DecodeTime(value);
    return QTime(t.Hour, t.Minute, t.Second, t.MilliSecond);
}

QDateTime ToQDateTime(TDateTime value)
{
    TDecodedDate d;
    TDecodedTime t;
    DecodeDateTime(value, d, t);
    return QDateTime(QDate(d.Year, d.Month, d.Day), QTime(t.Hour, t.Minute, t.Second, t.MilliSecond));
}

TDateTime Now()
{
    // Uses local wall-clock time.
    return FromQDateTime(QDateTime::currentDateTime());
}

TDateTime Date()
{
    return FromQDate(QDate::currentDate());
}

QString FormatDateTime(const QString& pattern, TDateTime value, const TFormatSettings& fs)
{
    TDecodedDate d;
    TDecodedTime t;
    DecodeDateTime(value, d, t);
    QString out;
    bool lastWasHour = false;
    const int n = int(pattern.size());
    for (int i = 0; i < n;) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes; an unclosed quote runs to the end of the
        // pattern.
        if (c == '"' || c == '\'') {
            const int end = int(pattern.indexOf(c, i + 1));
            const int stop = end < 0 ? n : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // A token is a run of the same letter in either case: "yyyy" is one run of 4.
        int run = 1;
        while (i + run < n && pattern[i + run].toLower() == lc)
            ++run;
        if (lc == 'd') {
            out += run >= 2 ? Pad(d.Day, 2) : QString::number(d.Day);
            lastWasHour = false;
        } else if (lc == 'm') {
            // An "m" run after an hour run means minutes. Separators and literal characters leave
            // lastWasHour as it is, so "hh:mm" prints minutes, while another letter token in
            // between turns "mm" back into the month.
            if (lastWasHour) {
                out += run >= 2 ? Pad(t.Minute, 2) : QString::number(t.Minute);
            } else if (run >= 3) {
                // Month names come from the default QLocale, not from fs: three letters give the
                // short name and four or more the long one.
                out += QLocale().monthName(d.Month, run >= 4 ? QLocale::LongFormat : QLocale::ShortFormat);
            } else {
                out += run == 2 ? Pad(d.Month, 2) : QString::number(d.Month);
            }
            lastWasHour = false;
        } else if (lc == 'y') {
            // One or two letters give the year modulo 100 as two digits; three or more give four
            // digits.
            out += run <= 2 ? Pad(d.Year % 100, 2) : Pad(d.Year, 4);
            lastWasHour = false;
        } else if (lc == 'h') {
            out += run >= 2 ? Pad(t.Hour, 2) : QString::number(t.Hour);
            lastWasHour = true;
        } else if (lc == 'n') {
            out += run >= 2 ? Pad(t.Minute, 2) : QString::number(t.Minute);
            lastWasHour = false;
        } else if (lc == 's') {
            out += run >= 2 ? Pad(t.Second, 2) : QString::number(t.Second);
            lastWasHour = false;
        } else if (lc == 'z') {
            // One or two letters print the milliseconds unpadded; three or more pad to three
            // digits.
            out += run >= 3 ? Pad(t.MilliSecond, 3) : QString::number(t.MilliSecond);
            lastWasHour = false;
        } else if (c == '/') {
            // "/" and ":" become the separators from fs, repeated once per character in the run.
            out += QString(fs.DateSeparator).repeated(run);
        } else if (c == ':') {
            out += QString(fs.TimeSeparator).repeated(run);
        } else {
            // Any other run is copied as written.
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString DateToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime(fs.ShortDateFormat, value, fs);
}

QString TimeToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime(fs.LongTimeFormat, value, fs);
}

QString DateTimeToStr(TDateTime value, const TFormatSettings& fs)
{
    // Only an exactly zero fraction drops the time, so midnight prints as the date alone.
    const double frac = value.Value() - std::trunc(value.Value());
    if (frac == 0.0)
        return DateToStr(value, fs);
    return DateToStr(value, fs) + ' ' + TimeToStr(value, fs);
}

bool TryStrToTime(const QString& text, TDateTime& out, const TFormatSettings& fs)
{
    const QStringList parts = text.trimmed().split(fs.TimeSeparator);
    // Only two or three parts are allowed: "8:30" parses, while "8" and "8:30:00:00" fail.
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int v[4] = {0, 0, 0, 0};
    for (int i = 0; i < int(parts.size()); ++i) {
        QString p = parts[i];
        if (i == 2) {
            const qsizetype dot = p.indexOf(QRegularExpression("[.,]"));
            if (dot >= 0) {
                bool ok = false;
                // The millisecond digits are padded or cut to three: "05,5" gives 500 and
                // "05,1234" gives 123.
                v[3] = p.mid(dot + 1).leftJustified(3, '0').left(3).toInt(&ok);
                if (!ok)
                    return false;
                p = p.left(dot);
            }
        }
        bool ok = false;
        v[i] = p.toInt(&ok);
        if (!ok)
            return false;
    }
    // Range checks on every part are left to TryEncodeTime.
    return TryEncodeTime(v[0], v[1], v[2], v[3], out);
}

bool TryStrToDateTime(const QString& text, TDateTime& out, const TFormatSettings& fs)
{
    const QString s = text.trimmed();
    const qsizetype space = s.indexOf(' ');
    // Date and time are split at the first space; the time is optional.
    const QString datePart = space < 0 ? s : s.left(space);
    const QString timePart = space < 0 ? QString() : s.mid(space + 1).trimmed();
    const QStringList parts = datePart.split(fs.DateSeparator);
    if (parts.size() != 3)
        return false;
    // The order of day, month and year follows the short date format.
    QString order;
    // The order is taken from the first d, m and y in the short date format: "mm/dd/yyyy" gives
    // "mdy". A format that lacks one of the three letters falls back to day, month, year.
    for (QChar c : fs.ShortDateFormat.toLower()) {
        if ((c == 'd' || c == 'm' || c == 'y') && !order.contains(c))
            order += c;
    }
    if (order.size() != 3)
        order = "dmy";
    int y = 0, m = 0, d = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int v = parts[i].toInt(&ok);
        if (!ok)
            return false;
        if (order[i] == 'd')
            d = v;
        else if (order[i] == 'm')
            m = v;
        else
            y = parts[i].size() <= 2 ? 2000 + v : v;
    }
    TDateTime date;
    if (!TryEncodeDate(y, m, d, date))
        return false;
    TDateTime time = 0.0;
    if (!timePart.isEmpty() && !TryStrToTime(timePart, time, fs))
        return false;
    // The same sign rule as EncodeDateTime applies.
    out = date.Value() < 0 ? date - time : date + time;
    return true;
}

TDateTime StrToDateTime(const QString& text, const TFormatSettings& fs)
{
    TDateTime r;
    if (!TryStrToDateTime(text, r, fs))
        throw EConvertError(QString("'%1' is not a valid date and time").arg(text));
    return r;
}

// ---------------------------------------------------------------- ISO 8601 text

namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // The count uses March-based years so the leap day falls at the end of the year, and 400-year
    // eras of 146097 days.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

// The inverse of DaysFromCivil: z days from 1970-01-01 back to year, month and day.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

const int64_t kEpochShift = DaysFromCivil(1899, 12, 30); // TDateTime day 0, in days from 1970

// Accepts exactly n ASCII digits starting at at, and fails when the text is shorter.
bool Digits(QStringView s, qsizetype at, int n, int& out)
{
    out = 0;
    if (at + n > s.size())
        return false;
    for (int i = 0; i < n; ++i) {
        const QChar c = s[at + i];
        if (!c.isDigit() || c.unicode() > '9')
            return false;
        out = out * 10 + (c.unicode() - '0');
    }
    return true;
}

} // namespace

bool TryDateTimeToISO8601(TDateTime value, QString& out)
{
    const double days = value.Value();
    // The bound keeps days times kMsPerDay well inside int64 before llround.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return false;
    const int64_t ms = std::llround(days * double(kMsPerDay));
    int64_t day = ms / kMsPerDay;
    int64_t rem = ms % kMsPerDay;
    // The split floors, so the time of day is always counted forward from the earlier midnight.
    // For example, -0.25 gives day -1 and 18:00, written as 1899-12-29T18:00:00.000.
    if (rem < 0) {
        rem += kMsPerDay;
        --day;
    }
    int64_t y;
    unsigned m, d;
    CivilFromDays(day + kEpochShift, y, m, d);
    if (y < 1 || y > 9999)
        return false;
    char buf[32];
    // A fixed 23-character layout with milliseconds and no time zone.
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", int(y), m, d, int(rem / 3600000),
                  int(rem / 60000 % 60), int(rem / 1000 % 60), int(rem % 1000));
    out = QString::fromLatin1(buf);
    return true;
}

bool TryISO8601ToDateTime(QStringView s, TDateTime& out)
{
    int y, mo, d, h = 0, mi = 0, se = 0, ms = 0;
    // Only three lengths are accepted: 10 (date), 19 (with seconds) and 23 (with milliseconds).
    // The date and time may be joined by 'T' or a space.
    if (s.size() != 10 && s.size() != 19 && s.size() != 23)
        return false;
    if (!Digits(s, 0, 4, y) || s[4] != u'-' || !Digits(s, 5, 2, mo) || s[7] != u'-' || !Digits(s, 8, 2, d))
        return false;
    if (s.size() >= 19) {
        if ((s[10] != u'T' && s[10] != u' ') || !Digits(s, 11, 2, h) || s[13] != u':' || !Digits(s, 14, 2, mi) ||
            s[16] != u':' || !Digits(s, 17, 2, se))
            return false;
        if (s.size() == 23 && (s[19] != u'.' || !Digits(s, 20, 3, ms)))
            return false;
    }
    // The table allows 29 days for February; the leap-year rule below refuses it in common years.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || se > 59)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap)
        return false;
    const int64_t day = DaysFromCivil(y, unsigned(mo), unsigned(d)) - kEpochShift;
    // The value is linear milliseconds, so times before day zero follow the same floor rule as the
    // output side: 1899-12-29T18:00 reads back as -0.25.
    const int64_t total = day * kMsPerDay + ((int64_t(h) * 60 + mi) * 60 + se) * 1000 + ms;
    out = double(total) / double(kMsPerDay);
    return true;
}
