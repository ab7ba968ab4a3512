/*
 * Runs the engine behind TClientDataSet: the cursor over a filtered, sorted view of one group of
 * slots in a record store, plus field binding, activation, calculated fields, and field reads and
 * writes. The view is a slot vector rebuilt lazily when viewDirty is set, and pos indexes into it.
 * CursorMoved passes the current slot down as the group of every bound nested dataset and opens
 * that dataset on first reach. The state decides where a field reads and writes: the edit buffer
 * in dsEdit/dsInsert, the calc target in dsCalcFields, otherwise the store at the current slot.
 * Observers hear of changes through Notify, which holds events back while controls are disabled.
 */
#include "DataSetImpl.h"

#include <Exceptions.h>

#include <algorithm>

// ---------------------------------------------------------------- helpers

void TClientDataSet::TImpl::Fail(const QString& message) const
{
    // Every engine error goes through here so its message carries the dataset's prefix.
    throw EDatabaseError(Prefix() + message);
}

std::shared_ptr<TFilterExpr> TClientDataSet::TImpl::ParseFilter(const QString& text, TFilterOptions options) const
{
    try {
        return TFilterExpr::Parse(text, *store, options);
    } catch (const EDatabaseError& e) {
        Fail(e.Message());
    }
}

void TClientDataSet::TImpl::CheckActive() const
{
    if (state == dsInactive)
        Fail("Cannot perform this operation on a closed dataset");
}

TClientDataSet* TClientDataSet::TImpl::Master() const
{
    return dataSetField ? dataSetField->DataSet() : nullptr;
}

TClientDataSet* TClientDataSet::TImpl::Root()
{
    TClientDataSet* r = q;
    // Climbs master links until a dataset has no dataSetField; a top dataset returns itself.
    while (TClientDataSet* m = r->d->Master())
        r = m;
    return r;
}

std::vector<TClientDataSet*> TClientDataSet::TImpl::Details() const
{
    std::vector<TClientDataSet*> out;
    for (const auto& f : fields) {
        if (f->DataType() != ftDataSet)
            continue;
        auto* dsf = static_cast<TDataSetField*>(f.get());
        // Only bound, active details count; an unbound ftDataSet field or a closed nested dataset
        // is skipped.
        if (dsf->m_nested && dsf->m_nested->d->state != dsInactive)
            out.push_back(dsf->m_nested);
    }
    return out;
}

bool TClientDataSet::TImpl::HasCalcFields() const
{
    return std::any_of(fields.begin(), fields.end(),
                       [](const auto& f) { return f->FieldKind() != fkData; });
}

bool TClientDataSet::TImpl::HasInternalCalc() const
{
    return std::any_of(fields.begin(), fields.end(),
                       [](const auto& f) { return f->FieldKind() == fkInternalCalc; });
}

const TField* TClientDataSet::TImpl::FieldForColumn(int column) const
{
    for (const auto& f : fields)
        if (f->m_column == column)
            return f.get();
    return nullptr;
}

void TClientDataSet::TImpl::Notify(TDataEvent e)
{
    if (observers.empty())
        return;
    // While controls are disabled the event itself is dropped and only pendingNotify records that
    // something happened.
    if (disableCount > 0) {
        pendingNotify = true;
        return;
    }
    // Iterates a copy so an observer may subscribe or unsubscribe during the call without breaking
    // the loop.
    const auto copy = observers;
    for (const auto& [id, obs] : copy)
        if (obs)
            obs(e);
}

// ---------------------------------------------------------------- view and cursor

bool TClientDataSet::TImpl::Passes(uint32_t slot) const
{
    if (!filtered || !filter)
        return true;
    return filter->Matches(*store, slot);
}

