/*
 * Builds the supervisor board's data from the ERP database: a live snapshot of tiles per station
 * and sector, a period report of OEE sums, order quantities, downtime Paretos and
 * non-conformities, and CSV exports of that report. BoardNow reads the database clock, seeds tiles
 * from a registry cache shared by all callers for ten seconds, then overlays the open cycles by
 * rank. BoardReport runs the Cycles query first and builds an index of the cycles whose start
 * falls in [from, to); the Records and Nonconformities rows are matched through that index and
 * dropped otherwise, and Planned runs only when some order was seen. Times and counts are summed
 * per finished cycle in OeeSums and rolled up to station, sector and total before any ratio is
 * taken. BoardReportCsv reads only the JSON that BoardReport returns, so the keys of the two must
 * stay in step.
 */
#include "BoardData.h"

#include "Database.h"
#include "DateTime.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QLocale>
#include <QMap>
#include <QSqlQuery>
#include <QTime>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {
// Gives no value only when the divisor is exactly zero, so a group with no time or no pieces gets
// a null ratio instead of infinity or NaN.
std::optional<double> Divide(double a, double b)
{
    if (b == 0)
        return std::nullopt;
    return a / b;
}

QJsonValue Ratio(const std::optional<double>& r)
{
    // A missing ratio becomes JSON null, which OptionalRatio reads back as no value and PtPercent
    // prints as "--".
    return r ? QJsonValue(*r) : QJsonValue(QJsonValue::Null);
}

// Seconds between two times of day, across midnight once (as the client counts an open record).
double SecondsSince(const QTime& start, const QTime& now)
{
    // An invalid time, such as one read from a null column, gives zero seconds rather than a span
    // counted from midnight.
    if (!start.isValid() || !now.isValid())
        return 0;
    int s = start.secsTo(now);
    // Wraps once: a start of 23:50 and a now of 00:10 give secsTo -1200, plus 86400 is 85200...
    // rather, -84000 + 86400 = 1200 s, twenty minutes; a record open longer than a day still shows
    // less than a day.
    if (s < 0)
        s += 24 * 3600;
    return s;
}

// Prefers the full start timestamp; when it is null or invalid, the start is rebuilt from the
// execution day's date and the start time of day. The board and the report both use it, so both
// place a cycle at the same instant.
QDateTime CycleStart(const QVariant& startStamp, const QVariant& day, const QVariant& startTime)
{
    if (!startStamp.isNull() && startStamp.toDateTime().isValid())
        return startStamp.toDateTime();
    return QDateTime(day.toDateTime().date(), startTime.toTime());
}

QString Iso(const QDateTime& t)
{
    // No zone and no fraction of a second; BoardReportCsv parses this form back with Qt::ISODate.
    return t.toString("yyyy-MM-ddTHH:mm:ss");
}

QString Trimmed(const QVariant& v)
{
    // Trimming strips the padding of fixed-width text columns and lets flags compare exactly with
    // "S".
    return v.toString().trimmed();
}

QString ActionName(int type)
{
    // Action codes of a non-conformity detail; BoardReport sends code 2 to the scrap list, and any
    // unknown code is labelled "Outra".
    switch (type) {
    case 0: return "Retrabalho";
    case 1: return "Reaproveitamento";
    case 2: return "Refugo";
    default: return "Outra";
    }
}
} // namespace

OeeSums& OeeSums::operator+=(const OeeSums& o)
{
    // Only the raw fields are added; every ratio of a group is recomputed from these sums.
    Cycles += o.Cycles;
    Total += o.Total;
    Stopped += o.Stopped;
    Adjusting += o.Adjusting;
    Standard += o.Standard;
    Produced += o.Produced;
    Reworked += o.Reworked;
    Scrapped += o.Scrapped;
    return *this;
}

std::optional<double> OeeSums::Availability() const
{
    // Operating time over total: Total 3600, Stopped 600 and Adjusting 300 give 2700 operating and
    // 0.75. Null when Total is 0, as for a group whose cycles are all unfinished.
    return Divide(Operating(), Total);
}

std::optional<double> OeeSums::Performance() const
{
    // Standard time over operating time, left uncapped so a generous standard can show above 1;
    // null when operating time is zero.
    return Divide(Standard, Operating());
}

std::optional<double> OeeSums::Quality() const
{
    // Good pieces are produced minus scrapped, clamped at zero, over all pieces handled: 100
    // produced, 10 reworked and 5 scrapped give 95 / 110, about 0.864.
    return Divide(std::max(0.0, Produced - Scrapped), Produced + Reworked);
}

std::optional<double> OeeSums::Oee() const
{
    const auto a = Availability();
    const auto p = Performance();
    const auto q = Quality();
    // A null factor makes the whole OEE null; performance is capped at 1 only here, so 0.75 x
    // min(1, 1.2) x 0.864 is about 0.648.
    if (!a || !p || !q)
        return std::nullopt;
    return *a * std::min(1.0, *p) * *q;
}

