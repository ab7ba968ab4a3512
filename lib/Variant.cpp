/*
 * Implements Variant's conversions, equality and ordering by switching on the type tag and reading
 * the matching storage alternative. The four integer tags all share the int64_t alternative, so
 * Int8 and Int16 differ from Int32 only in their tag. Null and Empty convert to zero values, and
 * texts are parsed with the given format settings. A conversion that cannot be made throws
 * EConvertError, either through Fail, which quotes the value, or through FailType, which names the
 * types. ToPacket returns null instead of throwing.
 */
#include "Variant.h"

#include <cmath>
#include <limits>

namespace {
// Fail("12a", "integer") produces "'12a' is not a valid integer value".
[[noreturn]] void Fail(const QString& what, const QString& kind)
{
    throw EConvertError(QString("'%1' is not a valid %2 value").arg(what, kind));
}

[[noreturn]] void FailType(const Variant& v, const QString& target)
{
    throw EConvertError(QString("Could not convert variant of type (%1) into type (%2)").arg(v.TypeName(), target));
}

// Writes up to 15 significant digits in %g style, then swaps in the settings' decimal separator,
// so 2.5 with ',' gives "2,5". NaN and the infinities get fixed words.
QString DoubleToText(double d, const TFormatSettings& fs)
{
    if (std::isnan(d))
        return "NAN";
    if (std::isinf(d))
        return d > 0 ? "INF" : "-INF";
    QString s = QString::number(d, 'g', 15);
    if (fs.DecimalSeparator != '.')
        s.replace('.', fs.DecimalSeparator);
    return s;
}

bool TextToDouble(const QString& text, double& out, const TFormatSettings& fs)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    if (fs.DecimalSeparator != '.') {
        if (s.contains('.'))
            return false;
        s.replace(fs.DecimalSeparator, '.');
    }
    bool ok = false;
    out = s.toDouble(&ok);
    return ok;
}

// Values that are not finite or lie beyond 9.2e18, just inside the int64_t range, throw. Under the
// usual round-to-nearest mode, halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int64_t RoundToInt64(double d, const Variant& v)
{
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
        FailType(v, "Int64");
    return int64_t(std::nearbyint(d));
}
} // namespace

Variant Variant::Null()
{
    Variant v;
    v.m_type = TVarType::Null;
    v.m_value = NullTag{};
    return v;
}

// The value is stored as int64_t like any Int32, and only the tag records the narrower type.
Variant Variant::Int8(int8_t value)
{
    Variant v{static_cast<int>(value)};
    v.m_type = TVarType::Int8;
    return v;
}

Variant Variant::Int16(int16_t value)
{
    Variant v{static_cast<int>(value)};
    v.m_type = TVarType::Int16;
    return v;
}

bool Variant::IsNumeric() const
{
    switch (m_type) {
    case TVarType::Int8:
    case TVarType::Int16:
    case TVarType::Int32:
    case TVarType::Int64:
    case TVarType::Double:
    case TVarType::Currency:
        return true;
    default:
        return false;
    }
}

QString Variant::TypeName() const
{
    switch (m_type) {
    case TVarType::Empty: return "Empty";
    case TVarType::Null: return "Null";
    case TVarType::Bool: return "Boolean";
    case TVarType::Int8: return "ShortInt";
    case TVarType::Int16: return "SmallInt";
    case TVarType::Int32: return "Integer";
    case TVarType::Int64: return "Int64";
    case TVarType::Double: return "Double";
    case TVarType::Currency: return "Currency";
    case TVarType::DateTime: return "Date";
    case TVarType::String: return "String";
    case TVarType::Bytes: return "Bytes";
    case TVarType::Array: return "Array";
    case TVarType::Packet: return "DataPacket";
    }
    return "Unknown";
}

QString Variant::ToString(const TFormatSettings& fs) const
{
    switch (m_type) {
    case TVarType::Empty:
    case TVarType::Null: return QString();
    case TVarType::Bool: return std::get<bool>(m_value) ? "True" : "False";
    case TVarType::Int8:
    case TVarType::Int16:
    case TVarType::Int32:
    case TVarType::Int64: return QString::number(std::get<int64_t>(m_value));
    case TVarType::Double: return DoubleToText(std::get<double>(m_value), fs);
    case TVarType::Currency: return std::get<Currency>(m_value).ToString(fs);
    case TVarType::DateTime: return DateTimeToStr(std::get<TDateTime>(m_value), fs);
    case TVarType::String: return std::get<QString>(m_value);
    case TVarType::Bytes: return QString::fromUtf8(std::get<QByteArray>(m_value));
    case TVarType::Array:
    case TVarType::Packet: break;
    }
    FailType(*this, "String");
}

