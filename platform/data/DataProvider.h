#pragma once

#include "DataPacket.h"
#include "Params.h"

#include <QStringList>

// Outcome of applying a delta. A provider applies a delta in one transaction: when it reports
// errors nothing of the delta was stored, and the dataset merges nothing.
struct TApplyResult
{
    int ErrorCount = 0;
    QStringList Messages; // one per failed row, "what and where"
};

// What a dataset asks of the place its rows come from (the application server, the local
// database, a test). Implementations throw (Exception and subclasses) on transport failures;
// the dataset lets those exceptions through unchanged.
class IDataProvider
{
public:
    virtual ~IDataProvider() = default;

    // The parameters of the provider's command, in order, with their types and no values.
    [[nodiscard]] virtual TParams FetchParams() = 0;
    // Structure and rows (nested rows included) for the given parameter values. The packet
    // carries no change log.
    [[nodiscard]] virtual TDataPacket GetRecords(const TParams& params) = 0;
    // Applies a delta (TDataPacket with change log; see docs/packets.md for how fields' provider
    // flags say what is written and how rows are located). maxErrors as in ApplyUpdates.
    [[nodiscard]] virtual TApplyResult ApplyUpdates(const TDataPacket& delta, int maxErrors) = 0;
};
