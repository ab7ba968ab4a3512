// The selects of read transactions stay prepared between calls; what they read must be exactly what
// Qt's driver reads, and what is prepared must never outlive a change of the data, the schema or the
// connection.
#include "Database.h"
#include "StatementCache.h"

#include <QDateTime>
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

} // namespace
