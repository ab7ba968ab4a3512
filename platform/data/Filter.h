#pragma once

// Internal: parsed filter expressions evaluated straight on the columns.

#include "RecordStore.h"

#include <memory>

namespace varizo_data_detail {

struct TFilterNode;

class TFilterExpr
{
public:
    // Throws EDatabaseError naming the position and the problem; never partially succeeds.
    static std::shared_ptr<TFilterExpr> Parse(const QString& text, const TRecordStore& store,
                                              TFilterOptions options);
    ~TFilterExpr();
    [[nodiscard]] bool Matches(const TRecordStore& store, uint32_t slot) const;

private:
    TFilterExpr() = default;
    std::unique_ptr<TFilterNode> m_root;
    TFilterOptions m_options;
};

} // namespace varizo_data_detail