QJsonObject OeeSums::ToJson() const
{
    // Times are seconds and the four ratios are fractions or null; tempoOperando is derived rather
    // than stored, and OeeCells reads exactly these keys.
    return QJsonObject{{"ciclos", Cycles},
                       {"tempoTotal", Total},
                       {"tempoParado", Stopped},
                       {"tempoAjustes", Adjusting},
                       {"tempoOperando", Operating()},
                       {"tempoPadrao", Standard},
                       {"produzidas", Produced},
                       {"retrabalhadas", Reworked},
                       {"refugadas", Scrapped},
                       {"disponibilidade", Ratio(Availability())},
                       {"desempenho", Ratio(Performance())},
                       {"qualidade", Ratio(Quality())},
                       {"oee", Ratio(Oee())}};
}

QString PtNumber(double value, int decimals)
{
    // The locale is built once, on first call; a function-local static is initialised once even
    // with concurrent callers.
    static const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    // A value that would round to zero at the requested decimals is forced to zero: with one
    // decimal, -0.04 is under 0.05 and prints "0,0".
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0; // no "-0,0"
    return pt.toString(value, 'f', decimals);
}

QString PtPercent(const std::optional<double>& ratio)
{
    // The ratio is a fraction, so 0.625 becomes 62.5 and prints "62,5".
    return ratio ? PtNumber(*ratio * 100.0, 1) : QString("--");
}


