/*
 * Caches prepared engine statements per thread and per connection name, so a repeated SQL text
 * runs without being prepared again, and binds parameters and reads columns the way Qt's driver
 * does. Begin starts an engine transaction on the connection's attachment and marks that
 * connection as the thread's reading connection. Exec then looks the text up in that connection's
 * most-recently-used list, prepares it on a miss, binds, executes and wraps the outcome in a
 * QSqlResult. End rolls back and clears the mark. A statement is lent to one result at a time
 * through its Busy flag, and a global schema generation bumped by SchemaChanged makes each thread
 * empty its cache on its next Exec.
 */
#include "StatementCache.h"

#include "Database.h"
#include "EngineHandles.h"
#include "Exceptions.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>

#include <ibase.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace StatementCache {
namespace {

// Shared by all threads. Each Connection compares its own Generation with it in Exec and empties
// its cache when the two differ.
std::atomic<quint64> g_schemaGeneration{0};

// Errors read as Qt's driver words them, so messages stay what callers and operators saw before.
QString StatusText(const ISC_STATUS* status)
{
    QString text;
    char buffer[512];
    const ISC_STATUS* p = status;
    while (fb_interpret(buffer, sizeof buffer, &p)) {
        if (!text.isEmpty())
            text += " - ";
        text += QString::fromUtf8(buffer);
    }
    return text;
}

// A status vector reports an error when it starts with 1 followed by a nonzero error code.
bool Failed(const ISC_STATUS* status)
{
    return status[0] == 1 && status[1] > 0;
}

// Zeroed and sized for at least one entry, so a statement with no parameters or columns still gets
// a valid area; sqln tells the engine how many entries it may fill, and the area is released with
// std::free.
XSQLDA* NewArea(int columns)
{
    columns = std::max(columns, 1);
    auto* area = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(columns)));
    area->version = SQLDA_VERSION1;
    area->sqln = short(columns);
    return area;
}

// Only these types have buffers laid out by Allocate and handled by Bind and Read; the low bit of
// the type is the nullable flag, so it is masked off. Any other type among a statement's columns
// or parameters makes it not Readable.
bool Readable(short type)
{
    switch (type & ~1) {
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME: return true;
    default: return false;
    }
}

// The type Qt's driver gives a column (high precision: scaled numbers as text).
QMetaType TypeOf(const XSQLVAR& v)
{
    switch (v.sqltype & ~1) {
    case SQL_VARYING:
    case SQL_TEXT: return QMetaType(QMetaType::QString);
    case SQL_LONG:
    case SQL_SHORT: return QMetaType(v.sqlscale < 0 ? QMetaType::Double : QMetaType::Int);
    case SQL_INT64: return QMetaType(v.sqlscale < 0 ? QMetaType::Double : QMetaType::LongLong);
    case SQL_FLOAT:
    case SQL_DOUBLE: return QMetaType(QMetaType::Double);
    case SQL_TIMESTAMP: return QMetaType(QMetaType::QDateTime);
    case SQL_TYPE_TIME: return QMetaType(QMetaType::QTime);
    case SQL_TYPE_DATE: return QMetaType(QMetaType::QDate);
    default: return QMetaType();
    }
}

// The columns as Qt's driver describes them (name, type, length, scale as precision), from what the
// engine described; Qt's driver would also look each scaled column up in the catalogue.
QSqlRecord RecordOf(const XSQLDA& area)
{
    // Names and tables are taken with the lengths given in the descriptor; precision holds the
    // absolute scale, so a column with sqlscale -2 gets precision 2.
    QSqlRecord record;
    for (int i = 0; i < area.sqld; ++i) {
        const XSQLVAR& v = area.sqlvar[i];
        QSqlField f(QString::fromLatin1(v.aliasname, v.aliasname_length).simplified(), TypeOf(v),
                    QString::fromLatin1(v.relname, v.relname_length));
        f.setLength(v.sqllen);
        f.setPrecision(qAbs(v.sqlscale));
        f.setSqlType(v.sqltype);
        record.append(f);
    }
    return record;
}

// The engine counts dates as days from this base: Bind uses daysTo and Read uses addDays, so
// 1858-11-18 is day 1.
const QDate& BaseDate()
{
    static const QDate base(1858, 11, 17);
    return base;
}