int TClientDataSet::TImpl::CompareSlots(uint32_t a, uint32_t b) const
{
    for (const TSortKey& k : sortKeys) {
        const TColumn& c = store->cols[size_t(k.column)];
        const bool na = c.IsNull(a), nb = c.IsNull(b);
        int r = 0;
        if (na || nb) {
            // Nulls sort before any value, and two nulls tie so the next key decides; under DESC
            // the sign flips, so a null goes after 7.
            r = na == nb ? 0 : (na ? -1 : 1);
        } else {
            switch (c.storage) {
            case stI32: r = c.i32[a] < c.i32[b] ? -1 : (c.i32[a] > c.i32[b] ? 1 : 0); break;
            case stI64: r = c.i64[a] < c.i64[b] ? -1 : (c.i64[a] > c.i64[b] ? 1 : 0); break;
            case stF64: r = c.f64[a] < c.f64[b] ? -1 : (c.f64[a] > c.f64[b] ? 1 : 0); break;
            // false sorts before true.
            case stBool: r = int(c.b[a]) - int(c.b[b]); break;
            case stStr: {
                const int x = c.Str(a).compare(c.Str(b));
                r = x < 0 ? -1 : (x > 0 ? 1 : 0);
                break;
            }
            case stBytes: {
                const int x = c.bytes[a].compare(c.bytes[b]);
                r = x < 0 ? -1 : (x > 0 ? 1 : 0);
                break;
            }
            // ParseIndex rejects ftDataSet fields, so a nested column always ties here.
            case stNested: break;
            }
        }
        // The first differing key decides and DESC negates only that key: with "Item;QtdePrevista
        // DESC", rows with equal Item are ordered by QtdePrevista from high to low.
        if (r != 0)
            return k.desc ? -r : r;
    }
    return 0;
}

bool TClientDataSet::TImpl::Less(uint32_t a, uint32_t b) const
{
    return CompareSlots(a, b) < 0;
}

uint32_t TClientDataSet::TImpl::CurrentSlot() const
{
    if (state == dsEdit || state == dsInsert)
        return editSlot;
    if (state == dsCalcFields)
        return calcSlot;
    if (pos >= 0 && size_t(pos) < view.size())
        return view[size_t(pos)];
    // UINT32_MAX means there is no current record.
    return UINT32_MAX;
}

void TClientDataSet::TImpl::RebuildView()
{
    // The slot under the cursor is remembered before the clear, so the cursor can follow that
    // record into the new order.
    const uint32_t cur = (pos >= 0 && size_t(pos) < view.size()) ? view[size_t(pos)] : UINT32_MAX;
    view.clear();
    viewDirty = false;
    if (!store)
        return;
    if (const auto* g = store->Group(group)) {
        view.reserve(g->size());
        const bool useFilter = filtered && filter;
        for (uint32_t s : *g) {
            const uint8_t st = store->status[s];
            // Dead slots are skipped outright. Pending slots hold unposted inserts and show only
            // when they are the record now being inserted. Deleted rows stay in the store for the
            // change log but are hidden.
            if (st & kDead)
                continue;
            if (st & kPending) {
                if (state == dsInsert && s == editSlot)
                    view.push_back(s);
                continue;
            }
            if ((st & kStatusMask) == usDeleted)
                continue;
            if (useFilter && !filter->Matches(*store, s))
                continue;
            view.push_back(s);
        }
    }
    if (!sortKeys.empty())
        std::stable_sort(view.begin(), view.end(), [this](uint32_t a, uint32_t b) { return Less(a, b); });
    if (view.empty()) {
        pos = -1;
        bof = eof = true;
        resetToFirst = false;
        return;
    }
    if (resetToFirst) {
        resetToFirst = false;
        pos = 0;
        bof = true;
        eof = false;
        return;
    }
    // The cursor stays on the same record when it is still visible; bof and eof are kept as they
    // were.
    if (cur != UINT32_MAX) {
        auto it = std::find(view.begin(), view.end(), cur);
        if (it != view.end()) {
            pos = int(it - view.begin());
            return;
        }
    }
    // If the record vanished, the cursor keeps its index clamped to the new size: pos 5 with 3
    // visible rows lands on the third, and pos -1 becomes 0.
    pos = std::clamp(pos, 0, int(view.size()) - 1);
    bof = eof = false;
}

