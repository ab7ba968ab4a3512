#pragma once

#include <QString>

// Where the program keeps its files: beside the executable, or in the per-user data folder when
// the executable's folder cannot be written (an installed package).
class AppFolders
{
public:
    // The executable's folder and its file name without extension ("Varizo").
    [[nodiscard]] static QString ExecutableFolder();
    [[nodiscard]] static QString ExecutableBaseName();

    // The executable's folder when files can be created in it, otherwise the user's data folder.
    [[nodiscard]] static QString DataFolder();
    // The per-user application-data folder (created on demand).
    [[nodiscard]] static QString UserDataFolder();

    // Tests point these at temporary folders; an empty text restores the real location.
    static void SetExecutableFolder(const QString& folder);
    static void SetExecutableBaseName(const QString& name);
    static void SetUserDataFolder(const QString& folder);

    // Whether a file can be created in the folder (creating the folder when missing).
    [[nodiscard]] static bool IsWritableFolder(const QString& folder);
};
