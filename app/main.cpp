#include "Aplicacao.h"
#include "FormatSettings.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQuickStyle>

#include <cstring>

int main(int argc, char** argv)
{
    TOpcoesAplicacao opcoes;
    for (int i = 1; i < argc; ++i)
        opcoes.AutoTeste = opcoes.AutoTeste || std::strcmp(argv[i], "--self-test") == 0;
    // The self-test needs no screen.
    if (opcoes.AutoTeste && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Varizo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Varizo"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // Every text, mask and message of the program is Brazilian Portuguese: dates, times and numbers
    // follow it whatever the device's own language ("14/12/2026", "2,5"), as they do in its tests.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TFormatSettings::SetCurrent(TFormatSettings::PtBR());
    return ExecutarAplicacao(opcoes);
}