void TClientDataSet::TImpl::ViewChanged(bool toFirst)
{
    viewDirty = true;
    if (toFirst)
        resetToFirst = true;
    // Without details or scroll handlers nothing needs the new position now: rebuild on first use,
    // so a filter and an index set one after the other cost one pass.
    if (Details().empty() && !q->AfterScroll && !OnCalcFieldsSet()) {
        Notify(deDataSetChange);
        return;
    }
    // Details, AfterScroll and OnCalcFields all depend on the current record, so the view is
    // rebuilt now and the move is forced through CursorMoved.
    EnsureView();
    CursorMoved(true);
    Notify(deDataSetChange);
}

void TClientDataSet::TImpl::EnsureView()
{
    if (viewDirty)
        RebuildView();
}

void TClientDataSet::TImpl::Reposition(uint32_t slot)
{
    // With no filter and no index, posting cannot move a record, so the view already holds the
    // slot in place.
    if ((!filtered || !filter) && sortKeys.empty())
        return;
    auto it = std::find(view.begin(), view.end(), slot);
    if (it == view.end())
        return;
    const int old = int(it - view.begin());
    view.erase(it);
    // A record that no longer passes the filter leaves the view, and the cursor keeps its old
    // index, clamped, or goes to -1 when nothing is left.
    if (!Passes(slot)) {
        pos = view.empty() ? -1 : std::min(old, int(view.size()) - 1);
        bof = eof = view.empty();
        return;
    }
    auto at = view.end();
    if (!sortKeys.empty())
        at = std::upper_bound(view.begin(), view.end(), slot, [this](uint32_t a, uint32_t b) { return Less(a, b); });
    else
        at = view.begin() + old;
    pos = int(at - view.begin());
    view.insert(at, slot);
}

void TClientDataSet::TImpl::SetGroup(uint32_t g)
{
    group = g;
    viewDirty = true;
    // Setting pos to -1 first stops RebuildView from chasing the previous group's slot, so the
    // cursor lands on the new group's first row.
    pos = -1;
    EnsureView();
    pos = view.empty() ? -1 : 0;
    bof = true;
    eof = view.empty();
    CursorMoved(true);
    Notify(deDataSetChange);
}

void TClientDataSet::TImpl::Refresh()
{
    // A detail with an open record keeps its view and buffer untouched.
    if (IsEditing())
        return;
    AfterTreeChange();
}

void TClientDataSet::TImpl::CursorMoved(bool force)
{
    const uint32_t cur = CurrentSlot();
    // An unforced call for the same slot does nothing, so AfterScroll, calculation and detail
    // updates run only when the record really changes.
    if (!force && cur == lastSlot)
        return;
    lastSlot = cur;
    for (const auto& f : fields) {
        if (f->DataType() != ftDataSet || f->m_column < 0)
            continue;
        auto* dsf = static_cast<TDataSetField*>(f.get());
        TClientDataSet* nested = dsf->m_nested;
        if (!nested)
            continue;
        // With no current master record the detail is given kNoGroup.
        const uint32_t g = cur == UINT32_MAX ? kNoGroup : cur;
        // An inactive bound detail is opened on the child store of this column the first time the
        // master reaches a record.
        if (nested->d->state == dsInactive) {
            nested->d->group = g;
            nested->d->Activate(store->children[size_t(f->m_column)].get());
        } else if (nested->d->group != g) {
            nested->d->SetGroup(g);
        } else if (force) {
            nested->d->Refresh();
        }
    }
    // Calculated fields are recomputed on scroll only in browse state; in edit states Write
    // recomputes them on the buffer.
    if (state == dsBrowse && cur != UINT32_MAX && OnCalcFieldsSet())
        RunCalc(false, cur);
    if (state == dsBrowse && q->AfterScroll)
        q->AfterScroll(*q);
    Notify(deDataSetScroll);
}

