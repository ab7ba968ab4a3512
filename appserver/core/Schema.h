#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

struct SchemaScript
{
    QString Name; // file name, the order key
    QString Text;
};

// Splits a script at its terminator (";" until a "SET TERM" changes it), outside quotes and comments.
// Comments are dropped; isql-only commands (COMMIT, SET SQL DIALECT, SET NAMES, SET AUTODDL) are
// skipped. Throws Exception for an unterminated quote or comment.
[[nodiscard]] QStringList SplitSqlScript(const QString& text);

// The scripts built into the executable (":/appserver/schema/*.sql"), sorted by name.
[[nodiscard]] QList<SchemaScript> BuiltInSchemaScripts();
// The *.sql files of a folder, sorted by name.
[[nodiscard]] QList<SchemaScript> SchemaScriptsInFolder(const QString& folder);

// Applies, in order, every script the database has not recorded in SCHEMA_SCRIPT yet; each statement
// commits on its own. Returns the names applied. Throws Exception naming the script and statement.
QStringList ApplySchema(Database& database, const QList<SchemaScript>& scripts);
