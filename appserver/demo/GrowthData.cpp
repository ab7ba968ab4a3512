/*
 * Appends a deterministic history of production to a database that already holds the base
 * demonstration, starting Days days before DemoFirstDay and ending the day before it. Generator
 * reads the master data once (item details with per-sector times, sectors, stations and the
 * highest existing keys), then adds missing stations and writes each day inside one transaction
 * per month. Each Monday brings twenty orders that stay open for three weeks, and each weekday
 * each station logs up to six cycles against one of them, with interruptions, adjustments, piece
 * records, details and audit rows. Afterwards it restarts three sequences past the new keys and
 * re-measures index statistics. Every random choice comes from one seeded Draw, so the same seed
 * and database give the same rows, and changing the order of draws changes all later rows.
 */
#include "GrowthData.h"

#include "Database.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Stations 1..50 are used; stations that already exist are kept as they are and only the missing
// ones are inserted.
constexpr int PlantStations = 50;
// Stations cycle over the sectors 1..13, which are the active sectors of the base demonstration.
constexpr int ActiveSectors = 13;
// The process code of sector s is FirstProcess + s - 1, so sectors 1..13 map to processes 21..33.
constexpr int FirstProcess = 21;
constexpr int OrdersPerWeek = 20;
// With 3, an order made on a Monday can still be picked on the Monday two weeks later, but not on
// the one three weeks later.
constexpr int OrderWeeksOpen = 3; // cycles work on the orders of the last weeks
// The history covers the Days days that end the day before this one.
const QDate DemoFirstDay(2026, 1, 5);

// Output of std::mt19937_64 is fixed by the standard; the distributions are not, so draws are made
// here from the raw numbers and a seed gives the same rows with any library.
class Draw
{
public:
    // The engine is seeded once, so every draw depends on the seed and on all the draws made
    // before it.
    explicit Draw(quint64 seed) : m_engine(seed) {}
    // n must be positive. The modulo gives a very slight bias, which is accepted because only
    // reproducibility matters here.
    int Below(int n) { return int(m_engine() % quint64(n)); }
    // Both bounds are included: Between(4, 8) gives one of the five values 4 through 8.
    int Between(int low, int high) { return low + Below(high - low + 1); }
    // Gives a resolution of tenths of a percent, so Chance(35) is true when the draw is below 350
    // out of 1000.
    bool Chance(int percent) { return Below(1000) < percent * 10; }
    bool ChancePerMille(int perMille) { return Below(1000) < perMille; }

private:
    std::mt19937_64 m_engine;
};

// Holds one item's ITEM_DETALHE key columns and, once ReadMaster has filled them for a sector,
// that sector's standard and adjustment seconds. Both times are 0 in the copy kept per item.
struct Variant3
{
    int Item, Var, Cor, Acab;
    int StdSeconds, AdjustSeconds;
};

// Holds the pieces of one order that are planned in one sector, together with the order's lot and
// company, as cycles in that sector draw from them.
struct Planned
{
    int Order, Lot, Company;
    std::vector<Variant3> Items;
};

// Kind 2 counts toward a cycle's working interruption time and any other kind toward its stopped
// time. PerMille is the chance per cycle, and the seconds are drawn from the inclusive range.
struct Reason
{
    int Code;
    int Kind; // 1 stopped, 2 working
    bool Planned;
    int PerMille; // cycles that have it
    int MinSeconds, MaxSeconds;
};
// The demo's interruption reasons (code 12 is inactive and never used); lunch comes on its own.
constexpr int Lunch = 2;
constexpr int ToolChange = 9;
// The order of the entries matters: each cycle draws for them in this order, so reordering or
// inserting one changes every later row for a given seed.
const std::vector<Reason> Interruptions{
    {3, 1, true, 900, 600, 900},      // CAFE
    {11, 1, true, 100, 300, 600},     // GINASTICA LABORAL
    {4, 2, true, 50, 900, 1800},      // REUNIAO DE EQUIPE
    {7, 2, true, 30, 1800, 3600},     // TREINAMENTO
    {8, 2, true, 200, 300, 900},      // LIMPEZA DO POSTO
    {1, 1, false, 20, 600, 3600},     // FALTA DE ENERGIA
    {5, 1, false, 80, 900, 5400},     // MANUTENCAO CORRETIVA
    {6, 1, false, 120, 600, 2700},    // FALTA DE MATERIAL
    {9, 1, false, 100, 300, 1200},    // TROCA DE FERRAMENTA
    {10, 2, false, 80, 300, 1800},    // AGUARDANDO INSPECAO
};

