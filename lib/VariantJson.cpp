/*
 * Converts Variant values to and from the tagged JSON form declared in VariantJson.h, and recurses
 * through arrays. Null, bool, string and 32-bit int map to bare JSON values. Every other type
 * becomes an object with its tag under "$" and its payload under "v". Data packets go through a
 * codec pair that SetVariantPacketCodec stores in file-level state guarded by g_codecMutex; until
 * a pair is installed, converting a packet throws EConvertError. Malformed input also throws
 * EConvertError, through Bad.
 */
#include "VariantJson.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <limits>
#include <mutex>

namespace {
// Guards the two codec slots. It is held only while they are installed or copied, not while a
// codec runs.
std::mutex g_codecMutex;
TPacketToJson g_packetToJson;
TPacketFromJson g_packetFromJson;

// Builds {"$": tag, "v": v}, the shape that VariantFromJson reads back by tag.
QJsonObject Tagged(const char* tag, const QJsonValue& v)
{
    return QJsonObject{{"$", QString::fromLatin1(tag)}, {"v", v}};
}

// It is noreturn, so a branch can end with it and need no return value, as after each switch
// below.
[[noreturn]] void Bad(const QString& why)
{
    throw EConvertError("Invalid typed JSON value: " + why);
}
} // namespace

// Replaces both codecs in one locked step. Passing empty functions uninstalls them, so packet
// conversion throws again.
void SetVariantPacketCodec(TPacketToJson toJson, TPacketFromJson fromJson)
{
    std::lock_guard lock(g_codecMutex);
    g_packetToJson = std::move(toJson);
    g_packetFromJson = std::move(fromJson);
}

QJsonValue VariantToJson(const Variant& value)
{
    switch (value.Type()) {
    // Empty needs an object because JSON null already stands for Null.
    case TVarType::Empty: return QJsonObject{{"$", "empty"}};
    case TVarType::Null: return QJsonValue(QJsonValue::Null);
    case TVarType::Bool: return value.ToBool();
    case TVarType::Int8: return Tagged("int8", value.ToInt());
    case TVarType::Int16: return Tagged("int16", value.ToInt());
    // Int32 is the only integer type written bare. VariantFromJson turns any whole bare number in
    // int32 range back into Int32.
    case TVarType::Int32: return value.ToInt();
    // Int64 is sent as decimal text because JSON numbers are read as doubles, and 9007199254740993
    // would come back as 9007199254740992.
    case TVarType::Int64: return Tagged("int64", QString::number(value.ToInt64()));
    // Doubles are always tagged, even whole ones. So 3.0 comes back as Double, while a bare 3
    // would give Int32. NaN and the infinities have no JSON number form, so they are sent as text.
    case TVarType::Double: {
        const double d = value.ToDouble();
        if (std::isnan(d))
            return Tagged("double", "NaN");
        if (std::isinf(d))
            return Tagged("double", d > 0 ? "Infinity" : "-Infinity");
        return Tagged("double", d);
    }
    case TVarType::Currency:
        return Tagged("currency", value.ToCurrency().ToString(TFormatSettings::EnUS()));
    case TVarType::DateTime: {
        const TDateTime dt = value.ToDateTime();
        QJsonObject o{{"$", "datetime"}, {"days", dt.Value()}};
        // "days" is always written. The readable "v" text is added only for day values in
        // [-693593, 2958466), and the reader ignores it whenever "days" is present.
        if (dt.Value() >= -693593.0 && dt.Value() < 2958466.0)
            o.insert("v", ToQDateTime(dt).toString("yyyy-MM-ddTHH:mm:ss.zzz"));
        return o;
    }
    case TVarType::String: return value.ToString();
    // Base64 output is pure ASCII, so the Latin-1 conversion keeps every character.
    case TVarType::Bytes: return Tagged("bytes", QString::fromLatin1(value.ToBytes().toBase64()));
    case TVarType::Array: {
        QJsonArray a;
        for (const Variant& v : value.ToArray())
            a.append(VariantToJson(v));
        return Tagged("array", a);
    }
    // The codec is copied under the lock and called after the lock is released. If a codec encoded
    // a nested packet variant through VariantToJson while this non-recursive mutex was held, it
    // would deadlock.
    case TVarType::Packet: {
        TPacketToJson enc;
        {
            std::lock_guard lock(g_codecMutex);
            enc = g_packetToJson;
        }
        if (!enc)
            throw EConvertError("No data packet codec is installed");
        return Tagged("packet", enc(*value.ToPacket()));
    }
    }
    // Reached only for a type value that the switch does not list.
    Bad("unknown variant type");
}