// Doubles and dates are rounded through RoundToInt64 rather than truncated. A text must be a plain
// integer once trimmed, so "2,5" and "1e3" both fail. The settings are not consulted.
int64_t Variant::ToInt64(const TFormatSettings& fs) const
{
    switch (m_type) {
    case TVarType::Empty:
    case TVarType::Null: return 0;
    case TVarType::Bool: return std::get<bool>(m_value) ? 1 : 0;
    case TVarType::Int8:
    case TVarType::Int16:
    case TVarType::Int32:
    case TVarType::Int64: return std::get<int64_t>(m_value);
    case TVarType::Double: return RoundToInt64(std::get<double>(m_value), *this);
    case TVarType::Currency: return std::get<Currency>(m_value).Round();
    case TVarType::DateTime: return RoundToInt64(std::get<TDateTime>(m_value).Value(), *this);
    case TVarType::String: {
        const QString s = std::get<QString>(m_value);
        bool ok = false;
        const qlonglong v = s.trimmed().toLongLong(&ok);
        if (!ok)
            Fail(s, "integer");
        return v;
    }
    default: break;
    }
    (void)fs;
    FailType(*this, "Int64");
}

// Narrows the ToInt64 result. A value outside the int32 range throws: a text such as "3000000000"
// is reported as an invalid integer, and any other type as a type failure.
int32_t Variant::ToInt(const TFormatSettings& fs) const
{
    const int64_t v = ToInt64(fs);
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) {
        if (m_type == TVarType::String)
            Fail(std::get<QString>(m_value), "integer");
        FailType(*this, "Integer");
    }
    return int32_t(v);
}

// A date gives its day count, so noon on day 1 is 1.5. A text must use the given settings' decimal
// separator.
double Variant::ToDouble(const TFormatSettings& fs) const
{
    switch (m_type) {
    case TVarType::Empty:
    case TVarType::Null: return 0.0;
    case TVarType::Bool: return std::get<bool>(m_value) ? 1.0 : 0.0;
    case TVarType::Int8:
    case TVarType::Int16:
    case TVarType::Int32:
    case TVarType::Int64: return double(std::get<int64_t>(m_value));
    case TVarType::Double: return std::get<double>(m_value);
    case TVarType::Currency: return std::get<Currency>(m_value).ToDouble();
    case TVarType::DateTime: return std::get<TDateTime>(m_value).Value();
    case TVarType::String: {
        double d = 0;
        if (!TextToDouble(std::get<QString>(m_value), d, fs))
            Fail(std::get<QString>(m_value), "floating point");
        return d;
    }
    default: break;
    }
    FailType(*this, "Double");
}

Currency Variant::ToCurrency(const TFormatSettings& fs) const
{
    switch (m_type) {
    case TVarType::Empty:
    case TVarType::Null: return Currency();
    case TVarType::Bool: return Currency(std::get<bool>(m_value) ? 1 : 0);
    case TVarType::Int8:
    case TVarType::Int16:
    case TVarType::Int32:
    case TVarType::Int64: return Currency::FromInt64(std::get<int64_t>(m_value));
    case TVarType::Double: return Currency::FromDouble(std::get<double>(m_value));
    case TVarType::Currency: return std::get<Currency>(m_value);
    case TVarType::DateTime: return Currency::FromDouble(std::get<TDateTime>(m_value).Value());
    case TVarType::String: {
        Currency c;
        // A text that Currency::TryParse rejects is reported with the floating point wording.
        if (!Currency::TryParse(std::get<QString>(m_value), c, fs))
            Fail(std::get<QString>(m_value), "floating point");
        return c;
    }
    default: break;
    }
    FailType(*this, "Currency");
}

