/*
 * TClientDataSet is an in-memory table whose state lives in its TImpl. That state includes a
 * record store of column slots, a view of the visible slots after filtering and ordering, a cursor
 * position with bof and eof flags, and an edit buffer. A nested dataset has no store of its own:
 * it reads a child store of its master and sees only the group that belongs to the master's
 * current row. Edits are kept in the buffer until Post copies them to the store and records a
 * status. Delta, ApplyUpdates, CancelUpdates and MergeChangeLog work from these statuses. Most
 * cursor methods call CheckActive, PrepareMove and EnsureView before moving pos, and CursorMoved
 * and Notify afterwards.
 */
#include "DataSetImpl.h"

#include <Exceptions.h>

#include <algorithm>

// ---------------------------------------------------------------- TClientDataSet

TClientDataSet::TClientDataSet(const QString& name) : d(std::make_unique<TImpl>())
{
    d->q = this;
    d->name = name;
}

TClientDataSet::~TClientDataSet()
{
    // Observers are cleared first so that none is called while the dataset is being torn down.
    d->observers.clear();
    if (d->state != dsInactive)
        d->Deactivate();
    // The link is cleared on both sides so the field does not keep a pointer to this dataset.
    if (d->dataSetField) {
        d->dataSetField->m_nested = nullptr;
        d->dataSetField = nullptr;
    }
    d->fields.clear();
}

const QString& TClientDataSet::Name() const { return d->name; }
void TClientDataSet::SetName(const QString& name) { d->name = name; }
TFieldDefs& TClientDataSet::FieldDefs() { return d->fieldDefs; }
const TFieldDefs& TClientDataSet::FieldDefs() const { return d->fieldDefs; }
int TClientDataSet::FieldCount() const { return int(d->fields.size()); }

TField* TClientDataSet::Fields(int index) const
{
    // The last valid index is FieldCount()-1; an index equal to FieldCount fails.
    if (index < 0 || size_t(index) >= d->fields.size())
        d->Fail(QString("Field index %1 out of range").arg(index));
    return d->fields[size_t(index)].get();
}

std::vector<TField*> TClientDataSet::FieldList() const
{
    std::vector<TField*> out;
    for (const auto& f : d->fields)
        out.push_back(f.get());
    return out;
}