QTime TimeOfDay(int seconds)
{
    // The double modulo also wraps negative or next-day values: 93600 seconds (26 hours) gives
    // 02:00, and -60 gives 23:59.
    return QTime(0, 0).addSecs(((seconds % 86400) + 86400) % 86400);
}

class Generator
{
public:
    Generator(Database& database, const ErpGrowthOptions& options) : m_db(database), m_options(options), m_draw(options.Seed) {}

    // Must run once per Generator, because the key counters and open orders carry over from one
    // day to the next.
    ErpGrowthSummary Run()
    {
        ReadMaster();
        m_db.WriteTransaction([&](QSqlDatabase& c) { AddStations(c); });
        // With Days = 0 the loop below does not run, and only the stations, sequences and
        // statistics are touched.
        const QDate first = DemoFirstDay.addDays(-m_options.Days);
        QDate day = first;
        while (day < DemoFirstDay) {
            // A month a transaction: few commits, and no transaction so large it strains the engine.
            const QDate monthEnd = std::min(QDate(day.year(), day.month(), 1).addMonths(1), DemoFirstDay);
            m_db.PreparedWriteTransaction([&](QSqlDatabase& c) {
                for (; day < monthEnd; day = day.addDays(1))
                    MakeDay(c, day);
            });
        }
        m_db.WriteTransaction([&](QSqlDatabase& c) { RestartSequences(c); });
        RefreshIndexStatistics();
        return m_summary;
    }

private:
    // Runs a query with no bound values. The caller must call next() before reading the first row.
    static QSqlQuery Select(QSqlDatabase& c, const QString& sql) { return Database::ExecValues(c, sql, {}); }

    int MaxOf(QSqlDatabase& c, const QString& column, const QString& table)
    {
        // coalesce turns an empty table into 0. The counters hold the last key used and are
        // pre-incremented, so the first new key is max + 1.
        QSqlQuery q = Select(c, "select coalesce(max(" + column + "), 0) from " + table);
        return q.next() ? q.value(0).toInt() : 0;
    }

    void ReadMaster()
    {
        m_db.ReadTransaction([&](QSqlDatabase& c) {
            // The first active detail of each active item, with its standard times per sector.
            QHash<int, Variant3> firstDetail;
            QSqlQuery d = Select(c, "select ITEM_ITEM_DETALHE, VARIACAO_ITEM_DETALHE, COR_ITEM_DETALHE, "
                                    "ACABAMENTO_ITEM_DETALHE from ITEM_DETALHE where STATUS_ITEM_DETALHE = 0 "
                                    "order by AUTOINC_ITEM_DETALHE");
            // Rows come in AUTOINC order, so only the first active detail of each item is kept and
            // later ones are ignored.
            while (d.next())
                if (!firstDetail.contains(d.value(0).toInt()))
                    firstDetail.insert(d.value(0).toInt(), {d.value(0).toInt(), d.value(1).toInt(), d.value(2).toInt(),
                                                            d.value(3).toInt(), 0, 0});
            QSqlQuery s = Select(c, "select S.ITEM_ITEM_SETOR, S.SETOR_ITEM_SETOR, S.TEMPO_ITEM_SETOR, "
                                    "S.TEMPOAJUSTES_ITEM_SETOR from ITEM_SETOR S join ITEM I on I.CODIGO_ITEM = "
                                    "S.ITEM_ITEM_SETOR where I.STATUS_ITEM = 0 order by S.AUTOINC_ITEM_SETOR");
            // Sector rows of items that have no active detail are skipped, so such items never
            // appear in m_items.
            while (s.next()) {
                const auto it = firstDetail.constFind(s.value(0).toInt());
                if (it == firstDetail.constEnd())
                    continue;
                Variant3 v = *it;
                // Kept at 1 second or more because MakeCycle divides by it when sizing quantities.
                v.StdSeconds = std::max(1, QTime(0, 0).secsTo(s.value(2).toTime()));
                v.AdjustSeconds = QTime(0, 0).secsTo(s.value(3).toTime());
                m_itemSectors[v.Item].push_back({s.value(1).toInt(), v});
            }
            for (auto it = m_itemSectors.cbegin(); it != m_itemSectors.cend(); ++it)
                m_items.push_back(it.key());
            // QHash iteration order is unspecified, so the keys are sorted to make the item drawn
            // for a given random number the same on every run.
            std::sort(m_items.begin(), m_items.end());
            QSqlQuery f = Select(c, "select CODIGO_SETOR, FORMULARATEIOTEMPO_SETOR, DESCRICAO_SETOR from SETOR");
            while (f.next()) {
                m_formula.insert(f.value(0).toInt(), f.value(1).toInt());
                m_sectorName.insert(f.value(0).toInt(), f.value(2).toString());
            }
            QSqlQuery p = Select(c, "select CODIGO_POSTOTRAB, RESPONSAVEL_POSTOTRAB from PCP_POSTO_DE_TRABALHO");
            while (p.next())
                m_responsible.insert(p.value(0).toInt(), p.value(1).toInt());
            m_nextCycle = MaxOf(c, "CODIGO_CICLOPCP", "PCP_CICLO_PRODUTIVO");
            m_nextRecord = MaxOf(c, "AUTOINC_APONT", "PCP_APONTAMENTO");
            m_nextDetail = MaxOf(c, "AUTOINC_APTDET", "PCP_APONTAMENTO_DET");
            m_nextOrder = MaxOf(c, "AUTOINC_OP", "PCP_ORDEMPRODUCAO");
            m_nextLot = MaxOf(c, "CODIGO_LOTE", "PCP_LOTE");
            m_nextVolume = MaxOf(c, "AUTOINC_VOLPROD", "PCP_ORDEMPRODUCAO_VOL_PROD");
            m_nextPiece = MaxOf(c, "AUTOINC_OPPECASETOR", "PCP_ORDEMPRODUCAO_PECA_SETOR");
        });
        // Without items no order could get volumes, and Below(0) would be reached in MakeOrders.
        if (m_items.empty())
            throw std::runtime_error("the demonstration data must be made before its years of history");
    }

