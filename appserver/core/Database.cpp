#include "Database.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <QTime>

#include <ibase.h>

#include <vector>

namespace {
QAtomicInt g_databaseCounter;

// Connections this thread opened; closed when the thread ends so the engine sees no stale attachment.
struct ThreadConnections
{
    std::vector<QString> names;
    ~ThreadConnections()
    {
        for (const QString& name : names) {
            {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                if (db.isOpen())
                    db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
    }
};
thread_local ThreadConnections t_connections;

QString ErrorText(const QSqlError& error)
{
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.text().trimmed() : db;
}

bool IsLocalPath(const QString& path)
{
    // "host:/path" and "host/port:/path" name a server; a plain path is the embedded engine.
    return !path.contains(':');
}

QString StatusMessage(const ISC_STATUS* status)
{
    QString text;
    char buffer[512];
    const ISC_STATUS* p = status;
    while (fb_interpret(buffer, sizeof buffer, &p)) {
        if (!text.isEmpty())
            text += "\n";
        text += QString::fromUtf8(buffer);
    }
    return text;
}

// CHAR columns arrive padded (in UTF8 databases to four bytes a character); trailing blanks never
// carry meaning in this system's data, so texts are read without them.
QString TrimEnd(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    text.truncate(end);
    return text;
}

// The statement type as Firebird reports it for a prepared statement.
int StatementType(const QSqlQuery& query)
{
    const QVariant handle = query.result()->handle();
    // The driver hands out the statement handle by value; its registered name varies with the headers.
    if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(isc_stmt_handle))
        throw EDatabaseError("O tipo da instrução SQL não pôde ser verificado.");
    isc_stmt_handle stmt = *static_cast<const isc_stmt_handle*>(handle.constData());
    ISC_STATUS_ARRAY status;
    char item = isc_info_sql_stmt_type;
    char buffer[16] = {};
    if (isc_dsql_sql_info(status, &stmt, 1, &item, sizeof buffer, buffer) || buffer[0] != isc_info_sql_stmt_type)
        throw EDatabaseError("O tipo da instrução SQL não pôde ser verificado: " + StatusMessage(status));
    const short length = short(isc_vax_integer(buffer + 1, 2));
    return int(isc_vax_integer(buffer + 3, length));
}

QSqlQuery Prepare(QSqlDatabase& db, const QString& sql, const TVariantArray& binds)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        throw EDatabaseError(ErrorText(q.lastError()));
    for (qsizetype i = 0; i < binds.size(); ++i)
        q.bindValue(int(i), Database::FromVariant(binds[i]));
    return q;
}

void Run(QSqlQuery& q)
{
    if (!q.exec())
        throw EDatabaseError(ErrorText(q.lastError()));
}
} // namespace

Database::Database(DatabaseSettings settings)
    : m_settings(std::move(settings)), m_connectionPrefix(QString("appserver-db%1-").arg(g_databaseCounter.fetchAndAddOrdered(1)))
{
}

Database::~Database()
{
    CloseThreadConnection();
}

bool Database::Exists() const
{
    return !IsLocalPath(m_settings.Path) || QFileInfo::exists(m_settings.Path);
}

void Database::Create() const
{
    if (IsLocalPath(m_settings.Path) && QFileInfo::exists(m_settings.Path))
        throw EDatabaseError("O banco de dados já existe: " + m_settings.Path);
    auto quoted = [](QString s) { return "'" + s.replace('\'', "''") + "'"; };
    QString sql = "CREATE DATABASE " + quoted(m_settings.Path) + " USER " + quoted(m_settings.User);
    if (!m_settings.Password.isEmpty())
        sql += " PASSWORD " + quoted(m_settings.Password);
    sql += " PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8";
    const QByteArray utf8 = sql.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, utf8.constData(), SQL_DIALECT_V6, nullptr))
        throw EDatabaseError("Não foi possível criar o banco de dados " + m_settings.Path + ": " + StatusMessage(status));
    isc_detach_database(status, &db);
}

void Database::SetForcedWrites(bool on) const
{
    const QByteArray path = m_settings.Path.toUtf8();
    const QByteArray user = m_settings.User.toUtf8();
    const QByteArray password = m_settings.Password.toUtf8();
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    if (!password.isEmpty())
        dpb.append(char(isc_dpb_password)).append(char(password.size())).append(password);
    dpb.append(char(isc_dpb_force_write)).append(char(1)).append(char(on ? 1 : 0));
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (isc_attach_database(status, short(path.size()), path.constData(), &db, short(dpb.size()), dpb.constData()))
        throw EDatabaseError("Não foi possível abrir o banco de dados " + m_settings.Path + ": " + StatusMessage(status));
    isc_detach_database(status, &db);
}