// The board's statements: fixed texts, every value bound.
namespace BoardSql {
// The company's cycles of the report: by their day on the company's date index (the time they
// started is checked after), in one sector or all (0).
#define BOARD_PERIOD_FILTER                                                                                \
    " where c.EMPRESA_CICLOPCP = ? and c.DTEXECUCAO_CICLOPCP >= ? and c.DTEXECUCAO_CICLOPCP < ? "          \
    "and (cast(? as integer) = 0 or c.SETOR_CICLOPCP = ?)"

// Reads the time from the database's one-row system table, so "now" is the database server's
// clock, not this process's.
const QString Clock = "select current_timestamp from RDB$DATABASE";
// Active stations (code above 0, status other than 2) with their sector, ordered by sector then
// station so the tiles come out grouped.
const QString Stations =
    "select p.CODIGO_POSTOTRAB, p.DESCRICAO_POSTOTRAB, s.CODIGO_SETOR, s.DESCRICAO_SETOR "
    "from PCP_POSTO_DE_TRABALHO p join SETOR s on s.CODIGO_SETOR = p.SETOR_POSTOTRAB "
    "where p.CODIGO_POSTOTRAB > 0 and p.STATUS_POSTOTRAB <> 2 order by s.CODIGO_SETOR, p.CODIGO_POSTOTRAB";
// Sectors of type 0 that have no active station; they get a tile of their own because no station
// tile would show them.
const QString Sectors =
    "select s.CODIGO_SETOR, s.DESCRICAO_SETOR from SETOR s where s.CODIGO_SETOR > 0 and s.TIPO_SETOR = 0 "
    "and s.STATUS_SETOR <> 2 and not exists (select 1 from PCP_POSTO_DE_TRABALHO p where "
    "p.SETOR_POSTOTRAB = s.CODIGO_SETOR and p.STATUS_POSTOTRAB <> 2 and p.CODIGO_POSTOTRAB > 0) "
    "order by s.CODIGO_SETOR";
// One row per open cycle and per open interruption (process 2) or adjustment (process 3) record
// and reason detail; a cycle with neither gives one row with nulls in those columns. Binds: the
// company, then the earliest execution day.
const QString Open =
    "select c.CODIGO_CICLOPCP, c.POSTODETRABALHO_CICLOPCP, c.SETOR_CICLOPCP, s.DESCRICAO_SETOR, "
    "c.DATAHORAINICIO_CICLOPCP, c.DTEXECUCAO_CICLOPCP, c.HORARIO_INICIO_CICLOPCP, c.ORDEMPRODUCAO_CICLOPCP, "
    "op.DESCRICAO_OP, l.REFERENCIA_LOTE, a.PROCESSO_APONT, a.HORAINICIO_APONT, a.PREVISTA_APONT, "
    "m.DESCRICAO_MOTIVO, m.TIPOINTERRUPCAO_MOTIVO "
    "from PCP_CICLO_PRODUTIVO c join SETOR s on s.CODIGO_SETOR = c.SETOR_CICLOPCP "
    "left join PCP_ORDEMPRODUCAO op on op.AUTOINC_OP = c.ORDEMPRODUCAO_CICLOPCP "
    "left join PCP_LOTE l on l.CODIGO_LOTE = c.LOTEPRODUCAO_CICLOPCP "
    "left join PCP_APONTAMENTO a on a.CICLOPRODUTIVO_APONT = c.CODIGO_CICLOPCP and a.PROCESSO_APONT in (2, 3) "
    "and a.HORAFIM_APONT is null "
    "left join PCP_APONTAMENTO_DET d on d.APONTAMENTO_APTDET = a.AUTOINC_APONT and d.TIPO_APTDET is null "
    "left join MOTIVO m on m.CODIGO_MOTIVO = d.MOTIVO_FALHA_APTDET "
    "where c.EMPRESA_CICLOPCP = ? and c.HORARIO_TERMINO_CICLOPCP is null and c.HORARIO_INICIO_CICLOPCP is not null "
    "and c.DTEXECUCAO_CICLOPCP >= ? order by c.CODIGO_CICLOPCP";
// Takes BoardReportBinds's five binds; cycles never started are left out here, and the exact start
// window is applied in code after CycleStart.
const QString Cycles =
    "select c.CODIGO_CICLOPCP, c.SETOR_CICLOPCP, s.DESCRICAO_SETOR, c.POSTODETRABALHO_CICLOPCP, "
    "p.DESCRICAO_POSTOTRAB, c.ORDEMPRODUCAO_CICLOPCP, op.DESCRICAO_OP, c.DATAHORAINICIO_CICLOPCP, "
    "c.DTEXECUCAO_CICLOPCP, c.HORARIO_INICIO_CICLOPCP, c.HORARIO_TERMINO_CICLOPCP, c.TEMPO_TOTAL_CICLOPCP, "
    "c.TEMPOAJUSTESMAQ_CICLOPCP, c.TEMPOPREVISTOPRODUCAO_CICLOPCP "
    "from PCP_CICLO_PRODUTIVO c join SETOR s on s.CODIGO_SETOR = c.SETOR_CICLOPCP "
    "left join PCP_POSTO_DE_TRABALHO p on p.CODIGO_POSTOTRAB = c.POSTODETRABALHO_CICLOPCP "
    "left join PCP_ORDEMPRODUCAO op on op.AUTOINC_OP = c.ORDEMPRODUCAO_CICLOPCP" BOARD_PERIOD_FILTER
    " and c.HORARIO_INICIO_CICLOPCP is not null";
// The records and non-conformities are reached from the period's cycles: written as outer joins so
// that the engine walks the cycles' index first (an inner join let it read every record of the table
// and look each cycle up, 1.6 s on a year of data); a cycle without records gives one row of nulls.
const QString Records =
    "select a.CICLOPRODUTIVO_APONT, a.PROCESSO_APONT, a.QUANTIDADE_APONT, a.TEMPOTOTAL_APONT, a.HORAFIM_APONT, "
    "a.PREVISTA_APONT, d.MOTIVO_FALHA_APTDET, m.DESCRICAO_MOTIVO, m.TIPOINTERRUPCAO_MOTIVO "
    "from PCP_CICLO_PRODUTIVO c left join PCP_APONTAMENTO a on a.CICLOPRODUTIVO_APONT = c.CODIGO_CICLOPCP "
    "left join PCP_APONTAMENTO_DET d on a.PROCESSO_APONT = 2 and d.APONTAMENTO_APTDET = a.AUTOINC_APONT "
    "and d.TIPO_APTDET is null "
    "left join MOTIVO m on m.CODIGO_MOTIVO = d.MOTIVO_FALHA_APTDET" BOARD_PERIOD_FILTER;
// Only production records (process 0) and details with a type, the type being the action code; a
// cycle without such details gives a row with a null type, which BoardReport skips.
const QString Nonconformities =
    "select a.CICLOPRODUTIVO_APONT, d.TIPO_APTDET, d.MOTIVO_FALHA_APTDET, m.DESCRICAO_MOTIVO, d.QUANTIDADE_APTDET "
    "from PCP_CICLO_PRODUTIVO c left join PCP_APONTAMENTO a on a.CICLOPRODUTIVO_APONT = c.CODIGO_CICLOPCP "
    "and a.PROCESSO_APONT = 0 "
    "left join PCP_APONTAMENTO_DET d on d.APONTAMENTO_APTDET = a.AUTOINC_APONT and d.TIPO_APTDET is not null "
    "left join MOTIVO m on m.CODIGO_MOTIVO = d.MOTIVO_FALHA_APTDET" BOARD_PERIOD_FILTER;
// Binds: the period's, then the company. Driven from the period's orders, each read on its index.
const QString Planned =
    "select ps.OP_OPPECASETOR, ps.SETOR_OPPECASETOR, sum(ps.QUANTIDADE_OPPECASETOR) "
    "from (select distinct c.ORDEMPRODUCAO_CICLOPCP ORDEM from PCP_CICLO_PRODUTIVO c" BOARD_PERIOD_FILTER ") o "
    "join PCP_ORDEMPRODUCAO_PECA_SETOR ps on ps.OP_OPPECASETOR = o.ORDEM "
    "join PCP_ORDEMPRODUCAO op on op.AUTOINC_OP = ps.OP_OPPECASETOR "
    "where op.EMPRESA_OP = ? group by ps.OP_OPPECASETOR, ps.SETOR_OPPECASETOR";
#undef BOARD_PERIOD_FILTER
} // namespace BoardSql

