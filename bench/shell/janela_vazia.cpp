// The baseline of the cold-start figure: the smallest Qt Quick program that shows a window, built
// with nothing but Qt Quick so that it pays none of the client's own libraries.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { visible: true; width: 1024; height: 720 }");
    auto* janela = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!janela)
        return 1;
    QObject::connect(janela, &QQuickWindow::frameSwapped, [] {
        std::fputs("quadro\n", stdout);
        std::fflush(stdout);
        std::_Exit(0);
    });
    return QGuiApplication::exec();
}
