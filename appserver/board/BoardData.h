#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>

#include "Variant.h"

#include <optional>

// The supervisor's board reads the floor with fixed queries, always for one company.

// The times and counts of a set of finished cycles, summed: every figure of a group (a station, a
// sector, the whole period) is worked out from these sums, never from its members' percentages.
struct OeeSums
{
    int Cycles = 0;
    double Total = 0;     // T: cycle time, seconds
    double Stopped = 0;   // interruptions with the line stopped
    double Adjusting = 0; // A: machine adjustments
    double Standard = 0;  // PP: standard time of the pieces produced
    double Produced = 0;
    double Reworked = 0;
    double Scrapped = 0; // non-conformities of the production records

    OeeSums& operator+=(const OeeSums& other);
    [[nodiscard]] double Operating() const { return Total - Stopped - Adjusting; }
    [[nodiscard]] std::optional<double> Availability() const;
    [[nodiscard]] std::optional<double> Performance() const; // uncapped
    [[nodiscard]] std::optional<double> Quality() const;
    [[nodiscard]] std::optional<double> Oee() const; // availability x capped performance x quality
    [[nodiscard]] QJsonObject ToJson() const;
};

// The statements behind the board and the report, for the benchmark's bare runs.
namespace BoardSql {
extern const QString Clock, Stations, Sectors, Open, Cycles, Records, Nonconformities, Planned;
}
// The binds of the report's statements (Planned takes the company after them).
[[nodiscard]] TVariantArray BoardReportBinds(int company, const QDateTime& from, const QDateTime& to, int sector);

// The live board: one tile per active work station, per active sector without one, and per sector
// with a cycle running without a station; "now" is the database's clock.
[[nodiscard]] QJsonObject BoardNow(QSqlDatabase& db, int company);

// The report of the cycles that started in [from, to) (sector 0: all).
[[nodiscard]] QJsonObject BoardReport(QSqlDatabase& db, int company, const QDateTime& from, const QDateTime& to,
                                      int sector);

// One of the report's tables as CSV (UTF-8, ';', a header line, numbers as the page shows them);
// table: "oee", "ordens", "paradas", "naoconformidades" or "ciclos". Empty when the name is unknown.
[[nodiscard]] QByteArray BoardReportCsv(const QJsonObject& report, const QString& table);

// Numbers as the page shows them: a decimal comma, thousands with a dot.
[[nodiscard]] QString PtNumber(double value, int decimals);
[[nodiscard]] QString PtPercent(const std::optional<double>& ratio); // "62,5" or "--"