// Bare values are mapped by their JSON type, and objects are dispatched on their "$" tag. An
// unknown or missing tag, a bare array or a malformed payload throws EConvertError.
Variant VariantFromJson(const QJsonValue& json)
{
    switch (json.type()) {
    case QJsonValue::Null: return Variant::Null();
    case QJsonValue::Bool: return Variant(json.toBool());
    case QJsonValue::String: return Variant(json.toString());
    case QJsonValue::Double: {
        const double d = json.toDouble();
        // A whole number inside int32 becomes Int32, e.g. 12 or -5. 2147483648 and 1.5 become
        // Double.
        if (std::trunc(d) == d && d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())
            return Variant(int(d));
        return Variant(d);
    }
    // Undefined, which QJsonObject::value returns for a missing key, reads as Empty.
    case QJsonValue::Undefined: return Variant();
    case QJsonValue::Array: Bad("bare array");
    case QJsonValue::Object: break;
    }
    const QJsonObject o = json.toObject();
    const QString tag = o.value("$").toString();
    const QJsonValue v = o.value("v");
    if (tag == "empty")
        return Variant();
    // The number is narrowed by the cast, so 300 tagged int8 reads as 44.
    if (tag == "int8" || tag == "int16") {
        if (!v.isDouble())
            Bad(tag + " without a number");
        const int i = v.toInt();
        return tag == "int8" ? Variant::Int8(int8_t(i)) : Variant::Int16(int16_t(i));
    }
    // Decimal text is read exactly. A JSON number is accepted as a fallback and truncated toward
    // zero by the cast, e.g. 7.9 gives 7.
    if (tag == "int64") {
        bool ok = false;
        const qlonglong i = v.isString() ? v.toString().toLongLong(&ok) : 0;
        if (!ok) {
            if (v.isDouble())
                return Variant(int64_t(v.toDouble()));
            Bad("int64 without a decimal text");
        }
        return Variant(int64_t(i));
    }
    if (tag == "double") {
        if (v.isDouble())
            return Variant(v.toDouble());
        const QString s = v.toString();
        if (s == "NaN")
            return Variant(std::numeric_limits<double>::quiet_NaN());
        if (s == "Infinity")
            return Variant(std::numeric_limits<double>::infinity());
        if (s == "-Infinity")
            return Variant(-std::numeric_limits<double>::infinity());
        Bad("double without a number");
    }
    if (tag == "currency") {
        Currency c;
        TFormatSettings wire = TFormatSettings::EnUS();
        wire.ThousandSeparator = wire.DecimalSeparator; // no grouping on the wire
        // A JSON number is first printed with four decimals, e.g. 1.5 becomes "1.5000", so both
        // forms go through the same parse.
        const QString s = v.isDouble() ? QString::number(v.toDouble(), 'f', 4) : v.toString();
        if (!Currency::TryParse(s, c, wire))
            Bad("currency '" + s + "'");
        return Variant(c);
    }
    if (tag == "datetime") {
        // The numeric "days" value wins. The ISO text is parsed only when "days" is absent or not
        // a number.
        if (o.contains("days") && o.value("days").isDouble())
            return Variant(TDateTime(o.value("days").toDouble()));
        const QDateTime dt = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        if (!dt.isValid())
            Bad("datetime '" + v.toString() + "'");
        return Variant(FromQDateTime(dt));
    }
    // A "v" that is not a string gives an empty QString and so an empty byte array.
    if (tag == "bytes")
        return Variant(QByteArray::fromBase64(v.toString().toLatin1()));
    if (tag == "array") {
        if (!v.isArray())
            Bad("array without a list");
        TVariantArray a;
        // Each element is decoded by the same rules, so an array may mix tagged objects and bare
        // values.
        for (const QJsonValue item : v.toArray())
            a.append(VariantFromJson(item));
        return Variant(a);
    }
    if (tag == "packet") {
        TPacketFromJson dec;
        {
            std::lock_guard lock(g_codecMutex);
            dec = g_packetFromJson;
        }
        if (!dec)
            throw EConvertError("No data packet codec is installed");
        return Variant(dec(v));
    }
    // An object without "$" yields an empty tag and ends here.
    Bad(tag.isEmpty() ? QString("object without a type tag") : "unknown type tag '" + tag + "'");
}
