/*
 * Implements the four-decimal fixed-point Currency, stored as ten-thousandths in an int64.
 * Conversions, parsing and the binary +, -, * and / work in 128-bit intermediates. On overflow
 * they throw EConvertError, and TryParse returns false instead. Multiplication, division, Round
 * and Format all round through DivRoundEven, ties to even, and parsing applies the same rule to
 * the exact decimal digits.
 */
#include "Currency.h"

#include "Exceptions.h"

#include <cmath>
#include <limits>

namespace {
constexpr int64_t kScale = 10000;

// Divides rounding ties to the even neighbour.
int64_t DivRoundEven(__int128 num, __int128 den)
{
    // With the divisor made positive, the remainder can be compared with den directly. C++
    // division truncates toward zero, so q starts rounded toward zero and is moved away from zero
    // below.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) {
        r = -r;
    }
    const __int128 twice = r * 2;
    // With den 10: 25 gives q 2, remainder 5, a tie with an even q, so it stays 2. 35 gives q 3,
    // which is odd, so it becomes 4. -35 gives -3 and becomes -4.
    if (twice > den || (twice == den && (q % 2 != 0))) {
        q += (num < 0) ? -1 : 1;
    }
    if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
        throw EConvertError("Currency overflow");
    return int64_t(q);
}

int64_t Checked(__int128 v)
{
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
        throw EConvertError("Currency overflow");
    return int64_t(v);
}
} // namespace

Currency Currency::FromDouble(double value)
{
    if (!std::isfinite(value))
        throw EConvertError("Invalid floating point value for currency");
    // nearbyint uses the current rounding mode, ties to even by default. The bound below stays
    // under the int64 limit so the cast is defined.
    const double scaled = std::nearbyint(value * kScale);
    if (std::fabs(scaled) > 9.2e18)
        throw EConvertError("Currency overflow");
    return FromRaw(int64_t(scaled));
}

Currency Currency::FromInt64(int64_t units)
{
    return FromRaw(Checked(__int128(units) * kScale));
}

// A thousands separator is accepted only between whole groups of three digits of the integer part
// ("1.234" yes; "2.5", "1.5.3", "12.34" no).
bool Currency::TryParse(const QString& text, Currency& out, const TFormatSettings& fs)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    int i = 0;
    bool negative = false;
    if (s[0] == '-' || s[0] == '+') {
        negative = s[0] == '-';
        ++i;
    }
    __int128 units = 0;
    int digits = 0;
    bool sawDecimal = false;
    int fracDigits = 0;
    int64_t frac = 0;     // first four fraction digits
    int roundDigit = -1;  // fifth digit
    bool stickyNonZero = false;
    // Grouping: a separator only between whole groups of three digits ("1.234.567"), so that "2.5"
    // or "1.5.3" is refused instead of being read as 25 or 153.
    bool grouped = false;
    int groupDigits = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            const int v = c.unicode() - '0';
            if (!sawDecimal) {
                ++groupDigits;
                units = units * 10 + v;
                // The integer part is capped early so units * kScale cannot leave the 128-bit
                // range. Final range checking against int64 happens after rounding.
                if (units > (__int128(1) << 62))
                    return false;
            } else if (fracDigits < 4) {
                frac = frac * 10 + v;
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = v;
            } else if (v != 0) {
                stickyNonZero = true;
            }
            ++digits;
        } else if (c == fs.DecimalSeparator && !sawDecimal) {
            if (grouped && groupDigits != 3)
                return false;
            sawDecimal = true;
        } else if (c == fs.ThousandSeparator && c != fs.DecimalSeparator && !sawDecimal) {
            // A separator needs 1 to 3 digits before it when it is the first one, and exactly 3
            // after any earlier one. "12.34" passes here but fails at the end because its last
            // group has 2 digits.
            if (groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3))
                return false;
            grouped = true;
            groupDigits = 0;
        } else {
            return false;
        }
    }
    // A sign or separator alone has no digits and fails, and a grouped number must end in a full
    // group of three.
    if (digits == 0 || (grouped && !sawDecimal && groupDigits != 3))
        return false;
    // Short fractions are padded to four digits: "1,5" gives frac 5000.
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    __int128 raw = units * kScale + frac;
    // The rounding is applied to the magnitude before the sign. "1,23455" keeps 12345 with round
    // digit 5; 12345 is odd, so it becomes 1,2346. "1,23465" stays 1,2346, and "1,234651" becomes
    // 1,2347 because a later digit is nonzero.
    if (roundDigit > 5 || (roundDigit == 5 && (stickyNonZero || raw % 2 != 0)))
        raw += 1;
    if (negative)
        raw = -raw;
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
        return false;
    out = FromRaw(int64_t(raw));
    return true;
}