TVariantArray BoardReportBinds(int company, const QDateTime& from, const QDateTime& to, int sector)
{
    // The day binds cover whole days: a period from 14:00 on day D to 08:00 on day D+2 binds [D
    // 00:00, D+3 00:00). The sector goes in twice because the filter tests it for 0 and also
    // compares it.
    return {company, FromQDateTime(QDateTime(from.date(), QTime(0, 0))),
            FromQDateTime(QDateTime(to.date().addDays(1), QTime(0, 0))), sector, sector};
}

namespace {
// The tiles every company sees (active stations, active sectors without one), kept for a few seconds:
// the registry changes when someone edits it, the floor every second, and the board asks for both
// every 2 s from every open page.
constexpr qint64 RegistrySeconds = 10;

using Registry = std::vector<std::pair<QString, QJsonObject>>;

// Static state shared by every caller and thread, keyed only on the database name, since these two
// queries take no company.
std::shared_ptr<const Registry> StationsAndSectors(QSqlDatabase& db)
{
    static std::mutex mutex;
    static std::shared_ptr<const Registry> cached;
    static QString cachedFor;
    static QElapsedTimer age;
    {
        std::lock_guard lock(mutex);
        // Served from the cache for ten seconds after the last load; a timer never started is
        // invalid and forces a load.
        if (cached && cachedFor == db.databaseName() && age.isValid() && age.elapsed() < RegistrySeconds * 1000)
            return cached;
    }
    // The queries run outside the lock, so two callers that miss together both load, and the last
    // to finish is the one kept; a caller holding the previous list keeps it alive through its
    // shared_ptr.
    auto fresh = std::make_shared<Registry>();
    QSqlQuery stations = Database::Select(db, BoardSql::Stations);
    while (stations.next())
        fresh->emplace_back("posto-" + stations.value(0).toString(),
                            QJsonObject{{"tipo", "posto"},
                                        {"codigo", stations.value(0).toInt()},
                                        {"descricao", Trimmed(stations.value(1))},
                                        {"setor", stations.value(2).toInt()},
                                        {"setorDescricao", Trimmed(stations.value(3))}});
    QSqlQuery sectors = Database::Select(db, BoardSql::Sectors);
    while (sectors.next())
        fresh->emplace_back("setor-" + sectors.value(0).toString(),
                            QJsonObject{{"tipo", "setor"},
                                        {"codigo", sectors.value(0).toInt()},
                                        {"descricao", Trimmed(sectors.value(1))},
                                        {"setor", sectors.value(0).toInt()},
                                        {"setorDescricao", Trimmed(sectors.value(1))}});
    std::lock_guard lock(mutex);
    cached = fresh;
    cachedFor = db.databaseName();
    age.start();
    return cached;
}
} // namespace

