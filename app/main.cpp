#include "Aplicacao.h"
#include "UFCad_CicloProdutivo.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VarizoPlugin)

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Varizo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Varizo"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    TFCad_CicloProdutivo::RegistrarNaHome();
    return ExecutarAplicacao();
}
