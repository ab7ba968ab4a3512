/*
 * Answers device questions through Qt's platform layer: whether calls can be placed, dialling a
 * number, and short texts that describe this machine.
 */
#include "ClassUtil_UX.h"

#include <QDesktopServices>
#include <QHostAddress>
#include <QHostInfo>
#include <QSysInfo>
#include <QUrl>

bool TUtilUX::VerificarServicoTelefonico()
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return true;
#else
    return false;
#endif
}

void TUtilUX::FazerLigacaoTelefonica(const QString& Numero)
{
    if (!VerificarServicoTelefonico())
        return;
    // Keeps digits and '+' only, so "(11) 9876-5432" dials "tel:1198765432".
    QString digitos;
    for (const QChar c : Numero)
        if (c.isDigit() || c == QLatin1Char('+'))
            digitos.append(c);
    QDesktopServices::openUrl(QUrl(QStringLiteral("tel:") + digitos));
}

QString TUtilUX::Device_Nome()
{
    // Cut to its first 15 characters.
    return QSysInfo::machineHostName().left(15);
}

QString TUtilUX::Device_Modelo()
{
    return QSysInfo::currentCpuArchitecture().toUpper();
}

QString TUtilUX::Device_Serie()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty())
        return {};
    // The first 8 bytes of the platform's id, upper-cased; empty where the platform gives none.
    return QString::fromLatin1(id.left(8)).toUpper();
}

QString TUtilUX::Device_OS()
{
    return QSysInfo::productType();
}

QString TUtilUX::Device_Versao()
{
    return QSysInfo::productVersion();
}

QString TUtilUX::Device_IP()
{
    // Blocks on a host lookup; the first IPv4 address found wins, else an empty string.
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return {};
}