QJsonObject BoardNow(QSqlDatabase& db, int company)
{
    QSqlQuery clock = Database::Select(db, BoardSql::Clock);
    // Falls back to this process's clock only when the clock query gives no row.
    const QDateTime now = clock.next() ? clock.value(0).toDateTime() : QDateTime::currentDateTime();

    struct Tile
    {
        QJsonObject Json;
        // A tile shows its highest-ranked open record; a tie goes to the later row, since only a
        // strictly lower rank is skipped.
        int Rank = 0; // 0 idle, 1 running, 2 adjusting, 3 interrupted
    };
    std::vector<Tile> tiles;
    QHash<QString, size_t> byKey;
    // Every tile starts idle; byKey holds its position, so the output keeps the registry's order
    // with any extra tiles at the end.
    auto add = [&](const QString& key, QJsonObject json) {
        json.insert("chave", key);
        json.insert("estado", "ocioso");
        byKey.insert(key, tiles.size());
        tiles.push_back({std::move(json), 0});
    };
    for (const auto& [key, json] : *StationsAndSectors(db))
        add(key, json);

    // Cycles started and not ended (from yesterday on: an older one left open is not the floor's
    // state now), with their open interruption or adjustment.
    QSqlQuery open = Database::Select(
        db,
        BoardSql::Open,
        {company, FromQDateTime(QDateTime(now.date().addDays(-1), QTime(0, 0)))});
    while (open.next()) {
        const int station = open.value(1).toInt();
        const int sector = open.value(2).toInt();
        // A cycle with a station goes to that station's tile, one without a station to its
        // sector's tile.
        const QString key = station > 0 ? "posto-" + QString::number(station) : "setor-" + QString::number(sector);
        // A sector with active stations has no registry tile, so a cycle run there without a
        // station creates one here, labelled "(sem posto)".
        if (!byKey.contains(key))
            add(key, {{"tipo", "setor"},
                      {"codigo", sector},
                      {"descricao", Trimmed(open.value(3)) + " (sem posto)"},
                      {"setor", sector},
                      {"setorDescricao", Trimmed(open.value(3))}});
        Tile& tile = tiles[byKey.value(key)];
        // A null process means the left join found no open interruption or adjustment, so the
        // cycle is only running.
        const int process = open.value(10).isNull() ? -1 : open.value(10).toInt();
        // Interruption (process 2) ranks 3, adjustment (process 3) ranks 2, anything else 1.
        const int rank = process == 2 ? 3 : process == 3 ? 2 : 1;
        if (rank < tile.Rank)
            continue;
        const QDateTime start = CycleStart(open.value(4), open.value(5), open.value(6));
        QJsonObject& j = tile.Json;
        tile.Rank = rank;
        j.insert("estado", rank == 3 ? "interrompido" : rank == 2 ? "ajuste" : "produzindo");
        j.insert("ciclo", open.value(0).toInt());
        j.insert("inicioCiclo", Iso(start));
        // Clamped at zero so a start later than the database clock does not give a negative
        // elapsed time.
        j.insert("decorridoCiclo", std::max<qint64>(0, start.secsTo(now)));
        j.insert("op", open.value(7).toInt());
        j.insert("opDescricao", Trimmed(open.value(8)));
        j.insert("lote", Trimmed(open.value(9)));
        if (rank >= 2) {
            j.insert("motivo", Trimmed(open.value(13)));
            // Counted from the record's start time of day, wrapping midnight once, while
            // decorridoCiclo above uses full timestamps.
            j.insert("decorrido", SecondsSince(open.value(11).toTime(), now.time()));
            if (rank == 3) {
                j.insert("prevista", Trimmed(open.value(12)) == "S");
                // Interruption type 2 is the one the report leaves out of stopped time.
                j.insert("trabalhando", open.value(14).toInt() == 2);
            }
        }
    }
    QJsonArray list;
    for (const Tile& t : tiles)
        list.append(t.Json);
    return QJsonObject{{"agora", Iso(now)}, {"quadros", list}};
}

