/*
 * Holds named, typed parameter values for a dataset or a provider's command. Each TParam pairs a
 * name and a declared field type with a Variant, and TParams keeps the parameters in a vector.
 * Every typed getter converts the stored Variant when read. Every typed setter replaces the
 * Variant with one of that C++ type and leaves the declared type alone, so DataType and the held
 * value can disagree.
 */
#pragma once

#include "DataTypes.h"

#include <Variant.h>

#include <vector>

// One parameter of a provider's command (the company code, the cycle code...).
class TParam
{
public:
    TParam() = default;
    TParam(const QString& name, TFieldType type = ftUnknown, const Variant& value = {})
        : m_name(name), m_type(type), m_value(value)
    {
    }

    [[nodiscard]] const QString& Name() const { return m_name; }
    [[nodiscard]] TFieldType DataType() const { return m_type; }
    void SetDataType(TFieldType type) { m_type = type; }

    [[nodiscard]] const Variant& Value() const { return m_value; }
    void SetValue(const Variant& value) { m_value = value; }
    // An Empty Variant counts as null here as well as a Null one, but Clear always stores Null.
    [[nodiscard]] bool IsNull() const { return m_value.IsNullOrEmpty(); }
    void Clear() { m_value = Variant::Null(); }

    [[nodiscard]] int32_t AsInteger() const { return m_value.ToInt(); }
    void SetAsInteger(int32_t v) { m_value = Variant(v); }
    [[nodiscard]] int64_t AsLargeInt() const { return m_value.ToInt64(); }
    void SetAsLargeInt(int64_t v) { m_value = Variant(v); }
    [[nodiscard]] QString AsString() const { return m_value.ToString(); }
    void SetAsString(const QString& v) { m_value = Variant(v); }
    [[nodiscard]] Currency AsCurrency() const { return m_value.ToCurrency(); }
    void SetAsCurrency(Currency v) { m_value = Variant(v); }
    [[nodiscard]] double AsFloat() const { return m_value.ToDouble(); }
    void SetAsFloat(double v) { m_value = Variant(v); }
    [[nodiscard]] TDateTime AsDateTime() const { return m_value.ToDateTime(); }
    void SetAsDateTime(TDateTime v) { m_value = Variant(v); }
    [[nodiscard]] bool AsBoolean() const { return m_value.ToBool(); }
    void SetAsBoolean(bool v) { m_value = Variant(v); }

private:
    QString m_name;
    // This matches the constructor's default, so a parameter created without a type stays
    // ftUnknown until SetDataType is called.
    TFieldType m_type = ftUnknown;
    Variant m_value;
};

// The ordered parameters of a dataset (Params) or a provider's command.
class TParams
{
public:
    [[nodiscard]] int Count() const { return int(m_items.size()); }
    [[nodiscard]] TParam& operator[](int i);             // throws EDatabaseError out of range
    [[nodiscard]] const TParam& operator[](int i) const; // throws EDatabaseError out of range
    [[nodiscard]] TParam* FindParam(const QString& name); // case-insensitive; nullptr when absent
    [[nodiscard]] TParam& ParamByName(const QString& name); // throws "Parameter 'X' not found"
    TParam& Add(const QString& name, TFieldType type = ftUnknown, const Variant& value = {});
    void Clear() { m_items.clear(); }
    [[nodiscard]] TVariantArray Values() const;
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    // begin and end expose this vector directly, so callers iterate in stored order and can change
    // parameters through the non-const overloads.
    std::vector<TParam> m_items;
};
