/*
 * Implements the columnar row store behind datasets. TColumn keeps one typed vector per storage
 * class plus a null bitmap, and for text an append-only UTF-16 pool that cells address by packed
 * offset and length. TRecordStore numbers rows as slots in creation order and gives each slot a
 * status byte (update status in the low bits, pending and dead flags above), the slot of its
 * master row, and a place in an ordered per-group slot list; a nested dataset field owns a child
 * store whose rows are grouped by parent slot. Deletion only marks a slot dead, and the change log
 * is the originals map keyed by slot. RevertAll and MergeAll resolve the log recursively and then
 * compact, while CopyRows builds fresh stores for group extracts and deltas.
 */
#include "RecordStore.h"

#include <Exceptions.h>

#include <algorithm>

namespace varizo_data_detail {

// Currency and BCD share the 64-bit integer vector as raw scaled values, and the date/time types
// share the double vector. ftUnknown, or any value the switch does not list, throws, so a column
// cannot be set up without a concrete type.
TStorage StorageOf(TFieldType type)
{
    switch (type) {
    case ftShortint:
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
        return stI32;
    case ftLargeint:
    case ftCurrency:
    case ftBCD:
        return stI64;
    case ftFloat:
    case ftDate:
    case ftTime:
    case ftDateTime:
        return stF64;
    case ftBoolean:
        return stBool;
    case ftString:
    case ftMemo:
        return stStr;
    case ftBytes:
        return stBytes;
    case ftDataSet:
        return stNested;
    case ftUnknown:
        break;
    }
    throw EDatabaseError("Unknown field type");
}

void TColumn::Init(TFieldType t)
{
    type = t;
    storage = StorageOf(t);
}

void TColumn::Resize(size_t n)
{
    const size_t old = nulls.size() * 64;
    switch (storage) {
    case stI32: i32.resize(n); break;
    case stI64: i64.resize(n); break;
    case stF64: f64.resize(n); break;
    case stBool: b.resize(n); break;
    case stStr: strRef.resize(n); break;
    case stBytes: bytes.resize(n); break;
    case stNested: break;
    }
    // Only the vector that matches the storage grows. The bitmap is sized in whole 64-bit words,
    // and each new word is all ones, so the cells it covers start null; for example, n = 65 needs
    // (65+63)/64 = 2 words.
    nulls.resize((n + 63) / 64, ~uint64_t(0));
    (void)old;
}

void TColumn::SetStr(uint32_t slot, QStringView text)
{
    // The length must fit the 24 low bits of the reference and the offset the bits above them.
    // Text is always appended and never written in place, so a replaced value stays in the pool
    // until Compact.
    if (text.size() > 0xFFFFFF)
        throw EDatabaseError("Text too long for a field");
    const uint64_t offset = pool.size();
    if (offset > (uint64_t(1) << 39))
        throw EDatabaseError("Text storage exhausted");
    pool.insert(pool.end(), text.utf16(), text.utf16() + text.size());
    // For example, 5 units appended at pool size 100 are stored as (100 << 24) | 5.
    strRef[slot] = (offset << 24) | uint64_t(text.size());
}

Variant TColumn::Get(uint32_t slot) const
{
    // Nested columns have no cells, so they read as Null, like null cells do. The switch is on the
    // field type, so Shortint and Smallint come back narrowed from the shared 32-bit vector.
    if (storage == stNested || IsNull(slot))
        return Variant::Null();
    switch (type) {
    case ftShortint: return Variant::Int8(int8_t(i32[slot]));
    case ftSmallint: return Variant::Int16(int16_t(i32[slot]));
    case ftInteger:
    case ftAutoInc: return Variant(int(i32[slot]));
    case ftLargeint: return Variant(int64_t(i64[slot]));
    case ftCurrency:
    case ftBCD: return Variant(Currency::FromRaw(i64[slot]));
    case ftFloat: return Variant(f64[slot]);
    case ftDate:
    case ftTime:
    case ftDateTime: return Variant(TDateTime(f64[slot]));
    case ftBoolean: return Variant(bool(b[slot]));
    case ftString:
    // toString copies the characters out, because the view points into a pool that can be
    // reallocated by a later append.
    case ftMemo: return Variant(Str(slot).toString());
    case ftBytes: return Variant(bytes[slot]);
    default: return Variant::Null();
    }
}

void TColumn::Set(uint32_t slot, const Variant& value)
{
    if (storage == stNested)
        return;
    // Null or Empty sets the null bit and drops the text reference or byte array. A numeric cell
    // keeps its old value, which IsNull then hides.
    if (value.IsNullOrEmpty()) {
        SetNullBit(slot, true);
        if (storage == stStr)
            strRef[slot] = 0;
        else if (storage == stBytes)
            bytes[slot] = QByteArray();
        return;
    }
    switch (storage) {
    case stI32: i32[slot] = value.ToInt(); break;
    // Largeint stores the integer itself and Currency/BCD the raw scaled value. On the next line,
    // Float stores the double and the date/time types store the TDateTime as a double.
    case stI64: i64[slot] = (type == ftLargeint) ? value.ToInt64() : value.ToCurrency().Raw(); break;
    case stF64: f64[slot] = (type == ftFloat) ? value.ToDouble() : double(value.ToDateTime()); break;
    case stBool: b[slot] = value.ToBool() ? 1 : 0; break;
    case stStr: SetStr(slot, value.ToString()); break;
    case stBytes: bytes[slot] = value.ToBytes(); break;
    case stNested: break;
    }
    // The null bit is cleared last, so if SetStr or a conversion throws, the cell keeps its
    // earlier null state.
    SetNullBit(slot, false);
}

void TColumn::CopyCell(uint32_t dst, const TColumn& src, uint32_t s)
{
    // The source column is expected to have the same storage. Numeric cells are copied even when
    // null. Text is appended again into this column's own pool, because a reference only means
    // something in the pool it came from.
    const bool null = src.IsNull(s);
    SetNullBit(dst, null);
    switch (storage) {
    case stI32: i32[dst] = src.i32[s]; break;
    case stI64: i64[dst] = src.i64[s]; break;
    case stF64: f64[dst] = src.f64[s]; break;
    case stBool: b[dst] = src.b[s]; break;
    case stStr:
        if (null)
            strRef[dst] = 0;
        else
            SetStr(dst, src.Str(s));
        break;
    case stBytes: bytes[dst] = src.bytes[s]; break;
    case stNested: break;
    }
}

size_t TColumn::MemoryBytes() const
{
    // The estimate uses capacity rather than size, so reserved space counts too; each byte array
    // adds its object size plus its own capacity.
    size_t n = i32.capacity() * 4 + i64.capacity() * 8 + f64.capacity() * 8 + b.capacity() +
               strRef.capacity() * 8 + pool.capacity() * 2 + nulls.capacity() * 8;
    for (const auto& x : bytes)
        n += sizeof(QByteArray) + size_t(x.capacity());
    return n;
}

TRecordStore::TRecordStore(std::vector<TFieldDef> fieldDefs) : defs(std::move(fieldDefs))
{
    // cols and children stay parallel to defs. Only ftDataSet fields get a child store, built from
    // their ChildDefs, and their columns hold no cells.
    cols.resize(defs.size());
    children.resize(defs.size());
    for (size_t i = 0; i < defs.size(); ++i) {
        cols[i].Init(defs[i].DataType);
        if (defs[i].DataType == ftDataSet)
            children[i] = std::make_shared<TRecordStore>(defs[i].ChildDefs);
    }
}

TRecordStore::TRecordStore(const TRecordStore& o)
    : defs(o.defs), cols(o.cols), status(o.status), parent(o.parent), groups(o.groups), originals(o.originals)
{
    // Children are copied one by one after the member copies, so the new store owns separate
    // nested stores instead of sharing the pointers.
    children.resize(o.children.size());
    for (size_t i = 0; i < o.children.size(); ++i)
        if (o.children[i])
            children[i] = std::make_shared<TRecordStore>(*o.children[i]);
}

void TRecordStore::RestoreFrom(const TRecordStore& o)
{
    cols = o.cols;
    status = o.status;
    parent = o.parent;
    groups = o.groups;
    originals = o.originals;
    // defs and the child pointers are not replaced, so anyone holding a nested store keeps the
    // same object. A position is restored only when both stores have a child there.
    for (size_t i = 0; i < children.size() && i < o.children.size(); ++i)
        if (children[i] && o.children[i])
            children[i]->RestoreFrom(*o.children[i]);
}

int TRecordStore::ColumnIndex(const QString& name) const
{
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

uint32_t TRecordStore::NewSlot(uint32_t group)
{
    const uint32_t slot = SlotCount();
    // Slot numbers are kept below kNoGroup - 1, so a slot can never equal kNoGroup or kTopGroup,
    // which share the group key space with parent slots.
    if (slot >= kNoGroup - 1)
        throw EDatabaseError("Too many records");
    status.push_back(uint8_t(usUnmodified));
    parent.push_back(group);
    // Every column grows by one cell, which starts null, so all vectors stay indexed by slot; the
    // group is created on first use.
    for (auto& c : cols)
        c.Resize(size_t(slot) + 1);
    groups[group].push_back(slot);
    return slot;
}

const std::vector<uint32_t>* TRecordStore::Group(uint32_t group) const
{
    auto it = groups.find(group);
    // The pointer stays valid until that group is erased or the map is cleared.
    return it == groups.end() ? nullptr : &it->second;
}

void TRecordStore::AddColumn(const TFieldDef& def)
{
    defs.push_back(def);
    cols.emplace_back();
    cols.back().Init(def.DataType);
    // The new column is sized to the existing slots with every cell null. Each saved original row
    // gets a Null for it, so originals stay parallel to cols.
    cols.back().Resize(SlotCount());
    children.push_back(def.DataType == ftDataSet ? std::make_shared<TRecordStore>(def.ChildDefs) : nullptr);
    for (auto& [slot, values] : originals)
        values.push_back(Variant::Null());
}

void TRecordStore::Clear()
{
    status.clear();
    parent.clear();
    groups.clear();
    originals.clear();
    for (auto& c : cols) {
        const TFieldType t = c.type;
        // Assigning a fresh column frees the vectors' memory rather than just emptying them, and
        // Init restores the type. Child stores below are cleared in place, so pointers to them
        // stay valid.
        c = TColumn();
        c.Init(t);
    }
    for (auto& child : children)
        if (child)
            child->Clear();
}

void TRecordStore::Compact(bool force)
{
    for (auto& c : cols) {
        if (c.storage == stStr) {
            size_t live = 0;
            for (uint32_t s = 0; s < SlotCount(); ++s)
                if (!(status[s] & kDead) && !c.IsNull(s))
                    live += size_t(c.strRef[s] & 0xFFFFFF);
            // The pool is rebuilt only when forced, or when it holds more than 1.5 times the live
            // text plus 1024 units; with 2000 live units, that means above 4024.
            if (force || c.pool.size() > live + live / 2 + 1024) {
                std::vector<char16_t> pool;
                pool.reserve(live);
                for (uint32_t s = 0; s < SlotCount(); ++s) {
                    // Dead and null cells lose their references, so only live text moves into the
                    // new pool, in slot order.
                    if ((status[s] & kDead) || c.IsNull(s)) {
                        c.strRef[s] = 0;
                        continue;
                    }
                    const QStringView text = c.Str(s);
                    const uint64_t offset = pool.size();
                    pool.insert(pool.end(), text.utf16(), text.utf16() + text.size());
                    c.strRef[s] = (offset << 24) | uint64_t(text.size());
                }
                c.pool = std::move(pool);
            }
        }
        // A forced pass also gives back spare capacity in every vector, and the recursion below
        // uses the same setting in nested stores.
        if (force) {
            c.i32.shrink_to_fit();
            c.i64.shrink_to_fit();
            c.f64.shrink_to_fit();
            c.b.shrink_to_fit();
            c.strRef.shrink_to_fit();
            c.pool.shrink_to_fit();
            c.bytes.shrink_to_fit();
            c.nulls.shrink_to_fit();
        }
    }
    if (force) {
        status.shrink_to_fit();
        parent.shrink_to_fit();
        for (auto& [g, v] : groups)
            v.shrink_to_fit();
    }
    for (auto& child : children)
        if (child)
            child->Compact(force);
}

std::vector<Variant> TRecordStore::RowValues(uint32_t slot) const
{
    std::vector<Variant> v;
    v.reserve(cols.size());
    for (const auto& c : cols)
        v.push_back(c.Get(slot));
    return v;
}

void TRecordStore::SaveOriginal(uint32_t slot)
{
    // Only the first snapshot is kept, so later edits before a merge or revert are still compared
    // with the values from before the first edit.
    if (!originals.count(slot))
        originals.emplace(slot, RowValues(slot));
}

void TRecordStore::KillChildrenOf(uint32_t slot)
{
    for (auto& child : children) {
        if (!child)
            continue;
        auto it = child->groups.find(slot);
        if (it == child->groups.end())
            continue;
        // The group is moved out and erased before recursing, so each nested row is handled once
        // and the child no longer lists the killed rows. Dead rows also lose their originals,
        // which takes them out of the change log.
        const std::vector<uint32_t> rows = std::move(it->second);
        child->groups.erase(it);
        for (uint32_t r : rows) {
            child->status[r] |= kDead;
            child->originals.erase(r);
            child->KillChildrenOf(r);
        }
    }
}

void TRecordStore::Kill(uint32_t slot)
{
    // operator[] creates an empty group if the parent had none. Only this row's own entry is
    // removed.
    auto& g = groups[parent[slot]];
    g.erase(std::remove(g.begin(), g.end(), slot), g.end());
    status[slot] |= kDead;
    originals.erase(slot);
    KillChildrenOf(slot);
}

void TRecordStore::DropDeadFromGroups()
{
    // Runs after a batch of kills that only set the dead flag, and clears every dead slot from
    // every group in one pass.
    for (auto& [g, v] : groups)
        v.erase(std::remove_if(v.begin(), v.end(), [this](uint32_t s) { return (status[s] & kDead) != 0; }), v.end());
}

void TRecordStore::RevertAll()
{
    bool killed = false;
    for (uint32_t s = 0; s < SlotCount(); ++s) {
        // Pending rows are skipped, so an insert that has not been posted stays as it is.
        if (status[s] & (kDead | kPending))
            continue;
        switch (Status(s)) {
        case usInserted:
            status[s] |= kDead;
            KillChildrenOf(s);
            killed = true;
            break;
        case usModified:
        case usDeleted: {
            auto it = originals.find(s);
            // Only columns whose value differs are written back, so unchanged text is not appended
            // to the pool again. A row with no saved originals just has its status reset.
            if (it != originals.end())
                for (size_t c = 0; c < cols.size(); ++c)
                    if (!(cols[c].Get(s) == it->second[c]))
                        cols[c].Set(s, it->second[c]);
            status[s] = uint8_t(usUnmodified);
            break;
        }
        case usUnmodified: break;
        }
    }
    if (killed)
        DropDeadFromGroups();
    // The whole log is dropped, and Compact then reclaims the text left behind by the writes
    // above.
    originals.clear();
    for (auto& child : children)
        if (child)
            child->RevertAll();
    Compact();
}

void TRecordStore::MergeAll()
{
    bool killed = false;
    for (uint32_t s = 0; s < SlotCount(); ++s) {
        if (status[s] & (kDead | kPending))
            continue;
        // Merging makes a deletion final by killing the row and its nested rows. Every other live
        // row, inserts included, becomes unmodified.
        if (Status(s) == usDeleted) {
            status[s] |= kDead;
            KillChildrenOf(s);
            killed = true;
        } else {
            status[s] = uint8_t(usUnmodified);
        }
    }
    if (killed)
        DropDeadFromGroups();
    originals.clear();
    for (auto& child : children)
        if (child)
            child->MergeAll();
    Compact();
}

int TRecordStore::CountChanges() const
{
    int n = 0;
    // Each live changed row counts once in its own store, so a modified master that has a modified
    // detail adds two.
    for (uint32_t s = 0; s < SlotCount(); ++s)
        if (!(status[s] & (kDead | kPending)) && Status(s) != usUnmodified)
            ++n;
    for (const auto& child : children)
        if (child)
            n += child->CountChanges();
    return n;
}

std::vector<uint8_t> TRecordStore::ChangedSubtrees() const
{
    // There is one flag per slot, dead and pending slots included, so callers can index the result
    // by slot.
    std::vector<uint8_t> mark(SlotCount(), 0);
    for (uint32_t s = 0; s < SlotCount(); ++s)
        if (!(status[s] & (kDead | kPending)) && Status(s) != usUnmodified)
            mark[s] = 1;
    for (const auto& child : children) {
        if (!child)
            continue;
        const auto cm = child->ChangedSubtrees();
        // A changed child row marks its master slot, and a parent value outside this store's
        // range, such as kNoGroup, is ignored. The child's marks already cover its own
        // descendants, so changes reach the top from any depth.
        for (uint32_t s = 0; s < child->SlotCount(); ++s)
            if (cm[s] && child->parent[s] < SlotCount())
                mark[child->parent[s]] = 1;
    }
    return mark;
}

size_t TRecordStore::MemoryBytes() const
{
    // This is a rough figure: vector capacities, plus a flat 32 bytes per map entry, not counting
    // the Variants' heap data.
    size_t n = status.capacity() + parent.capacity() * 4;
    for (const auto& c : cols)
        n += c.MemoryBytes();
    for (const auto& [g, v] : groups)
        n += v.capacity() * 4 + 32;
    for (const auto& [s, v] : originals)
        n += v.capacity() * sizeof(Variant) + 32;
    for (const auto& child : children)
        if (child)
            n += child->MemoryBytes();
    return n;
}

namespace {

enum class TCopyMode
{
    All,     // every live row (deleted ones only with the log)
    Delta,   // changed rows and ancestors of changed rows
    Deleted, // nested rows of a deleted row: all non-inserted ones, as deleted
};

void CopyRows(const TRecordStore& src, const std::vector<uint32_t>& rowSlots, TRecordStore& dst, uint32_t dstGroup,
              bool withLog, TCopyMode mode)
{
    // Delta mode needs these flags to skip rows that have no change in them or under them.
    std::vector<uint8_t> changed;
    if (mode == TCopyMode::Delta)
        changed = src.ChangedSubtrees();
    for (uint32_t s : rowSlots) {
        if (src.status[s] & (kDead | kPending))
            continue;
        TUpdateStatus st = src.Status(s);
        TCopyMode childMode = mode;
        // In All mode, deleted rows are kept only with the log. In Delta mode, unchanged subtrees
        // are skipped and the nested rows of a deleted row switch to Deleted mode. In Deleted
        // mode, inserted rows vanish with their master and the rest are copied as deleted.
        if (mode == TCopyMode::All) {
            if (st == usDeleted && !withLog)
                continue;
        } else if (mode == TCopyMode::Delta) {
            if (!changed[s])
                continue;
            if (st == usDeleted)
                childMode = TCopyMode::Deleted;
        } else { // Deleted
            if (st == usInserted)
                continue;
            st = usDeleted;
        }
        const uint32_t d = dst.NewSlot(dstGroup);
        for (size_t c = 0; c < src.cols.size(); ++c)
            dst.cols[c].CopyCell(d, src.cols[c], s);
        // Without the log, rows keep NewSlot's usUnmodified status and get no originals. A deleted
        // row without a snapshot, such as an unmodified nested row forced to deleted, gets its
        // current values as originals.
        if (withLog) {
            dst.status[d] = uint8_t(st);
            auto it = src.originals.find(s);
            if (it != src.originals.end() && (st == usModified || st == usDeleted))
                dst.originals.emplace(d, it->second);
            else if (st == usDeleted)
                dst.originals.emplace(d, src.RowValues(s));
        }
        for (size_t c = 0; c < src.children.size(); ++c) {
            if (!src.children[c])
                continue;
            // Nested rows are placed in the group of the new slot d, keeping their stored order.
            const auto* g = src.children[c]->Group(s);
            if (g)
                CopyRows(*src.children[c], *g, *dst.children[c], d, withLog, childMode);
        }
    }
}

} // namespace

std::vector<TFieldDef> FullDefs(const TRecordStore& store)
{
    // This starts from the store's own defs, which can include columns added after creation, and
    // rebuilds each nested field's ChildDefs from its child store.
    std::vector<TFieldDef> defs = store.defs;
    for (size_t c = 0; c < defs.size(); ++c)
        if (store.children[c])
            defs[c].ChildDefs = FullDefs(*store.children[c]);
    return defs;
}

std::shared_ptr<TRecordStore> ExtractGroup(const TRecordStore& src, uint32_t group, bool withLog)
{
    // The copied rows become the new store's top group, whatever group they came from; a missing
    // group gives an empty store that still has the full structure.
    auto dst = std::make_shared<TRecordStore>(FullDefs(src));
    if (const auto* g = src.Group(group))
        CopyRows(src, *g, *dst, kTopGroup, withLog, TCopyMode::All);
    return dst;
}

std::shared_ptr<TRecordStore> ExtractDelta(const TRecordStore& src, const std::vector<uint32_t>& rowSlots)
{
    auto dst = std::make_shared<TRecordStore>(FullDefs(src));
    // The log is always included, so the statuses and originals of changed rows go with the delta.
    CopyRows(src, rowSlots, *dst, kTopGroup, true, TCopyMode::Delta);
    return dst;
}

std::shared_ptr<const std::vector<uint32_t>> RowsOf(const TRecordStore* store, uint32_t group, bool changeLog)
{
    auto rows = std::make_shared<std::vector<uint32_t>>();
    if (!store)
        return rows;
    if (const auto* g = store->Group(group)) {
        rows->reserve(g->size());
        for (uint32_t s : *g) {
            // Dead and pending rows are never listed. A null store or a missing group gives an
            // empty list, not null.
            if (!store->IsLive(s))
                continue;
            if (!changeLog && store->Status(s) == usDeleted)
                continue;
            rows->push_back(s);
        }
    }
    return rows;
}

} // namespace varizo_data_detail