    // Station 1 maps to sector 1, station 14 back to sector 1, and station 50 to sector 11.
    static int SectorOfStation(int station) { return (station - 1) % ActiveSectors + 1; }

    void AddStations(QSqlDatabase& c)
    {
        for (int w = 1; w <= PlantStations; ++w) {
            if (m_responsible.contains(w))
                continue;
            const int sector = SectorOfStation(w);
            // Takes the person responsible for the station whose code equals the sector, or 3 when
            // there is none.
            const int responsible = m_responsible.value(sector, 3);
            (void)Database::ExecValues(c, "insert into PCP_POSTO_DE_TRABALHO (CODIGO_POSTOTRAB, DESCRICAO_POSTOTRAB, "
                                          "SETOR_POSTOTRAB, RESPONSAVEL_POSTOTRAB, STATUS_POSTOTRAB) values (?, ?, ?, ?, 0)",
                                       {w, QString("POSTO %1 - %2").arg(w, 2, 10, QChar('0')).arg(m_sectorName.value(sector)),
                                        sector, responsible});
            // Recorded here so that MakeCycle finds a responsible person for the new station as
            // well.
            m_responsible.insert(w, responsible);
        }
    }

    // A week's orders, a lot for every four, with their volumes and the pieces planned per sector.
    void MakeOrders(QSqlDatabase& c, const QDate& monday)
    {
        for (int k = 0; k < OrdersPerWeek; ++k) {
            // Orders k = 9 and k = 19 of each week belong to company 2, and the other eighteen to
            // company 1.
            const int company = k % 10 == 9 ? 2 : 1;
            // A new lot starts every fourth order and whenever the company changes. A week then
            // opens lots at k = 0, 4, 8, 9, 10, 12, 16 and 19, giving eight in all. m_lotCompany
            // starts at 0, so the first order always opens a lot.
            if (k % 4 == 0 || m_lotCompany != company) {
                ++m_nextLot;
                m_lotCompany = company;
                const QDateTime created(monday.addDays(-3), QTime(8, 0));
                (void)Database::ExecValues(
                    c, "insert into PCP_LOTE (CODIGO_LOTE, EMPRESA_LOTE, REFERENCIA_LOTE, DESCRICAO_LOTE, DATA_CRIACAO_LOTE, "
                       "DATA_INICIO_LOTE, DATA_PREV_FINAL_LOTE, DATA_FINAL_LOTE, CONSIDERA_PRODUZIDO_LOTE) values (?, ?, ?, ?, ?, ?, ?, ?, 'S')",
                    {m_nextLot, company, QString("%1%2").arg(monday.year() % 100).arg(m_nextLot, 5, 10, QChar('0')),
                     QString("LOTE %1/%2").arg(m_nextLot).arg(monday.year()), created, QDateTime(monday, QTime(6, 0)),
                     QDateTime(monday.addDays(21), QTime(18, 0)), QDateTime(monday.addDays(20), QTime(17, 0))});
            }
            const int order = ++m_nextOrder;
            const QDateTime start(monday, QTime(6, 0));
            (void)Database::ExecValues(
                c, "insert into PCP_ORDEMPRODUCAO (AUTOINC_OP, EMPRESA_OP, DESCRICAO_OP, UNIDFABRIL_OP, PREVISAO_INICIO_OP, "
                   "PREVISAO_FINAL_OP, DATAINICIO_OP, TAB_PRODUCAO_OP, TURNO_OP, LOTE_OP, SEQUENCIA_OP, USUARIOINICIO_OP) "
                   "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
                {order, company, QString("OP %1 - PEDIDO %2").arg(order).arg(10000 + order * 3), 1 + order % 2, start,
                 start.addDays(21), start, 1 + order % 4, 1 + order % 3, m_nextLot, k + 1});
            ++m_summary.Orders;
            const int volumes = m_draw.Between(4, 8);
            std::map<int, Planned> bySector;
            for (int j = 0; j < volumes; ++j) {
                // The same item can be drawn for several volumes of one order. Its pieces are then
                // planned again in each of its sectors.
                const int item = m_items[size_t(m_draw.Below(int(m_items.size())))];
                const double quantity = m_draw.Between(10, 200);
                const auto& sectors = m_itemSectors[item];
                // Every sector entry of an item copies the same first detail, so the front entry
                // supplies the volume's detail columns.
                const Variant3& v = sectors.front().second;
                (void)Database::ExecValues(c, "insert into PCP_ORDEMPRODUCAO_VOL_PROD (AUTOINC_VOLPROD, AI_OP_VOLPROD, "
                                              "VOLUME_VOLPROD, VARIACAO_VOL_VOLPROD, COR_VOL_VOLPROD, ACABAMENTO_VOL_VOLPROD, "
                                              "QUANTIDADE_VOLPROD) values (?, ?, ?, ?, ?, ?, ?)",
                                           {++m_nextVolume, order, item, v.Var, v.Cor, v.Acab, quantity});
                // Each sector the item passes through gets a planned piece row with the volume's
                // full quantity, dated on one of the Monday-to-Friday days according to the volume
                // index.
                for (const auto& [sector, sv] : sectors) {
                    (void)Database::ExecValues(
                        c, "insert into PCP_ORDEMPRODUCAO_PECA_SETOR (AUTOINC_OPPECASETOR, OP_OPPECASETOR, LOTE_OPPECASETOR, "
                           "SETOR_OPPECASETOR, ITEM_OPPECASETOR, VARIACAO_OPPECASETOR, COR_OPPECASETOR, "
                           "ACABAMENTO_OPPECASETOR, GRADE_OPPECASETOR, QUANTIDADE_OPPECASETOR, DATA_OPPECASETOR, "
                           "STATUS_OPPECASETOR) values (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0)",
                        {++m_nextPiece, order, m_nextLot, sector, item, sv.Var, sv.Cor, sv.Acab, quantity,
                         QDateTime(monday.addDays(j % 5), QTime(6, 0))});
                    Planned& p = bySector[sector];
                    p.Order = order;
                    p.Lot = m_nextLot;
                    p.Company = company;
                    p.Items.push_back(sv);
                }
            }
            // Each order is made available to cycles under every (company, sector) key that has
            // planned pieces in it.
            for (auto& [sector, p] : bySector)
                m_open[{company, sector}].push_back({monday, std::move(p)});
        }
        // Orders of earlier weeks are done.
        for (auto& [key, list] : m_open)
            while (!list.empty() && list.front().first.daysTo(monday) >= 7 * OrderWeeksOpen)
                list.pop_front();
    }

