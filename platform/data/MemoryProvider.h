#pragma once

#include "DataProvider.h"

#include <functional>
#include <memory>

class TClientDataSet;

// A provider over a dataset held in memory: GetRecords returns its rows (optionally chosen by a
// selector over the parameters), ApplyUpdates resolves deltas into it by the key fields
// (pfInKey, nested rows too), the way the server's provider resolves them into tables.
// Used by tests and as the model of how a provider treats a delta.
class TMemoryProvider : public IDataProvider
{
public:
    // Rows given by the provider: the table's rows for which the selector answers true
    // (all rows when no selector). The table may have nested dataset fields.
    explicit TMemoryProvider(std::shared_ptr<TClientDataSet> table, TParams params = {});
    ~TMemoryProvider() override;

    std::function<bool(const TClientDataSet& row, const TParams& params)> Selector;
    // Called for each delta row before it is resolved; throwing reports an error for that row
    // (tests use it to make the server refuse a change).
    std::function<void(const TDataPacket& delta, int row)> BeforeApplyRow;

    [[nodiscard]] TParams FetchParams() override;
    [[nodiscard]] TDataPacket GetRecords(const TParams& params) override;
    [[nodiscard]] TApplyResult ApplyUpdates(const TDataPacket& delta, int maxErrors) override;

    [[nodiscard]] TClientDataSet& Table() { return *m_table; }
    [[nodiscard]] int ApplyCount() const { return m_applyCount; }
    [[nodiscard]] const TDataPacket& LastDelta() const { return m_lastDelta; }

private:
    std::shared_ptr<TClientDataSet> m_table;
    TParams m_params;
    int m_applyCount = 0;
    TDataPacket m_lastDelta;
};
