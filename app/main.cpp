#include "Aplicacao.h"

#include <QGuiApplication>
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
    return ExecutarAplicacao(opcoes);
}
