#pragma once

#include <QtGlobal>

class Database;

// Years of a busy plant's history on top of the demonstration data: 50 work stations, three shifts
// and two cycles a shift on every weekday, with the orders and lots they work on, their production
// records, reworks, adjustments, interruptions (the demo's reasons, planned and unplanned),
// non-conformities and the audit trail's rows. The days end the day before the demo's first cycle,
// so the demo's own rows keep their codes. The same seed makes the same rows.
struct ErpGrowthOptions
{
    int Days = 365;
    quint64 Seed = 1;
};

struct ErpGrowthSummary
{
    qint64 Cycles = 0;
    qint64 Records = 0;
    qint64 Details = 0;
    qint64 AuditRows = 0;
    qint64 Orders = 0;
};

// Needs the demo data (GenerateErpDemo) and no audit triggers yet (they would write a second trail).
ErpGrowthSummary GenerateErpGrowth(Database& database, const ErpGrowthOptions& options);