QSqlDatabase Database::Connection()
{
    const QString name = m_connectionPrefix + QString::number(quintptr(QThread::currentThreadId()), 16);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
        if (!db.open())
            throw EDatabaseError("Não foi possível abrir o banco de dados: " + ErrorText(db.lastError()));
        return db;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", name);
    t_connections.names.push_back(name);
    db.setDatabaseName(m_settings.Path);
    db.setUserName(m_settings.User);
    if (!m_settings.Password.isEmpty())
        db.setPassword(m_settings.Password);
    db.setConnectOptions("ISC_DPB_LC_CTYPE=UTF8");
    if (!db.open())
        throw EDatabaseError("Não foi possível abrir o banco de dados: " + ErrorText(db.lastError()));
    return db;
}

void Database::CloseThreadConnection()
{
    const QString name = m_connectionPrefix + QString::number(quintptr(QThread::currentThreadId()), 16);
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
    std::erase(t_connections.names, name);
}

void Database::Begin(QSqlDatabase& db)
{
    if (!db.transaction())
        throw EDatabaseError("Não foi possível iniciar a transação: " + ErrorText(db.lastError()));
}

void Database::Commit(QSqlDatabase& db)
{
    if (!db.commit())
        throw EDatabaseError("Não foi possível confirmar a transação: " + ErrorText(db.lastError()));
}

void Database::Rollback(QSqlDatabase& db) noexcept
{
    db.rollback();
}

QSqlQuery Database::Exec(QSqlDatabase& db, const QString& sql, const TVariantArray& binds)
{
    QSqlQuery q = Prepare(db, sql, binds);
    Run(q);
    return q;
}

QSqlQuery Database::Select(QSqlDatabase& db, const QString& sql, const TVariantArray& binds)
{
    QSqlQuery q = Prepare(db, sql, binds);
    if (StatementType(q) != isc_info_sql_stmt_select)
        throw EDatabaseError("Somente consultas (select) podem ser executadas por este método.");
    Run(q);
    return q;
}

Variant Database::Scalar(QSqlDatabase& db, const QString& sql, const TVariantArray& binds)
{
    QSqlQuery q = Exec(db, sql, binds);
    if (!q.next())
        return Variant::Null();
    return ToVariant(q.value(0), q.record().field(0).precision());
}

Variant Database::ToVariant(const QVariant& value, int scale)
{
    if (!value.isValid() || value.isNull())
        return Variant::Null();
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int: return value.toInt();
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return int64_t(value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double: return value.toDouble();
    case QMetaType::QDateTime: return FromQDateTime(value.toDateTime());
    case QMetaType::QDate: return FromQDate(value.toDate());
    case QMetaType::QTime: return FromQTime(value.toTime());
    case QMetaType::QByteArray: return value.toByteArray();
    case QMetaType::QString:
        if (scale > 0) {
            // Scaled numbers arrive as exact decimal text under the high-precision policy.
            Currency c;
            if (Currency::TryParse(value.toString(), c, TFormatSettings::EnUS()))
                return c;
        }
        return TrimEnd(value.toString());
    default: return value.toString();
    }
}

QVariant Database::FromVariant(const Variant& value)
{
    switch (value.Type()) {
    case TVarType::Empty:
    case TVarType::Null: return QVariant();
    case TVarType::Bool: return value.ToBool();
    case TVarType::Int8:
    case TVarType::Int16:
    case TVarType::Int32: return value.ToInt();
    case TVarType::Int64: return qlonglong(value.ToInt64());
    case TVarType::Double: return value.ToDouble();
    case TVarType::Currency: return value.ToCurrency().ToString(TFormatSettings::EnUS());
    case TVarType::DateTime: return ToQDateTime(value.ToDateTime());
    case TVarType::String: return value.ToString();
    case TVarType::Bytes: return value.ToBytes();
    case TVarType::Array:
    case TVarType::Packet: break;
    }
    throw EDatabaseError("Um valor do tipo " + value.TypeName() + " não pode ser gravado no banco de dados.");
}
