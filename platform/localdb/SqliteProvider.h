#pragma once

#include "LocalDatabase.h"

#include <DataProvider.h>

#include <QString>

// The statements that store a cached-update query's changes. Parameters are named after the
// fields: ":NEW_X" the row's new value, ":OLD_X" the value it had when read, ":X" the current one.
struct TUpdateStatements
{
    QString InsertSQL;
    QString ModifySQL;
    QString DeleteSQL;
    QString FetchRowSQL;
};

// A provider over the local database: the rows of one SELECT, and deltas stored through the given
// statements with every value bound as a parameter, all rows of a delta in one transaction.
class SqliteProvider : public IDataProvider
{
public:
    SqliteProvider(LocalDatabase& database, QString selectSql, TUpdateStatements statements);

    [[nodiscard]] TParams FetchParams() override;
    [[nodiscard]] TDataPacket GetRecords(const TParams& params) override;
    [[nodiscard]] TApplyResult ApplyUpdates(const TDataPacket& delta, int maxErrors) override;

    [[nodiscard]] const TUpdateStatements& Statements() const { return m_statements; }
    [[nodiscard]] const QString& SelectSql() const { return m_selectSql; }

private:
    LocalDatabase& m_database;
    QString m_selectSql;
    TUpdateStatements m_statements;
};

// Runs a statement with the parameters its text names, taken from one row of a packet.
int ExecuteForRow(LocalDatabase& database, const QString& sql, const TDataPacket& packet, int row);
