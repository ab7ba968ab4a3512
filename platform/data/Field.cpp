/*
 * Implements field access on top of the owning dataset's TImpl. Setters first pass the value
 * through ConvertForField to reach the field's storage type and range, then store it with
 * TImpl::Write. Getters read with TImpl::Read, convert the Variant and name the field when the
 * conversion fails. OldValue looks in the store's saved originals for the current record.
 * DisplayText applies a display format through FormatFloatPattern or FormatDateTime. TDataSetField
 * creates its nested dataset on first request and, when destroyed, closes and unbinds it.
 */
#include "DataSetImpl.h"

#include <DateTime.h>
#include <Exceptions.h>

#include <cmath>

TField::TField(TClientDataSet* dataSet, const TFieldDef& def, bool persistent)
    : m_dataSet(dataSet), m_def(def), m_persistent(persistent)
{
}

TField::~TField() = default;

// An owned nested dataset is closed, unbound and destroyed. Clearing m_nested first makes the
// second block skip it. A bound nested dataset that is not owned is only closed and unbound, and
// stays alive.
TDataSetField::~TDataSetField()
{
    if (m_ownNested) {
        m_ownNested->Close();
        m_ownNested->Impl().dataSetField = nullptr;
        m_nested = nullptr;
        m_ownNested.reset();
    }
    if (m_nested) {
        m_nested->Close();
        m_nested->Impl().dataSetField = nullptr;
        m_nested = nullptr;
    }
}

// Creates a dataset named after the field only when none is bound, then binds it to this field.
// The pointer returned is whatever m_nested holds after that binding.
TClientDataSet* TDataSetField::NestedDataSet()
{
    if (!m_nested) {
        m_ownNested = std::make_unique<TClientDataSet>(FieldName());
        m_ownNested->SetDataSetField(this);
    }
    return m_nested;
}

