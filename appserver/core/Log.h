#pragma once

#include <QString>

// The server's log: one line per event on standard error, each with its level. Under systemd (the
// journal holds standard error) the level is the "<N>" prefix the journal reads; elsewhere a word.
// Control characters, line breaks among them, become '?' so that no caller can split an event.
// Never pass a password, a token or a client's data: method names, statuses, times, paths.
enum class LogLevel { Error = 3, Warning = 4, Notice = 5, Info = 6 };

void LogLine(LogLevel level, const QString& text);

// Qt's own messages (the SQL driver's warnings...) go through LogLine too.
void InstallLogMessageHandler();
