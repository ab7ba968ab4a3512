#include "Aplicacao.h"

#include <QGuiApplication>
#include <QQuickStyle>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Varizo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Varizo"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    return ExecutarAplicacao();
}
