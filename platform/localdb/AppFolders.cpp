/*
 * Works out the program's folders from Qt's application paths, and lets each one be overridden
 * through a single process-wide state. DataFolder uses the executable's folder when a probe file
 * can be created there, and falls back to the per-user folder otherwise. The answer is cached.
 * Setting either folder clears the cache, so the next DataFolder call probes the disk again.
 */
#include "AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// Shared by every static method of AppFolders. An empty string in any field means the real
// location is used.
struct FolderState
{
    QString executableFolder;
    QString executableBaseName;
    QString userDataFolder;
    // DataFolder() probes the disk; the answer is kept until a location changes.
    QString cachedDataFolder;
};

FolderState& State()
{
    // A function-local static is built on first use, so the state exists before any setter or
    // getter runs.
    static FolderState state;
    return state;
}

} // namespace

QString AppFolders::ExecutableFolder()
{
    if (!State().executableFolder.isEmpty())
        return State().executableFolder;
    return QCoreApplication::applicationDirPath();
}

QString AppFolders::ExecutableBaseName()
{
    if (!State().executableBaseName.isEmpty())
        return State().executableBaseName;
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString AppFolders::UserDataFolder()
{
    QString folder = State().userDataFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The folder is created on every call, and its path is returned whether or not mkpath
    // succeeded.
    QDir().mkpath(folder);
    return folder;
}

QString AppFolders::DataFolder()
{
    FolderState& state = State();
    if (state.cachedDataFolder.isEmpty()) {
        const QString executableFolder = ExecutableFolder();
        // Example: if the executable's folder accepts a probe file, that folder is cached.
        // Otherwise the user data folder is cached, and it gets created. Either way the probe runs
        // only once until a setter clears the cache.
        state.cachedDataFolder = IsWritableFolder(executableFolder) ? executableFolder : UserDataFolder();
    }
    return state.cachedDataFolder;
}

void AppFolders::SetExecutableFolder(const QString& folder)
{
    State().executableFolder = folder;
    // Clearing the cache makes the next DataFolder call re-probe the new location instead of
    // answering the old folder.
    State().cachedDataFolder.clear();
}

void AppFolders::SetExecutableBaseName(const QString& name)
{
    // The base name plays no part in DataFolder, so the cached folder stays valid.
    State().executableBaseName = name;
}

void AppFolders::SetUserDataFolder(const QString& folder)
{
    State().userDataFolder = folder;
    State().cachedDataFolder.clear();
}

bool AppFolders::IsWritableFolder(const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    // Permission bits alone do not tell (read-only mounts, administrators), so try a real file.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".varizo-probe-XXXXXX")));
    // open() creates a real file with the XXXXXX replaced. QTemporaryFile removes it when the
    // probe goes out of scope, so the folder is left as it was.
    return probe.open();
}
