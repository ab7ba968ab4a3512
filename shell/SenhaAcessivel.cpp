#include "SenhaAcessivel.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// TextInput.Normal; every other echo mode (Password, NoEcho, PasswordEchoOnEdit) hides the text.
constexpr int EcoNormal = 0;

bool EscondeTexto(const QObject* objeto)
{
    return objeto->inherits("QQuickTextInput") && objeto->property("echoMode").toInt() != EcoNormal;
}

class TSenhaAcessivel final : public QAccessibleObject
{
public:
    explicit TSenhaAcessivel(QQuickItem* item) : QAccessibleObject(item) {}

    [[nodiscard]] QWindow* window() const override { return Item()->window(); }

    [[nodiscard]] QAccessibleInterface* parent() const override
    {
        QQuickWindow* janela = Item()->window();
        for (QQuickItem* p = Item()->parentItem(); p; p = p->parentItem()) {
            if (janela && p == janela->contentItem())
                break;
            if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(p))
                return i;
        }
        return janela ? QAccessible::queryAccessibleInterface(janela) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    [[nodiscard]] QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        // The name and description the view gave (Accessible.name: the caption); the value is never told.
        if (t != QAccessible::Name && t != QAccessible::Description)
            return {};
        const char* propriedade = t == QAccessible::Name ? "name" : "description";
        for (QObject* filho : Item()->children())
            if (filho->inherits("QQuickAccessibleAttached"))
                return filho->property(propriedade).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    [[nodiscard]] QRect rect() const override
    {
        const QQuickItem* item = Item();
        const QQuickWindow* janela = item->window();
        if (!janela)
            return {};
        const QRectF cena = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return {janela->mapToGlobal(cena.topLeft().toPoint()), cena.size().toSize()};
    }

    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::EditableText; }

    [[nodiscard]] QAccessible::State state() const override
    {
        const QQuickItem* item = Item();
        QAccessible::State s;
        s.editable = true;
        s.passwordEdit = true;
        s.focusable = true;
        s.focused = item->hasActiveFocus();
        s.invisible = !item->isVisible();
        s.disabled = !item->isEnabled();
        s.readOnly = item->property("readOnly").toBool();
        return s;
    }

private:
    [[nodiscard]] QQuickItem* Item() const { return static_cast<QQuickItem*>(object()); }
};

// A text input asked for before its echo mode was bound (the view sets its accessible name first)
// got Qt Quick's interface; when it turns into a password field, that interface is dropped so the
// next question comes back here.
class TVigiaDeEco final : public QObject
{
    Q_OBJECT
public:
    explicit TVigiaDeEco(QObject* campo) : QObject(campo)
    {
        const QMetaObject* mo = campo->metaObject();
        const QMetaProperty eco = mo->property(mo->indexOfProperty("echoMode"));
        if (eco.hasNotifySignal())
            connect(campo, eco.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot("EcoMudou()")));
    }
public slots:
    void EcoMudou()
    {
        if (!EscondeTexto(parent()))
            return;
        if (const QAccessible::Id id = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(parent()));
            id && !dynamic_cast<TSenhaAcessivel*>(QAccessible::accessibleInterface(id)))
            QAccessible::deleteAccessibleInterface(id);
    }
};

QAccessibleInterface* FabricaSenha(const QString&, QObject* objeto)
{
    if (!objeto || !objeto->isQuickItemType() || !objeto->inherits("QQuickTextInput"))
        return nullptr;
    if (EscondeTexto(objeto))
        return new TSenhaAcessivel(static_cast<QQuickItem*>(objeto));
    if (!objeto->findChild<TVigiaDeEco*>(QString(), Qt::FindDirectChildrenOnly))
        new TVigiaDeEco(objeto);
    return nullptr;
}

} // namespace

void InstalarSenhaAcessivel()
{
    // Factories installed last are asked first: taken out and put back, this one comes before any
    // installed since (Qt Quick's among them).
    QAccessible::removeFactory(FabricaSenha);
    QAccessible::installFactory(FabricaSenha);
}

#include "SenhaAcessivel.moc"
