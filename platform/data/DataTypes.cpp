/*
 * Maps field types to and from the lowercase names that packets carry, using one table. It also
 * implements lookup and adding for field-definition lists and parameter lists. In both lists, name
 * lookups ignore case and return the first match. Adding a field definition whose name is already
 * present throws, while adding a parameter does no such check. Indexing parameters outside the
 * list throws EDatabaseError, giving both the index and the count.
 */
#include "DataTypes.h"
#include "Params.h"

#include <Exceptions.h>

#include <array>

namespace {

struct TTypeName
{
    TFieldType type;
    const char* name;
};

// Has one entry for every type except ftUnknown, and both lookups scan it linearly. Each type and
// each name must appear exactly once for a name to map back to the same type.
constexpr std::array<TTypeName, 16> kTypeNames{{
    {ftShortint, "int8"},
    {ftSmallint, "int16"},
    {ftInteger, "int32"},
    {ftLargeint, "int64"},
    {ftAutoInc, "autoinc"},
    {ftFloat, "double"},
    {ftCurrency, "currency"},
    {ftBCD, "bcd"},
    {ftString, "string"},
    {ftMemo, "memo"},
    {ftBoolean, "boolean"},
    {ftDate, "date"},
    {ftTime, "time"},
    {ftDateTime, "datetime"},
    {ftBytes, "bytes"},
    {ftDataSet, "dataset"},
}};

} // namespace

// ftUnknown, or any value not in the table, yields "unknown".
QString FieldTypeName(TFieldType type)
{
    for (const auto& t : kTypeNames)
        if (t.type == type)
            return QString::fromLatin1(t.name);
    return QStringLiteral("unknown");
}

// The match is exact and case-sensitive, unlike field and parameter names. "unknown" is not in the
// table, so it maps back to ftUnknown.
TFieldType FieldTypeFromName(const QString& name)
{
    for (const auto& t : kTypeNames)
        if (name == QLatin1String(t.name))
            return t.type;
    return ftUnknown;
}

// Unlike TFieldDefs::Add, this does not reject a duplicate child name. The returned reference
// points into ChildDefs, so a later AddChild that grows the vector invalidates it.
TFieldDef& TFieldDef::AddChild(const QString& name, TFieldType type, int size, bool required)
{
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.Required = required;
    ChildDefs.push_back(def);
    return ChildDefs.back();
}

// Duplicates are found case-insensitively through IndexOf, so "Id" and "ID" clash. The returned
// reference is invalidated by a later Add that grows the list.
TFieldDef& TFieldDefs::Add(const QString& name, TFieldType type, int size, bool required)
{
    if (IndexOf(name) >= 0)
        throw EDatabaseError(QString("Duplicate field name '%1'").arg(name));
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.Required = required;
    m_defs.push_back(def);
    return m_defs.back();
}

int TFieldDefs::IndexOf(const QString& name) const
{
    for (size_t i = 0; i < m_defs.size(); ++i)
        if (m_defs[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const TFieldDef* TFieldDefs::Find(const QString& name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &m_defs[size_t(i)];
}

// Both index operators check the range themselves and throw EDatabaseError instead of using at().
TParam& TParams::operator[](int i)
{
    if (i < 0 || size_t(i) >= m_items.size())
        throw EDatabaseError(QString("Parameter index %1 out of range (%2 parameters)").arg(i).arg(m_items.size()));
    return m_items[size_t(i)];
}

const TParam& TParams::operator[](int i) const
{
    if (i < 0 || size_t(i) >= m_items.size())
        throw EDatabaseError(QString("Parameter index %1 out of range (%2 parameters)").arg(i).arg(m_items.size()));
    return m_items[size_t(i)];
}

TParam* TParams::FindParam(const QString& name)
{
    for (auto& p : m_items)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

TParam& TParams::ParamByName(const QString& name)
{
    TParam* p = FindParam(name);
    if (!p)
        throw EDatabaseError(QString("Parameter '%1' not found").arg(name));
    return *p;
}

// Names are not checked here. With a duplicate, FindParam and ParamByName keep returning the
// earlier parameter.
TParam& TParams::Add(const QString& name, TFieldType type, const Variant& value)
{
    m_items.emplace_back(name, type, value);
    return m_items.back();
}

// Returns the values in list order, which is the order parameters were added.
TVariantArray TParams::Values() const
{
    TVariantArray out;
    for (const auto& p : m_items)
        out.push_back(p.Value());
    return out;
}
