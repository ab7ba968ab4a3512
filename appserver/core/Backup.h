#pragma once

#include "Database.h"

#include <QString>
#include <QStringList>

// Backups through Firebird's gbak tool. gbak reads the database in one snapshot transaction, so a
// backup taken while instances write is consistent. The password goes to gbak in its environment
// (ISC_PASSWORD), never on its command line, where any user of the machine could read it.
struct BackupOutcome
{
    QString File;        // the backup written
    qint64 Bytes = 0;
    qint64 Milliseconds = 0;
    QStringList Removed; // older backups removed to keep the count
};

// Backs the database up to target. A target that is a folder (existing, or ending in '/') receives
// erp-YYYYMMDD-HHMMSS.fbk, and keep > 0 then removes the oldest erp-*.fbk of that folder beyond the
// newest keep. The backup is written under a temporary name and renamed when gbak succeeded, so a
// failed run never leaves a file that looks like a backup. Throws Exception with gbak's output.
[[nodiscard]] BackupOutcome BackupDatabase(const DatabaseSettings& database, const QString& target, int keep = 0);

// Restores a backup into a new database (refused when it exists). Throws Exception with gbak's output.
[[nodiscard]] qint64 RestoreDatabase(const DatabaseSettings& database, const QString& backupFile);