void TClientDataSet::TImpl::PrepareMove()
{
    // Details post or cancel their open records before this dataset's own CheckBrowseMode, deepest
    // level first.
    for (TClientDataSet* det : Details())
        det->d->PrepareMove();
    q->CheckBrowseMode();
}

// ---------------------------------------------------------------- structure

void TClientDataSet::TImpl::DestroyDynamicFields()
{
    // Keeps only persistent fields, renumbered from 0 and unbound (column -1) until the next
    // BindFields.
    std::vector<std::unique_ptr<TField>> kept;
    for (auto& f : fields)
        if (f->m_persistent)
            kept.push_back(std::move(f));
    fields = std::move(kept);
    for (size_t i = 0; i < fields.size(); ++i) {
        fields[i]->m_index = int(i);
        fields[i]->m_column = -1;
    }
}

void TClientDataSet::TImpl::BindFields()
{
    // First check that every persistent field fits the store, so a mismatch changes nothing.
    for (const auto& f : fields) {
        // Plain calculated fields never live in the store, so they are skipped by both passes.
        if (f->FieldKind() == fkCalculated)
            continue;
        const int col = store->ColumnIndex(f->FieldName());
        if (col < 0) {
            // An internal calculated field that the store lacks is allowed; the second pass adds
            // its column.
            if (f->FieldKind() == fkInternalCalc)
                continue;
            Fail(QString("Field '%1' not found").arg(f->FieldName()));
        }
        // The types need only share a storage kind, not be the same type.
        if (StorageOf(store->defs[size_t(col)].DataType) != StorageOf(f->DataType()))
            Fail(QString("Type mismatch for field '%1', expecting: %2 actual: %3")
                     .arg(f->FieldName(), FieldTypeName(f->DataType()),
                          FieldTypeName(store->defs[size_t(col)].DataType)));
    }
    int calc = 0;
    std::vector<bool> used(store->defs.size(), false);
    for (const auto& f : fields) {
        if (f->FieldKind() == fkCalculated) {
            f->m_calcSlot = calc++;
            continue;
        }
        int col = store->ColumnIndex(f->FieldName());
        if (col < 0) {
            // The added column copies the field's definition with its provider flags cleared.
            TFieldDef def = f->m_def;
            def.ProviderFlags = {};
            store->AddColumn(def);
            used.push_back(false);
            col = int(store->defs.size()) - 1;
        }
        f->m_column = col;
        used[size_t(col)] = true;
    }
    // Store columns that no persistent field claimed become dynamic fields appended after the
    // persistent ones, a TDataSetField for each ftDataSet column.
    for (size_t c = 0; c < store->defs.size(); ++c) {
        if (used[c])
            continue;
        const TFieldDef& def = store->defs[c];
        std::unique_ptr<TField> f(def.DataType == ftDataSet ? new TDataSetField(q, def, false)
                                                            : new TField(q, def, false));
        f->m_column = int(c);
        fields.push_back(std::move(f));
    }
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i]->m_index = int(i);
    // One buffer entry per fkCalculated field, numbered in field order by m_calcSlot.
    calcBuffer.assign(size_t(calc), Variant::Null());
    // FieldDefs is rewritten from the store, so once open it mirrors the store's columns, added
    // internal calculated ones included.
    fieldDefs.Clear();
    for (const auto& def : store->defs)
        fieldDefs.Items().push_back(def);
}

