/*
 * Wraps one named Qt SQLite connection per object. The constructor registers a unique connection
 * name, and the connection opens lazily: every query method goes through conLocal, which opens the
 * file at FilePath on first use. Execute, Scalar and Rows prepare the text, bind named parameters,
 * execute, and turn any failure into EDatabaseError through Fail. ExecutaScriptLocal cuts a script
 * with SplitStatements and runs the pieces inside one transaction. FromSqlValue and ToSqlValue
 * convert values between Qt's QVariant and the program's Variant.
 */
#include "LocalDatabase.h"

#include "AppFolders.h"

#include <Exceptions.h>

#include <QAtomicInt>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Qt keeps connections in a registry keyed by name, so each instance needs its own name, such as
// varizo_local_0, then varizo_local_1. A relaxed atomic increment is enough because only
// uniqueness matters.
QString NextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("varizo_local_%1").arg(counter.fetchAndAddRelaxed(1));
}

// Prefers the database's own text, then the driver's text, then the combined text, so the thrown
// message is never empty while any of the three has content.
[[noreturn]] void Fail(const QSqlError& error)
{
    QString message = error.driverText();
    if (!error.databaseText().isEmpty())
        message = error.databaseText();
    if (message.isEmpty())
        message = error.text();
    throw EDatabaseError(message);
}

void Bind(QSqlQuery& query, const QVariantMap& params)
{
    // Keys are given without the colon: key "ID" binds ":ID" in the statement.
    for (auto it = params.begin(); it != params.end(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
}

} // namespace

LocalDatabase::LocalDatabase(const QString& filePath)
    : m_connectionName(NextConnectionName()), m_filePath(filePath)
{
    // Only registers the connection. The file name is set in Open, so the location is not fixed at
    // construction.
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
}

LocalDatabase::~LocalDatabase()
{
    {
        // The handle lives in an inner scope so that it is destroyed before removeDatabase,
        // because Qt expects no handle to the connection to exist when it is removed.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString LocalDatabase::FilePath() const
{
    if (!m_filePath.isEmpty())
        return m_filePath;
    // Without an explicit path, the path is recomputed on each call as
    // DataFolder()/VIDAVA_MOBILE_DB.
    return QDir(AppFolders::DataFolder()).filePath(QString::fromLatin1(FileName));
}

void LocalDatabase::Open()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // Once the connection is open, later folder changes do not move it until Close is called.
    if (db.isOpen())
        return;
    // The location is settled just before opening, as the folder may change until then.
    db.setDatabaseName(FilePath());
    // An open failure is thrown as EDatabaseError with the driver's message.
    if (!db.open())
        Fail(db.lastError());
}

void LocalDatabase::Close()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen())
        db.close();
}

bool LocalDatabase::IsOpen() const
{
    return QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase LocalDatabase::conLocal()
{
    // Every query method calls this, so any of them can throw when the file cannot be opened.
    Open();
    return QSqlDatabase::database(m_connectionName, false);
}

int LocalDatabase::Execute(const QString& sql, const QVariantMap& params)
{
    QSqlQuery query(conLocal());
    if (!query.prepare(sql))
        Fail(query.lastError());
    Bind(query, params);
    if (!query.exec())
        Fail(query.lastError());
    // This value is kept per object and is overwritten by every Execute, including those run by
    // ExecuteForRow.
    m_lastInsertId = query.lastInsertId();
    return query.numRowsAffected();
}

QVariant LocalDatabase::Scalar(const QString& sql, const QVariantMap& params)
{
    QSqlQuery query(conLocal());
    // Rows are only read forward, so Qt does not need to keep earlier ones.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        Fail(query.lastError());
    Bind(query, params);
    if (!query.exec())
        Fail(query.lastError());
    // Both a missing row and an SQL NULL give a null QVariant, which GetVersaoSchemaDBLocal treats
    // alike.
    return query.next() ? query.value(0) : QVariant();
}

std::vector<QVariantList> LocalDatabase::Rows(const QString& sql, const QVariantMap& params)
{
    QSqlQuery query(conLocal());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        Fail(query.lastError());
    Bind(query, params);
    if (!query.exec())
        Fail(query.lastError());
    std::vector<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        // The column count comes from the current record, and each row becomes a list of values in
        // column order.
        for (int i = 0; i < query.record().count(); ++i)
            row.append(query.value(i));
        rows.push_back(row);
    }
    return rows;
}