// One prepared statement with its parameter and column buffers.
struct Statement
{
    // 0 until allocated; the destructor drops it only when it is nonzero and its attachment is
    // still there.
    isc_stmt_handle Handle = 0;
    // In describes the parameters, Out the columns; both come from NewArea and are freed in the
    // destructor.
    XSQLDA* In = nullptr;
    XSQLDA* Out = nullptr;
    // After Allocate, each entry's sqldata and sqlind point into these vectors, so resizing them
    // would move the memory those pointers use.
    std::vector<char> InData, OutData;
    std::vector<short> InNulls, OutNulls;
    std::vector<bool> InNullable; // as described, before every value got a null flag
    // The engine's statement kind (isc_info_sql_stmt_*), read at the end of Prepare.
    int Type = 0;
    bool Readable = false; // a select, or (in a write transaction) an insert, update or delete, over types it reads
    bool Busy = false;     // a result is reading it
    bool CursorOpen = false;
    bool Cached = true;    // still in its connection's cache (else freed when its result lets go)
    bool Detached = false; // its attachment is gone: the handle must not be touched

    ~Statement()
    {
        // DSQL_drop releases the statement on the server. It is skipped when Detached because the
        // handle belonged to an attachment that is gone.
        if (Handle && !Detached) {
            ISC_STATUS_ARRAY status;
            isc_dsql_free_statement(status, &Handle, DSQL_drop);
        }
        std::free(In);
        std::free(Out);
    }

    void CloseCursor()
    {
        // The flag is cleared before the engine call, so a second call does nothing; the call's
        // status is not checked.
        if (!CursorOpen)
            return;
        CursorOpen = false;
        if (Detached)
            return;
        // After the transaction ended the engine has closed it already; that error means nothing.
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &Handle, DSQL_close);
    }
};

void Allocate(XSQLDA* area, std::vector<char>& data, std::vector<short>& nulls)
{
    size_t total = 0;
    for (int i = 0; i < area->sqld; ++i) {
        XSQLVAR& v = area->sqlvar[i];
        // With this bit set the engine reads and writes sqlind for every entry; InNullable keeps
        // the nullable flag as it was described before this.
        v.sqltype |= 1; // every value gets a null flag
        const size_t size = size_t(v.sqllen) + ((v.sqltype & ~1) == SQL_VARYING ? sizeof(short) : 0);
        total += (size + 7) & ~size_t(7);
    }
    // Both vectors are sized before the second loop takes pointers into them, and each gets at
    // least one element.
    data.assign(std::max<size_t>(total, 1), 0);
    nulls.assign(size_t(std::max<short>(area->sqld, 1)), 0);
    size_t offset = 0;
    for (int i = 0; i < area->sqld; ++i) {
        XSQLVAR& v = area->sqlvar[i];
        v.sqldata = data.data() + offset;
        v.sqlind = &nulls[size_t(i)];
        const size_t size = size_t(v.sqllen) + ((v.sqltype & ~1) == SQL_VARYING ? sizeof(short) : 0);
        offset += (size + 7) & ~size_t(7);
    }
}