Currency Currency::Parse(const QString& text, const TFormatSettings& fs)
{
    Currency c;
    // The failure is reported as EConvertError carrying the input text.
    if (!TryParse(text, c, fs))
        throw EConvertError(QString("'%1' is not a valid floating point value").arg(text));
    return c;
}

int64_t Currency::Round() const
{
    return DivRoundEven(m_raw, kScale);
}

QString Currency::ToString(const TFormatSettings& fs) const
{
    const bool negative = m_raw < 0;
    // Negating through unsigned arithmetic also covers the most negative raw value, whose
    // magnitude has no int64 form.
    const uint64_t abs = negative ? uint64_t(0) - uint64_t(m_raw) : uint64_t(m_raw);
    QString s = QString::number(abs / kScale);
    uint64_t frac = abs % kScale;
    if (frac != 0) {
        QString f = QString::number(frac).rightJustified(4, '0');
        // Trailing zeros are trimmed: raw 15000 gives "1,5" and raw -1 gives "-0,0001". A whole
        // value has no separator at all.
        while (f.endsWith('0'))
            f.chop(1);
        s += fs.DecimalSeparator + f;
    }
    return negative ? "-" + s : s;
}

QString Currency::Format(int decimals, bool grouping, const TFormatSettings& fs) const
{
    // decimals is clamped to 0..4. For example, Format(2, true) on raw 12345000 divides by 100 to
    // get 123450, splits it into "1234" and "50", and groups the result to "1.234,50".
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    int64_t div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    const int64_t rounded = DivRoundEven(m_raw, div); // value in 10^-decimals units
    const bool negative = rounded < 0;
    const uint64_t abs = negative ? uint64_t(0) - uint64_t(rounded) : uint64_t(rounded);
    uint64_t unitScale = 1;
    for (int i = 0; i < decimals; ++i)
        unitScale *= 10;
    QString intPart = QString::number(abs / unitScale);
    if (grouping) {
        // Separators are inserted from the right every three digits, never at position 0:
        // "1234567" becomes "1.234.567".
        for (int pos = int(intPart.size()) - 3; pos > 0; pos -= 3)
            intPart.insert(pos, fs.ThousandSeparator);
    }
    QString s = intPart;
    if (decimals > 0)
        s += fs.DecimalSeparator + QString::number(abs % unitScale).rightJustified(decimals, '0');
    return negative ? "-" + s : s;
}

Currency Currency::operator+(Currency o) const
{
    return FromRaw(Checked(__int128(m_raw) + o.m_raw));
}

Currency Currency::operator-(Currency o) const
{
    return FromRaw(Checked(__int128(m_raw) - o.m_raw));
}

Currency Currency::operator*(Currency o) const
{
    // The raw product carries eight decimals and is divided back to four. Raw 15000 times raw 1
    // gives 15000/10000, a tie with odd q 1, so the result is raw 2 (0,0002).
    return FromRaw(DivRoundEven(__int128(m_raw) * o.m_raw, kScale));
}

Currency Currency::operator/(Currency o) const
{
    if (o.m_raw == 0)
        throw EConvertError("Division by zero");
    // The numerator is scaled first so the quotient keeps four decimals: 1 / 3 computes
    // 10000*10000/30000 = 3333, that is 0,3333.
    return FromRaw(DivRoundEven(__int128(m_raw) * kScale, o.m_raw));
}