std::vector<TSortKey> ParseIndex(const TClientDataSet::TImpl& d, const QString& text)
{
    std::vector<TSortKey> keys;
    // "Item;QtdePrevista DESC" gives two keys, the second descending. A part with more than two
    // words, or whose second word is neither ASC nor DESC, is looked up whole as a field name.
    const QStringList parts = text.split(u';', Qt::SkipEmptyParts);
    for (QString part : parts) {
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        bool desc = false;
        const QStringList words = part.split(u' ', Qt::SkipEmptyParts);
        QString name = part;
        if (words.size() == 2 && (words[1].compare("DESC", Qt::CaseInsensitive) == 0 ||
                                  words[1].compare("ASC", Qt::CaseInsensitive) == 0)) {
            desc = words[1].compare("DESC", Qt::CaseInsensitive) == 0;
            name = words[0];
        }
        const TField* f = d.q->FindField(name);
        if (!f)
            d.Fail(QString("Field '%1' not found").arg(name));
        // Fields without a store column and nested-dataset fields are rejected as keys.
        if (TClientDataSet::TImpl::ColumnOf(f) < 0 || f->DataType() == ftDataSet)
            d.Fail(QString("Field '%1' cannot be used in an index").arg(name));
        keys.push_back({TClientDataSet::TImpl::ColumnOf(f), desc});
    }
    return keys;
}

void TClientDataSet::TImpl::Activate(TRecordStore* s)
{
    store = s;
    // Field binding, the index and the filter are all checked before any state changes; on failure
    // the store is dropped and the dynamic fields go, leaving the dataset inactive.
    try {
        BindFields();
        sortKeys = indexFieldNames.isEmpty() ? std::vector<TSortKey>() : ParseIndex(*this, indexFieldNames);
        filter = filterText.trimmed().isEmpty() ? nullptr : ParseFilter(filterText, filterOptions);
    } catch (...) {
        store = nullptr;
        DestroyDynamicFields();
        throw;
    }
    state = dsBrowse;
    // Bumping the generation makes bookmarks taken earlier stop matching.
    ++generation;
    editSlot = UINT32_MAX;
    buffer.clear();
    viewDirty = true;
    pos = -1;
    lastSlot = UINT32_MAX;
    // Internal calculated columns are filled for every live slot before the view is built, so a
    // filter or index on them sees values.
    CalcAllRows();
    EnsureView();
    pos = view.empty() ? -1 : 0;
    bof = true;
    eof = view.empty();
    CursorMoved(true);
    Notify(deDataSetChange);
}

void TClientDataSet::TImpl::Deactivate()
{
    if (state == dsInactive)
        return;
    // Details close first, while the store they point into still exists.
    for (TClientDataSet* det : Details())
        det->d->Deactivate();
    // Closing from inside OnCalcFields restores the real state first, so an open insert is still
    // recognised and killed.
    if (state == dsCalcFields)
        state = stateBeforeCalc;
    // An unposted inserted row is killed so it cannot survive the close.
    if (state == dsInsert && store && editSlot < store->SlotCount())
        store->Kill(editSlot);
    state = dsInactive;
    nestedBefore.clear();
    store = nullptr;
    ownStore.reset();
    view.clear();
    viewDirty = true;
    pos = -1;
    bof = eof = true;
    buffer.clear();
    editSlot = UINT32_MAX;
    lastSlot = UINT32_MAX;
    filter.reset();
    sortKeys.clear();
    ++generation;
    DestroyDynamicFields();
    Notify(deDataSetChange);
}

bool TClientDataSet::TImpl::OnCalcFieldsSet() const
{
    return bool(q->OnCalcFields) && HasCalcFields();
}

void TClientDataSet::TImpl::RunCalc(bool onBuffer, uint32_t slot)
{
    // calcDepth keeps a handler that moves or writes from starting OnCalcFields again inside
    // itself.
    if (!OnCalcFieldsSet() || calcDepth > 0)
        return;
    ++calcDepth;
    stateBeforeCalc = state;
    state = dsCalcFields;
    calcOnBuffer = onBuffer;
    calcSlot = slot;
    // Calculated values start as Null on every run, so a field the handler skips reads Null.
    std::fill(calcBuffer.begin(), calcBuffer.end(), Variant::Null());
    try {
        q->OnCalcFields(*q);
    } catch (...) {
        state = stateBeforeCalc;
        --calcDepth;
        throw;
    }
    state = stateBeforeCalc;
    --calcDepth;
}

