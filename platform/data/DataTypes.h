#pragma once

#include <QFlags>
#include <QString>

#include <vector>

// Types shared by fields, datasets, packets and providers. The enumerators keep the short
// prefixed names (ftInteger, dsEdit, pfInKey...) that the cycle code reads naturally.

enum TFieldType
{
    ftUnknown,
    ftShortint, // 8-bit integer
    ftSmallint, // 16-bit integer
    ftInteger,  // 32-bit integer
    ftLargeint, // 64-bit integer
    ftAutoInc,  // 32-bit integer the server fills; never required on the client
    ftFloat,    // double
    ftCurrency, // Currency (exact, four decimals)
    ftBCD,      // held as Currency
    ftString,
    ftMemo,
    ftBoolean,
    ftDate,     // TDateTime, date part
    ftTime,     // TDateTime, time of day or a time span
    ftDateTime, // TDateTime
    ftBytes,
    ftDataSet, // nested dataset
};

// Data fields are stored and sent; internal calculated fields are stored with the record and
// filled by OnCalcFields; calculated fields live only while a record is current.
enum TFieldKind
{
    fkData,
    fkInternalCalc,
    fkCalculated,
};

enum TProviderFlag
{
    pfInUpdate = 0x1, // the server writes the field
    pfInWhere = 0x2,  // the server uses the original value to locate the row
    pfInKey = 0x4,    // part of the key that locates the row
    pfHidden = 0x8,
};
Q_DECLARE_FLAGS(TProviderFlags, TProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TProviderFlags)

enum TDataSetState
{
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsCalcFields, // only while OnCalcFields runs
};

// Change-log status of a record.
enum TUpdateStatus
{
    usUnmodified,
    usModified,
    usInserted,
    usDeleted,
};

enum TLocateOption
{
    loCaseInsensitive = 0x1,
    loPartialKey = 0x2, // texts: the field starts with the key
};
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

enum TFilterOption
{
    foCaseInsensitive = 0x1, // '=' and LIKE on texts ignore case
};
Q_DECLARE_FLAGS(TFilterOptions, TFilterOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFilterOptions)

// What observers (screen lists) are told.
enum TDataEvent
{
    deDataSetChange, // content, order, filter or activity changed: rebuild
    deRecordChange,  // the current record's values changed
    deDataSetScroll, // the cursor moved
    deStateChange,   // dsBrowse/dsEdit/dsInsert/dsInactive changed
};

// Structure of one field, as datasets declare it and packets carry it.
struct TFieldDef
{
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0; // characters for texts, informational elsewhere
    bool Required = false;
    TProviderFlags ProviderFlags = pfInUpdate | pfInWhere;
    TFieldKind Kind = fkData;        // packets carry fkData and fkInternalCalc fields only
    std::vector<TFieldDef> ChildDefs; // ftDataSet: the nested dataset's fields

    TFieldDef& AddChild(const QString& name, TFieldType type, int size = 0, bool required = false);
    bool operator==(const TFieldDef&) const = default;
};

// An ordered list of field definitions (names compared without regard to case).
class TFieldDefs
{
public:
    TFieldDef& Add(const QString& name, TFieldType type, int size = 0, bool required = false);
    void Clear() { m_defs.clear(); }
    [[nodiscard]] int Count() const { return int(m_defs.size()); }
    [[nodiscard]] TFieldDef& operator[](int i) { return m_defs.at(size_t(i)); }
    [[nodiscard]] const TFieldDef& operator[](int i) const { return m_defs.at(size_t(i)); }
    [[nodiscard]] int IndexOf(const QString& name) const; // -1 when absent
    [[nodiscard]] const TFieldDef* Find(const QString& name) const;
    [[nodiscard]] std::vector<TFieldDef>& Items() { return m_defs; }
    [[nodiscard]] const std::vector<TFieldDef>& Items() const { return m_defs; }
    auto begin() const { return m_defs.begin(); }
    auto end() const { return m_defs.end(); }

private:
    std::vector<TFieldDef> m_defs;
};

[[nodiscard]] QString FieldTypeName(TFieldType type);          // "integer", "currency"... (packet names)
[[nodiscard]] TFieldType FieldTypeFromName(const QString& name); // ftUnknown when unknown
