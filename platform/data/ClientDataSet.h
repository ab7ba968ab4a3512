#pragma once

#include "DataPacket.h"
#include "DataProvider.h"
#include "DataTypes.h"
#include "Field.h"
#include "Params.h"

#include <Variant.h>

#include <functional>
#include <memory>

// A bookmark: a way back to a record after a walk. Valid while the record exists and the dataset
// was not reloaded (SetData, Open, Close, CancelUpdates of an inserted row...).
struct TBookmark
{
    uint64_t Generation = 0;
    uint32_t Slot = UINT32_MAX;
    [[nodiscard]] bool IsEmpty() const { return Slot == UINT32_MAX; }
    bool operator==(const TBookmark&) const = default;
};

// An in-memory dataset: a memory table, a provider's result, a nested detail of another
// TClientDataSet or a scratch copy. One class serves all of these.
//
// Lifecycle: dsInactive -> Open()/CreateDataSet()/SetData() -> dsBrowse; Edit/Insert/Append ->
// dsEdit/dsInsert; Post/Cancel -> dsBrowse; Close() -> dsInactive.
//
//     TClientDataSet T("CDSItensPrevistos");
//     T.FieldDefs().Add("Item", ftInteger);
//     T.FieldDefs().Add("QtdePrevista", ftCurrency);
//     T.CreateDataSet();
//     T.Append(); T.FieldByName("Item")->SetAsInteger(7); T.Post();
//     T.SetIndexFieldNames("Item;QtdePrevista DESC");
//     for (T.First(); !T.Eof(); T.Next()) ...
//
// Structure. Fields come from FieldDefs (CreateDataSet) or from the packet (Open/SetData). Fields
// made that way are dynamic and disappear at Close. Fields added with AddField while inactive, or
// turned persistent with MakeFieldsPersistent, stay across Close/Open: the next packet is mapped
// onto them by name (a persistent data field the packet lacks is an error), which keeps provider
// flags, OnValidate/OnChange and display formats in place across reloads. Calculated and internal
// calculated fields are always added with AddField.
//
// Navigation while in dsEdit/dsInsert posts the record first (as does Locate, ApplyUpdates...).
//
// Nested datasets. A ftDataSet field holds, per record, the rows of a detail dataset: bind a
// dataset to it with SetDataSetField(master.FieldByName("SQLDSItensProduzidos")) (or use the
// field's own NestedDataSet()). The detail shows the rows of the master's current record and
// follows it. Inserting or editing a detail row first puts the master record into dsEdit when it
// is in neither dsEdit nor dsInsert; posting or cancelling the detail leaves the master in that
// state. Posting or cancelling the master first posts or cancels its details' open records.
// Cancelling an inserted master record drops the nested rows added under it; cancelling an edited
// one takes back what was done under it since it went into edit mode: nested rows inserted, changed
// or deleted then, at any depth, return as they were, change log included (an item edited with its
// non-conformities is cancelled as a whole). The nested rows are copied at the first change under
// the edited record; CancelUpdates and MergeChangeLog make the current state the starting point.
// Deleting a record sends its nested rows as deleted in the delta.
//
// Change log. Each record keeps its original values until MergeChangeLog; ChangeCount counts
// inserted, modified and deleted records of this dataset and its nested datasets (all master
// records); CancelUpdates returns this dataset and its nested datasets to the server's state and
// leaves the master's changes alone; ApplyUpdates on any dataset of a tree sends one delta for the
// whole tree through the top master's provider and merges the whole tree on success only.
//
// Errors: EDatabaseError for misuse (unknown field, wrong state, empty dataset, bad filter or
// index, malformed packet), EConvertError for values of the wrong type. A failed call leaves the
// dataset as it was.
class TClientDataSet
{
public:
    explicit TClientDataSet(const QString& name = QString());
    ~TClientDataSet();
    TClientDataSet(const TClientDataSet&) = delete;
    TClientDataSet& operator=(const TClientDataSet&) = delete;

    [[nodiscard]] const QString& Name() const;
    void SetName(const QString& name);

    // ---- structure ----
    [[nodiscard]] TFieldDefs& FieldDefs();
    [[nodiscard]] const TFieldDefs& FieldDefs() const;
    [[nodiscard]] int FieldCount() const;
    [[nodiscard]] TField* Fields(int index) const; // throws out of range
    [[nodiscard]] std::vector<TField*> FieldList() const;
    [[nodiscard]] TField* FindField(const QString& name) const; // case-insensitive; nullptr when absent
    // Throws EDatabaseError "<dataset>: Field 'X' not found".
    [[nodiscard]] TField* FieldByName(const QString& name) const;
    // A persistent field (only while inactive). Calculated fields are added this way.
    TField* AddField(const QString& name, TFieldType type, int size = 0, TFieldKind kind = fkData);
    // Turns the current fields persistent, with those of the nested datasets bound at that moment
    // (bind them with SetDataSetField first).
    void MakeFieldsPersistent();
    // Removes every field (only while inactive).
    void ClearFields();

    // ---- lifecycle ----
    void Open();          // from the provider (Params), or re-opens the last data given
    void Close();         // drops the rows, unsaved changes included
    void CreateDataSet(); // empty dataset from FieldDefs (or from the persistent fields)
    void EmptyDataSet();  // removes all rows and the change log, stays open
    [[nodiscard]] bool Active() const;
    void SetActive(bool active);
    [[nodiscard]] TDataSetState State() const;