// A parameter set the way Qt's driver sets it, so what is compared stays the same. Qt's driver
// writes a null into a parameter described as not null as its type's zero; a write keeps that
// (columns declared "default 0 not null" are stored as 0, not refused), a select binds the null.
void Bind(XSQLVAR& v, const QVariant& value, bool nullAsZero = false)
{
    // With nullAsZero a null value falls through: a null QVariant converts to zero or to empty
    // text, so the parameter gets its type's zero, or blanks for fixed text.
    if (value.isNull() && !nullAsZero) {
        *v.sqlind = -1;
        return;
    }
    *v.sqlind = 0;
    // Scaled integers store the value times 10^-scale, rounded half up; for example 3.456 with
    // sqlscale -2 gives floor(0.5 + 345.6) = 346.
    const double factor = v.sqlscale < 0 ? std::pow(10.0, -v.sqlscale) : 1.0;
    switch (v.sqltype & ~1) {
    case SQL_INT64:
        *reinterpret_cast<qint64*>(v.sqldata) =
            v.sqlscale < 0 ? qint64(std::floor(0.5 + value.toDouble() * factor)) : value.toLongLong();
        break;
    case SQL_LONG:
        *reinterpret_cast<qint32*>(v.sqldata) =
            v.sqlscale < 0 ? qint32(std::floor(0.5 + value.toDouble() * factor)) : qint32(value.toLongLong());
        break;
    case SQL_SHORT:
        *reinterpret_cast<short*>(v.sqldata) =
            v.sqlscale < 0 ? short(std::floor(0.5 + value.toDouble() * factor)) : short(value.toInt());
        break;
    case SQL_FLOAT: *reinterpret_cast<float*>(v.sqldata) = float(value.toDouble()); break;
    case SQL_DOUBLE: *reinterpret_cast<double*>(v.sqldata) = value.toDouble(); break;
    case SQL_TIMESTAMP: {
        const QDateTime dt = value.toDateTime();
        auto* ts = reinterpret_cast<ISC_TIMESTAMP*>(v.sqldata);
        // Engine times count ten-thousandths of a second since midnight, hence milliseconds times
        // 10; for example 00:00:01.5 becomes 15000.
        ts->timestamp_time = ISC_TIME(QTime(0, 0).msecsTo(dt.time()) * 10);
        ts->timestamp_date = ISC_DATE(BaseDate().daysTo(dt.date()));
        break;
    }
    case SQL_TYPE_TIME:
        *reinterpret_cast<ISC_TIME*>(v.sqldata) = ISC_TIME(QTime(0, 0).msecsTo(value.toTime()) * 10);
        break;
    case SQL_TYPE_DATE: *reinterpret_cast<ISC_DATE*>(v.sqldata) = ISC_DATE(BaseDate().daysTo(value.toDate())); break;
    case SQL_VARYING: {
        const QByteArray text = value.toString().toUtf8();
        // The length prefix is capped at the declared sqllen, so longer text is cut to that many
        // bytes.
        const short length = short(std::min<qsizetype>(text.size(), v.sqllen));
        std::memcpy(v.sqldata, &length, sizeof length);
        std::memcpy(v.sqldata + sizeof(short), text.constData(), size_t(length));
        break;
    }
    case SQL_TEXT: {
        // leftJustified with truncation pads with spaces or cuts to exactly sqllen bytes, so the
        // copy below never reads past the array.
        const QByteArray text = value.toString().toUtf8().leftJustified(v.sqllen, ' ', true);
        std::memcpy(v.sqldata, text.constData(), size_t(v.sqllen));
        break;
    }
    default: break;
    }
}

// A column read the way Qt's driver reads it.
QVariant Read(const XSQLVAR& v)
{
    // A null keeps its column's type as a null QVariant, except that a Double-typed null (scaled,
    // float or double) is handed over as a null QString.
    if (*v.sqlind < 0) {
        QVariant null;
        null.convert(TypeOf(v));
        if (null.userType() == QMetaType::Double)
            null.convert(QMetaType(QMetaType::QString));
        return null;
    }
    const char* buf = v.sqldata;
    QVariant value;
    switch (v.sqltype & ~1) {
    case SQL_VARYING: {
        short length = 0;
        std::memcpy(&length, buf, sizeof length);
        return QString::fromUtf8(buf + sizeof(short), length);
    }
    // Fixed-length text keeps its trailing pad spaces.
    case SQL_TEXT: return QString::fromUtf8(buf, v.sqllen);
    case SQL_INT64: {
        qint64 n;
        std::memcpy(&n, buf, sizeof n);
        // A scaled value is multiplied by 10^scale and then turned into text at the end; for
        // example 12345 with scale -2 gives 123.45.
        value = v.sqlscale < 0 ? QVariant(double(n) * std::pow(10.0, v.sqlscale)) : QVariant(n);
        break;
    }
    case SQL_LONG: {
        qint32 n;
        std::memcpy(&n, buf, sizeof n);
        value = v.sqlscale < 0 ? QVariant(n * std::pow(10.0, v.sqlscale)) : QVariant(n);
        break;
    }
    case SQL_SHORT: {
        short n;
        std::memcpy(&n, buf, sizeof n);
        value = v.sqlscale < 0 ? QVariant(long(n) * std::pow(10.0, v.sqlscale)) : QVariant(int(n));
        break;
    }
    case SQL_FLOAT: {
        float f;
        std::memcpy(&f, buf, sizeof f);
        return double(f);
    }
    case SQL_DOUBLE: {
        double d;
        std::memcpy(&d, buf, sizeof d);
        value = d;
        break;
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, buf, sizeof ts);
        // The time part is divided by 10 to get back from ten-thousandths of a second to
        // milliseconds.
        return QDateTime(BaseDate().addDays(ts.timestamp_date), QTime(0, 0).addMSecs(int(ts.timestamp_time / 10)));
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, buf, sizeof t);
        return QTime(0, 0).addMSecs(int(t / 10));
    }
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, buf, sizeof d);
        return BaseDate().addDays(d);
    }
    default: return {};
    }
    // A value with a negative scale is handed over as text.
    if (v.sqlscale < 0)
        value.convert(QMetaType(QMetaType::QString));
    return value;
}

