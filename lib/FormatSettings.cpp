/*
 * Builds number and date settings from a locale or from two fixed presets, and keeps one
 * program-wide copy behind a mutex. Current creates that copy from the system locale on first use.
 * SetCurrent overwrites the copy in place, so a reference handed out earlier by Current sees the
 * new values.
 */
#include "FormatSettings.h"

#include <mutex>

namespace {
std::mutex g_mutex;
TFormatSettings* g_current = nullptr;

// Turns a Qt date pattern ("dd/MM/yyyy") into the program's own ("dd/mm/yyyy").
QString ShortDateFrom(const QLocale& locale)
{
    // Qt's month letter M becomes m, and other characters pass through. For example "d/M/yy" turns
    // into "d/m/yy", and the check below then widens it to "d/m/yyyy".
    QString qt = locale.dateFormat(QLocale::ShortFormat);
    QString out;
    for (QChar c : qt) {
        if (c == 'M')
            out += 'm';
        else
            out += c;
    }
    if (!out.contains("yyyy"))
        out.replace("yy", "yyyy");
    return out;
}
} // namespace

TFormatSettings TFormatSettings::FromLocale(const QLocale& locale)
{
    TFormatSettings fs;
    fs.DecimalSeparator = locale.decimalPoint().at(0);
    fs.ThousandSeparator = locale.groupSeparator().isEmpty() ? QChar(' ') : locale.groupSeparator().at(0);
    fs.ShortDateFormat = ShortDateFrom(locale);
    // The first non-letter of the converted pattern, such as '/' in "dd/mm/yyyy", becomes the date
    // separator. A pattern without one keeps the default '/'.
    for (QChar c : fs.ShortDateFormat) {
        if (!c.isLetter()) {
            fs.DateSeparator = c;
            break;
        }
    }
    fs.TimeSeparator = ':';
    return fs;
}

TFormatSettings TFormatSettings::PtBR()
{
    return TFormatSettings{};
}

TFormatSettings TFormatSettings::EnUS()
{
    TFormatSettings fs;
    fs.DecimalSeparator = '.';
    fs.ThousandSeparator = ',';
    fs.DateSeparator = '/';
    fs.TimeSeparator = ':';
    fs.ShortDateFormat = "mm/dd/yyyy";
    return fs;
}

const TFormatSettings& TFormatSettings::Current()
{
    std::lock_guard lock(g_mutex);
    if (!g_current)
        g_current = new TFormatSettings(FromLocale(QLocale::system()));
    return *g_current;
}

void TFormatSettings::SetCurrent(const TFormatSettings& settings)
{
    std::lock_guard lock(g_mutex);
    if (!g_current)
        g_current = new TFormatSettings(settings);
    else
        *g_current = settings;
}
