#pragma once

#include "DataTypes.h"

#include <Variant.h>

#include <functional>

class TClientDataSet;

// One column of a dataset, read and written on the dataset's current record:
//
//     CDS.FieldByName("QUANTIDADE_APONT")->AsCurrency()
//     CDS.FieldByName("QUANTIDADE_APONT")->SetAsCurrency(q);
//     CDS.FieldByName("HORAFIM_APONT")->Clear();          // null
//
// Getters read the current record (the edit buffer in dsEdit/dsInsert); a null value reads as
// 0, "", false or 0.0. Setters need dsEdit or dsInsert (or dsCalcFields for calculated fields),
// convert to the field's type (a text that is no number throws EConvertError "'12a' is not a valid
// integer value for field 'X'"), run OnValidate (which may refuse by throwing: the field keeps
// its previous value), store the value, then run OnChange.
// Fields belong to their dataset; pointers stay valid while the field exists (persistent fields
// for the dataset's life, fields made from a packet until Close).
class TField
{
public:
    virtual ~TField();
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    [[nodiscard]] const QString& FieldName() const { return m_def.Name; }
    [[nodiscard]] TFieldType DataType() const { return m_def.DataType; }
    [[nodiscard]] TFieldKind FieldKind() const { return m_def.Kind; }
    [[nodiscard]] int Size() const { return m_def.Size; }
    [[nodiscard]] bool Required() const { return m_def.Required; }
    void SetRequired(bool required) { m_def.Required = required; }
    [[nodiscard]] TProviderFlags ProviderFlags() const { return m_def.ProviderFlags; }
    void SetProviderFlags(TProviderFlags flags) { m_def.ProviderFlags = flags; }
    [[nodiscard]] int Index() const { return m_index; } // position in Fields()
    [[nodiscard]] TClientDataSet* DataSet() const { return m_dataSet; }
    [[nodiscard]] bool IsPersistent() const { return m_persistent; }
    [[nodiscard]] const TFieldDef& Def() const { return m_def; }

    // FormatFloat-style pattern ("#,###,##0.00##") used by DisplayText for numeric fields.
    [[nodiscard]] const QString& DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& format) { m_displayFormat = format; }
    [[nodiscard]] QString DisplayText() const; // "" for null

    // Runs while a value is being set (Value() already reads the new value); throw to refuse it.
    std::function<void(TField& sender)> OnValidate;
    // Runs after a value was set.
    std::function<void(TField& sender)> OnChange;

    [[nodiscard]] bool IsNull() const;
    void Clear(); // sets null

    // The typed value (Null when null): Int8/16/32/64, Double, Currency, DateTime, String, Bool, Bytes.
    [[nodiscard]] Variant Value() const;
    void SetValue(const Variant& value); // Null/Empty clear the field
    [[nodiscard]] Variant AsVariant() const { return Value(); }
    void SetAsVariant(const Variant& value) { SetValue(value); }
    // Original (server) value of the current record; the current value for unmodified and new rows.
    [[nodiscard]] Variant OldValue() const;

    [[nodiscard]] int32_t AsInteger() const;
    void SetAsInteger(int32_t value);
    [[nodiscard]] int64_t AsLargeInt() const;
    void SetAsLargeInt(int64_t value);
    [[nodiscard]] QString AsString() const; // current format settings for numbers and dates
    void SetAsString(const QString& value);
    [[nodiscard]] Currency AsCurrency() const;
    void SetAsCurrency(Currency value);
    [[nodiscard]] double AsFloat() const;
    void SetAsFloat(double value);
    [[nodiscard]] TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);
    [[nodiscard]] bool AsBoolean() const;
    void SetAsBoolean(bool value);
    [[nodiscard]] QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray& value);

protected:
    friend class TClientDataSet;
    TField(TClientDataSet* dataSet, const TFieldDef& def, bool persistent);

    TClientDataSet* m_dataSet;
    TFieldDef m_def;
    int m_index = -1;
    int m_column = -1;   // storage column (data and internal calculated fields)
    int m_calcSlot = -1; // calculated fields: slot in the dataset's calc buffer
    bool m_persistent = false;
    QString m_displayFormat;
};

// A nested dataset field (ftDataSet). Its nested dataset follows the owning dataset's current
// record. A TClientDataSet of the caller's can be bound with SetDataSetField; otherwise
// NestedDataSet() gives one the field owns.
class TDataSetField final : public TField
{
public:
    ~TDataSetField() override;
    [[nodiscard]] TClientDataSet* NestedDataSet();

private:
    friend class TClientDataSet;
    using TField::TField;
    TClientDataSet* m_nested = nullptr;
    std::unique_ptr<TClientDataSet> m_ownNested;
};