// What a QSqlQuery sees of a cached statement: forward only, values read from the fetch buffers.
class CachedResult : public QSqlResult
{
public:
    // Exec creates it after execute has opened the cursor. It shares the Statement until the rows
    // run out or it is destroyed, and it starts active and before the first row, so QSqlQuery's
    // next() begins fetching.
    CachedResult(const QSqlDriver* driver, std::shared_ptr<Statement> statement)
        : QSqlResult(driver), m_statement(std::move(statement))
    {
        setForwardOnly(true);
        setSelect(true);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
    }
    ~CachedResult() override { Release(); }

protected:
    QVariant data(int i) override
    {
        // Values come straight from the fetch buffers, so they belong to the row fetched last;
        // after Release there is no statement and the answer is empty.
        if (!m_statement || i < 0 || i >= m_statement->Out->sqld)
            return {};
        return Read(m_statement->Out->sqlvar[i]);
    }
    bool isNull(int i) override
    {
        return !m_statement || i < 0 || i >= m_statement->Out->sqld || *m_statement->Out->sqlvar[i].sqlind < 0;
    }
    bool reset(const QString&) override { return false; }
    // Only forward moves of one row work; any other index, fetchLast and reset fail.
    bool fetch(int i) override { return i == at() + 1 && fetchNext(); }
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }
    bool fetchLast() override { return false; }
    bool fetchNext() override
    {
        if (!m_statement)
            return false;
        ISC_STATUS_ARRAY status;
        const ISC_STATUS code = isc_dsql_fetch(status, &m_statement->Handle, SQLDA_VERSION1, m_statement->Out);
        // 100 means no more rows: the statement is given back at once, so the same text can run
        // again.
        if (code == 100) {
            Release();
            setAt(QSql::AfterLastRow);
            return false;
        }
        if (Failed(status)) {
            setLastError(QSqlError(QStringLiteral("Could not fetch next item"), StatusText(status), QSqlError::StatementError));
            m_statement->Cached = false; // a statement that failed is not used again
            Release();
            setAt(QSql::AfterLastRow);
            return false;
        }
        // at() goes from BeforeFirstRow (negative) to 0 on the first row, then up by one per row.
        setAt(at() < 0 ? 0 : at() + 1);
        return true;
    }
    int size() override { return -1; }
    int numRowsAffected() override { return -1; }
    QSqlRecord record() const override
    {
        // Built on first request and kept in the mutable member, so it outlives the statement.
        if (!m_record.isEmpty() || !m_statement)
            return m_record;
        m_record = RecordOf(*m_statement->Out);
        return m_record;
    }
    QVariant handle() const override
    {
        return m_statement ? QVariant(QMetaType::fromType<isc_stmt_handle>(), &m_statement->Handle) : QVariant();
    }

private:
    // The cursor is closed and the statement given back as soon as the last row was read, so the next
    // run of the same text finds it free.
    void Release()
    {
        if (!m_statement)
            return;
        // The record must be built before the reset below; afterwards there is no descriptor to
        // build it from.
        record(); // the columns stay describable after the statement was given back
        m_statement->CloseCursor();
        // Clearing Busy lets Exec lend the statement to the next caller. The reset drops this
        // result's share, so a statement already out of the cache is destroyed here.
        m_statement->Busy = false;
        m_statement.reset();
    }

    std::shared_ptr<Statement> m_statement;
    mutable QSqlRecord m_record;
};

