/*
 * Reads a dataset's content straight from a shared record store. Each packet holds the store, a
 * group id and a change-log flag, and its row list is the slot list RowsOf gives for that group.
 * Every accessor checks row and field bounds, then reads the column at the row's slot. Nested
 * packets reuse the child store with the parent row's slot as their group, and Variant conversion
 * wraps a copy of the packet that shares the same store.
 */
#include "DataPacket.h"
#include "RecordStore.h"

#include <Exceptions.h>

using namespace varizo_data_detail;

namespace {

// One column-less store, built on first use, backs every default-constructed packet, so they share
// it instead of each allocating one.
const std::shared_ptr<const TRecordStore>& EmptyStore()
{
    static const std::shared_ptr<const TRecordStore> empty =
        std::make_shared<const TRecordStore>(std::vector<TFieldDef>());
    return empty;
}

} // namespace

TDataPacket::TDataPacket() : TDataPacket(EmptyStore(), kTopGroup, false) {}

TDataPacket::TDataPacket(std::shared_ptr<const TRecordStore> store, uint32_t group, bool changeLog)
    : m_store(std::move(store)), m_group(group), m_changeLog(changeLog)
{
    // The slot list is looked up once here: RowCount and all the accessors index into it, so
    // packet row i means store slot (*m_rows)[i].
    m_rows = RowsOf(m_store.get(), m_group, m_changeLog);
}

TDataPacket::~TDataPacket() = default;
TDataPacket::TDataPacket(const TDataPacket&) = default;
TDataPacket& TDataPacket::operator=(const TDataPacket&) = default;

const std::vector<TFieldDef>& TDataPacket::Fields() const { return m_store->defs; }

int TDataPacket::FieldIndex(const QString& name) const { return m_store->ColumnIndex(name); }

bool TDataPacket::HasChangeLog() const { return m_changeLog; }

int TDataPacket::RowCount() const { return int(m_rows->size()); }

namespace {

void CheckCell(const TDataPacket& p, int row, int field)
{
    if (row < 0 || row >= p.RowCount())
        throw EDatabaseError(QString("Data packet: row %1 out of range (%2 rows)").arg(row).arg(p.RowCount()));
    if (field < 0 || size_t(field) >= p.Fields().size())
        throw EDatabaseError(QString("Data packet: field %1 out of range (%2 fields)").arg(field).arg(p.Fields().size()));
}

} // namespace

TUpdateStatus TDataPacket::RowStatus(int row) const
{
    if (row < 0 || row >= RowCount())
        throw EDatabaseError(QString("Data packet: row %1 out of range (%2 rows)").arg(row).arg(RowCount()));
    // Without a change log every row reads as usUnmodified, whatever status the store records for
    // its slot.
    return m_changeLog ? m_store->Status((*m_rows)[size_t(row)]) : usUnmodified;
}

Variant TDataPacket::Value(int row, int field) const
{
    CheckCell(*this, row, field);
    return m_store->cols[size_t(field)].Get((*m_rows)[size_t(row)]);
}

Variant TDataPacket::Value(int row, const QString& field) const
{
    const int f = FieldIndex(field);
    if (f < 0)
        throw EDatabaseError(QString("Data packet: field '%1' not found").arg(field));
    return Value(row, f);
}

Variant TDataPacket::OldValue(int row, int field) const
{
    CheckCell(*this, row, field);
    const uint32_t slot = (*m_rows)[size_t(row)];
    // Only a change-log packet consults the originals; a slot with no saved entry falls back to
    // its current value.
    if (m_changeLog) {
        auto it = m_store->originals.find(slot);
        if (it != m_store->originals.end())
            return it->second[size_t(field)];
    }
    return m_store->cols[size_t(field)].Get(slot);
}

TDataPacket TDataPacket::Detail(int row, int field) const
{
    CheckCell(*this, row, field);
    // children is indexed by field, and a null entry marks a column that holds no nested rows.
    const auto& child = m_store->children[size_t(field)];
    if (!child)
        throw EDatabaseError(QString("Data packet: field '%1' is not a nested dataset").arg(Fields()[size_t(field)].Name));
    // The detail's group is the parent row's store slot, so it lists only the nested rows under
    // that record; it inherits the change-log flag and shares the child store.
    return TDataPacket(child, (*m_rows)[size_t(row)], m_changeLog);
}

Variant TDataPacket::ToVariant() const
{
    // The heap copy made here shares the store with this packet; only the group, flag and row-list
    // pointer are duplicated.
    return Variant(std::shared_ptr<const TVariantPacket>(std::make_shared<TDataPacket>(*this)));
}

TDataPacket TDataPacket::FromVariant(const Variant& value)
{
    const auto p = value.ToPacket();
    // A Variant holding some other TVariantPacket type fails this cast and is reported as a
    // conversion error, not a database error.
    const auto* packet = dynamic_cast<const TDataPacket*>(p.get());
    if (!packet)
        throw EConvertError(QString("A %1 value is not a data packet").arg(value.TypeName()));
    return *packet;
}
