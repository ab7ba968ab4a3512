/*
 * Serves rows from and resolves deltas into a TClientDataSet held in memory. GetRecords returns
 * the table's packet as is, or, when a Selector is set, a copy with the rejected rows removed.
 * ApplyUpdates hands the delta to the file-local TResolver, which finds each delta row by its key
 * values, writes the updatable fields, recurses into nested dataset fields and counts per-row
 * failures in one TApplyResult. Each ApplyUpdates call is counted and its delta kept for later
 * inspection.
 */
#include "MemoryProvider.h"
#include "ClientDataSet.h"

#include <Exceptions.h>

TMemoryProvider::TMemoryProvider(std::shared_ptr<TClientDataSet> table, TParams params)
    : m_table(std::move(table)), m_params(std::move(params))
{
}

TMemoryProvider::~TMemoryProvider() = default;

// Builds a fresh parameter list that carries only the name and data type of each stored parameter.
TParams TMemoryProvider::FetchParams()
{
    TParams out;
    for (const auto& p : m_params)
        out.Add(p.Name(), p.DataType());
    return out;
}

TDataPacket TMemoryProvider::GetRecords(const TParams& params)
{
    if (!Selector)
        return m_table->Data(false);
    // Filtering works on a scratch copy, so the shared table and its change log are never touched
    // by a read.
    TClientDataSet scratch;
    scratch.SetData(m_table->Data(false));
    scratch.First();
    // The cursor moves on with Next only when a row is kept. A rejected row is deleted in place
    // instead.
    while (!scratch.Eof()) {
        if (Selector(scratch, params))
            scratch.Next();
        else
            scratch.Delete();
    }
    // Merging turns the deletions into plain data, so the packet taken without a change log holds
    // only the surviving rows.
    scratch.MergeChangeLog();
    return scratch.Data(false);
}

namespace {

// Carries the per-row hook, the error limit and the result that every nesting level adds to. Rows
// at all depths share one ErrorCount.
struct TResolver
{
    TMemoryProvider& provider;
    const std::function<void(const TDataPacket&, int)>& beforeRow;
    TApplyResult result;
    int maxErrors;

    // Key columns are the pfInKey fields. When there are none, the pfInWhere fields that are not
    // nested datasets are used instead. An empty result makes Find fail, so every modified,
    // unmodified or deleted row then reports "Record not found".
    static std::vector<int> KeyFields(const TDataPacket& delta)
    {
        std::vector<int> keys;
        for (size_t i = 0; i < delta.Fields().size(); ++i)
            if (delta.Fields()[i].ProviderFlags.testFlag(pfInKey))
                keys.push_back(int(i));
        if (keys.empty())
            for (size_t i = 0; i < delta.Fields().size(); ++i)
                if (delta.Fields()[i].ProviderFlags.testFlag(pfInWhere) && delta.Fields()[i].DataType != ftDataSet)
                    keys.push_back(int(i));
        return keys;
    }

    // Locates by all key columns at once, using their old (pre-change) values. For keys ID and
    // Code this calls Locate("ID;Code", [oldID, oldCode]).
    static bool Find(TClientDataSet& ds, const TDataPacket& delta, int row, const std::vector<int>& keys)
    {
        if (keys.empty())
            return false;
        QStringList names;
        TVariantArray values;
        for (int k : keys) {
            names << delta.Fields()[size_t(k)].Name;
            values << delta.OldValue(row, k);
        }
        return ds.Locate(names.join(';'), Variant(values));
    }

    // Nested datasets and non-data fields are never written. pfInUpdate fields are written for
    // both inserts and edits, while pfInKey-only fields are written only when inserting. Delta
    // fields missing from the target are skipped without error.
    void Write(TClientDataSet& ds, const TDataPacket& delta, int row, bool inserting)
    {
        for (size_t f = 0; f < delta.Fields().size(); ++f) {
            const TFieldDef& def = delta.Fields()[f];
            if (def.DataType == ftDataSet || def.Kind != fkData)
                continue;
            const bool write = def.ProviderFlags.testFlag(pfInUpdate) ||
                               (inserting && def.ProviderFlags.testFlag(pfInKey));
            if (!write)
                continue;
            if (TField* target = ds.FindField(def.Name))
                target->SetValue(delta.Value(row, int(f)));
        }
    }

    // Runs while the parent row is the current record, so detail rows resolve into that row's
    // nested dataset. A nested field missing from the target throws, and the enclosing row counts
    // it as its error.
    void Nested(TClientDataSet& ds, const TDataPacket& delta, int row)
    {
        for (size_t f = 0; f < delta.Fields().size(); ++f) {
            if (delta.Fields()[f].DataType != ftDataSet)
                continue;
            auto* field = dynamic_cast<TDataSetField*>(ds.FindField(delta.Fields()[f].Name));
            if (!field)
                throw EDatabaseError(QString("Nested dataset '%1' not found").arg(delta.Fields()[f].Name));
            Rows(*field->NestedDataSet(), delta.Detail(row, int(f)));
        }
    }

    // The limit is checked before each row, and a negative maxErrors means no limit. With
    // maxErrors 0, the first failure makes ErrorCount 1, which is more than 0, so the next row is
    // not attempted.
    void Rows(TClientDataSet& ds, const TDataPacket& delta)
    {
        const std::vector<int> keys = KeyFields(delta);
        for (int i = 0; i < delta.RowCount(); ++i) {
            if (maxErrors >= 0 && result.ErrorCount > maxErrors)
                return;
            try {
                if (beforeRow)
                    beforeRow(delta, i);
                switch (delta.RowStatus(i)) {
                case usInserted:
                    ds.Append();
                    Write(ds, delta, i, true);
                    ds.Post();
                    Nested(ds, delta, i);
                    break;
                case usModified:
                    if (!Find(ds, delta, i, keys))
                        throw EDatabaseError("Record not found or changed by another user");
                    ds.Edit();
                    Write(ds, delta, i, false);
                    ds.Post();
                    Nested(ds, delta, i);
                    break;
                case usUnmodified:
                    if (!Find(ds, delta, i, keys))
                        throw EDatabaseError("Record not found or changed by another user");
                    Nested(ds, delta, i);
                    break;
                // The detail rows are resolved before the parent is deleted, while it is still the
                // current record.
                case usDeleted:
                    if (!Find(ds, delta, i, keys))
                        throw EDatabaseError("Record not found or changed by another user");
                    Nested(ds, delta, i);
                    ds.Delete();
                    break;
                }
            } catch (const std::exception& e) {
                // Cancel drops an Append or Edit left open by the failure, so a half-written row
                // is not posted later.
                ds.Cancel();
                ++result.ErrorCount;
                result.Messages << ExceptionMessage(e);
            }
        }
    }
};

} // namespace

// Any error at any depth restores the snapshot taken before resolving, so the table ends up either
// fully updated with its change log merged or exactly as before. maxErrors only limits how many
// rows are tried and reported.
TApplyResult TMemoryProvider::ApplyUpdates(const TDataPacket& delta, int maxErrors)
{
    ++m_applyCount;
    m_lastDelta = delta;
    const TDataPacket before = m_table->Data(true);
    TResolver resolver{*this, BeforeApplyRow, {}, maxErrors};
    resolver.Rows(*m_table, delta);
    if (resolver.result.ErrorCount > 0)
        m_table->SetData(before);
    else
        m_table->MergeChangeLog();
    return resolver.result;
}