// What a QSqlQuery sees of an insert, update or delete run on a cached statement: no rows, and the
// count of the rows it touched.
class DoneResult : public QSqlResult
{
public:
    // setSelect(false) makes QSqlQuery treat it as a non-select; the row count was read right
    // after execute.
    DoneResult(const QSqlDriver* driver, int rows) : QSqlResult(driver), m_rows(rows)
    {
        setForwardOnly(true);
        setSelect(false);
        setActive(true);
    }

protected:
    QVariant data(int) override { return {}; }
    bool isNull(int) override { return true; }
    bool reset(const QString&) override { return false; }
    bool fetch(int) override { return false; }
    bool fetchFirst() override { return false; }
    bool fetchLast() override { return false; }
    int size() override { return -1; }
    int numRowsAffected() override { return m_rows; }

private:
    int m_rows;
};

bool Writes(int type)
{
    return type == isc_info_sql_stmt_insert || type == isc_info_sql_stmt_update || type == isc_info_sql_stmt_delete;
}

// The rows an insert, update or delete just touched, as the engine counts them.
int RowsAffected(Statement& s)
{
    // Asks for the records item. The reply is the tag, a 2-byte length, then entries of code,
    // 2-byte length and value, ended by isc_info_end. The count matching the statement kind is
    // answered; for example, an update that changed 3 rows answers 3. A failed request answers -1,
    // and no matching entry answers 0.
    char item = isc_info_sql_records;
    char buffer[64] = {};
    ISC_STATUS_ARRAY status;
    if (isc_dsql_sql_info(status, &s.Handle, 1, &item, sizeof buffer, buffer) || buffer[0] != isc_info_sql_records)
        return -1;
    const char wanted = s.Type == isc_info_sql_stmt_insert   ? char(isc_info_req_insert_count)
                        : s.Type == isc_info_sql_stmt_update ? char(isc_info_req_update_count)
                                                             : char(isc_info_req_delete_count);
    // The end is clamped to the buffer, so a larger declared length cannot walk past it.
    const char* end = buffer + 3 + std::min<long>(isc_vax_integer(buffer + 1, 2), long(sizeof buffer) - 3);
    for (const char* p = buffer + 3; p + 3 <= end && *p != isc_info_end;) {
        const char code = *p++;
        const auto length = short(isc_vax_integer(p, 2));
        p += 2;
        // An entry whose length runs past the end stops the walk.
        if (length < 0 || p + length > end)
            break;
        const auto value = int(isc_vax_integer(p, length));
        p += length;
        if (code == wanted)
            return value;
    }
    return 0;
}

// One per connection name per thread. Order keeps statements most recently used first, and Index
// maps each text to its place in Order, so lookup and moving to the front take constant time; Drop
// changes both together.
struct Connection
{
    // The attachment the cached statements were prepared on; Begin compares it with the
    // connection's current one.
    isc_db_handle Attachment = 0;
    isc_tr_handle Transaction = 0;
    // Set when QtTransactionNeeded started a Qt transaction; End rolls that transaction back.
    bool QtTransaction = false;
    bool Writing = false; // a write transaction: every statement runs here, none through Qt
    // The schema generation this cache was filled under.
    quint64 Generation = 0;
    std::list<std::pair<QString, std::shared_ptr<Statement>>> Order; // most recently used first
    QHash<QString, decltype(Order)::iterator> Index;

    void Drop(decltype(Order)::iterator it, bool detached)
    {
        const std::shared_ptr<Statement>& s = it->second;
        s->Cached = false;
        if (detached)
            s->Detached = true;
        Index.remove(it->first);
        Order.erase(it);
    }
    void Clear(bool detached)
    {
        while (!Order.empty())
            Drop(Order.begin(), detached);
    }
};

