// The selects of read transactions, and the statements of prepared write transactions, stay prepared
// between calls; what they read and store must be exactly what Qt's driver reads and stores, and what
// is prepared must never outlive a change of the data, the schema or the connection.
#include "Database.h"
#include "StatementCache.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StatementCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        DatabaseSettings settings;
        settings.Path = m_dir.filePath("cache.fdb");
        m_db = std::make_unique<Database>(settings);
        m_db->Create();
        Write("create table T (K integer not null primary key, NOME varchar(20), VALOR numeric(18,4), "
              "QUANDO timestamp, DIA date, HORA time, SIGLA char(3), GRANDE bigint, PEQUENO smallint, "
              "FRACAO double precision, TEXTO blob sub_type text)");
        Write("insert into T (K, NOME, VALOR, QUANDO, DIA, HORA, SIGLA, GRANDE, PEQUENO, FRACAO) values "
              "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {1, QString("Ação 1"), Currency::FromDouble(12.3456), FromQDateTime(QDateTime({2026, 12, 14}, {6, 30, 15, 125})),
               FromQDate({2026, 12, 14}), FromQTime({23, 59, 58, 7}), QString("ab"), int64_t(1) << 40, 7, 0.1});
        Write("insert into T (K) values (2)");
    }
    void TearDown() override
    {
        if (m_db)
            m_db->CloseThreadConnection();
    }

    void Write(const QString& sql, const TVariantArray& binds = {})
    {
        m_db->WriteTransaction([&](QSqlDatabase& db) { (void)Database::Exec(db, sql, binds); });
    }
    // Every value of every row, as read inside a write transaction (Qt's driver) or a read one (the cache).
    QList<QVariantList> Rows(bool cached, const QString& sql, const TVariantArray& binds = {})
    {
        auto read = [&](QSqlDatabase& db) {
            QList<QVariantList> rows;
            QSqlQuery q = Database::Exec(db, sql, binds);
            const int columns = q.record().count();
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < columns; ++i)
                    row << q.value(i);
                rows << row;
            }
            return rows;
        };
        return cached ? m_db->ReadTransaction(read) : m_db->WriteTransaction(read);
    }
    StatementCache::Stats Stats()
    {
        return m_db->ReadTransaction([](QSqlDatabase& db) { return StatementCache::ThreadStats(db); });
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};

TEST_F(StatementCacheTest, ReadsWhatQtsDriverReadsForEveryColumnTypeAndNulls)
{
    const QString sql = "select K, NOME, VALOR, QUANDO, DIA, HORA, SIGLA, GRANDE, PEQUENO, FRACAO, VALOR * 3, "
                        "cast(null as numeric(18,4)) from T order by K";
    const QList<QVariantList> qt = Rows(false, sql);
    const QList<QVariantList> cached = Rows(true, sql);
    ASSERT_EQ(qt.size(), 2);
    ASSERT_EQ(cached.size(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < qt[r].size(); ++c) {
            EXPECT_EQ(cached[r][c].metaType(), qt[r][c].metaType()) << "row " << r << " column " << c;
            EXPECT_EQ(cached[r][c].isNull(), qt[r][c].isNull()) << "row " << r << " column " << c;
            EXPECT_EQ(cached[r][c], qt[r][c]) << "row " << r << " column " << c;
        }
    EXPECT_EQ(cached[0][1].toString(), "Ação 1");
    // The scale of a numeric column, as Scalar() reads it.
    const Variant valor = m_db->ReadTransaction([](QSqlDatabase& db) { return Database::Scalar(db, "select VALOR from T where K = 1"); });
    EXPECT_EQ(valor.ToCurrency(), Currency::FromDouble(12.3456));

    // Parameters of every type find their row.
    const QList<QVariantList> found =
        Rows(true, "select K from T where NOME = ? and VALOR = ? and QUANDO = ? and DIA = ? and HORA = ? and SIGLA = ? and GRANDE = ?",
             {QString("Ação 1"), Currency::FromDouble(12.3456), FromQDateTime(QDateTime({2026, 12, 14}, {6, 30, 15, 125})),
              FromQDate({2026, 12, 14}), FromQTime({23, 59, 58, 7}), QString("ab"), int64_t(1) << 40});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0][0].toInt(), 1);
}