TField* TClientDataSet::FindField(const QString& name) const
{
    // Names are compared without case, so "ID" finds a field named "Id"; the first match is
    // returned.
    for (const auto& f : d->fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField* TClientDataSet::FieldByName(const QString& name) const
{
    TField* f = FindField(name);
    if (!f)
        d->Fail(QString("Field '%1' not found").arg(name));
    return f;
}

TField* TClientDataSet::AddField(const QString& name, TFieldType type, int size, TFieldKind kind)
{
    // Fields can be added only while the dataset is closed, and each needs a unique name (compared
    // without case) and a known type.
    if (d->state != dsInactive)
        d->Fail(QString("Cannot add field '%1' to an open dataset").arg(name));
    if (name.trimmed().isEmpty())
        d->Fail("A field needs a name");
    if (type == ftUnknown)
        d->Fail(QString("Field '%1' needs a type").arg(name));
    if (FindField(name))
        d->Fail(QString("Duplicate field name '%1'").arg(name));
    if (type == ftDataSet && kind != fkData)
        d->Fail(QString("Field '%1': a nested dataset cannot be calculated").arg(name));
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.Kind = kind;
    // Fields that are not data fields get empty provider flags.
    if (kind != fkData)
        def.ProviderFlags = {};
    // Nested dataset fields get the TDataSetField subclass so a detail dataset can attach to them;
    // m_index records the field's position.
    std::unique_ptr<TField> f(type == ftDataSet ? new TDataSetField(this, def, true) : new TField(this, def, true));
    f->m_index = int(d->fields.size());
    d->fields.push_back(std::move(f));
    return d->fields.back().get();
}

void TClientDataSet::MakeFieldsPersistent()
{
    for (const auto& f : d->fields) {
        f->m_persistent = true;
        if (f->DataType() == ftDataSet) {
            auto* dsf = static_cast<TDataSetField*>(f.get());
            // Nested datasets attached to ftDataSet fields are made persistent recursively.
            if (dsf->m_nested)
                dsf->m_nested->MakeFieldsPersistent();
        }
    }
}

void TClientDataSet::ClearFields()
{
    if (d->state != dsInactive)
        d->Fail("Cannot remove the fields of an open dataset");
    d->fields.clear();
}

// ---- lifecycle

void TClientDataSet::Open()
{
    // Opening an open dataset does nothing.
    if (d->state != dsInactive)
        return;
    // A nested dataset opens through a cursor refresh on its master rather than through a
    // provider, and it requires the master to be open.
    if (d->dataSetField) {
        TClientDataSet* m = d->Master();
        if (m->d->state == dsInactive)
            d->Fail("Cannot open a nested dataset while its master is closed");
        m->d->CursorMoved(true);
        return;
    }
    if (!d->provider)
        d->Fail("Missing data provider or data packet");
    // Rows are fetched from the provider using the current params.
    const TDataPacket packet = d->provider->GetRecords(d->params);
    d->Load(packet);
}

void TClientDataSet::Close()
{
    if (d->state == dsInactive)
        return;
    d->Deactivate();
}

void TClientDataSet::CreateDataSet()
{
    if (d->dataSetField)
        d->Fail("A nested dataset takes its structure from its master");
    std::vector<TFieldDef> defs;
    // FieldDefs take precedence. Without them, the fields' own defs are used, skipping calculated
    // ones. For example, Id, Nome and a calculated Total give the columns Id and Nome.
    if (d->fieldDefs.Count() > 0) {
        defs = d->fieldDefs.Items();
    } else {
        for (const auto& f : d->fields)
            if (f->FieldKind() != fkCalculated)
                defs.push_back(f->m_def);
    }
    if (defs.empty())
        d->Fail("Cannot create a dataset without fields");
    QStringList seen;
    // Names must be unique within each level, compared without case. Child defs are checked as
    // their own level, so a parent and a child may both have a field named Id.
    std::function<void(const std::vector<TFieldDef>&)> check = [&](const std::vector<TFieldDef>& list) {
        QStringList names;
        for (const auto& def : list) {
            if (def.Name.trimmed().isEmpty() || def.DataType == ftUnknown)
                d->Fail(QString("Invalid field definition '%1'").arg(def.Name));
            if (names.contains(def.Name, Qt::CaseInsensitive))
                d->Fail(QString("Duplicate field name '%1'").arg(def.Name));
            names << def.Name;
            check(def.ChildDefs);
        }
    };
    check(defs);
    // The new store is built before the current one is released, so a failed check leaves an open
    // dataset unchanged.
    auto fresh = std::make_shared<TRecordStore>(defs);
    if (d->state != dsInactive)
        d->Deactivate();
    d->ownStore = fresh;
    d->group = kTopGroup;
    d->Activate(d->ownStore.get());
}

void TClientDataSet::EmptyDataSet()
{
    d->CheckActive();
    // Nested rows are deleted one by one so that each deletion goes through Delete's master
    // bookkeeping. Controls are re-enabled before any error is rethrown.
    if (d->dataSetField) {
        DisableControls();
        try {
            First();
            while (!IsEmpty())
                Delete();
        } catch (...) {
            EnableControls();
            throw;
        }
        EnableControls();
        return;
    }
    // Pending edits in details and in this dataset are cancelled before the store is cleared.
    for (TClientDataSet* det : d->Details())
        det->Cancel();
    Cancel();
    d->store->Clear();
    d->pos = -1;
    d->AfterTreeChange();
}

bool TClientDataSet::Active() const { return d->state != dsInactive; }

void TClientDataSet::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

TDataSetState TClientDataSet::State() const { return d->state; }

// ---- nested

void TClientDataSet::SetDataSetField(TField* field)
{
    if (field == d->dataSetField)
        return;
    TDataSetField* dsf = nullptr;
    if (field) {
        dsf = dynamic_cast<TDataSetField*>(field);
        if (!dsf)
            d->Fail(QString("Field '%1' is not a nested dataset field").arg(field->FieldName()));
        // The master chain is walked upward so that a dataset cannot become its own ancestor.
        for (TClientDataSet* m = dsf->DataSet(); m; m = m->d->Master())
            if (m == this)
                d->Fail("A dataset cannot be nested in itself");
    }
    Close();
    if (d->dataSetField) {
        d->dataSetField->m_nested = nullptr;
        d->dataSetField = nullptr;
    }
    if (!dsf)
        return;
    // A field holds only one nested dataset; any previous one is closed and detached.
    if (dsf->m_nested) {
        TClientDataSet* other = dsf->m_nested;
        other->Close();
        other->d->dataSetField = nullptr;
    }
    dsf->m_nested = this;
    d->dataSetField = dsf;
    TClientDataSet* m = dsf->DataSet();
    // The dataset is activated only when the master is open. It uses the master's current slot as
    // its group, or kNoGroup when the master has no current row.
    if (m->d->state != dsInactive && dsf->m_column >= 0) {
        const uint32_t cur = m->d->CurrentSlot();
        d->group = cur == UINT32_MAX ? kNoGroup : cur;
        d->Activate(m->d->store->children[size_t(dsf->m_column)].get());
    }
}

TDataSetField* TClientDataSet::DataSetField() const { return d->dataSetField; }
TClientDataSet* TClientDataSet::MasterDataSet() const { return d->Master(); }

// ---- cursor

void TClientDataSet::First()
{
    d->CheckActive();
    d->PrepareMove();
    d->EnsureView();
    // On an empty view the cursor is at -1, with both bof and eof true.
    d->pos = d->view.empty() ? -1 : 0;
    d->bof = true;
    d->eof = d->view.empty();
    d->CursorMoved();
}

void TClientDataSet::Last()
{
    d->CheckActive();
    d->PrepareMove();
    d->EnsureView();
    d->pos = int(d->view.size()) - 1;
    d->eof = true;
    d->bof = d->view.empty();
    d->CursorMoved();
}

void TClientDataSet::Next()
{
    d->CheckActive();
    d->PrepareMove();
    d->EnsureView();
    // On an empty view, Next sets both flags and returns without calling CursorMoved.
    if (d->view.empty()) {
        d->bof = d->eof = true;
        return;
    }
    // At the last row Next stays in place and sets eof. For example, with 3 rows at pos 2, pos
    // stays 2 and eof becomes true.
    if (d->pos + 1 < int(d->view.size())) {
        ++d->pos;
        d->eof = false;
    } else {
        d->eof = true;
    }
    d->bof = false;
    d->CursorMoved();
}

void TClientDataSet::Prior()
{
    d->CheckActive();
    d->PrepareMove();
    d->EnsureView();
    if (d->view.empty()) {
        d->bof = d->eof = true;
        return;
    }
    if (d->pos > 0) {
        --d->pos;
        d->bof = false;
    } else {
        d->bof = true;
    }
    d->eof = false;
    d->CursorMoved();
}

int TClientDataSet::MoveBy(int distance)
{
    // Only steps that changed RecNo are counted. For example, with 3 rows at RecNo 2, MoveBy(5)
    // moves once to row 3, the next Next only sets eof, and 1 is returned.
    int moved = 0;
    while (distance > 0 && !Eof()) {
        const int before = RecNo();
        Next();
        if (RecNo() != before)
            ++moved;
        --distance;
    }
    while (distance < 0 && !Bof()) {
        const int before = RecNo();
        Prior();
        if (RecNo() != before)
            --moved;
        ++distance;
    }
    return moved;
}

bool TClientDataSet::Bof() const
{
    return d->state == dsInactive || d->bof;
}

bool TClientDataSet::Eof() const
{
    if (d->state == dsInactive)
        return true;
    d->EnsureView();
    return d->eof || d->view.empty();
}

int TClientDataSet::RecNo() const
{
    if (d->state == dsInactive)
        return 0;
    d->EnsureView();
    // RecNo is 1-based and is 0 when there is no current row.
    return d->pos < 0 ? 0 : d->pos + 1;
}

void TClientDataSet::SetRecNo(int recNo)
{
    d->CheckActive();
    d->PrepareMove();
    d->EnsureView();
    if (d->view.empty())
        return;
    // For example, SetRecNo(0) goes to row 1, and SetRecNo(99) with 3 rows goes to row 3.
    d->pos = std::clamp(recNo, 1, int(d->view.size())) - 1;
    d->bof = d->eof = false;
    d->CursorMoved();
}

int TClientDataSet::RecordCount() const
{
    if (d->state == dsInactive)
        return 0;
    d->EnsureView();
    // During an insert the pending row is in the view but is not counted.
    return int(d->view.size()) - (d->state == dsInsert ? 1 : 0);
}

bool TClientDataSet::IsEmpty() const
{
    if (d->state == dsInactive)
        return true;
    d->EnsureView();
    return d->view.empty();
}

TBookmark TClientDataSet::GetBookmark() const
{
    if (d->state == dsInactive)
        return {};
    d->EnsureView();
    return {d->generation, d->CurrentSlot()};
}

bool TClientDataSet::BookmarkValid(const TBookmark& b) const
{
    // A bookmark is valid only for the same generation and only while its slot is in the current
    // view, so a filter can hide it.
    if (d->state == dsInactive || b.IsEmpty() || b.Generation != d->generation)
        return false;
    d->EnsureView();
    return std::find(d->view.begin(), d->view.end(), b.Slot) != d->view.end();
}

void TClientDataSet::GotoBookmark(const TBookmark& b)
{
    d->CheckActive();
    d->PrepareMove();
    if (!BookmarkValid(b))
        d->Fail("Record not found");
    d->pos = int(std::find(d->view.begin(), d->view.end(), b.Slot) - d->view.begin());
    d->bof = d->eof = false;
    d->CursorMoved();
}

namespace {

bool CellMatches(const TColumn& c, uint32_t slot, const Variant& key, TLocateOptions opts)
{
    const bool nullCell = c.IsNull(slot);
    // A null or empty key matches only null cells, and a null cell never matches a non-null key.
    if (key.IsNullOrEmpty())
        return nullCell;
    if (nullCell)
        return false;
    switch (c.storage) {
    case stI32: return int64_t(c.i32[slot]) == key.ToInt64();
    // Int64 storage holds either largeint values or currency raw values, and double storage holds
    // either floats or date-times, so the key is converted according to the field type.
    case stI64: return c.i64[slot] == (c.type == ftLargeint ? key.ToInt64() : key.ToCurrency().Raw());
    case stF64: return c.f64[slot] == (c.type == ftFloat ? key.ToDouble() : double(key.ToDateTime()));
    case stBool: return bool(c.b[slot]) == key.ToBool();
    case stStr: {
        const QString k = key.ToString();
        const Qt::CaseSensitivity cs = opts.testFlag(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // The options apply only to strings. With a partial key, the key is a prefix: "Ma" matches
        // "Maria".
        if (opts.testFlag(loPartialKey))
            return c.Str(slot).startsWith(k, cs);
        return c.Str(slot).compare(k, cs) == 0;
    }
    case stBytes: return c.bytes[slot] == key.ToBytes();
    case stNested: return false;
    }
    return false;
}

} // namespace

bool TClientDataSet::Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options)
{
    d->CheckActive();
    // Field names are separated by ';', with empty parts skipped and names trimmed, so "Id; Nome"
    // gives two key fields.
    const QStringList names = keyFields.split(u';', Qt::SkipEmptyParts);
    std::vector<TField*> keyFieldList;
    for (const QString& n : names) {
        TField* f = FieldByName(n.trimmed());
        if (f->m_column < 0 || f->DataType() == ftDataSet)
            d->Fail(QString("Field '%1' cannot be used to locate records").arg(f->FieldName()));
        keyFieldList.push_back(f);
    }
    if (keyFieldList.empty())
        d->Fail("Locate needs at least one field");
    TVariantArray values;
    if (keyValues.IsArray())
        values = keyValues.ToArray();
    else
        values = {keyValues};
    // One field takes a single value; several fields take an array with the same number of values.
    if (values.size() != qsizetype(keyFieldList.size()))
        d->Fail(QString("Locate: %1 fields and %2 values").arg(keyFieldList.size()).arg(values.size()));
    std::vector<Variant> keys;
    for (size_t i = 0; i < keyFieldList.size(); ++i) {
        const Variant& v = values[qsizetype(i)];
        // Strings and memos are compared as text; other types are converted with ConvertForField.
        if (v.IsNullOrEmpty() || (keyFieldList[i]->DataType() == ftString || keyFieldList[i]->DataType() == ftMemo))
            keys.push_back(v.IsNullOrEmpty() ? Variant::Null() : Variant(v.ToString()));
        else
            keys.push_back(ConvertForField(*keyFieldList[i], v));
    }
    d->PrepareMove();
    d->EnsureView();
    // The first match in view order (after filtering and ordering) wins; when nothing matches, the
    // cursor is left where it was.
    for (size_t i = 0; i < d->view.size(); ++i) {
        const uint32_t slot = d->view[i];
        bool all = true;
        for (size_t k = 0; k < keyFieldList.size() && all; ++k)
            all = CellMatches(d->store->cols[size_t(keyFieldList[k]->m_column)], slot, keys[k], options);
        if (all) {
            d->pos = int(i);
            d->bof = d->eof = false;
            d->CursorMoved();
            return true;
        }
    }
    return false;
}

// ---- editing

namespace {

// Before a detail row changes: its owner goes into edit mode, and an edited owner keeps the nested
// rows as they were, for a cancel to take back.
void EnterMasterEdit(TClientDataSet::TImpl& d)
{
    TClientDataSet* m = d.Master();
    if (!m)
        return;
    if (m->State() == dsBrowse)
        m->Edit();
    if (m->State() == dsEdit)
        m->Impl().KeepNestedBefore(d.store);
}

// Marking the master's buffer as modified makes CheckBrowseMode post the master instead of
// cancelling it.
void TouchMaster(TClientDataSet::TImpl& d)
{
    TClientDataSet* m = d.Master();
    if (m && (m->State() == dsEdit || m->State() == dsInsert))
        m->Impl().bufferModified = true;
}

} // namespace

void TClientDataSet::Edit()
{
    d->CheckActive();
    // Calling Edit while already editing or inserting does nothing.
    if (d->state == dsEdit || d->state == dsInsert)
        return;
    if (d->state == dsCalcFields)
        d->Fail("Cannot edit while calculating fields");
    d->EnsureView();
    if (d->view.empty() || d->pos < 0)
        d->Fail("Cannot edit: the dataset is empty");
    const uint32_t slot = d->view[size_t(d->pos)];
    if (!d->store->IsLive(slot) || d->store->Status(slot) == usDeleted)
        d->Fail("Cannot edit a deleted record");
    // The master enters edit mode before this row's values are copied into the buffer.
    EnterMasterEdit(*d);
    d->nestedBefore.clear();
    d->buffer = d->store->RowValues(slot);
    d->editSlot = slot;
    d->bufferModified = false;
    d->state = dsEdit;
    d->Notify(deStateChange);
}

namespace {

void StartInsert(TClientDataSet& ds, TClientDataSet::TImpl& d, bool append)
{
    d.CheckActive();
    if (d.state == dsCalcFields)
        d.Fail("Cannot insert while calculating fields");
    d.PrepareMove();
    d.EnsureView();
    if (d.Master() && d.group == kNoGroup)
        d.Fail("Cannot insert: the master dataset has no current record");
    EnterMasterEdit(d);
    d.EnsureView();
    // Insert places the new row before the current one. Append, or having no current row, adds it
    // at the end.
    const uint32_t before = (!append && d.pos >= 0 && size_t(d.pos) < d.view.size()) ? d.view[size_t(d.pos)]
                                                                                     : UINT32_MAX;
    const uint32_t slot = d.store->NewSlot(d.group);
    d.store->status[slot] = uint8_t(usInserted) | kPending;
    if (before != UINT32_MAX) {
        auto& g = d.store->GroupRef(d.group);
        // NewSlot appended the slot to the group, so it is moved to sit just before the current
        // row.
        g.pop_back();
        g.insert(std::find(g.begin(), g.end(), before), slot);
        // The new slot takes the cursor's index, so the cursor is now on it and the old row shifts
        // down by one.
        d.view.insert(d.view.begin() + d.pos, slot);
    } else {
        d.view.push_back(slot);
        d.pos = int(d.view.size()) - 1;
    }
    d.buffer.assign(d.store->cols.size(), Variant::Null());
    d.editSlot = slot;
    d.bufferModified = false;
    d.state = dsInsert;
    d.bof = d.eof = false;
    std::fill(d.calcBuffer.begin(), d.calcBuffer.end(), Variant::Null());
    d.CursorMoved(true);
    // OnNewRecord runs once the buffer is ready, so it can fill in default values.
    if (ds.OnNewRecord)
        ds.OnNewRecord(ds);
    d.Notify(deStateChange);
}

} // namespace

void TClientDataSet::Append() { StartInsert(*this, *d, true); }
void TClientDataSet::Insert() { StartInsert(*this, *d, false); }

void TClientDataSet::Post()
{
    d->CheckActive();
    if (d->state != dsEdit && d->state != dsInsert)
        return;
    // Detail edits are posted before the master's own.
    for (TClientDataSet* det : d->Details())
        if (det->State() == dsEdit || det->State() == dsInsert)
            det->Post();
    if (BeforePost)
        BeforePost(*this);
    // Only data fields are checked, skipping autoinc and nested fields. For example, a required
    // Nome left null fails here before anything is written.
    for (const auto& f : d->fields) {
        if (f->FieldKind() != fkData || !f->Required() || f->DataType() == ftAutoInc || f->DataType() == ftDataSet)
            continue;
        if (d->buffer[size_t(f->m_column)].IsNullOrEmpty())
            d->Fail(QString("Field '%1' must have a value").arg(f->FieldName()));
    }
    d->RunCalc(true, d->editSlot);
    const uint32_t slot = d->editSlot;
    TRecordStore& s = *d->store;
    if (d->state == dsEdit) {
        std::vector<size_t> changedCols;
        bool dataChanged = false;
        for (size_t c = 0; c < s.cols.size(); ++c) {
            // Only changed columns are written. The original is saved, and the row marked
            // modified, only on the first data change to an unmodified row; changes to calculated
            // fields alone do not mark it.
            if (s.defs[c].DataType == ftDataSet || s.cols[c].Get(slot) == d->buffer[c])
                continue;
            changedCols.push_back(c);
            dataChanged = dataChanged || s.defs[c].Kind == fkData;
        }
        if (dataChanged && s.Status(slot) == usUnmodified) {
            s.SaveOriginal(slot);
            s.status[slot] = uint8_t(usModified);
        }
        for (size_t c : changedCols)
            s.cols[c].Set(slot, d->buffer[c]);
    } else {
        for (size_t c = 0; c < s.cols.size(); ++c)
            s.cols[c].Set(slot, d->buffer[c]);
    }
    // Clearing the pending bit is what commits an inserted row.
    s.status[slot] &= uint8_t(~kPending);
    d->nestedBefore.clear();
    const bool wasInsert = d->state == dsInsert;
    d->state = dsBrowse;
    d->editSlot = UINT32_MAX;
    d->buffer.clear();
    d->bufferModified = false;
    TouchMaster(*d);
    d->Reposition(slot);
    (void)wasInsert;
    d->CursorMoved(true);
    if (AfterPost)
        AfterPost(*this);
    d->Notify(deDataSetChange);
}

void TClientDataSet::Cancel()
{
    if (d->state != dsEdit && d->state != dsInsert)
        return;
    for (TClientDataSet* det : d->Details())
        det->Cancel();
    // Cancelling an insert removes the slot from the view and the store; the cursor goes to the
    // row now at that index, or to the last row.
    if (d->state == dsInsert) {
        const uint32_t slot = d->editSlot;
        auto it = std::find(d->view.begin(), d->view.end(), slot);
        if (it != d->view.end()) {
            const int idx = int(it - d->view.begin());
            d->view.erase(it);
            d->pos = d->view.empty() ? -1 : std::min(idx, int(d->view.size()) - 1);
        }
        d->store->Kill(slot);
    } else {
        // Nested rows added, changed or deleted while the record was edited go back as they were.
        d->RestoreNestedBefore();
    }
    d->state = dsBrowse;
    d->editSlot = UINT32_MAX;
    d->buffer.clear();
    d->bufferModified = false;
    d->bof = d->eof = d->view.empty();
    d->CursorMoved(true);
    d->Notify(deStateChange);
}

void TClientDataSet::Delete()
{
    d->CheckActive();
    // Delete during an insert acts as Cancel; during an edit, the edit is dropped first.
    if (d->state == dsInsert) {
        Cancel();
        return;
    }
    if (d->state == dsEdit)
        Cancel();
    d->EnsureView();
    if (d->view.empty() || d->pos < 0)
        d->Fail("Cannot perform this operation on an empty dataset");
    for (TClientDataSet* det : d->Details())
        det->Cancel();
    EnterMasterEdit(*d);
    const uint32_t slot = d->view[size_t(d->pos)];
    TRecordStore& s = *d->store;
    // Rows inserted since the last merge are removed outright; other rows are kept as deleted,
    // with their original values, for the delta.
    if (s.Status(slot) == usInserted) {
        s.Kill(slot);
    } else {
        s.SaveOriginal(slot);
        s.status[slot] = uint8_t(usDeleted);
    }
    d->view.erase(d->view.begin() + d->pos);
    if (d->view.empty()) {
        d->pos = -1;
        d->bof = d->eof = true;
    } else {
        // The cursor keeps its index, so deleting the last of 3 rows moves it to the new last row.
        d->pos = std::min(d->pos, int(d->view.size()) - 1);
        d->bof = d->eof = false;
    }
    TouchMaster(*d);
    d->CursorMoved(true);
    d->Notify(deDataSetChange);
}

void TClientDataSet::CheckBrowseMode()
{
    if (d->state != dsEdit && d->state != dsInsert)
        return;
    bool detailOpen = false;
    for (TClientDataSet* det : d->Details())
        detailOpen = detailOpen || det->d->bufferModified;
    // The dataset is posted if this buffer or any detail buffer changed, and cancelled otherwise.
    if (d->bufferModified || detailOpen)
        Post();
    else
        Cancel();
}

TUpdateStatus TClientDataSet::UpdateStatus() const
{
    if (d->state == dsInactive)
        return usUnmodified;
    d->EnsureView();
    const uint32_t slot = d->CurrentSlot();
    if (slot == UINT32_MAX)
        return usUnmodified;
    return d->store->Status(slot);
}

// ---- filter and order

const QString& TClientDataSet::Filter() const { return d->filterText; }

void TClientDataSet::SetFilter(const QString& expression)
{
    // The call is skipped for the same text when the dataset is closed, already has a parsed
    // filter, or the text is blank.
    if (expression == d->filterText && (d->state == dsInactive || d->filter || expression.trimmed().isEmpty()))
        return;
    std::shared_ptr<TFilterExpr> parsed;
    // A closed dataset only stores the text; it is not parsed here.
    if (d->state != dsInactive && !expression.trimmed().isEmpty())
        parsed = d->ParseFilter(expression, d->filterOptions);
    if (d->state != dsInactive)
        d->PrepareMove();
    d->filterText = expression;
    d->filter = parsed;
    // The view is rebuilt only while filtering is on.
    if (d->state != dsInactive && d->filtered) {
        d->ViewChanged(true);
    }
}

bool TClientDataSet::Filtered() const { return d->filtered; }

void TClientDataSet::SetFiltered(bool filtered)
{
    // Setting the same value does nothing, so turning filtering on again does not rebuild the
    // view.
    if (filtered == d->filtered)
        return;
    if (d->state != dsInactive) {
        d->PrepareMove();
        if (filtered && !d->filter && !d->filterText.trimmed().isEmpty())
            d->filter = d->ParseFilter(d->filterText, d->filterOptions);
    }
    d->filtered = filtered;
    if (d->state != dsInactive) {
        d->ViewChanged(true);
    }
}

TFilterOptions TClientDataSet::FilterOptions() const { return d->filterOptions; }

void TClientDataSet::SetFilterOptions(TFilterOptions options)
{
    if (options == d->filterOptions)
        return;
    std::shared_ptr<TFilterExpr> parsed;
    // New options cause the stored text to be parsed again with them.
    if (d->state != dsInactive && !d->filterText.trimmed().isEmpty())
        parsed = d->ParseFilter(d->filterText, options);
    d->filterOptions = options;
    if (d->state != dsInactive) {
        d->filter = parsed;
        if (d->filtered) {
            d->ViewChanged(true);
        }
    }
}

QString TClientDataSet::QuotedFilterText(const QString& text)
{
    QString out = text;
    // For example, O'Brien becomes 'O''Brien'.
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

const QString& TClientDataSet::IndexFieldNames() const { return d->indexFieldNames; }

void TClientDataSet::SetIndexFieldNames(const QString& fields)
{
    if (d->state == dsInactive) {
        d->indexFieldNames = fields;
        return;
    }
    // The index is parsed before anything changes, so a bad field name leaves the current order in
    // place.
    auto keys = ParseIndex(*d, fields);
    d->PrepareMove();
    d->indexFieldNames = fields;
    d->sortKeys = std::move(keys);
    d->ViewChanged(false);
}

// ---- change log

int TClientDataSet::ChangeCount() const
{
    return d->store ? d->store->CountChanges() : 0;
}

void TClientDataSet::CancelUpdates()
{
    if (d->state == dsInactive)
        return;
    for (TClientDataSet* det : d->Details())
        det->Cancel();
    Cancel();
    // All logged changes are reverted, and the saved nested snapshots are dropped from the root
    // down.
    d->store->RevertAll();
    // The server's state is the new starting point of any edit still open above.
    d->Root()->d->ForgetNestedBefore();
    d->AfterTreeChange();
}

void TClientDataSet::MergeChangeLog()
{
    if (d->state == dsInactive)
        return;
    d->PrepareMove();
    d->store->MergeAll();
    d->Root()->d->ForgetNestedBefore();
    d->AfterTreeChange();
}

int TClientDataSet::ApplyUpdates(int maxErrors)
{
    d->CheckActive();
    // Updates are always applied from the root, so changes to nested rows go in the same delta as
    // their master.
    TClientDataSet* root = d->Root();
    root->d->PrepareMove();
    d->applyErrors.clear();
    root->d->applyErrors.clear();
    if (!root->d->provider)
        root->d->Fail("Missing data provider");
    // With no changes, the provider is not called and 0 is returned.
    if (root->ChangeCount() == 0)
        return 0;
    const TDataPacket delta = root->Delta();
    const TApplyResult result = root->d->provider->ApplyUpdates(delta, maxErrors);
    // On success the change log is merged. On failure it is kept, and the messages are stored on
    // both this dataset and the root, with a generic message when the provider gave none.
    if (result.ErrorCount <= 0) {
        root->d->store->MergeAll();
        root->d->AfterTreeChange();
        return 0;
    }
    QStringList messages = result.Messages;
    if (messages.isEmpty())
        messages << QString("%1 error(s) applying the updates").arg(result.ErrorCount);
    d->applyErrors = messages;
    root->d->applyErrors = messages;
    return result.ErrorCount;
}

const QStringList& TClientDataSet::ApplyErrors() const { return d->applyErrors; }

TDataPacket TClientDataSet::Delta() const
{
    if (d->state == dsInactive)
        return TDataPacket();
    std::vector<uint32_t> rowSlots;
    // A nested dataset's delta covers every slot of the store it shares; a top-level dataset's
    // delta covers only the top group.
    if (d->dataSetField) {
        for (uint32_t s = 0; s < d->store->SlotCount(); ++s)
            rowSlots.push_back(s);
    } else if (const auto* g = d->store->Group(kTopGroup)) {
        rowSlots = *g;
    }
    auto out = ExtractDelta(*d->store, rowSlots);
    ApplyDefs(*out, d->OverlayDefs(out->defs));
    return TDataPacket(out, kTopGroup, true);
}

void TClientDataSet::SetProvider(std::shared_ptr<IDataProvider> provider) { d->provider = std::move(provider); }
const std::shared_ptr<IDataProvider>& TClientDataSet::Provider() const { return d->provider; }
TParams& TClientDataSet::Params() { return d->params; }
const TParams& TClientDataSet::Params() const { return d->params; }

void TClientDataSet::FetchParams()
{
    if (!d->provider)
        d->Fail("Missing data provider");
    d->params = d->provider->FetchParams();
}

// ---- whole content

TDataPacket TClientDataSet::Data(bool withChangeLog) const
{
    d->CheckActive();
    auto out = ExtractGroup(*d->store, d->group, withChangeLog);
    ApplyDefs(*out, d->OverlayDefs(out->defs));
    return TDataPacket(out, kTopGroup, withChangeLog);
}

void TClientDataSet::SetData(const TDataPacket& packet) { d->Load(packet); }

void TClientDataSet::SetData(TDataPacket&& packet)
{
    const auto& shared = packet.Store();
    // The store is taken over directly only when the packet is its sole owner, is for the top
    // group, has at most one group, and has no dead or pending rows. Without a change log, the low
    // status bits must also be clear. Any other packet is loaded through Load.
    bool whole = shared && shared.use_count() == 1 && packet.Group() == kTopGroup && shared->groups.size() <= 1;
    if (whole) {
        const uint8_t refused = packet.HasChangeLog() ? uint8_t(kDead | kPending) : uint8_t(kDead | kPending | 3);
        whole = std::none_of(shared->status.begin(), shared->status.end(),
                             [refused](uint8_t st) { return (st & refused) != 0; });
    }
    if (!whole) {
        d->Load(packet);
        return;
    }
    if (d->dataSetField)
        d->Fail("A nested dataset takes its rows from its master");
    auto store = std::const_pointer_cast<TRecordStore>(shared);
    // The packet is emptied so it no longer shares the store this dataset now owns.
    packet = TDataPacket();
    if (d->state != dsInactive)
        d->Deactivate();
    d->ownStore = std::move(store);
    d->ownStore->Compact(true);
    d->group = kTopGroup;
    d->Activate(d->ownStore.get());
}

void TClientDataSet::SetData(const Variant& packet) { d->Load(TDataPacket::FromVariant(packet)); }

// ---- observers

void TClientDataSet::DisableControls() { ++d->disableCount; }

void TClientDataSet::EnableControls()
{
    // An unmatched EnableControls is ignored. When the count returns to zero, any change notice
    // held back while disabled is sent once as deDataSetChange.
    if (d->disableCount == 0)
        return;
    if (--d->disableCount == 0 && d->pendingNotify) {
        d->pendingNotify = false;
        d->Notify(deDataSetChange);
    }
}

bool TClientDataSet::ControlsDisabled() const { return d->disableCount > 0; }

int TClientDataSet::Subscribe(TObserver observer)
{
    // Ids only increase and are never reused, so Unsubscribe with a stale id removes nothing.
    const int id = d->nextObserverId++;
    d->observers.emplace(id, std::move(observer));
    return id;
}

void TClientDataSet::Unsubscribe(int id) { d->observers.erase(id); }