namespace {

// The bounds are inclusive. For example, 200 for an ftShortint field fails with "allowed range is
// -128 to 127".
void CheckRange(const TField& f, int64_t v, int64_t lo, int64_t hi)
{
    if (v < lo || v > hi)
        throw EConvertError(QString("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                                .arg(v)
                                .arg(f.FieldName())
                                .arg(lo)
                                .arg(hi));
}

} // namespace

// Null or empty input becomes Null for any type, including ftDataSet. Integer types are read as
// int64 and range-checked before being narrowed. ftDataSet and ftUnknown leave the switch and
// reach the EDatabaseError at the end, which is outside the try.
Variant ConvertForField(const TField& f, const Variant& value)
{
    if (value.IsNullOrEmpty())
        return Variant::Null();
    try {
        switch (f.DataType()) {
        case ftShortint: {
            const int64_t v = value.ToInt64();
            CheckRange(f, v, INT8_MIN, INT8_MAX);
            return Variant::Int8(int8_t(v));
        }
        case ftSmallint: {
            const int64_t v = value.ToInt64();
            CheckRange(f, v, INT16_MIN, INT16_MAX);
            return Variant::Int16(int16_t(v));
        }
        case ftInteger:
        case ftAutoInc: {
            const int64_t v = value.ToInt64();
            CheckRange(f, v, INT32_MIN, INT32_MAX);
            return Variant(int(v));
        }
        case ftLargeint: return Variant(int64_t(value.ToInt64()));
        case ftFloat: return Variant(value.ToDouble());
        case ftCurrency:
        case ftBCD: return Variant(value.ToCurrency());
        case ftDate:
        case ftTime:
        case ftDateTime: return Variant(value.ToDateTime());
        case ftString:
        case ftMemo: return Variant(value.ToString());
        case ftBoolean: return Variant(value.ToBool());
        case ftBytes: return Variant(value.ToBytes());
        case ftDataSet:
        case ftUnknown: break;
        }
    } catch (const EConvertError& e) {
        // CheckRange messages already contain "field 'Name'", so they are rethrown unchanged. This
        // keeps the field from being named twice.
        if (e.Message().contains(QString("field '%1'").arg(f.FieldName())))
            throw;
        throw EConvertError(QString("%1 for field '%2'").arg(e.Message(), f.FieldName()));
    } catch (const std::exception& e) {
        throw EConvertError(QString("'%1' is not a valid value for field '%2' (%3)")
                                .arg(value.ToString(), f.FieldName(), ExceptionMessage(e)));
    }
    throw EDatabaseError(QString("Field '%1' cannot hold a value").arg(f.FieldName()));
}

QString FormatFloatPattern(const QString& pattern, double value, const Currency* exact)
{
    // Only the first ';' section is used. Zeros after '.' set the minimum number of decimals, and
    // '#' adds optional ones. A ',' before the '.' turns on grouping.
    const QString section = pattern.section(u';', 0, 0);
    const qsizetype dot = section.indexOf(u'.');
    const QString intPart = dot < 0 ? section : section.left(dot);
    const QString decPart = dot < 0 ? QString() : section.mid(dot + 1);
    const int minDec = int(decPart.count(u'0'));
    const int maxDec = minDec + int(decPart.count(u'#'));
    const bool grouping = intPart.contains(u',');
    const TFormatSettings& fs = TFormatSettings::Current();
    Currency c;
    // Non-finite values, and values whose magnitude is 9e14 or more, skip the pattern and use
    // QString::number.
    if (exact)
        c = *exact;
    else if (std::isfinite(value) && std::fabs(value) < 9e14)
        c = Currency::FromDouble(value);
    else
        return QString::number(value);
    // Decimals are capped at four, as many as Currency holds. For example, with "0.0#" the value
    // 2.5 is formatted to two decimals and then trimmed back toward one.
    QString text = c.Format(std::min(maxDec, 4), grouping, fs);
    if (maxDec > minDec) {
        const qsizetype sep = text.lastIndexOf(fs.DecimalSeparator);
        if (sep >= 0) {
            qsizetype keep = text.size();
            while (keep > sep + 1 + minDec && text[keep - 1] == u'0')
                --keep;
            // If every decimal was trimmed, the separator goes too. For example, "0.##" with 3
            // gives "3.00", then "3.", then "3".
            if (keep == sep + 1)
                keep = sep;
            text.truncate(keep);
        }
    }
    return text;
}

// Reads and writes go through the dataset's TImpl. Clear writes Null directly, while SetValue
// converts the value first.
bool TField::IsNull() const { return m_dataSet->Impl().Read(*this).IsNullOrEmpty(); }
void TField::Clear() { m_dataSet->Impl().Write(*this, Variant::Null()); }
Variant TField::Value() const { return m_dataSet->Impl().Read(*this); }
void TField::SetValue(const Variant& value) { m_dataSet->Impl().Write(*this, ConvertForField(*this, value)); }

// When the dataset is inactive, the field has no column, there is no store or there is no current
// record, the current Value is returned. Otherwise saved originals win. A pending record without
// originals has no old value, so Null is returned. Any other record is unchanged, so the stored
// value is returned.
Variant TField::OldValue() const
{
    auto& d = m_dataSet->Impl();
    if (d.state == dsInactive || m_column < 0 || !d.store)
        return Value();
    // The view may be dirty, and CurrentSlot needs it rebuilt.
    d.EnsureView();
    const uint32_t slot = d.CurrentSlot();
    if (slot == UINT32_MAX || slot >= d.store->SlotCount())
        return Value();
    auto it = d.store->originals.find(slot);
    if (it != d.store->originals.end())
        return it->second[size_t(m_column)];
    if (d.store->status[slot] & kPending)
        return Variant::Null();
    return d.store->cols[size_t(m_column)].Get(slot);
}

namespace {

// Reading a value as another type names the field when the conversion fails.
template <typename F>
auto Named(const TField& f, F&& read) -> decltype(read())
{
    try {
        return read();
    } catch (const EConvertError& e) {
        throw EConvertError(QString("%1 for field '%2'").arg(e.Message(), f.FieldName()));
    }
}

} // namespace

// Each typed getter goes through Named, so a failed conversion names the field. AsBytes does not.
int32_t TField::AsInteger() const { return Named(*this, [&] { return Value().ToInt(); }); }
void TField::SetAsInteger(int32_t value) { SetValue(Variant(int(value))); }
int64_t TField::AsLargeInt() const { return Named(*this, [&] { return Value().ToInt64(); }); }
void TField::SetAsLargeInt(int64_t value) { SetValue(Variant(value)); }
Currency TField::AsCurrency() const { return Named(*this, [&] { return Value().ToCurrency(); }); }
void TField::SetAsCurrency(Currency value) { SetValue(Variant(value)); }
double TField::AsFloat() const { return Named(*this, [&] { return Value().ToDouble(); }); }
void TField::SetAsFloat(double value) { SetValue(Variant(value)); }
TDateTime TField::AsDateTime() const { return Named(*this, [&] { return Value().ToDateTime(); }); }
void TField::SetAsDateTime(TDateTime value) { SetValue(Variant(value)); }
bool TField::AsBoolean() const { return Named(*this, [&] { return Value().ToBool(); }); }
void TField::SetAsBoolean(bool value) { SetValue(Variant(value)); }
QByteArray TField::AsBytes() const { return Value().ToBytes(); }
void TField::SetAsBytes(const QByteArray& value) { SetValue(Variant(value)); }

// Null gives an empty string. Booleans are always "True" or "False", whatever the locale.
QString TField::AsString() const
{
    const Variant v = Value();
    if (v.IsNullOrEmpty())
        return QString();
    switch (DataType()) {
    case ftDate: return DateToStr(v.ToDateTime());
    case ftTime: return TimeToStr(v.ToDateTime());
    case ftDateTime: return DateTimeToStr(v.ToDateTime());
    case ftBoolean: return v.ToBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.ToString();
    }
}

void TField::SetAsString(const QString& value) { SetValue(Variant(value)); }

// A display format applies only to numeric and date types. An empty format, or any other type,
// falls back to AsString.
QString TField::DisplayText() const
{
    const Variant v = Value();
    if (v.IsNullOrEmpty())
        return QString();
    if (!m_displayFormat.isEmpty()) {
        switch (DataType()) {
        case ftCurrency:
        case ftBCD: {
            const Currency c = v.ToCurrency();
            // Currency is passed exactly, so it is not rounded through double. The 0 is ignored
            // when exact is given.
            return FormatFloatPattern(m_displayFormat, 0, &c);
        }
        case ftFloat:
        case ftShortint:
        case ftSmallint:
        case ftInteger:
        case ftAutoInc:
        case ftLargeint: return FormatFloatPattern(m_displayFormat, v.ToDouble(), nullptr);
        case ftDate:
        case ftTime:
        case ftDateTime: return FormatDateTime(m_displayFormat, v.ToDateTime());
        default: break;
        }
    }
    return AsString();
}
