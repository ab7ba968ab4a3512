#pragma once

// Internal storage of the dataset engine: columnar, one typed vector per field, texts in one
// UTF-16 pool per column, a null bit per cell. Not part of the public API.

#include "DataTypes.h"

#include <Variant.h>

#include <QStringView>

#include <memory>
#include <unordered_map>
#include <vector>

namespace varizo_data_detail {

constexpr uint32_t kTopGroup = UINT32_MAX;   // group of a top store's rows
constexpr uint32_t kNoGroup = UINT32_MAX - 1; // a detail whose master has no current record

constexpr uint8_t kStatusMask = 0x03; // TUpdateStatus
constexpr uint8_t kPending = 0x40;    // inserted, not posted yet
constexpr uint8_t kDead = 0x80;       // gone for good (cancelled insert, merged delete)

enum TStorage : uint8_t
{
    stI32,
    stI64, // Largeint, and Currency as raw ten-thousandths
    stF64, // Float and the date/time types
    stBool,
    stStr,
    stBytes,
    stNested,
};

TStorage StorageOf(TFieldType type);

struct TColumn
{
    TFieldType type = ftUnknown;
    TStorage storage = stI32;
    std::vector<int32_t> i32;
    std::vector<int64_t> i64;
    std::vector<double> f64;
    std::vector<uint8_t> b;
    std::vector<uint64_t> strRef; // offset << 24 | length  (texts up to 16M characters)
    std::vector<char16_t> pool;
    std::vector<QByteArray> bytes;
    std::vector<uint64_t> nulls; // bit set = null

    void Init(TFieldType t);
    void Resize(size_t n); // new cells are null
    [[nodiscard]] bool IsNull(uint32_t slot) const { return (nulls[slot >> 6] >> (slot & 63)) & 1; }
    void SetNullBit(uint32_t slot, bool null)
    {
        if (null)
            nulls[slot >> 6] |= (uint64_t(1) << (slot & 63));
        else
            nulls[slot >> 6] &= ~(uint64_t(1) << (slot & 63));
    }
    [[nodiscard]] QStringView Str(uint32_t slot) const
    {
        const uint64_t r = strRef[slot];
        return QStringView(pool.data() + (r >> 24), qsizetype(r & 0xFFFFFF));
    }
    void SetStr(uint32_t slot, QStringView text);
    // A typed value of this column's type (Null when null).
    [[nodiscard]] Variant Get(uint32_t slot) const;
    // value must already be of the column's type family (or Null/Empty).
    void Set(uint32_t slot, const Variant& value);
    void CopyCell(uint32_t dst, const TColumn& src, uint32_t srcSlot);
    [[nodiscard]] size_t MemoryBytes() const;
};

struct TRecordStore
{
    std::vector<TFieldDef> defs; // data and internal calculated fields
    std::vector<TColumn> cols;   // parallel to defs (nested fields: empty columns)
    std::vector<std::shared_ptr<TRecordStore>> children; // parallel to defs, nested fields only
    std::vector<uint8_t> status;
    std::vector<uint32_t> parent;
    std::unordered_map<uint32_t, std::vector<uint32_t>> groups; // parent slot -> live rowSlots in order
    std::unordered_map<uint32_t, std::vector<Variant>> originals;  // slot -> server values, per column

    explicit TRecordStore(std::vector<TFieldDef> fieldDefs); // creates child stores for nested defs
    TRecordStore(const TRecordStore& other);                 // deep copy (children too)
    TRecordStore& operator=(const TRecordStore&) = delete;

    [[nodiscard]] uint32_t SlotCount() const { return uint32_t(status.size()); }
    [[nodiscard]] TUpdateStatus Status(uint32_t slot) const { return TUpdateStatus(status[slot] & kStatusMask); }
    [[nodiscard]] bool IsLive(uint32_t slot) const { return !(status[slot] & (kDead | kPending)); }
    [[nodiscard]] int ColumnIndex(const QString& name) const; // case-insensitive, -1 when absent
    uint32_t NewSlot(uint32_t group);                          // appended at the end of the group, all null
    [[nodiscard]] const std::vector<uint32_t>* Group(uint32_t group) const;
    std::vector<uint32_t>& GroupRef(uint32_t group) { return groups[group]; }
    void AddColumn(const TFieldDef& def);
    void Clear(); // no rows; nested stores emptied in place
    // Drops unused capacity and text left behind by edits (when it is a good part of the pool).
    void Compact(bool force = false);
    [[nodiscard]] std::vector<Variant> RowValues(uint32_t slot) const;
    void SaveOriginal(uint32_t slot); // keeps the current values as the server's, once
    // Marks a slot and every nested row under it dead and takes it out of its group.
    void Kill(uint32_t slot);
    void KillChildrenOf(uint32_t slot);
    void DropDeadFromGroups();
    // Takes back the rows, change log and nested rows of a copy made earlier (same structure);
    // nested stores are restored in place, so the datasets bound to them stay bound.
    void RestoreFrom(const TRecordStore& copy);
    // Change-log operations over this store and its nested stores.
    void RevertAll();
    void MergeAll();
    [[nodiscard]] int CountChanges() const;
    // True per slot when the slot or a nested row under it has a change.
    [[nodiscard]] std::vector<uint8_t> ChangedSubtrees() const;
    [[nodiscard]] size_t MemoryBytes() const;
};

// The structure with the nested stores' own columns (internal calculated ones added later included).
std::vector<TFieldDef> FullDefs(const TRecordStore& store);
// A compact copy of the rows of one group (with their nested rows) as a top store.
// withLog false: deleted rows left out, no originals, every row usUnmodified.
std::shared_ptr<TRecordStore> ExtractGroup(const TRecordStore& src, uint32_t group, bool withLog);
// The live rows of a group in their stored order; deleted ones only when changeLog is set.
std::shared_ptr<const std::vector<uint32_t>> RowsOf(const TRecordStore* store, uint32_t group, bool changeLog);
// A delta: changed rows (and unchanged ones holding changed nested rows) of the given rowSlots.
std::shared_ptr<TRecordStore> ExtractDelta(const TRecordStore& src, const std::vector<uint32_t>& rowSlots);

} // namespace varizo_data_detail
