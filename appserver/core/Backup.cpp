/*
 * Backs up and restores a Firebird database by running gbak as a child process, with the
 * credentials taken from DatabaseSettings. BackupDatabase writes into a ".part" file and renames
 * it only after gbak succeeds, so the final name only ever holds a finished copy. When the target
 * is a folder, the copy is named by UTC time and copies beyond keep are pruned, oldest first.
 * RestoreDatabase refuses a local target file that already exists and lets gbak create the
 * database.
 */
#include "Backup.h"

#include "Exceptions.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <csignal>
#include <pthread.h>

namespace {
QString Gbak()
{
    // gbak is looked up on PATH at each run; if it is not there, the call throws before anything
    // is written.
    const QString gbak = QStandardPaths::findExecutable("gbak");
    if (gbak.isEmpty())
        throw Exception("gbak não encontrado (pacote firebird3.0-utils)");
    return gbak;
}

void RunGbak(const DatabaseSettings& database, const QStringList& args)
{
    QProcess gbak;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The credentials go through the environment, not the argument list. An empty password removes
    // any inherited ISC_PASSWORD.
    env.insert("ISC_USER", database.User);
    if (database.Password.isEmpty())
        env.remove("ISC_PASSWORD");
    else
        env.insert("ISC_PASSWORD", database.Password);
    gbak.setProcessEnvironment(env);
    // Both output streams are merged so the failure message carries whatever gbak printed.
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    // The server blocks its stop signals in every thread (one thread waits for them); gbak must not
    // inherit that, or it could not be stopped.
    gbak.setChildProcessModifier([] {
        sigset_t none;
        sigemptyset(&none);
        pthread_sigmask(SIG_SETMASK, &none, nullptr);
    });
    gbak.start(Gbak(), args);
    if (!gbak.waitForStarted(30000))
        throw Exception("gbak não pôde ser iniciado");
    // There is no time limit on the run itself; only the start is bounded, at 30 seconds.
    gbak.waitForFinished(-1);
    if (gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0)
        throw Exception("gbak falhou: " + QString::fromLocal8Bit(gbak.readAll()).trimmed());
}

// A trailing slash names a folder even before it exists; otherwise an existing directory counts as
// a folder.
bool NamesFolder(const QString& target)
{
    return target.endsWith('/') || QFileInfo(target).isDir();
}
} // namespace

BackupOutcome BackupDatabase(const DatabaseSettings& database, const QString& target, int keep)
{
    QElapsedTimer timer;
    timer.start();
    BackupOutcome outcome;
    const bool folder = NamesFolder(target);
    if (folder) {
        if (!QDir().mkpath(target))
            throw Exception("não foi possível criar a pasta de cópias: " + target);
        // The UTC timestamp makes name order match time order, for example erp-20240101-000000.fbk
        // before erp-20240102-000000.fbk, which the pruning below relies on.
        outcome.File = QDir(target).absoluteFilePath(
            "erp-" + QDateTime::currentDateTimeUtc().toString("yyyyMMdd-HHmmss") + ".fbk");
    }
    else
        outcome.File = QFileInfo(target).absoluteFilePath();
    const QString partial = outcome.File + ".part";
    // Clears a partial file left by an earlier failed run.
    QFile::remove(partial);
    try {
        // -g: no garbage collection on the way (it would slow the instances that are writing).
        RunGbak(database, {"-b", "-g", database.Path, partial});
    }
    catch (...) {
        QFile::remove(partial);
        throw;
    }
    // QFile::rename does not overwrite, so an existing copy with the final name is removed first.
    QFile::remove(outcome.File);
    if (!QFile::rename(partial, outcome.File))
        throw Exception("não foi possível dar o nome final à cópia: " + outcome.File);
    outcome.Bytes = QFileInfo(outcome.File).size();
    // A keep of 0 or less turns pruning off. Names sort newest first, so with keep 3 and five
    // copies, the entries from index 3 on, the two oldest, are removed, and only files actually
    // deleted are reported.
    if (folder && keep > 0) {
        const QFileInfoList all =
            QDir(target).entryInfoList({"erp-*.fbk"}, QDir::Files, QDir::Name | QDir::Reversed);
        for (qsizetype i = keep; i < all.size(); ++i)
            if (QFile::remove(all[i].absoluteFilePath()))
                outcome.Removed << all[i].absoluteFilePath();
    }
    outcome.Milliseconds = timer.elapsed();
    return outcome;
}

qint64 RestoreDatabase(const DatabaseSettings& database, const QString& backupFile)
{
    QElapsedTimer timer;
    timer.start();
    if (!QFileInfo::exists(backupFile))
        throw Exception("cópia não encontrada: " + backupFile);
    // A path containing ':' is taken as one on a server and is not checked locally; gbak -c fails
    // there itself.
    if (!database.Path.contains(':') && QFileInfo::exists(database.Path))
        throw Exception("o banco de dados de destino já existe: " + database.Path);
    // -c creates and fails when the database exists, also on a server.
    RunGbak(database, {"-c", backupFile, database.Path});
    return timer.elapsed();
}
