/*
 * Writes each log line to standard error in a single write with a level prefix, and routes Qt's
 * own messages through the same function.
 */
#include "Log.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {
const char* LevelWord(LogLevel level)
{
    switch (level) {
    case LogLevel::Error: return "error";
    case LogLevel::Warning: return "warning";
    case LogLevel::Notice: return "notice";
    case LogLevel::Info: break;
    }
    return "info";
}

bool ToJournal()
{
    // Read once, so whether JOURNAL_STREAM was set at the first call decides the prefix form for
    // every later line.
    static const bool journal = std::getenv("JOURNAL_STREAM") != nullptr;
    return journal;
}
} // namespace

void LogLine(LogLevel level, const QString& text)
{
    QByteArray line = text.toUtf8();
    // The cast makes UTF-8 multibyte sequences pass, since their bytes are 128 or above; only
    // bytes below 32 and 127 are replaced.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = '?';
    // One write per line, so lines of concurrent threads never interleave.
    const QByteArray prefix = ToJournal() ? QByteArray("<") + QByteArray::number(int(level)) + ">"
                                          : QByteArray(LevelWord(level)) + ": ";
    // The prefix is "<4>" for a warning under the journal (the LogLevel value), and "warning: "
    // otherwise.
    const QByteArray out = prefix + line + "\n";
    std::fwrite(out.constData(), 1, size_t(out.size()), stderr);
    std::fflush(stderr);
}

void InstallLogMessageHandler()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        switch (type) {
        // Debug messages are dropped, and critical and fatal ones are both logged at error level.
        case QtDebugMsg: return;
        case QtInfoMsg: LogLine(LogLevel::Info, message); return;
        case QtWarningMsg: LogLine(LogLevel::Warning, message); return;
        case QtCriticalMsg:
        case QtFatalMsg: LogLine(LogLevel::Error, message); return;
        }
    });
}
