#pragma once

#include "Currency.h"
#include "DateTime.h"
#include "Exceptions.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <variant>

enum class TVarType : uint8_t
{
    Empty, // unassigned
    Null,
    Bool,
    Int8,
    Int16,
    Int32,
    Int64,
    Double,
    Currency,
    DateTime,
    String,
    Bytes,
    Array,
    Packet,
};

// A data packet carried by a Variant; the dataset engine gives it its content.
class TVariantPacket
{
public:
    virtual ~TVariantPacket() = default;
};

class Variant;
using TVariantArray = QList<Variant>;

// A value of one of the types that travel between client, datasets and server.
class Variant
{
public:
    struct NullTag
    {
        bool operator==(const NullTag&) const = default;
    };

    Variant() = default;
    Variant(bool v) : m_type(TVarType::Bool), m_value(v) {}
    Variant(int v) : m_type(TVarType::Int32), m_value(int64_t(v)) {}
    Variant(int64_t v) : m_type(TVarType::Int64), m_value(v) {}
    Variant(long long v) : m_type(TVarType::Int64), m_value(int64_t(v)) {}
    Variant(double v) : m_type(TVarType::Double), m_value(v) {}
    Variant(Currency v) : m_type(TVarType::Currency), m_value(v) {}
    Variant(TDateTime v) : m_type(TVarType::DateTime), m_value(v) {}
    Variant(const QString& v) : m_type(TVarType::String), m_value(v) {}
    Variant(const char* v) : m_type(TVarType::String), m_value(QString::fromUtf8(v)) {}
    Variant(const QByteArray& v) : m_type(TVarType::Bytes), m_value(v) {}
    Variant(const TVariantArray& v)
        : m_type(TVarType::Array), m_value(std::make_shared<const TVariantArray>(v))
    {
    }
    Variant(std::shared_ptr<const TVariantPacket> packet)
        : m_type(TVarType::Packet), m_value(std::move(packet))
    {
    }

    [[nodiscard]] static Variant Null();
    [[nodiscard]] static Variant Empty() { return {}; }
    [[nodiscard]] static Variant Int8(int8_t v);
    [[nodiscard]] static Variant Int16(int16_t v);

    [[nodiscard]] TVarType Type() const { return m_type; }
    [[nodiscard]] bool IsEmpty() const { return m_type == TVarType::Empty; }
    [[nodiscard]] bool IsNull() const { return m_type == TVarType::Null; }
    // Empty or Null: "no value", as VarIsNull/VarIsEmpty callers mean it.
    [[nodiscard]] bool IsNullOrEmpty() const { return m_type == TVarType::Empty || m_type == TVarType::Null; }
    [[nodiscard]] bool IsNumeric() const;
    [[nodiscard]] bool IsArray() const { return m_type == TVarType::Array; }

    // Conversions; an impossible one throws EConvertError with a message naming the value.
    // Null and Empty convert to 0, "", false and 0.0 like the platform's field accessors.
    [[nodiscard]] QString ToString(const TFormatSettings& fs = TFormatSettings::Current()) const;
    [[nodiscard]] int32_t ToInt(const TFormatSettings& fs = TFormatSettings::Current()) const;
    [[nodiscard]] int64_t ToInt64(const TFormatSettings& fs = TFormatSettings::Current()) const;
    [[nodiscard]] double ToDouble(const TFormatSettings& fs = TFormatSettings::Current()) const;
    [[nodiscard]] Currency ToCurrency(const TFormatSettings& fs = TFormatSettings::Current()) const;
    [[nodiscard]] bool ToBool() const;
    [[nodiscard]] TDateTime ToDateTime(const TFormatSettings& fs = TFormatSettings::Current()) const;
    [[nodiscard]] QByteArray ToBytes() const;
    [[nodiscard]] const TVariantArray& ToArray() const; // throws when not an array
    [[nodiscard]] std::shared_ptr<const TVariantPacket> ToPacket() const; // null when not a packet

    // Same type and value (Int8/16/32/64 compare by value among themselves).
    [[nodiscard]] bool operator==(const Variant& other) const;
    // Ordering for filters, indexes and Locate: null/empty first, numbers by value, texts by
    // code points, dates by value. Returns <0, 0, >0.
    [[nodiscard]] static int Compare(const Variant& a, const Variant& b);

    [[nodiscard]] QString TypeName() const;

private:
    using Storage = std::variant<std::monostate, NullTag, bool, int64_t, double, Currency, TDateTime, QString,
                                 QByteArray, std::shared_ptr<const TVariantArray>,
                                 std::shared_ptr<const TVariantPacket>>;
    TVarType m_type = TVarType::Empty;
    Storage m_value;
};

[[nodiscard]] Variant VarArrayOf(std::initializer_list<Variant> values);