void TClientDataSet::TImpl::CalcAllRows()
{
    // Internal calculated values are stored per slot, so each live slot is computed once here;
    // plain calculated fields are recomputed on each scroll instead.
    if (!OnCalcFieldsSet() || !HasInternalCalc())
        return;
    for (uint32_t s = 0; s < store->SlotCount(); ++s)
        if (store->IsLive(s))
            RunCalc(false, s);
}

std::vector<TFieldDef> TClientDataSet::TImpl::OverlayDefs(const std::vector<TFieldDef>& defs) const
{
    // Copies each bound field's current provider flags and Required onto the defs, recursing into
    // active nested datasets, so the defs reflect what the fields say now.
    std::vector<TFieldDef> out = defs;
    for (size_t c = 0; c < out.size(); ++c) {
        const TField* f = FieldForColumn(int(c));
        if (!f)
            continue;
        out[c].ProviderFlags = f->ProviderFlags();
        out[c].Required = f->Required();
        if (f->DataType() == ftDataSet) {
            auto* dsf = static_cast<const TDataSetField*>(f);
            if (dsf->m_nested && dsf->m_nested->d->state != dsInactive)
                out[c].ChildDefs = dsf->m_nested->d->OverlayDefs(out[c].ChildDefs);
        }
    }
    return out;
}

void ApplyDefs(TRecordStore& s, const std::vector<TFieldDef>& defs)
{
    // Only columns present in both lists are updated; a nested store takes its own defs first,
    // then the parent's ChildDefs is resynced from it.
    for (size_t c = 0; c < s.defs.size() && c < defs.size(); ++c) {
        s.defs[c] = defs[c];
        if (s.children[c]) {
            ApplyDefs(*s.children[c], defs[c].ChildDefs);
            s.defs[c].ChildDefs = s.children[c]->defs;
        }
    }
}

namespace {

std::shared_ptr<TRecordStore> StoreForLoad(const TDataPacket& packet)
{
    const auto& src = packet.Store();
    // A packet without a store loads as an empty structure.
    if (!src)
        return std::make_shared<TRecordStore>(std::vector<TFieldDef>());
    return ExtractGroup(*src, packet.Group(), packet.HasChangeLog());
}

} // namespace

void TClientDataSet::TImpl::Load(const TDataPacket& packet)
{
    // A nested dataset cannot be loaded on its own.
    if (dataSetField)
        Fail("A nested dataset takes its rows from its master");
    // The new store is built before closing, so a packet that fails extraction leaves the open
    // dataset as it was.
    auto fresh = StoreForLoad(packet);
    if (state != dsInactive)
        Deactivate();
    ownStore = fresh;
    ownStore->Compact(true);
    group = kTopGroup;
    Activate(ownStore.get());
}

void TClientDataSet::TImpl::KeepNestedBefore(TRecordStore* nested)
{
    // Only the first snapshot of each nested store is kept, so a cancel restores the state from
    // before the first change under the edited record.
    for (const auto& kept : nestedBefore)
        if (kept.first == nested)
            return;
    nestedBefore.emplace_back(nested, std::make_unique<TRecordStore>(*nested));
}

void TClientDataSet::TImpl::RestoreNestedBefore()
{
    if (nestedBefore.empty())
        return;
    for (const auto& kept : nestedBefore)
        kept.first->RestoreFrom(*kept.second);
    nestedBefore.clear();
    // Restored stores change rows under every level of details, so the whole tree's views are
    // marked dirty.
    InvalidateAllViews();
}

void TClientDataSet::TImpl::ForgetNestedBefore()
{
    nestedBefore.clear();
    // Forgetting goes down the tree, making the current nested state the new starting point at
    // every depth.
    for (TClientDataSet* det : Details())
        det->d->ForgetNestedBefore();
}

