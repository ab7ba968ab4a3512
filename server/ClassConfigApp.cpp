/*
 * Reads facts about the local device from the operating system and keeps one global application
 * configuration. TDispositivo fills each value on first request and caches it in its fields. Name
 * and system name count as unread while empty, so a failed read is tried again. Serial and IP use
 * flags instead, so they are read only once even when the result is empty. ConfigApp creates the
 * global instance when it is first asked for, and SetConfigApp replaces it.
 */
#include "ClassConfigApp.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/statvfs.h>
#endif

QString TDispositivo::Nome()
{
    if (FNome.isEmpty()) {
#ifdef Q_OS_WIN
        wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
        // On success, size is the character count without the terminating null, so the copy leaves
        // the null out.
        if (GetComputerNameW(buffer, &size))
            FNome = QString::fromWCharArray(buffer, int(size));
#else
        FNome = QSysInfo::machineHostName();
#endif
        // The network name of the device is at most 15 characters, as the server records it.
        FNome = FNome.left(15);
    }
    return FNome;
}

QString TDispositivo::Modelo()
{
    if (FModelo.isEmpty())
        FModelo = QStringLiteral("WIN32");
    return FModelo;
}

QString TDispositivo::Serial()
{
    // An empty FSerial is a valid result, so the flag alone marks the read as done.
    if (!FSerialLido) {
        FSerialLido = true;
        quint32 serial = 0;
#ifdef Q_OS_WIN
        wchar_t windowsDir[MAX_PATH] = {};
        // The first character is used as the drive letter: "C:\Windows" gives the root "C:\". A
        // result of 0, which means failure, or a shorter path skips the lookup.
        if (GetWindowsDirectoryW(windowsDir, MAX_PATH) >= 3) {
            wchar_t root[4] = {windowsDir[0], L':', L'\\', 0};
            DWORD volumeSerial = 0;
            if (GetVolumeInformationW(root, nullptr, 0, &volumeSerial, nullptr, nullptr, nullptr, 0))
                serial = quint32(volumeSerial);
        }
#else
        // The file-system identifier of the root volume plays the part of the volume serial.
        struct statvfs info{};
        if (statvfs("/", &info) == 0)
            serial = quint32(info.f_fsid & 0xFFFFFFFFu);
#endif
        // A serial of 0x1A2B3C gives "001A2B3C". A serial of 0 means none was found and gives an
        // empty string.
        FSerial = serial == 0 ? QString() : QStringLiteral("%1").arg(serial, 8, 16, QLatin1Char('0')).toUpper();
    }
    return FSerial;
}

QString TDispositivo::SistemaOperacional()
{
    if (FSistemaOperacional.isEmpty()) {
#ifdef Q_OS_WIN
        FSistemaOperacional = QStringLiteral("Windows");
#else
        FSistemaOperacional = QSysInfo::prettyProductName();
#endif
        bool ok = false;
        // "10.0" parses to 10.0, but a version such as "11.2.1" fails to parse and leaves the
        // version unchanged.
        const double versao = QSysInfo::productVersion().toDouble(&ok);
        if (ok)
            FSistemaOperacional_Versao = Currency::FromDouble(versao);
    }
    return FSistemaOperacional;
}

QString TDispositivo::IP()
{
    if (!FIPLido) {
        FIPLido = true;
        const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
        // The first IPv4 address in the resolved list wins. If there is none, FIP stays empty and,
        // with the flag already set, is never looked up again.
        for (const QHostAddress& a : info.addresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                FIP = a.toString();
                break;
            }
        }
    }
    return FIP;
}

namespace {
std::unique_ptr<TConfigApp>& GlobalConfig()
{
    static std::unique_ptr<TConfigApp> config;
    return config;
}
} // namespace

TConfigApp* ConfigApp()
{
    // An instance is created here when none was set or after SetConfigApp(nullptr).
    if (!GlobalConfig())
        GlobalConfig() = std::make_unique<TConfigApp>();
    return GlobalConfig().get();
}

void SetConfigApp(std::unique_ptr<TConfigApp> config)
{
    // The previous instance is destroyed, so pointers returned earlier by ConfigApp stop being
    // valid.
    GlobalConfig() = std::move(config);
}
