/*
 * Links cached-update datasets to the local database. ExecuteReader_DBLocal copies a query's
 * columns and rows into a new TClientDataSet. GetRecords uses it for the provider's SELECT and
 * hands back the packet. ApplyUpdates walks a delta and runs the insert, modify or delete
 * statement for each row through ExecuteForRow, which fills each named parameter from that row.
 * All rows share one transaction, and it is rolled back if any row fails.
 */
#include "SqliteProvider.h"

#include <ClientDataSet.h>
#include <Exceptions.h>

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The field type comes from the column's Qt type. Any type not listed, strings included, becomes
// ftString.
TFieldType FieldTypeOf(const QSqlField& field)
{
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
        return ftInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return ftLargeint;
    case QMetaType::Double:
    case QMetaType::Float:
        return ftFloat;
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::QByteArray:
        return ftBytes;
    default:
        return ftString;
    }
}

QStringList ParameterNames(const QString& sql)
{
    // The lookbehind rejects a colon that follows another colon or a word character. So ":ID" is a
    // parameter, but the name after "::" is not.
    static const QRegularExpression pattern(QStringLiteral(R"((?<![:\w]):([A-Za-z_][A-Za-z0-9_]*))"));
    QStringList names;
    for (auto it = pattern.globalMatch(sql); it.hasNext();) {
        const QString name = it.next().captured(1);
        // Duplicates are dropped case-insensitively, keeping the first spelling: ":ID ... :id"
        // yields only "ID".
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

} // namespace

std::unique_ptr<TClientDataSet> LocalDatabase::ExecuteReader_DBLocal(const QString& SQL)
{
    QSqlQuery query(conLocal());
    query.setForwardOnly(true);
    if (!query.exec(SQL))
        throw EDatabaseError(query.lastError().databaseText().isEmpty() ? query.lastError().text()
                                                                         : query.lastError().databaseText());
    auto table = std::make_unique<TClientDataSet>();
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        table->FieldDefs().Add(record.fieldName(i), FieldTypeOf(record.field(i)));
    table->CreateDataSet();
    while (query.next()) {
        table->Append();
        for (int i = 0; i < record.count(); ++i)
            table->Fields(i)->SetValue(FromSqlValue(query.value(i)));
        table->Post();
    }
    // Merging the change log makes the appended rows count as read rows rather than pending
    // inserts.
    table->MergeChangeLog();
    // Positions the caller on the first row.
    table->First();
    return table;
}

SqliteProvider::SqliteProvider(LocalDatabase& database, QString selectSql, TUpdateStatements statements)
    : m_database(database), m_selectSql(std::move(selectSql)), m_statements(std::move(statements))
{
}

TParams SqliteProvider::FetchParams()
{
    // This provider takes no parameters.
    return {};
}

TDataPacket SqliteProvider::GetRecords(const TParams&)
{
    // The temporary dataset is destroyed once its packet has been taken.
    return m_database.ExecuteReader_DBLocal(m_selectSql)->Data(false);
}

int ExecuteForRow(LocalDatabase& database, const QString& sql, const TDataPacket& packet, int row)
{
    QVariantMap values;
    for (const QString& name : ParameterNames(sql)) {
        const QString upper = name.toUpper();
        Variant value;
        // The prefix check ignores case, and the field name is what follows the first four
        // characters. Example: ":NEW_NOME" takes field NOME's current value, ":OLD_NOME" takes its
        // value as read, and ":NOME" takes the current value.
        if (upper.startsWith(QLatin1String("NEW_")))
            value = packet.Value(row, name.mid(4));
        else if (upper.startsWith(QLatin1String("OLD_")))
            value = packet.OldValue(row, packet.FieldIndex(name.mid(4)));
        else
            value = packet.Value(row, name);
        // The key keeps the spelling used in the SQL, so Bind turns it back into the same ":name".
        values.insert(name, ToSqlValue(value));
    }
    return database.Execute(sql, values);
}

TApplyResult SqliteProvider::ApplyUpdates(const TDataPacket& delta, int maxErrors)
{
    TApplyResult result;
    // A failure to begin is thrown to the caller before any row is tried.
    m_database.BeginTransaction();
    for (int row = 0; row < delta.RowCount(); ++row) {
        try {
            switch (delta.RowStatus(row)) {
            case usInserted:
                ExecuteForRow(m_database, m_statements.InsertSQL, delta, row);
                break;
            case usModified:
            case usDeleted: {
                const bool modified = delta.RowStatus(row) == usModified;
                // Modify and delete share the row-count check below. Only the statement differs.
                const QString& sql = modified ? m_statements.ModifySQL : m_statements.DeleteSQL;
                // A row someone else removed must not pass for stored.
                if (ExecuteForRow(m_database, sql, delta, row) == 0)
                    throw EDatabaseError(QStringLiteral("O registro não foi encontrado no banco de dados local."));
                break;
            }
            case usUnmodified:
                break;
            }
        } catch (const std::exception& e) {
            ++result.ErrorCount;
            result.Messages.append(ExceptionMessage(e));
            // A negative maxErrors means no limit. With maxErrors 0 the loop stops at the first
            // error; with 2 it stops after the third.
            if (maxErrors >= 0 && result.ErrorCount > maxErrors)
                break;
        }
    }
    // A single failed row undoes every row of the delta, including those that succeeded.
    if (result.ErrorCount > 0)
        m_database.Rollback();
    else
        m_database.Commit();
    return result;
}