    // ---- nested datasets ----
    // Binds this dataset to a ftDataSet field of another dataset (throws for any other field);
    // nullptr unbinds.
    void SetDataSetField(TField* field);
    [[nodiscard]] TDataSetField* DataSetField() const;
    [[nodiscard]] TClientDataSet* MasterDataSet() const; // nullptr for a top dataset

    // ---- cursor ----
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    [[nodiscard]] bool Bof() const;
    [[nodiscard]] bool Eof() const;
    [[nodiscard]] int RecNo() const; // 1-based; 0 when empty or inactive
    void SetRecNo(int recNo);        // clamped to 1..RecordCount
    [[nodiscard]] int RecordCount() const; // visible records; an inserted record counts once posted
    [[nodiscard]] bool IsEmpty() const;
    [[nodiscard]] TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark); // throws "Record not found" for a vanished record
    [[nodiscard]] bool BookmarkValid(const TBookmark& bookmark) const;
    // keyFields "A;B;C" with a value (one field) or VarArrayOf({...}); searches the visible rows in
    // their current order and moves there. Returns false (cursor unchanged) when nothing matches.
    bool Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options = {});

    // ---- editing ----
    void Append();
    void Insert(); // before the current record
    void Edit();   // throws on an empty dataset (it never turns into an Insert)
    void Post();
    void Cancel();
    void Delete();
    // Posts an open record; one that nothing was written to (nor to its nested rows) is cancelled.
    void CheckBrowseMode();
    [[nodiscard]] TUpdateStatus UpdateStatus() const; // of the current record

    // ---- filter and order ----
    // Expression language: = <> < > <= >= LIKE ('%' any text, '_' one character), IS NULL,
    // IS NOT NULL, AND, OR, NOT, parentheses, numbers, 'texts' with '' for a quote, field names
    // (any case, or [in brackets]), UPPER(x), LOWER(x), TRIM(x). Setting a bad expression throws
    // and keeps the previous filter.
    [[nodiscard]] const QString& Filter() const;
    void SetFilter(const QString& expression);
    [[nodiscard]] bool Filtered() const;
    void SetFiltered(bool filtered);
    [[nodiscard]] TFilterOptions FilterOptions() const;
    void SetFilterOptions(TFilterOptions options);
    // A text literal for filter expressions: quotes doubled, so typed text can never end it.
    [[nodiscard]] static QString QuotedFilterText(const QString& text);
    // "A;B;C", each optionally followed by " DESC" (or " ASC"); "" = stored order.
    [[nodiscard]] const QString& IndexFieldNames() const;
    void SetIndexFieldNames(const QString& fields);

    // ---- change log and provider ----
    [[nodiscard]] int ChangeCount() const;
    void CancelUpdates();
    void MergeChangeLog();
    // Sends the tree's delta through the top master's provider. Returns the provider's error
    // count; on 0 the change log of the whole tree is merged, otherwise nothing changes and
    // ApplyErrors() tells why. Throws when there is no provider; provider exceptions pass through.
    [[nodiscard]] int ApplyUpdates(int maxErrors);
    [[nodiscard]] const QStringList& ApplyErrors() const;
    // The change log of this dataset's rows (all master records for a detail) with their nested
    // changes, as a delta packet (empty when there is no change).
    [[nodiscard]] TDataPacket Delta() const;

    void SetProvider(std::shared_ptr<IDataProvider> provider);
    [[nodiscard]] const std::shared_ptr<IDataProvider>& Provider() const;
    [[nodiscard]] TParams& Params();
    [[nodiscard]] const TParams& Params() const;
    void FetchParams(); // Params := the provider's parameters

    // ---- whole content ----
    // All rows of this dataset (for a detail: those of the master's current record), unfiltered, in
    // stored order, with nested rows; the change log included when asked. Open records are not
    // included: post first. Copying with unsent changes into a scratch dataset is
    // Scratch.SetData(CDS.Data()).
    [[nodiscard]] TDataPacket Data(bool withChangeLog = true) const;
    void SetData(const TDataPacket& packet); // opens; a top dataset only
    void SetData(TDataPacket&& packet);      // takes the packet's rows over when nothing else shares them
    void SetData(const Variant& packet);     // a Variant holding a TDataPacket
    [[nodiscard]] Variant DataAsVariant(bool withChangeLog = true) const { return Data(withChangeLog).ToVariant(); }

    // ---- observers ----
    void DisableControls(); // nested counting
    void EnableControls();  // the last one tells observers once (deDataSetChange) if anything happened
    [[nodiscard]] bool ControlsDisabled() const;
    using TObserver = std::function<void(TDataEvent event)>;
    int Subscribe(TObserver observer); // returns an id for Unsubscribe
    void Unsubscribe(int id);

    // ---- events ----
    std::function<void(TClientDataSet&)> OnCalcFields; // fills calculated and internal calculated fields
    std::function<void(TClientDataSet&)> OnNewRecord;  // after Insert/Append prepared the buffer
    std::function<void(TClientDataSet&)> BeforePost;
    std::function<void(TClientDataSet&)> AfterPost;
    std::function<void(TClientDataSet&)> AfterScroll;

    // Internal (fields and the engine's own helpers).
    struct TImpl;
    [[nodiscard]] TImpl& Impl() const { return *d; }

private:
    std::unique_ptr<TImpl> d;
};