void TClientDataSet::TImpl::InvalidateAllViews()
{
    viewDirty = true;
    for (TClientDataSet* det : Details())
        det->d->InvalidateAllViews();
}

void TClientDataSet::TImpl::AfterTreeChange()
{
    viewDirty = true;
    EnsureView();
    // Unlike RebuildView alone, a cursor at -1 moves to the first row when the refreshed view has
    // rows.
    if (view.empty()) {
        pos = -1;
        bof = eof = true;
    } else if (pos < 0) {
        pos = 0;
    }
    CursorMoved(true);
    Notify(deDataSetChange);
}

// ---------------------------------------------------------------- field access

Variant TClientDataSet::TImpl::Read(const TField& f) const
{
    // Read is const but may rebuild the lazy view, hence the cast.
    auto& self = const_cast<TImpl&>(*this);
    if (f.FieldKind() == fkCalculated)
        return (f.m_calcSlot >= 0 && size_t(f.m_calcSlot) < calcBuffer.size()) ? calcBuffer[size_t(f.m_calcSlot)]
                                                                                : Variant::Null();
    // Nested-dataset fields and unbound fields read as Null.
    if (state == dsInactive || f.m_column < 0 || f.DataType() == ftDataSet)
        return Variant::Null();
    if (state == dsCalcFields) {
        // During a calculation on the edit buffer, stored fields read the values being edited.
        if (calcOnBuffer)
            return buffer[size_t(f.m_column)];
        return store->cols[size_t(f.m_column)].Get(calcSlot);
    }
    if (state == dsEdit || state == dsInsert)
        return buffer[size_t(f.m_column)];
    self.EnsureView();
    const uint32_t slot = CurrentSlot();
    if (slot == UINT32_MAX)
        return Variant::Null();
    return store->cols[size_t(f.m_column)].Get(slot);
}

void TClientDataSet::TImpl::Write(TField& f, const Variant& v)
{
    // Calculated fields accept values only from inside OnCalcFields.
    if (f.FieldKind() == fkCalculated) {
        if (state != dsCalcFields)
            Fail(QString("Field '%1' cannot be modified").arg(f.FieldName()));
        calcBuffer[size_t(f.m_calcSlot)] = v;
        return;
    }
    if (state == dsCalcFields) {
        // Inside OnCalcFields only internal calculated fields may be written, to the buffer or to
        // the slot being calculated.
        if (f.FieldKind() != fkInternalCalc)
            Fail(QString("Field '%1' cannot be modified while calculating fields").arg(f.FieldName()));
        if (calcOnBuffer)
            buffer[size_t(f.m_column)] = v;
        else
            store->cols[size_t(f.m_column)].Set(calcSlot, v);
        return;
    }
    CheckActive();
    if (state != dsEdit && state != dsInsert)
        Fail(QString("Dataset not in edit or insert mode (field '%1')").arg(f.FieldName()));
    if (f.DataType() == ftDataSet)
        Fail(QString("Field '%1' is a nested dataset").arg(f.FieldName()));
    const auto col = size_t(f.m_column);
    // The old value is kept so a failing OnValidate leaves the buffer unchanged.
    const Variant old = buffer[col];
    buffer[col] = v;
    if (f.OnValidate) {
        try {
            f.OnValidate(f);
        } catch (...) {
            // The state is checked again because OnValidate may have posted or cancelled the
            // record, leaving no buffer to restore.
            if ((state == dsEdit || state == dsInsert) && col < buffer.size())
                buffer[col] = old;
            throw;
        }
    }
    // Marked only after validation passes, so a rejected value does not count as a write when
    // CheckBrowseMode decides between post and cancel.
    bufferModified = true;
    if (f.OnChange)
        f.OnChange(f);
    // Calculated fields follow the edited values at once, computed on the buffer.
    if (state == dsEdit || state == dsInsert)
        RunCalc(true, editSlot);
    Notify(deRecordChange);
}
