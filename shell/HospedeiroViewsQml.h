/*
 * Keeps one QML view per screen, keyed by the screen and created inside one container item.
 */
#pragma once

#include "UPaiPrincipal.h"

#include <QHash>
#include <QPointer>
#include <QString>

class QQmlEngine;
class QQuickItem;

// Builds each screen's QML view (qrc:/qt/qml/Varizo/<NomeView>.qml) inside LayoutContainer.
class THospedeiroViewsQml : public IHospedeiroViews
{
public:
    THospedeiroViewsQml(QQmlEngine& engine, QQuickItem* container);
    ~THospedeiroViewsQml() override;

    void CriarView(TFPai* Form) override;
    void RemoverView(TFPai* Form) override;
    [[nodiscard]] QQuickItem* View(TFPai* Form) const;

    [[nodiscard]] static QString UrlView(const QString& nome);

private:
    QQmlEngine& FEngine;
    QPointer<QQuickItem> FContainer;
    // QPointer entries: a view deleted with its container reads as null instead of dangling.
    QHash<TFPai*, QPointer<QQuickItem>> FViews;
};