    // Draws uniformly among the open orders of the pair. When company 2 has none in the sector, it
    // falls back to company 1's orders. The pointer is used only within one MakeCycle, before the
    // next MakeOrders changes the lists.
    const Planned* PickOrder(int company, int sector)
    {
        auto it = m_open.find({company, sector});
        if (it == m_open.end() || it->second.empty()) {
            if (company != 1)
                return PickOrder(1, sector);
            return nullptr;
        }
        return &it->second[size_t(m_draw.Below(int(it->second.size())))].second;
    }

    void MakeDay(QSqlDatabase& c, const QDate& day)
    {
        // Keys are never removed from m_open, so the emptiness test only triggers on the first
        // day, when the history starts mid-week. That week's orders are then dated from its
        // Monday: a Thursday start uses the Monday three days earlier.
        if (day.dayOfWeek() == 1 || m_open.empty())
            MakeOrders(c, day.addDays(1 - day.dayOfWeek()));
        // Saturdays and Sundays log no cycles, though a start on one still creates that week's
        // orders first.
        if (day.dayOfWeek() > 5)
            return;
        // Each weekday attempts 50 × 3 × 2 = 300 cycles. A cycle whose sector has no open order is
        // skipped without consuming a key.
        for (int station = 1; station <= PlantStations; ++station)
            for (int shift = 0; shift < 3; ++shift)
                for (int k = 0; k < 2; ++k)
                    MakeCycle(c, day, station, shift, k);
    }