// The four statements share one set of binds, and their rows are joined in code through the cycle
// index built first.
QJsonObject BoardReport(QSqlDatabase& db, int company, const QDateTime& from, const QDateTime& to, int sector)
{
    // Cycles are picked by their day on the company's date index, then by the time they started.
    const TVariantArray where = BoardReportBinds(company, from, to, sector);

    struct Cycle
    {
        int Code = 0, Sector = 0, Station = 0, Order = 0;
        QString SectorName, StationName, OrderName;
        QDateTime Start;
        QTime End;
        bool Finished = false;
        OeeSums Sums;
    };
    std::vector<Cycle> cycles;
    QHash<int, size_t> index;
    QSqlQuery c = Database::Select(
        db,
        BoardSql::Cycles,
        where);
    while (c.next()) {
        Cycle y;
        y.Start = CycleStart(c.value(7), c.value(8), c.value(9));
        // The SQL picks whole days; this keeps only cycles whose real start lies in [from, to),
        // and later rows of dropped cycles find no index entry.
        if (y.Start < from || y.Start >= to)
            continue;
        y.Code = c.value(0).toInt();
        y.Sector = c.value(1).toInt();
        y.SectorName = Trimmed(c.value(2));
        y.Station = c.value(3).toInt();
        y.StationName = y.Station > 0 ? Trimmed(c.value(4)) : QString();
        y.Order = c.value(5).toInt();
        y.OrderName = Trimmed(c.value(6));
        // Finished needs both an end time and a total time; only finished cycles get sums, while
        // unfinished ones still appear in the cycle list, the order lines and the Paretos.
        y.Finished = !c.value(10).isNull() && !c.value(11).isNull();
        y.End = c.value(10).toTime();
        if (y.Finished) {
            y.Sums.Cycles = 1;
            y.Sums.Total = c.value(11).toDouble();
            y.Sums.Adjusting = c.value(12).toDouble();
            y.Sums.Standard = c.value(13).toDouble();
        }
        index.insert(y.Code, cycles.size());
        cycles.push_back(std::move(y));
    }

    // Records: pieces, and interruptions for the stopped time and the downtime Pareto.
    struct Reason
    {
        QString Name;
        double Seconds = 0;
        int Count = 0;
    };
    std::map<int, Reason> planned, unplanned;
    struct OrderLine
    {
        QString Name, SectorName;
        double Produced = 0, Reworked = 0, Planned = 0;
    };
    std::map<std::pair<int, int>, OrderLine> orders; // (order, sector)
    QSqlQuery r = Database::Select(
        db,
        BoardSql::Records,
        where);
    while (r.next()) {
        // A null cycle column is the row of nulls that a cycle without records gives through the
        // outer join.
        if (r.value(0).isNull())
            continue;
        const auto it = index.constFind(r.value(0).toInt());
        if (it == index.constEnd())
            continue;
        Cycle& y = cycles[*it];
        const int process = r.value(1).toInt();
        const double quantity = r.value(2).toDouble();
        // Production (0) and rework (1) feed the order lines for every cycle but the OEE sums only
        // for finished ones.
        if (process == 0 || process == 1) {
            OrderLine& o = orders[{y.Order, y.Sector}];
            o.Name = y.OrderName;
            o.SectorName = y.SectorName;
            (process == 0 ? o.Produced : o.Reworked) += quantity;
            if (y.Finished)
                (process == 0 ? y.Sums.Produced : y.Sums.Reworked) += quantity;
        }
        else if (process == 2 && !r.value(4).isNull()) {
            // An interruption left open counts for nothing, as in the cycle's own totals.
            const double seconds = r.value(3).toDouble();
            // Reasons of interruption type 2 are left out of stopped time but still counted in the
            // Pareto.
            if (y.Finished && r.value(8).toInt() != 2)
                y.Sums.Stopped += seconds;
            // Split by the record's planned flag and keyed by reason code; a null reason reads as
            // code 0 and is named "SEM MOTIVO".
            Reason& reason = (Trimmed(r.value(5)) == "S" ? planned : unplanned)[r.value(6).toInt()];
            reason.Name = r.value(7).isNull() ? QString("SEM MOTIVO") : Trimmed(r.value(7));
            reason.Seconds += seconds;
            ++reason.Count;
        }
    }

    // Non-conformities of the production records, by reason and action.
    struct Nc
    {
        QString Name;
        double Quantity = 0;
        int Count = 0;
    };
    std::map<std::pair<int, int>, Nc> ncs; // (action, reason)
    QSqlQuery n = Database::Select(
        db,
        BoardSql::Nonconformities,
        where);
    while (n.next()) {
        // A null type is a cycle or production record with no non-conformity detail.
        if (n.value(1).isNull())
            continue;
        const auto it = index.constFind(n.value(0).toInt());
        if (it == index.constEnd())
            continue;
        Cycle& y = cycles[*it];
        const double quantity = n.value(4).toDouble();
        // Every action's quantity is added, rework and reuse as well as scrap, which the CSV
        // header calls "Não conformes".
        if (y.Finished)
            y.Sums.Scrapped += quantity;
        // Keyed by (action, reason), so one reason under two actions stays in two rows.
        Nc& nc = ncs[{n.value(1).toInt(), n.value(2).toInt()}];
        nc.Name = Trimmed(n.value(3));
        nc.Quantity += quantity;
        ++nc.Count;
    }

    // Planned pieces of the orders worked in the period, in the sectors they were worked in.
    if (!orders.empty()) {
        // The company goes after the period binds for the outer filter on the order; the query is
        // skipped when no production or rework record was seen.
        QSqlQuery p = Database::Select(
            db,
            BoardSql::Planned,
            where + TVariantArray{company});
        while (p.next()) {
            // Only (order, sector) pairs that already have records take a planned quantity;
            // planned sectors never worked are ignored.
            const auto it = orders.find({p.value(0).toInt(), p.value(1).toInt()});
            if (it != orders.end())
                it->second.Planned = p.value(2).toDouble();
        }
    }

    // Roll-ups: by sector, by station within it, and the whole period, each from summed times and counts.
    OeeSums total;
    std::map<int, std::pair<OeeSums, QString>> bySector;
    // Keyed by (sector, station) so each sector's stations sit together in the map; station 0
    // collects the cycles without a station.
    std::map<std::pair<int, int>, std::pair<OeeSums, QString>> byStation;
    QJsonArray cycleList;
    for (const Cycle& y : cycles) {
        // An unfinished cycle adds zeros, changing no sum while still being listed.
        total += y.Sums;
        auto& s = bySector[y.Sector];
        s.first += y.Sums;
        // The name is rewritten by each cycle, so the last cycle's name is the one kept.
        s.second = y.SectorName;
        auto& st = byStation[{y.Sector, y.Station}];
        st.first += y.Sums;
        st.second = y.Station > 0 ? y.StationName : QString("(sem posto)");
        QJsonObject row = y.Sums.ToJson();
        row.insert("codigo", y.Code);
        row.insert("inicio", Iso(y.Start));
        row.insert("fim", y.Finished ? QJsonValue(y.End.toString("HH:mm:ss")) : QJsonValue(QJsonValue::Null));
        row.insert("emAndamento", !y.Finished);
        row.insert("setor", y.Sector);
        row.insert("setorDescricao", y.SectorName);
        row.insert("posto", y.Station);
        row.insert("postoDescricao", y.StationName);
        row.insert("op", y.Order);
        row.insert("opDescricao", y.OrderName);
        cycleList.append(row);
    }
    QJsonArray sectorList;
    for (const auto& [code, s] : bySector) {
        QJsonObject row = s.first.ToJson();
        row.insert("codigo", code);
        row.insert("descricao", s.second);
        QJsonArray stations;
        // lower_bound at (code, INT_MIN) lands on the sector's first station, and the loop stops
        // at the first key of another sector.
        for (auto it = byStation.lower_bound({code, INT_MIN}); it != byStation.end() && it->first.first == code; ++it) {
            QJsonObject st = it->second.first.ToJson();
            st.insert("codigo", it->first.second);
            st.insert("descricao", it->second.second);
            stations.append(st);
        }
        row.insert("postos", stations);
        sectorList.append(row);
    }

    auto pareto = [](const std::map<int, Reason>& reasons) {
        std::vector<std::pair<int, Reason>> list(reasons.begin(), reasons.end());
        // Longest downtime first, then most occurrences; stable_sort keeps full ties in the map's
        // reason-code order.
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return a.second.Seconds != b.second.Seconds ? a.second.Seconds > b.second.Seconds
                                                        : a.second.Count > b.second.Count;
        });
        QJsonArray out;
        for (const auto& [code, reason] : list)
            out.append(QJsonObject{{"motivo", code},
                                   {"descricao", reason.Name},
                                   {"minutos", reason.Seconds / 60.0},
                                   {"ocorrencias", reason.Count}});
        return out;
    };
    QJsonArray orderList;
    for (const auto& [key, o] : orders)
        orderList.append(QJsonObject{{"op", key.first},
                                     {"descricao", o.Name},
                                     {"setor", key.second},
                                     {"setorDescricao", o.SectorName},
                                     {"previsto", o.Planned},
                                     {"produzido", o.Produced},
                                     {"retrabalhado", o.Reworked}});
    QJsonArray ncList, scrapList;
    for (const auto& [key, nc] : ncs) {
        const QJsonObject row{{"acao", ActionName(key.first)},
                              {"tipo", key.first},
                              {"motivo", key.second},
                              {"descricao", nc.Name},
                              {"quantidade", nc.Quantity},
                              {"ocorrencias", nc.Count}};
        (key.first == 2 ? scrapList : ncList).append(row);
    }
    // inicio and fim echo the requested bounds, not the earliest and latest cycle found.
    return QJsonObject{{"inicio", Iso(from)},
                       {"fim", Iso(to)},
                       {"setor", sector},
                       {"total", total.ToJson()},
                       {"setores", sectorList},
                       {"ordens", orderList},
                       {"paradasNaoPrevistas", pareto(unplanned)},
                       {"paradasPrevistas", pareto(planned)},
                       {"naoConformidades", ncList},
                       {"refugos", scrapList},
                       {"ciclos", cycleList}};
}