// thread_local, so each thread has its own connections and caches without locking.
struct ThreadState
{
    std::map<QString, Connection> Connections;
    QString Reading; // the connection inside Begin/End, if any
    // Counts live Suspend objects, so Active stays true while one exists even though Reading is
    // cleared.
    int Suspended = 0; // Qt's write transactions running on this thread
    // Counters since the thread started, reported by ThreadStats.
    qint64 Prepared = 0;
    qint64 Reused = 0;
};
thread_local ThreadState t_state;

Connection* ReadingConnection(const QSqlDatabase& db)
{
    if (t_state.Reading.isEmpty() || t_state.Reading != db.connectionName())
        return nullptr;
    const auto it = t_state.Connections.find(t_state.Reading);
    return it == t_state.Connections.end() ? nullptr : &it->second;
}

std::shared_ptr<Statement> Prepare(Connection& c, const QString& sql)
{
    auto s = std::make_shared<Statement>();
    ISC_STATUS_ARRAY status;
    if (isc_dsql_allocate_statement(status, &c.Attachment, &s->Handle)) {
        // Reset so the destructor does not drop a handle that was never allocated.
        s->Handle = 0;
        throw EDatabaseError(StatusText(status));
    }
    const QByteArray text = sql.toUtf8();
    s->Out = NewArea(16);
    if (isc_dsql_prepare(status, &c.Transaction, &s->Handle, 0, text.constData(), SQL_DIALECT_V6, s->Out))
        throw EDatabaseError(StatusText(status));
    ++t_state.Prepared;
    if (s->Out->sqld > s->Out->sqln) {
        const int n = s->Out->sqld;
        std::free(s->Out);
        s->Out = NewArea(n);
        if (isc_dsql_describe(status, &s->Handle, SQLDA_VERSION1, s->Out))
            throw EDatabaseError(StatusText(status));
    }
    s->In = NewArea(8);
    if (isc_dsql_describe_bind(status, &s->Handle, SQLDA_VERSION1, s->In))
        throw EDatabaseError(StatusText(status));
    if (s->In->sqld > s->In->sqln) {
        const int n = s->In->sqld;
        std::free(s->In);
        s->In = NewArea(n);
        if (isc_dsql_describe_bind(status, &s->Handle, SQLDA_VERSION1, s->In))
            throw EDatabaseError(StatusText(status));
    }
    char item = isc_info_sql_stmt_type;
    char buffer[16] = {};
    if (isc_dsql_sql_info(status, &s->Handle, 1, &item, sizeof buffer, buffer) || buffer[0] != isc_info_sql_stmt_type)
        throw EDatabaseError("O tipo da instrução SQL não pôde ser verificado: " + StatusText(status));
    // The reply is the tag, a 2-byte length, then the kind in that many bytes.
    const auto length = short(isc_vax_integer(buffer + 1, 2));
    s->Type = int(isc_vax_integer(buffer + 3, length));
    // A write counts as Readable only when it has no output columns.
    s->Readable = s->Type == isc_info_sql_stmt_select || (Writes(s->Type) && s->Out->sqld == 0);
    for (int i = 0; s->Readable && i < s->Out->sqld; ++i)
        s->Readable = Readable(s->Out->sqlvar[i].sqltype);
    for (int i = 0; s->Readable && i < s->In->sqld; ++i)
        s->Readable = Readable(s->In->sqlvar[i].sqltype);
    if (s->Readable) {
        // Nullable flags are recorded before Allocate sets the null bit on every entry.
        for (int i = 0; i < s->In->sqld; ++i)
            s->InNullable.push_back((s->In->sqlvar[i].sqltype & 1) != 0);
        Allocate(s->Out, s->OutData, s->OutNulls);
        Allocate(s->In, s->InData, s->InNulls);
    }
    return s;
}

} // namespace

void Begin(QSqlDatabase& db, Mode mode)
{
    const QString name = db.connectionName();
    Connection& c = t_state.Connections[name];
    const isc_db_handle attachment = AttachmentHandleOf(db);
    if (c.Attachment != attachment) {
        // The connection was reopened: what was prepared belonged to the old attachment.
        c.Clear(true);
        c.Attachment = attachment;
    }
    ISC_STATUS_ARRAY status;
    // The engine fills in the handle, and it must be zero on entry.
    c.Transaction = 0;
    if (isc_start_transaction(status, &c.Transaction, 1, &c.Attachment, 0, nullptr))
        throw EDatabaseError("Não foi possível iniciar a transação: " + StatusText(status));
    c.QtTransaction = false;
    c.Writing = mode == Mode::Write;
    t_state.Reading = name;
}

