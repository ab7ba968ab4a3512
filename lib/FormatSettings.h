#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

// Number and date separators of the running program, built from the system locale.
// Tests set them explicitly so they never depend on the machine's locale.
struct TFormatSettings
{
    QChar DecimalSeparator = ',';
    QChar ThousandSeparator = '.';
    QChar DateSeparator = '/';
    QChar TimeSeparator = ':';
    QString ShortDateFormat = "dd/mm/yyyy";
    QString ShortTimeFormat = "hh:nn";
    QString LongTimeFormat = "hh:nn:ss";

    static TFormatSettings FromLocale(const QLocale& locale);
    static TFormatSettings PtBR();
    static TFormatSettings EnUS();

    // The program-wide settings (the system locale's unless a test sets them).
    static const TFormatSettings& Current();
    static void SetCurrent(const TFormatSettings& settings);
};
