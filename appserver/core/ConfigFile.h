#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

// The server's configuration file: one "key = value" a line, the key being a command-line option's
// long name without its dashes ("listen = 0.0.0.0:5700"); a flag takes true or false. Blank lines and
// lines starting with '#' are skipped. Returns arguments (the program's name first) with the file's
// settings placed before the command line's own, so that where both set an option the command line
// wins. An unknown key, a key of notAllowed (the one-shot actions) or a line without '=' is refused
// with an Exception naming the file and line, so that a mistyped key never goes unnoticed.
[[nodiscard]] QStringList ArgumentsWithConfigFile(const QStringList& arguments, const QList<QCommandLineOption>& options,
                                                  const QString& file, const QStringList& notAllowed = {});

// A secret (a password) read from a file: its first line. Refused (Exception) when the file may be
// read by anyone but its owner, since then it is no secret.
[[nodiscard]] QString ReadSecretFile(const QString& path);