void LocalDatabase::BeginTransaction()
{
    QSqlDatabase db = conLocal();
    if (!db.transaction())
        Fail(db.lastError());
}

void LocalDatabase::Commit()
{
    QSqlDatabase db = conLocal();
    if (!db.commit())
        Fail(db.lastError());
}

void LocalDatabase::Rollback()
{
    // Rollback does not go through conLocal, so it never opens a closed connection and never
    // throws. A failed rollback goes unreported.
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen())
        db.rollback();
}

void LocalDatabase::ExecutaScriptLocal(const QString& Script)
{
    // This flag records whether BeginTransaction succeeded, so a failure while beginning does not
    // roll back a transaction that never started.
    bool started = false;
    try {
        BeginTransaction();
        started = true;
        for (const QString& statement : SplitStatements(Script)) {
            // Each statement runs unprepared and without parameters, on the same connection as the
            // transaction.
            QSqlQuery query(conLocal());
            if (!query.exec(statement))
                Fail(query.lastError());
        }
        Commit();
    } catch (const std::exception&) {
        if (started)
            Rollback();
        // Any failure, including an EDatabaseError, is replaced by this fixed message. The
        // driver's text does not reach the caller.
        throw Exception(QStringLiteral("Falha ao executar Script"));
    }
}

QString LocalDatabase::GetVersaoSchemaDBLocal()
{
    try {
        // Only the first row is read. Any error, such as a missing table, answers an empty string
        // instead of throwing.
        const QVariant value = Scalar(QStringLiteral("select VERSAO_CVDB from CONTROLE_VERSAO_DB"));
        return value.isNull() ? QString() : value.toString();
    } catch (const std::exception&) {
        return {};
    }
}

// Scans character by character. Text inside quotes, backticks, brackets and comments is copied
// unchanged, so semicolons there do not split. Example: "create table A(x); ; insert into A
// values('a;b')" gives two statements; the empty piece between the semicolons is dropped. A
// doubled quote, as in 'it''s', closes and reopens the literal, so it is still copied whole. An
// unclosed quote runs to the end of the script.
QStringList LocalDatabase::SplitStatements(const QString& script)
{
    QStringList statements;
    QString current;
    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            current += c;
            for (++i; i < n; ++i) {
                current += script[i];
                if (script[i] == close)
                    break;
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            // A line comment is copied up to and including its newline, so the statement's text
            // keeps its line structure.
            while (i < n && script[i] != QLatin1Char('\n'))
                current += script[i++];
            if (i < n)
                current += script[i];
        } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            // An unclosed block comment takes the rest of the script.
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            current += script.mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char(';')) {
            // The semicolon itself is not kept, and a statement is trimmed before it is added.
            if (!current.trimmed().isEmpty())
                statements.append(current.trimmed());
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

Variant FromSqlValue(const QVariant& value)
{
    // Both an invalid QVariant and an SQL NULL become Variant::Null.
    if (!value.isValid() || value.isNull())
        return Variant::Null();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
        // Char and Short are widened to int.
        return Variant(value.toInt());
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        // UInt goes to int64, so values above the int range keep their sign.
        return Variant(int64_t(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Variant(value.toDouble());
    case QMetaType::Bool:
        return Variant(value.toBool());
    case QMetaType::QByteArray:
        return Variant(value.toByteArray());
    default:
        // Every other type, strings included, is carried as text.
        return Variant(value.toString());
    }
}

QVariant ToSqlValue(const Variant& value)
{
    switch (value.Type()) {
    case TVarType::Empty:
    case TVarType::Null:
        return QVariant();
    case TVarType::Bool:
        // Booleans are stored as the integers 1 and 0.
        return QVariant(value.ToBool() ? 1 : 0);
    case TVarType::Int8:
    case TVarType::Int16:
    case TVarType::Int32:
    case TVarType::Int64:
        return QVariant(qlonglong(value.ToInt64()));
    case TVarType::Double:
    case TVarType::Currency:
    case TVarType::DateTime:
        // Currency and DateTime values are stored as doubles.
        return QVariant(value.ToDouble());
    case TVarType::Bytes:
        return QVariant(value.ToBytes());
    default:
        return QVariant(value.ToString());
    }
}