// Clients' queries run through Qt's driver, whose record() looks every scaled column up in the
// catalogue on every call; Columns() describes them from the statement alone.
TEST_F(StatementCacheTest, ColumnsDescribeAQtQueryAsItsRecordDoesWithoutAskingTheCatalogue)
{
    m_db->WriteTransaction([](QSqlDatabase& db) {
        QSqlQuery q = Database::Exec(db, "select K, NOME, VALOR, QUANDO, DIA, HORA, SIGLA, GRANDE, PEQUENO, FRACAO, "
                                         "VALOR * 3 as TRIPLO, cast(null as numeric(9,2)) from T order by K");
        const QSqlRecord qt = q.record();
        const QSqlRecord ours = StatementCache::Columns(q);
        ASSERT_EQ(ours.count(), 12);
        ASSERT_EQ(qt.count(), 12);
        for (int i = 0; i < qt.count(); ++i) {
            SCOPED_TRACE(qt.fieldName(i).toStdString());
            EXPECT_EQ(ours.fieldName(i), qt.fieldName(i));
            EXPECT_EQ(ours.field(i).metaType(), qt.field(i).metaType());
            EXPECT_EQ(ours.field(i).precision(), qt.field(i).precision());
            EXPECT_EQ(ours.field(i).tableName(), qt.field(i).tableName());
            if (qt.field(i).precision() == 0) {
                EXPECT_EQ(ours.field(i).length(), qt.field(i).length());
            }
        }
        EXPECT_EQ(ours.field(2).precision(), 4);
        EXPECT_EQ(ours.field(11).precision(), 2);
        // Qt's driver read VALOR's declared digits from the catalogue; Columns() asked nothing.
        EXPECT_EQ(qt.field(2).length(), 18);
        EXPECT_EQ(ours.field(2).length(), 8);
        // The rows are still there to read.
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toString(), "Ação 1");

        // A blob column leaves the whole description to Qt's driver.
        QSqlQuery b = Database::Exec(db, "select VALOR, TEXTO from T");
        const QSqlRecord withBlob = StatementCache::Columns(b);
        EXPECT_EQ(withBlob.field(0).length(), 18);
        EXPECT_EQ(withBlob.field(1).metaType(), b.record().field(1).metaType());
    });
}

TEST_F(StatementCacheTest, AStatementIsPreparedOnceAndEveryReadSeesTheLatestCommit)
{
    const QString sql = "select NOME from T where K = ?";
    (void)Rows(true, sql, {1});
    const StatementCache::Stats before = Stats();
    for (const char* nome : {"um", "dois", "três"}) {
        Write("update T set NOME = ? where K = 1", {QString(nome)});
        EXPECT_EQ(Rows(true, sql, {1}).value(0).value(0).toString(), nome);
    }
    const StatementCache::Stats after = Stats();
    EXPECT_EQ(after.Prepared, before.Prepared);
    EXPECT_EQ(after.Reused, before.Reused + 3);

    // The same text read again while its first run is still open gets a statement of its own.
    const auto nested = m_db->ReadTransaction([&](QSqlDatabase& db) {
        QSqlQuery outer = Database::Exec(db, "select K from T order by K");
        QList<int> pairs;
        while (outer.next()) {
            QSqlQuery inner = Database::Exec(db, "select K from T order by K");
            while (inner.next())
                pairs << outer.value(0).toInt() * 10 + inner.value(0).toInt();
        }
        return pairs;
    });
    EXPECT_EQ(nested, (QList<int>{11, 12, 21, 22}));

    // Select() still refuses anything but a select, and a statement the cache cannot read (a text
    // blob) runs through Qt's driver inside the same read.
    EXPECT_THROW(m_db->ReadTransaction([](QSqlDatabase& db) { (void)Database::Select(db, "delete from T"); }), EDatabaseError);
    Write("update T set TEXTO = 'longo' where K = 1");
    EXPECT_EQ(Rows(true, "select TEXTO from T where K = 1").value(0).value(0).toString(), "longo");
    EXPECT_EQ(Rows(true, "select count(*) from T").value(0).value(0).toInt(), 2);
}

TEST_F(StatementCacheTest, ASchemaChangeAClosedConnectionAndTheBoundDropWhatWasPrepared)
{
    // A table without a blob, so that its "select *" is one the cache keeps.
    Write("create table U (A integer)");
    Write("insert into U values (1)");
    const QString star = "select * from U";
    EXPECT_EQ(Rows(true, star).value(0).size(), 1);
    const qint64 prepared = Stats().Prepared;
    Write("alter table U add B integer");
    EXPECT_EQ(Rows(true, star).value(0).size(), 2);
    EXPECT_EQ(Stats().Prepared, prepared + 1) << "prepared again after the change";

    m_db->CloseThreadConnection();
    EXPECT_EQ(Stats().Cached, 0);
    EXPECT_EQ(Rows(true, star).value(0).size(), 2);

    for (int i = 0; i < StatementCache::Limit + 10; ++i)
        EXPECT_EQ(Rows(true, QString("select %1 from T where K = 1").arg(i)).value(0).value(0).toInt(), i);
    EXPECT_EQ(Stats().Cached, StatementCache::Limit);
}

