// The supervisor's board, server time: one refresh of the live board with 200 stations busy, and the
// report of one shift, each against the bare statements behind it (the same texts and binds, rows
// read and thrown away) measured in the same run; the board keeps its station and sector lists for
// 10 s, so its refresh is also set against the two statements it runs meanwhile. The data: the demo database (200 days of cycles),
// copied seven times over onto the same days at other stations (about 210 cycles a working day, some
// 42,000 cycles with their records: a year of a 200-station floor), 200 stations and one open cycle
// on each, a third interrupted and a sixth adjusting.
#include "Audit.h"
#include "BoardData.h"
#include "Database.h"
#include "TestAppServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double TimeMs(const std::function<void()>& f)
{
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

QStringList Columns(QSqlDatabase& db, const QString& table)
{
    QStringList out;
    QSqlQuery q = Database::Exec(db, "select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ? "
                                     "order by RDB$FIELD_POSITION", {table});
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

// insert into T (cols) select <cols with some replaced> from T where <where>
void Copy(QSqlDatabase& db, const QString& table, const QHash<QString, QString>& replaced, const QString& where)
{
    const QStringList cols = Columns(db, table);
    QStringList select;
    for (const QString& c : cols)
        select.append(replaced.value(c, c));
    (void)Database::Exec(db, "insert into " + table + " (" + cols.join(", ") + ") select " + select.join(", ") +
                                 " from " + table + " where " + where);
}

void Grow(Database& database)
{
    database.WriteTransaction([](QSqlDatabase& db) {
        const int cycles = Database::Scalar(db, "select max(CODIGO_CICLOPCP) from PCP_CICLO_PRODUTIVO").ToInt();
        const int records = Database::Scalar(db, "select max(AUTOINC_APONT) from PCP_APONTAMENTO").ToInt();
        const int details = Database::Scalar(db, "select max(AUTOINC_APTDET) from PCP_APONTAMENTO_DET").ToInt();
        for (int k = 1; k <= 4; ++k)
            Copy(db, "PCP_POSTO_DE_TRABALHO",
                 {{"CODIGO_POSTOTRAB", QString("CODIGO_POSTOTRAB + %1").arg(40 * k)},
                  {"DESCRICAO_POSTOTRAB", QString("DESCRICAO_POSTOTRAB || ' %1'").arg(k)}},
                 "CODIGO_POSTOTRAB between 1 and 40");
        for (int k = 1; k <= 7; ++k) {
            Copy(db, "PCP_CICLO_PRODUTIVO",
                 {{"CODIGO_CICLOPCP", QString("CODIGO_CICLOPCP + %1").arg(k * cycles)},
                  {"POSTODETRABALHO_CICLOPCP", QString("POSTODETRABALHO_CICLOPCP + %1").arg(40 * (k % 5))}},
                 QString("CODIGO_CICLOPCP between 1 and %1").arg(cycles));
            Copy(db, "PCP_APONTAMENTO",
                 {{"AUTOINC_APONT", QString("AUTOINC_APONT + %1").arg(k * records)},
                  {"CICLOPRODUTIVO_APONT", QString("CICLOPRODUTIVO_APONT + %1").arg(k * cycles)}},
                 QString("AUTOINC_APONT between 1 and %1").arg(records));
            Copy(db, "PCP_APONTAMENTO_DET",
                 {{"AUTOINC_APTDET", QString("AUTOINC_APTDET + %1").arg(k * details)},
                  {"APONTAMENTO_APTDET", QString("APONTAMENTO_APTDET + %1").arg(k * records)}},
                 QString("AUTOINC_APTDET between 1 and %1").arg(details));
        }
        // Today: an open cycle on each of the 200 stations.
        int cycle = 8 * cycles, record = 8 * records, detail = 8 * details;
        const QDateTime now = QDateTime::currentDateTime();
        for (int station = 1; station <= 200; ++station) {
            const int sector = (station - 1) % 40 % 13 + 1;
            ++cycle;
            (void)Database::ExecValues(
                db,
                "insert into PCP_CICLO_PRODUTIVO (CODIGO_CICLOPCP, EMPRESA_CICLOPCP, ORDEMPRODUCAO_CICLOPCP, "
                "LOTEPRODUCAO_CICLOPCP, POSTODETRABALHO_CICLOPCP, SETOR_CICLOPCP, DTEXECUCAO_CICLOPCP, "
                "HORARIO_INICIO_CICLOPCP, DATAHORAINICIO_CICLOPCP) values (?, 1, 1, 1, ?, ?, ?, ?, ?)",
                {cycle, station, sector, QDateTime(now.date(), QTime(0, 0)), now.time().addSecs(-3600),
                 now.addSecs(-3600)});
            if (station % 3 == 0 || station % 6 == 1) {
                const bool stop = station % 3 == 0;
                (void)Database::ExecValues(
                    db,
                    "insert into PCP_APONTAMENTO (AUTOINC_APONT, EMPRESA_APONT, CICLOPRODUTIVO_APONT, SETOR_APONT, "
                    "DATA_APONT, PROCESSO_APONT, HORAINICIO_APONT, PREVISTA_APONT) values (?, 1, ?, ?, ?, ?, ?, 'N')",
                    {++record, cycle, sector, QDateTime(now.date(), QTime(0, 0)), stop ? 2 : 3, now.time().addSecs(-600)});
                (void)Database::ExecValues(db,
                                           "insert into PCP_APONTAMENTO_DET (AUTOINC_APTDET, APONTAMENTO_APTDET, "
                                           "MOTIVO_FALHA_APTDET) values (?, ?, ?)",
                                           {++detail, record, stop ? 6 : 9});
            }
        }
    });
}

void Bare(QSqlDatabase& db, const QString& sql, const TVariantArray& binds)
{
    QSqlQuery q = Database::Select(db, sql, binds);
    const int columns = q.record().count();
    while (q.next())
        for (int c = 0; c < columns; ++c)
            (void)q.value(c);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath("painel.fdb");
    QFile::copy(TestAppServer::TemplateDatabase(true), path);
    DatabaseSettings settings;
    settings.Path = path;
    Database database(settings);
    DropAuditTriggers(database); // the copies are made data, not anyone's change
    const double growMs = TimeMs([&] { Grow(database); });
    const int total = database.ReadTransaction(
        [](QSqlDatabase& db) { return Database::Scalar(db, "select count(*) from PCP_CICLO_PRODUTIVO").ToInt(); });
    std::printf("data: %d cycles, 200 stations (made in %.0f ms)\n", total, growMs);

    const QDateTime from(QDate(2026, 3, 2), QTime(6, 0)), to(QDate(2026, 3, 2), QTime(14, 0));
    const int runs = 60;
    std::vector<double> board, boardBare, boardOpenBare, report, reportBare;
    int tiles = 0, reportCycles = 0;
    const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(0, 0));
    for (int i = 0; i < runs; ++i) {
        database.ReadTransaction([&](QSqlDatabase& db) {
            board.push_back(TimeMs([&] { tiles = int(BoardNow(db, 1).value("quadros").toArray().size()); }));
            boardBare.push_back(TimeMs([&] {
                Bare(db, BoardSql::Clock, {});
                Bare(db, BoardSql::Stations, {});
                Bare(db, BoardSql::Sectors, {});
                Bare(db, BoardSql::Open, {1, FromQDateTime(yesterday)});
            }));
            // What a refresh runs while the station and sector lists are kept (10 s).
            boardOpenBare.push_back(TimeMs([&] {
                Bare(db, BoardSql::Clock, {});
                Bare(db, BoardSql::Open, {1, FromQDateTime(yesterday)});
            }));
            report.push_back(TimeMs([&] {
                reportCycles = int(BoardReport(db, 1, from, to, 0).value("ciclos").toArray().size());
            }));
            reportBare.push_back(TimeMs([&] {
                const TVariantArray binds = BoardReportBinds(1, from, to, 0);
                Bare(db, BoardSql::Cycles, binds);
                Bare(db, BoardSql::Records, binds);
                Bare(db, BoardSql::Nonconformities, binds);
                Bare(db, BoardSql::Planned, binds + TVariantArray{1});
            }));
        });
    }
    std::printf("board refresh (%d tiles): median %.2f ms, bare statements %.2f ms, ratio %.2f (goal: 20 ms)\n", tiles,
                Median(board), Median(boardBare), Median(board) / Median(boardBare));
    std::printf("  against the two statements a refresh runs while the lists are kept: %.2f ms, ratio %.2f\n",
                Median(boardOpenBare), Median(board) / Median(boardOpenBare));
    std::printf("shift report (%d cycles): median %.2f ms, bare statements %.2f ms, ratio %.2f (goal: 150 ms)\n",
                reportCycles, Median(report), Median(reportBare), Median(report) / Median(reportBare));
    database.CloseThreadConnection();
    return 0;
}
