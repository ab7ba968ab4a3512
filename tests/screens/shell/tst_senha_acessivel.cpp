// What a password field tells assistive technology: its caption and state, never what was typed.
#include "ControlModels.h"
#include "SenhaAcessivel.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

// Every text the interface hands out: its texts by kind and, when it has one, its text interface's.
QStringList TudoQueDiz(QAccessibleInterface& i)
{
    QStringList ditos;
    for (auto tipo : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help,
                      QAccessible::Accelerator})
        ditos << i.text(tipo);
    if (QAccessibleTextInterface* t = i.textInterface())
        ditos << t->text(0, t->characterCount());
    if (QAccessibleValueInterface* v = i.valueInterface())
        ditos << v->currentValue().toString();
    return ditos;
}

TEST(SenhaAcessivel, APasswordFieldTellsItsCaptionButNeverWhatWasTyped)
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // As in the program: the engine loads Qt Quick (the main window), the main form then installs the
    // password interface when its views' host is set, and the screens' fields come after.
    QQmlComponent janelaPrincipal(&engine);
    janelaPrincipal.setData("import QtQuick\nItem {}", QUrl());
    std::unique_ptr<QObject> principal(janelaPrincipal.create());
    InstalarSenhaAcessivel();

    QQmlComponent componente(&engine);
    componente.setData("import QtQuick\nimport QtQuick.Window\nimport Varizo\n"
                       "Window { width: 400; height: 200; visible: true\n"
                       "  required property TEditModel usuario\n"
                       "  required property TEditModel senha\n"
                       "  Column { x: 10; y: 10; width: 380\n"
                       "    EditField { modelo: usuario; width: 380 }\n"
                       "    EditField { modelo: senha; width: 380 } } }",
                       QUrl());
    TEditModel usuario(QStringLiteral("EdtUsuario"));
    usuario.SetPrompt(QStringLiteral("Usuário"));
    TEditModel senha(QStringLiteral("EdtSenha"));
    senha.SetPrompt(QStringLiteral("Senha"));
    senha.SetPassword(true);
    std::unique_ptr<QObject> raiz(componente.createWithInitialProperties(
        {{QStringLiteral("usuario"), QVariant::fromValue<QObject*>(&usuario)},
         {QStringLiteral("senha"), QVariant::fromValue<QObject*>(&senha)}}));
    ASSERT_NE(raiz, nullptr) << componente.errorString().toStdString();
    auto* janela = qobject_cast<QQuickWindow*>(raiz.get());
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));

    auto digitar = [&](const char* nome, const QString& texto) {
        auto* item = janela->findChild<QQuickItem*>(QString::fromLatin1(nome));
        EXPECT_NE(item, nullptr);
        item->forceActiveFocus();
        for (QChar c : texto)
            QTest::keyClick(janela, c.toLatin1());
        return item;
    };
    QQuickItem* campoUsuario = digitar("EdtUsuario", QStringLiteral("operador"));
    QQuickItem* campoSenha = digitar("EdtSenha", QStringLiteral("admin"));
    ASSERT_EQ(senha.Text(), QStringLiteral("admin"));

    QAccessibleInterface* s = QAccessible::queryAccessibleInterface(campoSenha);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->text(QAccessible::Name), QStringLiteral("Senha"));
    EXPECT_EQ(s->role(), QAccessible::EditableText);
    EXPECT_TRUE(s->state().passwordEdit);
    EXPECT_TRUE(s->state().focused);
    for (const QString& dito : TudoQueDiz(*s))
        EXPECT_FALSE(dito.contains(QStringLiteral("admin"))) << dito.toStdString();
    // A reader finds it where it is drawn, and under the window like every other control.
    const QRect ondeEsta = s->rect();
    EXPECT_EQ(ondeEsta.size(), QSize(380, qRound(campoSenha->height())));
    EXPECT_TRUE(ondeEsta.contains(janela->mapToGlobal(
        campoSenha->mapToScene(QPointF(campoSenha->width() / 2, campoSenha->height() / 2)).toPoint())));
    QAccessibleInterface* acima = s->parent();
    while (acima && acima->role() != QAccessible::Window)
        acima = acima->parent();
    EXPECT_NE(acima, nullptr);

    // Other fields keep telling what they hold.
    QAccessibleInterface* u = QAccessible::queryAccessibleInterface(campoUsuario);
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(TudoQueDiz(*u).contains(QStringLiteral("operador")));
}

} // namespace
