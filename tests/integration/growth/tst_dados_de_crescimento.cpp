// The plant's generated history (erp-appserver --demo-years): the same seed makes the same rows, in
// the demo's shape, and the keys handed out afterwards come after the generated ones.
#include "Database.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Makes the databases at once (each run is mostly the demo's own data).
QStringList Init(const QStringList& paths, const QString& seed)
{
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const QString& path : paths) {
        auto& p = runs.emplace_back(std::make_unique<QProcess>());
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(ERP_APPSERVER_EXECUTABLE, {"--init", "--demo", "--no-forced-writes", "--demo-years", "0.02",
                                            "--demo-seed", seed, "--database", path});
    }
    QStringList outs;
    for (auto& p : runs) {
        p->waitForFinished(600000);
        outs << QString::fromUtf8(p->readAll());
        EXPECT_EQ(p->exitCode(), 0) << outs.back().toStdString();
    }
    return outs;
}

// Every row of the tables the history fills, in key order, folded into one digest per table.
QMap<QString, QByteArray> Digests(Database& db)
{
    const QList<std::pair<QString, QString>> tables{
        {"PCP_CICLO_PRODUTIVO", "CODIGO_CICLOPCP"},      {"PCP_APONTAMENTO", "AUTOINC_APONT"},
        {"PCP_APONTAMENTO_DET", "AUTOINC_APTDET"},       {"AUDITORIA", "CODIGO_AUDIT"},
        {"PCP_ORDEMPRODUCAO", "AUTOINC_OP"},             {"PCP_LOTE", "CODIGO_LOTE"},
        {"PCP_ORDEMPRODUCAO_PECA_SETOR", "AUTOINC_OPPECASETOR"}, {"PCP_POSTO_DE_TRABALHO", "CODIGO_POSTOTRAB"}};
    QMap<QString, QByteArray> digests;
    db.ReadTransaction([&](QSqlDatabase& c) {
        for (const auto& [table, key] : tables) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            QSqlQuery q = Database::ExecValues(c, "select * from " + table + " order by " + key, {});
            int rows = 0;
            while (q.next()) {
                ++rows;
                for (int i = 0; i < q.record().count(); ++i)
                    hash.addData(q.value(i).toString().toUtf8().append('\t'));
            }
            digests.insert(table, QByteArray::number(rows) + ":" + hash.result().toHex());
        }
    });
    return digests;
}

qint64 Scalar(Database& db, const QString& sql)
{
    return db.ReadTransaction([&](QSqlDatabase& c) {
        QSqlQuery q = Database::ExecValues(c, sql, {});
        return q.next() ? q.value(0).toLongLong() : -1;
    });
}

TEST(DadosDeCrescimento, MesmaSementeMesmasLinhasNoFormatoDoDemo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath("a.fdb"), b = dir.filePath("b.fdb");
    const QString out = Init({a, b}, "7").front();
    EXPECT_TRUE(out.contains("day(s) of history (seed 7)")) << out.toStdString();
    EXPECT_TRUE(out.contains("database: ")) << out.toStdString();

    Database first({a, "SYSDBA", {}});
    Database second({b, "SYSDBA", {}});
    EXPECT_EQ(Digests(first), Digests(second));

    // A week on 50 stations, three shifts of two cycles each weekday, after the demo's 5,200 cycles.
    const qint64 cycles = Scalar(first, "select count(*) from PCP_CICLO_PRODUTIVO where CODIGO_CICLOPCP > 5200");
    EXPECT_GE(cycles, 1200);
    EXPECT_LE(cycles, 1500);
    EXPECT_EQ(Scalar(first, "select count(distinct POSTODETRABALHO_CICLOPCP) from PCP_CICLO_PRODUTIVO "
                            "where CODIGO_CICLOPCP > 5200"),
              50);
    EXPECT_EQ(Scalar(first, "select count(*) from PCP_CICLO_PRODUTIVO where CODIGO_CICLOPCP > 5200 "
                            "and DTEXECUCAO_CICLOPCP >= '2026-01-05'"),
              0) << "the history ends before the demo's first day";
    // Planned and unplanned interruptions, each with its reason; adjustments; non-conformities; the trail.
    const QString generated = " and CICLOPRODUTIVO_APONT > 5200";
    for (const QString& sql :
         {"select count(*) from PCP_APONTAMENTO where PROCESSO_APONT = 2 and PREVISTA_APONT = 'S'" + generated,
          "select count(*) from PCP_APONTAMENTO where PROCESSO_APONT = 2 and PREVISTA_APONT = 'N'" + generated,
          "select count(*) from PCP_APONTAMENTO where PROCESSO_APONT = 3" + generated,
          "select count(*) from PCP_APONTAMENTO where PROCESSO_APONT = 1" + generated,
          QString("select count(*) from PCP_APONTAMENTO_DET D join PCP_APONTAMENTO A on A.AUTOINC_APONT = "
                  "D.APONTAMENTO_APTDET where D.TIPO_APTDET is not null") + generated,
          QString("select count(*) from AUDITORIA where CICLO_AUDIT > 5200")})
        EXPECT_GT(Scalar(first, sql), 0) << sql.toStdString();
    EXPECT_EQ(Scalar(first, "select count(*) from PCP_APONTAMENTO A where PROCESSO_APONT in (2, 3)" + generated +
                                " and not exists (select 1 from PCP_APONTAMENTO_DET D where D.APONTAMENTO_APTDET = "
                                "A.AUTOINC_APONT and D.TIPO_APTDET is null)"),
              0);
    // A cycle's parts never add up to more than its length.
    EXPECT_EQ(Scalar(first, "select count(*) from PCP_CICLO_PRODUTIVO where CODIGO_CICLOPCP > 5200 and "
                            "TEMPOINTERRUPCOES_CICLOPCP + TEMPOAJUSTESMAQ_CICLOPCP > TEMPO_TOTAL_CICLOPCP"),
              0);
    // Keys handed out from now on do not collide with the generated rows.
    for (const auto& [sequence, table, key] :
         {std::tuple{"GEN_PCP_CICLO_PRODUTIVO", "PCP_CICLO_PRODUTIVO", "CODIGO_CICLOPCP"},
          std::tuple{"GEN_PCP_APONTAMENTO", "PCP_APONTAMENTO", "AUTOINC_APONT"},
          std::tuple{"GEN_PCP_APONTAMENTO_DET", "PCP_APONTAMENTO_DET", "AUTOINC_APTDET"}})
        EXPECT_GE(Scalar(first, QString("select gen_id(%1, 0) from RDB$DATABASE").arg(sequence)),
                  Scalar(first, QString("select max(%1) from %2").arg(key, table)))
            << sequence;
    first.CloseThreadConnection();
    second.CloseThreadConnection();
}

} // namespace