namespace {
QString CsvField(QString text)
{
    // A field holding the separator, a quote or a line break is quoted, with its inner quotes
    // doubled.
    if (text.contains(';') || text.contains('"') || text.contains('\n') || text.contains('\r')) {
        text.replace("\"", "\"\"");
        return '"' + text + '"';
    }
    // A spreadsheet runs a cell that starts like a formula.
    if (!text.isEmpty() && QString("=+-@").contains(text.front()) && !text.front().isDigit() &&
        !(text.size() > 1 && text[1].isDigit()))
        return "'" + text;
    return text;
}

std::optional<double> OptionalRatio(const QJsonValue& v)
{
    // Any non-number, such as the null of a missing ratio, gives no value, which PtPercent prints
    // as "--".
    return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

// A span as the screens show one: hh:mm:ss, hours past 24 as they are.
QString Hms(double seconds)
{
    // Rounded to whole seconds on the absolute value, with a minus only when something non-zero
    // remains: 90061 gives "25:01:01" and -0.4 gives "00:00:00".
    const qint64 total = std::llround(std::abs(seconds));
    return QString(total > 0 && seconds < 0 ? "-" : "") + QString("%1:%2:%3")
        .arg(total / 3600, 2, 10, QChar('0'))
        .arg(total / 60 % 60, 2, 10, QChar('0'))
        .arg(total % 60, 2, 10, QChar('0'));
}

QStringList OeeCells(const QJsonObject& o)
{
    // The cell order must match OeeHeader column for column.
    return {QString::number(o.value("ciclos").toInt()),    Hms(o.value("tempoTotal").toDouble()),
            Hms(o.value("tempoParado").toDouble()),    Hms(o.value("tempoAjustes").toDouble()),
            Hms(o.value("tempoOperando").toDouble()),  Hms(o.value("tempoPadrao").toDouble()),
            PtNumber(o.value("produzidas").toDouble(), 0), PtNumber(o.value("retrabalhadas").toDouble(), 0),
            PtNumber(o.value("refugadas").toDouble(), 0),  PtPercent(OptionalRatio(o.value("disponibilidade"))),
            PtPercent(OptionalRatio(o.value("desempenho"))), PtPercent(OptionalRatio(o.value("qualidade"))),
            PtPercent(OptionalRatio(o.value("oee")))};
}

const QStringList OeeHeader{"Ciclos",          "Tempo total",       "Parado",        "Ajustes",
                            "Operando",        "Padrão",            "Produzidas",    "Retrabalhadas",
                            "Não conformes",   "Disponibilidade (%)", "Desempenho (%)", "Qualidade (%)",
                            "OEE (%)"};
} // namespace

// Works only from the JSON that BoardReport returns; an unknown table name returns empty before
// any row is written.
QByteArray BoardReportCsv(const QJsonObject& report, const QString& table)
{
    QList<QStringList> rows;
    if (table == "oee") {
        rows.append(QStringList{"Setor", "Posto"} + OeeHeader);
        for (const QJsonValue sv : report.value("setores").toArray()) {
            const QJsonObject s = sv.toObject();
            rows.append(QStringList{s.value("descricao").toString(), "(todos)"} + OeeCells(s));
            for (const QJsonValue pv : s.value("postos").toArray())
                rows.append(QStringList{s.value("descricao").toString(), pv.toObject().value("descricao").toString()} +
                            OeeCells(pv.toObject()));
        }
        rows.append(QStringList{"Total", ""} + OeeCells(report.value("total").toObject()));
    }
    else if (table == "ordens") {
        rows.append({"OP", "Descrição", "Setor", "Previsto", "Produzido", "Retrabalhado", "Produzido do previsto (%)"});
        for (const QJsonValue v : report.value("ordens").toArray()) {
            const QJsonObject o = v.toObject();
            const double plannedQ = o.value("previsto").toDouble();
            rows.append({QString::number(o.value("op").toInt()), o.value("descricao").toString(),
                         o.value("setorDescricao").toString(), PtNumber(plannedQ, 0),
                         PtNumber(o.value("produzido").toDouble(), 0), PtNumber(o.value("retrabalhado").toDouble(), 0),
                         PtPercent(plannedQ > 0 ? std::optional<double>(o.value("produzido").toDouble() / plannedQ)
                                                : std::nullopt)});
        }
    }
    else if (table == "paradas") {
        rows.append({"Tipo", "Motivo", "Minutos", "Ocorrências"});
        // Unplanned stops come first, then planned ones, each list already in its Pareto order.
        for (const auto& [key, label] : {std::pair{"paradasNaoPrevistas", "Não prevista"},
                                         std::pair{"paradasPrevistas", "Prevista"}})
            for (const QJsonValue v : report.value(key).toArray()) {
                const QJsonObject o = v.toObject();
                rows.append({label, o.value("descricao").toString(), PtNumber(o.value("minutos").toDouble(), 1),
                             QString::number(o.value("ocorrencias").toInt())});
            }
    }
    else if (table == "naoconformidades") {
        rows.append({"Ação", "Motivo", "Quantidade", "Ocorrências"});
        for (const char* key : {"naoConformidades", "refugos"})
            for (const QJsonValue v : report.value(key).toArray()) {
                const QJsonObject o = v.toObject();
                rows.append({o.value("acao").toString(), o.value("descricao").toString(),
                             PtNumber(o.value("quantidade").toDouble(), 0),
                             QString::number(o.value("ocorrencias").toInt())});
            }
    }
    else if (table == "ciclos") {
        rows.append(QStringList{"Ciclo", "Início", "Término", "Setor", "Posto", "OP"} + OeeHeader);
        for (const QJsonValue v : report.value("ciclos").toArray()) {
            const QJsonObject o = v.toObject();
            // The start is parsed back from the Iso text; the end cell keeps only HH:mm, the first
            // five characters of the stored HH:mm:ss.
            const QDateTime start = QDateTime::fromString(o.value("inicio").toString(), Qt::ISODate);
            rows.append(QStringList{QString::number(o.value("codigo").toInt()),
                                    start.toString("dd/MM/yyyy HH:mm"),
                                    o.value("emAndamento").toBool() ? QString("em andamento")
                                                                    : o.value("fim").toString().left(5),
                                    o.value("setorDescricao").toString(), o.value("postoDescricao").toString(),
                                    QString::number(o.value("op").toInt())} +
                        OeeCells(o));
        }
    }
    else
        return {};
    QByteArray out;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (const QString& cell : row)
            cells.append(CsvField(cell));
        // Semicolons separate cells, leaving the comma free as the decimal mark; each line ends in
        // CRLF and the text is UTF-8.
        out += cells.join(';').toUtf8() + "\r\n";
    }
    return out;
}
