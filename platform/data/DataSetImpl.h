#pragma once

// Internal state of TClientDataSet, shared by the engine's source files.

#include "ClientDataSet.h"
#include "Filter.h"
#include "RecordStore.h"

#include <map>

using namespace varizo_data_detail;

struct TSortKey
{
    int column = -1;
    bool desc = false;
};

struct TClientDataSet::TImpl
{
    TClientDataSet* q = nullptr;
    QString name;
    TFieldDefs fieldDefs;
    std::vector<std::unique_ptr<TField>> fields;

    std::shared_ptr<TRecordStore> ownStore; // a top dataset's rows
    TRecordStore* store = nullptr;          // ownStore or the master's nested store
    TDataSetState state = dsInactive;
    uint64_t generation = 1;

    TDataSetField* dataSetField = nullptr; // bound nested field
    uint32_t group = kTopGroup;

    std::vector<uint32_t> view;
    bool viewDirty = true;
    bool resetToFirst = false;
    int pos = -1;
    bool bof = true, eof = true;
    uint32_t lastSlot = UINT32_MAX; // the record details and calculated fields were synced to

    // While this dataset's record is edited: its nested stores as they were before the first change
    // under it (copied then), so that cancelling the edit takes back what was done to its nested rows.
    std::vector<std::pair<TRecordStore*, std::unique_ptr<TRecordStore>>> nestedBefore;

    std::vector<Variant> buffer; // per column while editing
    uint32_t editSlot = UINT32_MAX;
    bool bufferModified = false;
    std::vector<Variant> calcBuffer; // per calculated field
    int calcDepth = 0;
    bool calcOnBuffer = false;
    uint32_t calcSlot = UINT32_MAX;
    TDataSetState stateBeforeCalc = dsInactive;

    QString filterText;
    bool filtered = false;
    TFilterOptions filterOptions;
    std::shared_ptr<TFilterExpr> filter;
    QString indexFieldNames;
    std::vector<TSortKey> sortKeys;

    std::shared_ptr<IDataProvider> provider;
    TParams params;
    QStringList applyErrors;

    int disableCount = 0;
    bool pendingNotify = false;
    std::map<int, TObserver> observers;
    int nextObserverId = 1;

    // ---- helpers ----
    [[nodiscard]] QString Prefix() const { return name.isEmpty() ? QString() : name + ": "; }
    [[noreturn]] void Fail(const QString& message) const;
    void CheckActive() const;
    [[nodiscard]] std::shared_ptr<TFilterExpr> ParseFilter(const QString& text, TFilterOptions options) const;
    [[nodiscard]] TClientDataSet* Master() const;
    [[nodiscard]] TClientDataSet* Root();
    [[nodiscard]] std::vector<TClientDataSet*> Details() const; // bound nested datasets that are active
    [[nodiscard]] bool IsEditing() const { return state == dsEdit || state == dsInsert; }

    void EnsureView();
    void RebuildView();
    void ViewChanged(bool toFirst); // filter or order changed
    [[nodiscard]] bool Passes(uint32_t slot) const;
    [[nodiscard]] bool Less(uint32_t a, uint32_t b) const;
    [[nodiscard]] int CompareSlots(uint32_t a, uint32_t b) const;
    void Reposition(uint32_t slot); // after a post: move the slot to its place in the view
    [[nodiscard]] uint32_t CurrentSlot() const; // UINT32_MAX when none
    void CursorMoved(bool force = false);
    void SetGroup(uint32_t g);
    void Refresh(); // same master record, rows may have changed: keep the current record when it stays
    void PrepareMove(); // posts this dataset's and its details' open records

    void Notify(TDataEvent e);

    // structure
    void Activate(TRecordStore* s);
    void Deactivate();
    void BindFields(); // maps fields onto the store's columns, creating dynamic ones
    void DestroyDynamicFields();
    void Load(const TDataPacket& packet);
    void RunCalc(bool onBuffer, uint32_t slot);
    void CalcAllRows();
    [[nodiscard]] bool HasCalcFields() const;
    [[nodiscard]] bool OnCalcFieldsSet() const;
    [[nodiscard]] bool HasInternalCalc() const;
    [[nodiscard]] std::vector<TFieldDef> OverlayDefs(const std::vector<TFieldDef>& defs) const;
    [[nodiscard]] const TField* FieldForColumn(int column) const;
    static int ColumnOf(const TField* f) { return f->m_column; }

    // field access
    [[nodiscard]] Variant Read(const TField& f) const;
    void Write(TField& f, const Variant& typedValue);
    void KeepNestedBefore(TRecordStore* nested); // once per nested store and edit
    void RestoreNestedBefore();                  // back to the copies; then forgets them
    void ForgetNestedBefore();                   // this dataset and its details
    void InvalidateAllViews(); // this dataset and its details
    void AfterTreeChange();    // after CancelUpdates/Merge: views, cursors, details
};

// Parses IndexFieldNames ("A;B DESC") into sort keys; fails naming an unknown or unusable field.
[[nodiscard]] std::vector<TSortKey> ParseIndex(const TClientDataSet::TImpl& d, const QString& text);
// Writes the overlaid structure into an extracted store and its nested stores.
void ApplyDefs(TRecordStore& s, const std::vector<TFieldDef>& defs);

Variant ConvertForField(const TField& f, const Variant& value);
[[nodiscard]] QString FormatFloatPattern(const QString& pattern, double value, const Currency* exact);