    // Process 0 is a produced piece and 1 a reworked one, both with a quantity. Process 2 is an
    // interruption and 3 a tool adjustment.
    struct Record
    {
        int Process = 0;
        Variant3 Item{};
        double Quantity = 0;
        int Start = 0, Seconds = 0;
        int Reason = 0;
        bool Planned = false;
    };

    void MakeCycle(QSqlDatabase& c, const QDate& day, int station, int shift, int k)
    {
        const int homeSector = SectorOfStation(station);
        // One cycle in six is logged on the sector's process rather than the sector itself.
        const int sector = m_draw.Below(6) == 0 ? FirstProcess + homeSector - 1 : homeSector;
        // Stations 46..50 log for company 2.
        const int company = station > 45 ? 2 : 1;
        const Planned* order = PickOrder(company, sector);
        if (!order)
            return;
        const int code = ++m_nextCycle;
        // Shifts start at 06:00, 14:00 and 22:00, and the second cycle of a shift starts four
        // hours later, plus up to ten minutes. The last cycle therefore starts after midnight and
        // is wrapped by TimeOfDay.
        const int start = 6 * 3600 + shift * 8 * 3600 + k * 4 * 3600 + m_draw.Between(0, 10) * 60;
        // Ranges from 11700 to 13500 seconds.
        const int total = 4 * 3600 - 15 * 60 - m_draw.Between(0, 30) * 60;

        // Stops take at most all but half an hour of the cycle: one that would not fit is left out.
        std::vector<Record> stops;
        int budget = total - 1800;
        auto stop = [&](Record r) {
            if (r.Seconds <= budget) {
                budget -= r.Seconds;
                stops.push_back(r);
            }
        };
        // Stops are kept in the order they were added (lunch, then the table's reasons, then the
        // tool change), and that order is also their order in time.
        if (k == 1)
            stop({2, {}, 0, 0, 3600, Lunch, true});
        for (const Reason& r : Interruptions)
            if (m_draw.ChancePerMille(r.PerMille))
                stop({2, {}, 0, 0, m_draw.Between(r.MinSeconds, r.MaxSeconds), r.Code, r.Planned});
        if (m_draw.Chance(35))
            stop({3, order->Items.front(), 0, 0, m_draw.Between(5, 25) * 60, ToolChange, false});
        int stopped = 0, working = 0, planned = 0, adjustments = 0, adjustmentsStd = 0;
        // Spread over the cycle with production between them.
        const int gap = (budget + 1800) / int(stops.size() + 1);
        int at = start;
        for (Record& r : stops) {
            at += gap / 2 + m_draw.Below(gap / 2 + 1);
            r.Start = at;
            at += r.Seconds;
            if (r.Process == 3) {
                adjustments += r.Seconds;
                adjustmentsStd += r.Item.AdjustSeconds;
                continue;
            }
            // Only reasons of kind 2 count as working, so lunch and the other stopped reasons add
            // to stopped time.
            const bool working_ = std::any_of(Interruptions.begin(), Interruptions.end(),
                                              [&](const Reason& x) { return x.Code == r.Reason && x.Kind == 2; });
            (working_ ? working : stopped) += r.Seconds;
            if (r.Planned)
                planned += r.Seconds;
        }
        const int interruptions = stopped + working;
        // This is the time left for piece records. The reserve keeps it at least 1800 seconds.
        const int distribute = total - interruptions - adjustments;

        // The order's pieces planned in this sector: one to six of them, one record each (a few reworks).
        std::vector<Record> items;
        // Consecutive pieces are taken from a random offset, wrapping at the end. Repeats of an
        // item code are skipped, so there may be fewer than n records, but there is always at
        // least one.
        const int n = std::min(int(order->Items.size()), m_draw.Between(1, 6));
        const int offset = m_draw.Below(int(order->Items.size()));
        for (int j = 0; j < n; ++j) {
            const Variant3& v = order->Items[size_t((offset + j) % int(order->Items.size()))];
            if (std::any_of(items.begin(), items.end(), [&](const Record& r) { return r.Item.Item == v.Item; }))
                continue;
            items.push_back({m_draw.Chance(5) ? 1 : 0, v, 0, 0, 0, 0, false});
        }
        double sumQ = 0;
        for (Record& r : items) {
            const double share = double(distribute) / double(items.size());
            // Sizes each piece to its equal share of time at 70% to 110% of standard speed, in
            // steps of 5%, with at least one piece. A 3000-second share at 120 s standard and a
            // factor of 0.85 gives floor(21.25) = 21.
            r.Quantity = std::max(1.0, std::floor(share / r.Item.StdSeconds * (0.7 + 0.05 * m_draw.Between(0, 8))));
            sumQ += r.Quantity;
        }
        int producing = 0, reworking = 0, standard = 0;
        for (Record& r : items) {
            // Splits the production time in proportion to quantity. Rounding can leave the sum a
            // few seconds off distribute.
            r.Seconds = int(std::lround(distribute * r.Quantity / sumQ));
            (r.Process == 0 ? producing : reworking) += r.Seconds;
            if (r.Process == 0)
                standard += int(r.Quantity) * r.Item.StdSeconds;
        }

        const int formula = m_formula.value(sector);
        const int responsible = m_responsible.value(station);
        const QDateTime begun(day, TimeOfDay(start));
        const QDateTime finished = begun.addSecs(total);
        const QString device = QString("TABLET-%1").arg(station, 2, 10, QChar('0'));
        (void)Database::ExecValues(
            c, "insert into PCP_CICLO_PRODUTIVO (CODIGO_CICLOPCP, EMPRESA_CICLOPCP, ORDEMPRODUCAO_CICLOPCP, "
               "LOTEPRODUCAO_CICLOPCP, POSTODETRABALHO_CICLOPCP, SETOR_CICLOPCP, RESPONSAVEL_CICLOPCP, SEQUENCIAL_CICLOPCP, "
               "QTDEPESSOASEQUIPE_CICLOPCP, FORMULARATEIO_CICLOPCP, DTEXECUCAO_CICLOPCP, DTPREVISTA_CICLOPCP, "
               "OBSERVACOES_CICLOPCP, HORARIO_INICIO_CICLOPCP, HORARIO_TERMINO_CICLOPCP, TEMPO_TOTAL_CICLOPCP, "
               "TEMPOPRODUZINDO_CICLOPCP, TEMPORETRABALHANDO_CICLOPCP, TEMPOAJUSTESMAQ_CICLOPCP, "
               "TEMPOINTERRUPCOES_CICLOPCP, TEMPOINTERRUPCAO_P_CICLOPCP, TEMPOINTERRUPCAO_T_CICLOPCP, "
               "TEMPOPREVISTOPRODUCAO_CICLOPCP, TEMPOPREVISTOAJUSTE_CICLOPCP, TEMPOPREVISTOINTERRUP_CICLOPCP, "
               "DATAHORAINICIO_CICLOPCP) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {code, order->Company, order->Order, order->Lot, station, sector, responsible, shift * 2 + k + 1,
             m_draw.Between(1, 4), formula, QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(0, 0)),
             m_draw.Chance(5) ? QVariant(QString("TURNO %1").arg(shift + 1)) : QVariant(), TimeOfDay(start),
             TimeOfDay(start + total), total, producing, reworking, adjustments, interruptions, stopped, working,
             standard, adjustmentsStd, planned, begun});
        ++m_summary.Cycles;
        // Each fields line holds a column, \N, and its value, separated by tabs.
        Audit(c, "PCP_CICLO_PRODUTIVO", code, 'I', order->Company, device, begun, code, QVariant(), QVariant(),
              QString("CODIGO_CICLOPCP\t\\N\t%1\nPOSTODETRABALHO_CICLOPCP\t\\N\t%2\nSETOR_CICLOPCP\t\\N\t%3\n"
                      "ORDEMPRODUCAO_CICLOPCP\t\\N\t%4\nHORARIO_INICIO_CICLOPCP\t\\N\t%5")
                  .arg(code).arg(station).arg(sector).arg(order->Order).arg(TimeOfDay(start).toString("HH:mm:ss")));

        auto record = [&](const Record& r, const QVariant& from, const QVariant& to) {
            const int key = ++m_nextRecord;
            // Quantity and the time apportion factor are filled only for piece records (processes
            // 0 and 1). Tool adjustments keep their item columns but have no quantity.
            const bool item = r.Process <= 1;
            (void)Database::ExecValues(
                c, "insert into PCP_APONTAMENTO (AUTOINC_APONT, EMPRESA_APONT, CICLOPRODUTIVO_APONT, ORDEMPRODUCAO_APONT, "
                   "LOTE_APONT, SETOR_APONT, DATA_APONT, PROCESSO_APONT, ITEM_APONT, VARIACAO_APONT, COR_APONT, "
                   "ACABAMENTO_APONT, GRADE_APONT, QUANTIDADE_APONT, FLUXO_APONT, SETOR_NORMAL_APONT, HORAINICIO_APONT, "
                   "HORAFIM_APONT, TEMPOTOTAL_APONT, FATORRATEIOTEMPO_APONT, OBSERVACAO_APONT, PREVISTA_APONT) "
                   "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, null, ?)",
                {key, order->Company, code, order->Order, order->Lot, sector, finished, r.Process,
                 r.Process == 2 ? QVariant() : QVariant(r.Item.Item), r.Process == 2 ? QVariant() : QVariant(r.Item.Var),
                 r.Process == 2 ? QVariant() : QVariant(r.Item.Cor), r.Process == 2 ? QVariant() : QVariant(r.Item.Acab),
                 r.Process == 2 ? QVariant() : QVariant(0), item ? QVariant(r.Quantity) : QVariant(), from, to,
                 r.Seconds, item ? QVariant(formula > 0 ? 1.0 : 0.0) : QVariant(),
                 r.Process == 2 ? QVariant(r.Planned ? "S" : "N") : QVariant()});
            ++m_summary.Records;
            Audit(c, "PCP_APONTAMENTO", key, 'I', order->Company, device,
                  from.isNull() ? finished : QDateTime(day, from.toTime()), code, key, r.Process,
                  QString("AUTOINC_APONT\t\\N\t%1\nPROCESSO_APONT\t\\N\t%2\nITEM_APONT\t\\N\t%3\nQUANTIDADE_APONT\t\\N\t%4\n"
                          "TEMPOTOTAL_APONT\t\\N\t%5")
                      .arg(key).arg(r.Process).arg(item ? QString::number(r.Item.Item) : QString("\\N"))
                      .arg(item ? QString::number(r.Quantity) : QString("\\N")).arg(r.Seconds));
            return key;
        };
        auto detail = [&](int recordKey, int reason, const QVariant& quantity, const QVariant& kind, const QVariant& obs) {
            const int key = ++m_nextDetail;
            (void)Database::ExecValues(c, "insert into PCP_APONTAMENTO_DET (AUTOINC_APTDET, APONTAMENTO_APTDET, "
                                          "MOTIVO_FALHA_APTDET, QUANTIDADE_APTDET, TIPO_APTDET, SETOR_OCOR_APTDET, "
                                          "OBSERVACAO_APTDET, VALOR_APTDET) values (?, ?, ?, ?, ?, ?, ?, 0)",
                                       {key, recordKey, reason, quantity, kind, kind.isNull() ? QVariant() : QVariant(sector), obs});
            ++m_summary.Details;
            Audit(c, "PCP_APONTAMENTO_DET", key, 'I', order->Company, device, finished, code, recordKey, kind,
                  QString("AUTOINC_APTDET\t\\N\t%1\nMOTIVO_FALHA_APTDET\t\\N\t%2").arg(key).arg(reason));
        };

        // Each stop gets one record holding its times and one detail carrying its reason code.
        for (const Record& r : stops) {
            const int key = record(r, TimeOfDay(r.Start), TimeOfDay(r.Start + r.Seconds));
            detail(key, r.Reason, QVariant(), QVariant(), QVariant());
        }
        for (const Record& r : items) {
            const int key = record(r, QVariant(), QVariant());
            // About one in eight production records gets a detail with one to three pieces, a
            // reason between 31 and 44, and a kind between 0 and 2.
            if (r.Process == 0 && m_draw.Chance(12))
                detail(key, 31 + m_draw.Below(14), double(m_draw.Between(1, 3)), m_draw.Below(3), "PECA SEPARADA");
        }
        // A second, alteration audit row at the cycle's end carries the end time and the computed
        // totals.
        Audit(c, "PCP_CICLO_PRODUTIVO", code, 'A', order->Company, device, finished, code, QVariant(), QVariant(),
              QString("HORARIO_TERMINO_CICLOPCP\t\\N\t%1\nTEMPO_TOTAL_CICLOPCP\t\\N\t%2\nTEMPOPRODUZINDO_CICLOPCP\t\\N\t%3")
                  .arg(TimeOfDay(start + total).toString("HH:mm:ss")).arg(total).arg(producing));
    }

    void Audit(QSqlDatabase& c, const QString& table, int key, char operation, int company, const QString& device,
               const QDateTime& when, int cycle, const QVariant& record, const QVariant& kind, const QString& fields)
    {
        (void)Database::ExecValues(c, "insert into AUDITORIA (TABELA_AUDIT, CHAVE_AUDIT, OPERACAO_AUDIT, CAMPOS_AUDIT, "
                                      "USUARIO_AUDIT, EMPRESA_AUDIT, DISPOSITIVO_AUDIT, MOMENTO_AUDIT, CICLO_AUDIT, "
                                      "REGISTRO_AUDIT, TIPO_AUDIT) values (?, ?, ?, ?, 'OPERADOR', ?, ?, ?, ?, ?, ?)",
                                   {table, key, QString(QChar(operation)), fields, company, device, when, cycle, record, kind});
        // Every inserted row's audit goes through here, so AuditRows counts them all.
        ++m_summary.AuditRows;
    }

    // The engine keeps an index's selectivity as measured when the index was made (on empty tables,
    // here) until told to measure again; with those figures it would AND the company's index, which
    // matches nearly every row, into the reads of an order's records.
    void RefreshIndexStatistics()
    {
        QStringList indexes;
        m_db.ReadTransaction([&](QSqlDatabase& c) {
            // Only user indexes are selected, since the system flag of 0 marks non-system ones.
            // Names are trimmed because the catalogue pads them.
            QSqlQuery q = Select(c, "select trim(RDB$INDEX_NAME) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                    "order by 1");
            while (q.next())
                indexes << q.value(0).toString();
        });
        // The names are collected in a read transaction first, then re-measured in one write
        // transaction.
        m_db.WriteTransaction([&](QSqlDatabase& c) {
            for (const QString& index : indexes)
                (void)Database::ExecValues(c, "set statistics index " + index, {});
        });
    }

    void RestartSequences(QSqlDatabase& c)
    {
        // Keys handed out from now on come after the ones made here (the demo's are below them).
        for (const auto& [sequence, value] : {std::pair{QString("GEN_PCP_CICLO_PRODUTIVO"), m_nextCycle},
                                              std::pair{QString("GEN_PCP_APONTAMENTO"), m_nextRecord},
                                              std::pair{QString("GEN_PCP_APONTAMENTO_DET"), m_nextDetail}})
            (void)Database::ExecValues(c, QString("alter sequence %1 restart with %2").arg(sequence).arg(value), {});
    }

    Database& m_db;
    ErpGrowthOptions m_options;
    Draw m_draw;
    ErpGrowthSummary m_summary;
    // Each item maps to one entry per ITEM_SETOR row, in AUTOINC order. All entries of an item
    // share the detail columns and differ in their times.
    QHash<int, std::vector<std::pair<int, Variant3>>> m_itemSectors; // item -> (sector, detail and times)
    // The sorted keys of m_itemSectors, from which volumes draw their items.
    std::vector<int> m_items;
    // Maps each sector code to its time apportion formula. A sector code that is missing gives 0,
    // which sets the records' apportion factor to 0.
    QHash<int, int> m_formula;
    QHash<int, QString> m_sectorName;
    QHash<int, int> m_responsible; // station -> person
    // Each deque holds the orders in the order their Mondays came, and MakeOrders prunes it from
    // the front.
    std::map<std::pair<int, int>, std::deque<std::pair<QDate, Planned>>> m_open; // (company, sector) -> orders
    // The company of the lot opened last, or 0 before any.
    int m_lotCompany = 0;
    // Each counter holds the last key used, starting from the table's maximum, and is
    // pre-incremented before each insert.
    int m_nextCycle = 0, m_nextRecord = 0, m_nextDetail = 0, m_nextOrder = 0, m_nextLot = 0, m_nextVolume = 0,
        m_nextPiece = 0;
};

} // namespace

ErpGrowthSummary GenerateErpGrowth(Database& database, const ErpGrowthOptions& options)
{
    // The timer covers reading the master data, all the writes and the statistics refresh.
    QElapsedTimer timer;
    timer.start();
    Generator generator(database, options);
    const ErpGrowthSummary s = generator.Run();
    std::printf("demo: %d day(s) of history (seed %llu): %lld cycles, %lld records, %lld details, %lld audit rows, "
                "%lld orders in %lld ms\n",
                options.Days, static_cast<unsigned long long>(options.Seed), s.Cycles, s.Records, s.Details,
                s.AuditRows, s.Orders, timer.elapsed());
    // Flushed so that the line appears at once even when stdout is buffered, such as when it is
    // redirected to a file.
    std::fflush(stdout);
    return s;
}
