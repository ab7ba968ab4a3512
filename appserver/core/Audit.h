#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class CallContext;
class Database;

// A table whose every insert, change and delete leaves a row in AUDITORIA, written by a trigger in
// the same transaction. The expressions are PSQL over the trigger's new./old. row (on an insert
// old.* is null, on a delete new.*), for example "coalesce(new.CICLO_X, old.CICLO_X)".
struct AuditedTable
{
    QString Table;
    QString Key;     // the key column
    QString Cycle;   // the cycle the row belongs to (listing by cycle); empty: none
    QString Record;  // the record the row belongs to; empty: none
    QString Kind;    // what kind of row it is (a small integer); empty: none
    QString Company; // the row's company when no session marked the transaction; empty: none
};

// Drops the triggers this server made (before schema scripts run, so a script may change an audited
// column) and (re)creates one per existing audited table from its current columns.
void DropAuditTriggers(Database& db);
void EnsureAuditTriggers(Database& db, const QList<AuditedTable>& tables);

// Marks the transaction with the calling session (user, company, session identifier), so the rows the
// triggers write name who made the change and from which device. Call first in a write transaction.
void MarkAuditSession(QSqlDatabase& db, const CallContext& ctx);

// Deletes the rows older than `before`; only the database owner's connection may (the trail refuses
// everyone else). Returns how many went.
int PurgeAudit(Database& db, const QDateTime& before);

// CAMPOS_AUDIT as [[column, old, new], ...]; a null value is a JSON null.
// Stored form: one line per column, "NAME\tOLD\tNEW"; in the values \ is written \\, a tab \t, a line
// break \n, a carriage return \r, and null is \N.
[[nodiscard]] QJsonArray AuditChanges(const QString& stored);