void Commit(QSqlDatabase& db)
{
    Connection* c = ReadingConnection(db);
    if (!c || !c->Writing || !c->Transaction)
        throw EDatabaseError("Não foi possível confirmar a transação: não há transação de gravação aberta.");
    ISC_STATUS_ARRAY status;
    if (isc_commit_transaction(status, &c->Transaction))
        throw EDatabaseError("Não foi possível confirmar a transação: " + StatusText(status));
    c->Transaction = 0;
}

bool Active()
{
    return !t_state.Reading.isEmpty() || t_state.Suspended > 0;
}

void End(QSqlDatabase& db) noexcept
{
    const auto it = t_state.Connections.find(db.connectionName());
    if (t_state.Reading == db.connectionName())
        t_state.Reading.clear();
    if (it == t_state.Connections.end())
        return;
    Connection& c = it->second;
    ISC_STATUS_ARRAY status;
    if (c.Transaction && isc_rollback_transaction(status, &c.Transaction))
        c.Clear(false); // the attachment may be gone: start afresh next time
    c.Transaction = 0;
    if (c.QtTransaction)
        db.rollback();
    c.QtTransaction = false;
    c.Writing = false;
}

// Hides the thread's reading connection, so Exec returns nullopt until the destructor puts the
// saved name back. The name is kept on the heap behind an untyped pointer.
Suspend::Suspend() : m_saved(new QString(t_state.Reading))
{
    t_state.Reading.clear();
    ++t_state.Suspended;
}

Suspend::~Suspend()
{
    auto* saved = static_cast<QString*>(m_saved);
    t_state.Reading = *saved;
    --t_state.Suspended;
    delete saved;
}

void QtTransactionNeeded(QSqlDatabase& db)
{
    Connection* c = ReadingConnection(db);
    if (!c || c->QtTransaction)
        return;
    if (!db.transaction())
        throw EDatabaseError("Não foi possível iniciar a transação: " + db.lastError().text());
    c->QtTransaction = true;
}