TEST_F(StatementCacheTest, PreparedWritesStoreWhatQtsDriverStoresAndCommitOrRollBackWhole)
{
    Write("create table V (K integer not null primary key, NOME varchar(20), VALOR numeric(18,4), QUANDO timestamp, "
          "DIA date, HORA time, SIGLA char(3), GRANDE bigint, ZERO integer default 0 not null)");
    const QString insert = "insert into V (K, NOME, VALOR, QUANDO, DIA, HORA, SIGLA, GRANDE, ZERO) values (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // The same rows through Qt's driver (keys 1, 2) and the prepared write (11, 12): a null into the
    // "default 0 not null" column is stored as 0 by both.
    const QList<QVariantList> rows = {
        {QString("Ação"), QString("12.3456"), QDateTime({2026, 12, 14}, {6, 30, 15, 125}), QDate(2026, 12, 14),
         QTime(23, 59, 58, 7), QString("ab"), qlonglong(1) << 40, 5},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    };
    auto store = [&](int base, QSqlDatabase& db) {
        for (int r = 0; r < rows.size(); ++r)
            (void)Database::ExecValues(db, insert, QVariantList{base + r + 1} + rows[r]);
    };
    m_db->WriteTransaction([&](QSqlDatabase& db) { store(0, db); });
    const qint64 prepared = Stats().Prepared;
    m_db->PreparedWriteTransaction([&](QSqlDatabase& db) { store(10, db); });
    EXPECT_EQ(Stats().Prepared, prepared + 1) << "one insert text, prepared once for both rows";
    const QString read = "select NOME, VALOR, QUANDO, DIA, HORA, SIGLA, GRANDE, ZERO from V where K = ?";
    for (int r = 1; r <= 2; ++r)
        EXPECT_EQ(Rows(false, read, {r + 10}), Rows(false, read, {r})) << "row " << r;
    EXPECT_EQ(Rows(false, read, {12}).value(0).value(7).toInt(), 0);

    // The rows touched, as Qt's driver counts them; a second transaction prepares nothing again.
    auto touched = [&](bool prepared, const QString& sql) {
        auto run = [&](QSqlDatabase& db) { return Database::Exec(db, sql).numRowsAffected(); };
        return prepared ? m_db->PreparedWriteTransaction(run) : m_db->WriteTransaction(run);
    };
    EXPECT_EQ(touched(true, "update V set NOME = 'x' where K > 10"), touched(false, "update V set NOME = 'x' where K < 10"));
    EXPECT_EQ(touched(true, "update V set NOME = 'x' where K > 10"), 2);
    EXPECT_EQ(touched(true, "update V set NOME = 'x' where K = 99"), 0);
    const qint64 again = Stats().Prepared;
    EXPECT_EQ(touched(true, "update V set NOME = 'x' where K > 10"), 2);
    EXPECT_EQ(Stats().Prepared, again);

    // Writes are bounded apart from reads: more distinct updates than the bound leave a select
    // prepared before them in place.
    (void)Rows(true, read, {1});
    for (int i = 0; i < StatementCache::Limit + 10; ++i)
        (void)touched(true, QString("update V set GRANDE = %1 where K = 1").arg(i));
    const qint64 afterWrites = Stats().Prepared;
    (void)Rows(true, read, {1});
    EXPECT_EQ(Stats().Prepared, afterWrites) << "the select was pushed out by the writes";
    EXPECT_EQ(Stats().Cached, StatementCache::Limit + 1) << "the writes at their bound, and the select";

    // A failure anywhere takes the whole transaction back: a thrown error, a refused statement (a
    // blob parameter, a schema change: it cannot run apart from the rest), the engine's own error.
    const QString one = "insert into V (K) values (?)";
    const QList<std::function<void(QSqlDatabase&)>> failures = {
        [](QSqlDatabase&) { throw Exception("desistiu"); },
        [](QSqlDatabase& db) { (void)Database::Exec(db, "update T set TEXTO = ? where K = 1", {QString("b")}); },
        [](QSqlDatabase& db) { (void)Database::Exec(db, "create table W (A integer)"); },
        [&](QSqlDatabase& db) { (void)Database::Exec(db, one, {11}); },
    };
    for (qsizetype i = 0; i < failures.size(); ++i) {
        EXPECT_ANY_THROW(m_db->PreparedWriteTransaction([&](QSqlDatabase& db) {
            (void)Database::Exec(db, one, {int(50 + i)});
            failures[i](db);
        })) << "failure " << i;
        EXPECT_TRUE(Rows(false, "select K from V where K = ?", {int(50 + i)}).isEmpty()) << "failure " << i;
    }
    EXPECT_EQ(Rows(false, "select TEXTO from T where K = 1").value(0).value(0).toString(), QString());

    // Inside a read on the same thread it runs as a write of Qt's, committed as usual.
    m_db->ReadTransaction([&](QSqlDatabase&) {
        m_db->PreparedWriteTransaction([&](QSqlDatabase& db) { (void)Database::Exec(db, one, {60}); });
    });
    EXPECT_EQ(Rows(false, "select K from V where K = 60").size(), 1);
}

} // namespace
