// The housekeeping's rules: what each one removes and keeps, and that several instances on one
// database run it one at a time.
#include "Database.h"
#include "Housekeeping.h"

#include <DateTime.h>

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Hour and Day are in milliseconds (3,600 × 1,000 = 3,600,000 and 86,400,000), the unit
// RunHousekeeping's clock and the MOMENTO/ACESSO columns below use.
constexpr qint64 Hour = 3600LL * 1000;
constexpr qint64 Day = 24 * Hour;
// A fixed local moment stands in for the clock; every row's age is measured back from it, so the
// outcome does not depend on when the test runs.
const qint64 Now = QDateTime(QDate(2026, 12, 15), QTime(3, 0)).toMSecsSinceEpoch();

class RegrasDeCrescimento : public ::testing::Test
{
protected:
    // Each test gets its own empty database, made by the server executable with --init but without
    // --demo, in a directory removed with the fixture; db is opened only once that process has
    // exited with 0.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("erp.fdb");
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(ERP_APPSERVER_EXECUTABLE, {"--init", "--no-forced-writes", "--database", path});
        p.waitForFinished(120000);
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
        db = std::make_unique<Database>(DatabaseSettings{path, "SYSDBA", {}});
    }
    // SetUp can stop before db is made, so the connection is closed only when it exists.
    void TearDown() override
    {
        if (db)
            db->CloseThreadConnection();
    }
    // Each statement runs in its own write transaction and is committed before the next one or the
    // housekeeping reads.
    void Run(const QString& sql, const TVariantArray& binds = {})
    {
        db->WriteTransaction([&](QSqlDatabase& c) { (void)Database::Exec(c, sql, binds); });
    }
    qint64 Count(const QString& table)
    {
        return db->ReadTransaction([&](QSqlDatabase& c) { return Database::Scalar(c, "select count(*) from " + table).ToInt64(); });
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Database> db;
};

TEST_F(RegrasDeCrescimento, CadaRegraApagaSoOQuePassouDoPrazo)
{
    // The request and session rows below name user 1, so it goes in first.
    Run("insert into USUARIO (CODIGO_USUARIO, NOME_USUARIO, NOMECOMPLETO_USUARIO, SENHA_USUARIO, EMPRESAPADRAO_USUARIO) "
        "values (1, 'OPERADOR', 'OPERADOR', 'x', 1)");
    // Each table gets a row just inside its rule and one just past it.
    const HousekeepingRules rules{.AuditKeepDays = 365};
    // Applied requests get one row 23 hours old and one 25 hours old; the test expects only the
    // older one removed.
    const struct
    {
        qint64 Age;
        bool Kept;
    } ages[] = {{Day - Hour, true}, {Day + Hour, false}};
    int n = 0;
    for (const auto& a : ages) {
        ++n;
        Run("insert into APPSERVER_APLICACAO (REQUISICAO_APLIC, USUARIO_APLIC, MOMENTO_APLIC) values (?, 1, ?)",
            {Variant(QString("r%1").arg(n)), Variant(int64_t(Now - a.Age))});
    }
    // Sessions straddle SessionIdleMs + SessionGraceMs by one minute (Hour / 60 = 60,000 ms) on
    // both creation and last access; the age as text gives a distinct GUID and, padded with '0' to
    // 64 characters, a distinct token hash.
    for (qint64 age : {rules.SessionIdleMs + rules.SessionGraceMs - Hour / 60, rules.SessionIdleMs + rules.SessionGraceMs + Hour / 60})
        Run("insert into APPSERVER_SESSAO (GUID_SESSAO, TOKENHASH_SESSAO, USUARIO_SESSAO, EMPRESA_SESSAO, SISTEMA_SESSAO, "
            "CRIACAO_SESSAO, ULTIMOACESSO_SESSAO) values (?, ?, 1, 1, 25, ?, ?)",
            {Variant(QString::number(age)), Variant(QString::number(age).leftJustified(64, '0')),
             Variant(int64_t(Now - age)), Variant(int64_t(Now - age))});
    for (qint64 age : {29 * Day, 31 * Day})
        Run("insert into APPSERVER_FALHA_LOGIN (USUARIO_FALHA, ENDERECO_FALHA, MOMENTO_FALHA) values ('X', '10.0.0.1', ?)",
            {Variant(int64_t(Now - age))});
    // Audit rows at 364 and 366 days against AuditKeepDays = 365; MOMENTO_AUDIT takes a date-time
    // value, not milliseconds.
    for (int days : {364, 366})
        Run("insert into AUDITORIA (TABELA_AUDIT, CHAVE_AUDIT, OPERACAO_AUDIT, MOMENTO_AUDIT) values ('T', 1, 'I', ?)",
            {Variant(FromQDateTime(QDateTime::fromMSecsSinceEpoch(Now).addDays(-days)))});

    // The result counts removed rows per table, one each here; Ran is true because nothing has run
    // on this database yet.
    const HousekeepingResult r = RunHousekeeping(*db, rules, Now);
    EXPECT_TRUE(r.Ran);
    EXPECT_EQ(r.AppliedRequests, 1);
    EXPECT_EQ(r.Sessions, 1);
    EXPECT_EQ(r.SignInFailures, 1);
    EXPECT_EQ(r.AuditRows, 1);
    for (const char* table : {"APPSERVER_APLICACAO", "APPSERVER_SESSAO", "APPSERVER_FALHA_LOGIN", "AUDITORIA"})
        EXPECT_EQ(Count(table), 1) << table;

    // Without a retention the trail is kept whole.
    Run("insert into AUDITORIA (TABELA_AUDIT, CHAVE_AUDIT, OPERACAO_AUDIT, MOMENTO_AUDIT) values ('T', 2, 'I', ?)",
        {Variant(FromQDateTime(QDateTime::fromMSecsSinceEpoch(Now).addYears(-5)))});
    // A day later with default rules the five-year-old row stays too, so the trail keeps both
    // rows.
    EXPECT_TRUE(RunHousekeeping(*db, HousekeepingRules{}, Now + Day).Ran);
    EXPECT_EQ(Count("AUDITORIA"), 2);
}

TEST_F(RegrasDeCrescimento, UmaInstanciaPorVezEUmaVezPorIntervalo)
{
    const HousekeepingRules rules;
    // Four instances, each with its own connection, at the same moment: one runs it.
    std::vector<std::unique_ptr<Database>> instances;
    // Four Database objects on the same file, each opening its own connection.
    for (int i = 0; i < 4; ++i)
        instances.push_back(std::make_unique<Database>(DatabaseSettings{path, "SYSDBA", {}}));
    // The threads increment it concurrently, so it is atomic.
    std::atomic<int> ran = 0;
    std::vector<std::thread> threads;
    for (auto& instance : instances)
        threads.emplace_back([&, d = instance.get()] {
            if (RunHousekeeping(*d, rules, Now).Ran)
                ++ran;
            d->CloseThreadConnection();
        });
    for (std::thread& t : threads)
        t.join();
    // Exactly one of the four reports Ran; the other three are turned away.
    EXPECT_EQ(ran.load(), 1);
    // Within the interval nobody runs it again; after it, the next one does.
    EXPECT_FALSE(RunHousekeeping(*db, rules, Now + qint64(rules.IntervalSeconds) * 1000 - 1).Ran);
    EXPECT_TRUE(RunHousekeeping(*db, rules, Now + qint64(rules.IntervalSeconds) * 1000).Ran);
}

} // namespace