// A text is accepted as "true" or "false" in any case, or as an integer where nonzero means true,
// so " 0 " gives false and "yes" throws. Currency is true when its raw value is nonzero.
bool Variant::ToBool() const
{
    switch (m_type) {
    case TVarType::Empty:
    case TVarType::Null: return false;
    case TVarType::Bool: return std::get<bool>(m_value);
    case TVarType::Int8:
    case TVarType::Int16:
    case TVarType::Int32:
    case TVarType::Int64: return std::get<int64_t>(m_value) != 0;
    case TVarType::Double: return std::get<double>(m_value) != 0.0;
    case TVarType::Currency: return std::get<Currency>(m_value).Raw() != 0;
    case TVarType::DateTime: return std::get<TDateTime>(m_value).Value() != 0.0;
    case TVarType::String: {
        const QString s = std::get<QString>(m_value).trimmed();
        if (s.compare("true", Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare("false", Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const qlonglong v = s.toLongLong(&ok);
        if (ok)
            return v != 0;
        Fail(std::get<QString>(m_value), "boolean");
    }
    default: break;
    }
    FailType(*this, "Boolean");
}

// Numbers are taken as day counts, and Bool has no case here, so it throws. A text is tried first
// as a date with an optional time, then as a time alone.
TDateTime Variant::ToDateTime(const TFormatSettings& fs) const
{
    switch (m_type) {
    case TVarType::Empty:
    case TVarType::Null: return 0.0;
    case TVarType::Int8:
    case TVarType::Int16:
    case TVarType::Int32:
    case TVarType::Int64: return double(std::get<int64_t>(m_value));
    case TVarType::Double: return std::get<double>(m_value);
    case TVarType::Currency: return std::get<Currency>(m_value).ToDouble();
    case TVarType::DateTime: return std::get<TDateTime>(m_value);
    case TVarType::String: {
        const QString s = std::get<QString>(m_value);
        TDateTime dt;
        if (TryStrToDateTime(s, dt, fs) || TryStrToTime(s, dt, fs))
            return dt;
        Fail(s, "date and time");
    }
    default: break;
    }
    FailType(*this, "Date");
}

QByteArray Variant::ToBytes() const
{
    switch (m_type) {
    case TVarType::Empty:
    case TVarType::Null: return {};
    case TVarType::Bytes: return std::get<QByteArray>(m_value);
    case TVarType::String: return std::get<QString>(m_value).toUtf8();
    default: break;
    }
    FailType(*this, "Bytes");
}

// The returned reference points into the array this Variant shares through its shared_ptr, so it
// stays valid only while some Variant still holds that array.
const TVariantArray& Variant::ToArray() const
{
    if (m_type != TVarType::Array)
        FailType(*this, "Array");
    return *std::get<std::shared_ptr<const TVariantArray>>(m_value);
}

std::shared_ptr<const TVariantPacket> Variant::ToPacket() const
{
    if (m_type != TVarType::Packet)
        return nullptr;
    return std::get<std::shared_ptr<const TVariantPacket>>(m_value);
}

// Integer tags compare by value across widths, so Int8(5) equals Variant(5). Other types must
// match exactly, so 5 and 5.0 differ. Arrays compare element by element, packets compare by
// identity of the shared object, and everything else compares by stored value.
bool Variant::operator==(const Variant& other) const
{
    const bool intA = m_type == TVarType::Int8 || m_type == TVarType::Int16 || m_type == TVarType::Int32 ||
                      m_type == TVarType::Int64;
    const bool intB = other.m_type == TVarType::Int8 || other.m_type == TVarType::Int16 ||
                      other.m_type == TVarType::Int32 || other.m_type == TVarType::Int64;
    if (intA && intB)
        return std::get<int64_t>(m_value) == std::get<int64_t>(other.m_value);
    if (m_type != other.m_type)
        return false;
    if (m_type == TVarType::Array)
        return ToArray() == other.ToArray();
    if (m_type == TVarType::Packet)
        return ToPacket() == other.ToPacket();
    return m_value == other.m_value;
}

// Null and Empty sort first and are equal to each other. Two texts compare by QString ordering.
// Two integer-tagged values compare as int64_t, two Currency values by their raw value, and two
// booleans with false before true.
int Variant::Compare(const Variant& a, const Variant& b)
{
    const bool na = a.IsNullOrEmpty();
    const bool nb = b.IsNullOrEmpty();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (a.m_type == TVarType::String && b.m_type == TVarType::String)
        return cmp(std::get<QString>(a.m_value), std::get<QString>(b.m_value));
    const bool intA = a.IsNumeric() && a.m_type != TVarType::Double && a.m_type != TVarType::Currency;
    const bool intB = b.IsNumeric() && b.m_type != TVarType::Double && b.m_type != TVarType::Currency;
    if (intA && intB)
        return cmp(std::get<int64_t>(a.m_value), std::get<int64_t>(b.m_value));
    if (a.m_type == TVarType::Currency && b.m_type == TVarType::Currency)
        return cmp(std::get<Currency>(a.m_value).Raw(), std::get<Currency>(b.m_value).Raw());
    if (a.m_type == TVarType::Bool && b.m_type == TVarType::Bool)
        return cmp(int(std::get<bool>(a.m_value)), int(std::get<bool>(b.m_value)));
    if (a.m_type == TVarType::String || b.m_type == TVarType::String) {
        // A text compared with a number is read as a number when it can be, else as text.
        const Variant& s = a.m_type == TVarType::String ? a : b;
        double d = 0;
        // The current settings are tried first, then '.' as the separator, so "2.5" still reads as
        // a number where ',' is the decimal separator. For example, "10" against the integer 9
        // gives 1.
        if (TextToDouble(std::get<QString>(s.m_value), d, TFormatSettings::Current()) ||
            TextToDouble(std::get<QString>(s.m_value), d, TFormatSettings::EnUS())) {
            const double x = a.m_type == TVarType::String ? d : a.ToDouble();
            const double y = b.m_type == TVarType::String ? d : b.ToDouble();
            return cmp(x, y);
        }
        // A text that is not a number is compared with the other value's text. For example, "abc"
        // against 9 compares "abc" with "9" and sorts after it.
        return cmp(a.ToString(), b.ToString());
    }
    // Remaining pairs, such as dates, Double with an integer, or a boolean with a number, compare
    // as doubles.
    return cmp(a.ToDouble(), b.ToDouble());
}

Variant VarArrayOf(std::initializer_list<Variant> values)
{
    return Variant(TVariantArray(values));
}
