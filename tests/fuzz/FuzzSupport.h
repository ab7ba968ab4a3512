#pragma once

// What every harness shares: the input as text, the locale the program runs with, and a stop that
// names the broken promise (libFuzzer keeps the input that caused it).

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QString Text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline void Setup()
{
    setenv("TZ", "UTC", 1);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

[[noreturn]] inline void Fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "fuzz: %s %s\n", what, detail.left(300).toUtf8().constData());
    std::abort();
}

} // namespace fuzz
