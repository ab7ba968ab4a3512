/*
 * Turns a screen's view name into a QML resource and creates that view with the screen as both its
 * "screen" and "form" properties. The view stays a child of the container until it is removed or
 * this host is destroyed.
 */
#include "HospedeiroViewsQml.h"

#include "Exceptions.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

THospedeiroViewsQml::THospedeiroViewsQml(QQmlEngine& engine, QQuickItem* container)
    : FEngine(engine), FContainer(container)
{
}

THospedeiroViewsQml::~THospedeiroViewsQml()
{
    for (const auto& v : std::as_const(FViews))
        delete v.data();
}

QString THospedeiroViewsQml::UrlView(const QString& nome)
{
    // Each UI folder is its own module under Varizo/ (Varizo/Login, Varizo/Screens...); a view is
    // found by its file name, so a screen never states which folder it lives in.
    static const QHash<QString, QString> views = [] {
        QHash<QString, QString> r;
        QDirIterator it(QStringLiteral(":/qt/qml/Varizo"), {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            r.insert(QFileInfo(caminho).completeBaseName(), QStringLiteral("qrc") + caminho);
        }
        return r;
    }();
    // A name with no file falls back to the top folder, so the component below reports the load
    // error.
    return views.value(nome, QStringLiteral("qrc:/qt/qml/Varizo/%1.qml").arg(nome));
}

void THospedeiroViewsQml::CriarView(TFPai* Form)
{
    QQmlComponent componente(&FEngine, QUrl(UrlView(Form->NomeView())));
    if (componente.isError())
        throw Exception(QStringLiteral("Falha ao carregar a tela %1: %2").arg(Form->NomeView(), componente.errorString()));
    QObject* objeto = componente.createWithInitialProperties({{QStringLiteral("screen"), QVariant::fromValue<QObject*>(Form)}, {QStringLiteral("form"), QVariant::fromValue<QObject*>(Form)}});
    auto* item = qobject_cast<QQuickItem*>(objeto);
    if (!item) {
        delete objeto;
        throw Exception(QStringLiteral("Falha ao criar a tela %1: %2").arg(Form->NomeView(), componente.errorString()));
    }
    // C++ ownership keeps the engine's garbage collector off the view; the QObject parent makes
    // the container's deletion take the view with it.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParentItem(FContainer);
    item->setParent(FContainer);
    // A second view for the same screen replaces the entry; the earlier item stays a child of the
    // container.
    FViews.insert(Form, item);
}

void THospedeiroViewsQml::RemoverView(TFPai* Form)
{
    if (QQuickItem* item = FViews.take(Form)) {
        // Hidden at once and deleted once control is back in the event loop, so a view removed
        // from its own handler is not freed under it.
        item->setVisible(false);
        item->deleteLater();
    }
}

QQuickItem* THospedeiroViewsQml::View(TFPai* Form) const
{
    return FViews.value(Form);
}