std::optional<QSqlQuery> Exec(QSqlDatabase& db, const QString& sql, const QVariantList& binds, bool selectOnly)
{
    Connection* c = ReadingConnection(db);
    if (!c)
        return std::nullopt;
    // A schema change seen here empties the whole cache, since prepared statements describe the
    // tables as they were.
    const quint64 generation = g_schemaGeneration.load();
    if (c->Generation != generation) {
        c->Clear(false);
        c->Generation = generation;
    }
    std::shared_ptr<Statement> s;
    const auto found = c->Index.find(sql);
    if (found != c->Index.end()) {
        // The entry moves to the front even when busy, so it still counts as recently used.
        c->Order.splice(c->Order.begin(), c->Order, found.value());
        // A busy statement is being read by an open result and cannot run again until released.
        if (!c->Order.front().second->Busy) {
            s = c->Order.front().second;
            ++t_state.Reused;
        }
    }
    if (!s) {
        s = Prepare(*c, sql);
        // A text already running (nested reads of one statement) gets a statement of its own.
        if (found == c->Index.end()) {
            c->Order.emplace_front(sql, s);
            c->Index.insert(sql, c->Order.begin());
            // Reads and writes are bounded apart: an apply's updates name only the columns that
            // changed, so their texts vary, and they must not push out the selects every call repeats.
            const bool writing = Writes(s->Type);
            // Each kind is limited separately: once more than Limit selects are counted from the
            // front, every older select is dropped, while writes are counted apart.
            size_t same = 0;
            for (auto it = c->Order.begin(); it != c->Order.end();) {
                const auto next = std::next(it);
                if (Writes(it->second->Type) == writing && ++same > size_t(Limit))
                    c->Drop(it, false);
                it = next;
            }
        }
        else {
            s->Cached = false;
        }
    }
    if (selectOnly && s->Type == isc_info_sql_stmt_select_for_upd)
        throw EDatabaseError("Consultas com bloqueio (with lock) não podem ser executadas por este método.");
    if (selectOnly && s->Type != isc_info_sql_stmt_select)
        throw EDatabaseError("Somente consultas (select) podem ser executadas por este método.");
    // A statement this layer cannot read, or a write outside a write transaction, returns nullopt
    // in a read transaction and throws in a write one.
    if (!s->Readable || (Writes(s->Type) && !c->Writing)) {
        // A write transaction has no second transaction to hand a statement to: what it cannot run
        // is refused rather than run apart from the rest.
        if (c->Writing)
            throw EDatabaseError("Esta instrução não pode ser executada numa transação de gravação: " + sql.left(80));
        return std::nullopt;
    }
    // Fewer values than parameters are accepted: missing ones bind as null, or as zero for a
    // not-null parameter of a write.
    if (binds.size() > s->In->sqld)
        throw EDatabaseError(QString("A instrução espera %1 parâmetros e recebeu %2.").arg(s->In->sqld).arg(binds.size()));
    const bool writes = Writes(s->Type);
    for (int i = 0; i < s->In->sqld; ++i)
        Bind(s->In->sqlvar[i], i < binds.size() ? binds[i] : QVariant(), writes && !s->InNullable[size_t(i)]);
    ISC_STATUS_ARRAY status;
    // On failure the statement is dropped from the cache so the next run prepares it afresh. The
    // comparison with s keeps a different statement cached under the same text.
    if (isc_dsql_execute(status, &c->Transaction, &s->Handle, SQLDA_VERSION1, s->In)) {
        const auto it = c->Index.find(sql);
        if (it != c->Index.end() && it.value()->second == s)
            c->Drop(it.value(), false);
        throw EDatabaseError(StatusText(status));
    }
    // A write leaves no cursor, so the statement is never marked busy and its row count is taken
    // now.
    if (writes)
        return QSqlQuery(new DoneResult(db.driver(), RowsAffected(*s)));
    // Marked before it is handed over; CachedResult's Release clears both marks.
    s->Busy = true;
    s->CursorOpen = true;
    return QSqlQuery(new CachedResult(db.driver(), s));
}

void Forget(const QString& connectionName) noexcept
{
    if (t_state.Reading == connectionName)
        t_state.Reading.clear();
    const auto it = t_state.Connections.find(connectionName);
    if (it == t_state.Connections.end())
        return;
    it->second.Clear(false);
    t_state.Connections.erase(it);
}

void SchemaChanged()
{
    // Atomic, so any thread may call it; each thread clears its caches on its next Exec.
    ++g_schemaGeneration;
}

bool ChangesSchema(const QString& sql)
{
    // Matches a leading DDL keyword as a whole word, ignoring case: "  ALTER TABLE t" matches,
    // "select 1 from t" does not.
    static const QRegularExpression ddl(R"(^\s*(create|alter|drop|recreate|declare|grant|revoke|comment|set\s+generator)\b)",
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

QSqlRecord Columns(const QSqlQuery& q)
{
    if (dynamic_cast<const CachedResult*>(q.result()))
        return q.record();
    isc_stmt_handle statement = StatementHandleOf(q);
    if (!statement)
        return q.record();
    ISC_STATUS_ARRAY status;
    std::unique_ptr<XSQLDA, decltype(&std::free)> area(NewArea(16), &std::free);
    if (isc_dsql_describe(status, &statement, SQLDA_VERSION1, area.get()))
        return q.record();
    if (area->sqld > area->sqln) {
        area.reset(NewArea(area->sqld));
        if (isc_dsql_describe(status, &statement, SQLDA_VERSION1, area.get()))
            return q.record();
    }
    // A type this layer does not read (blobs, booleans, arrays) is left to Qt's driver whole.
    for (int i = 0; i < area->sqld; ++i)
        if (!TypeOf(area->sqlvar[i]).isValid())
            return q.record();
    return RecordOf(*area);
}

Stats ThreadStats(const QSqlDatabase& db)
{
    Stats stats;
    stats.Prepared = t_state.Prepared;
    stats.Reused = t_state.Reused;
    const auto it = t_state.Connections.find(db.connectionName());
    stats.Cached = it == t_state.Connections.end() ? 0 : int(it->second.Order.size());
    return stats;
}

} // namespace StatementCache
