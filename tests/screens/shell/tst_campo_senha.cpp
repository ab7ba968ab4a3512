// The kit's edit in password mode, in a real window: what is typed reaches the model, and nothing
// reading the accessibility tree (a screen reader, any program on the session's bus) gets it back.
#include "ControlModels.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(VarizoPlugin)

namespace {

// Every text the item's accessible interface gives out.
QStringList AccessibleTexts(QQuickItem* item)
{
    // If the item has no accessible interface, the list comes back empty. A field whose text
    // should be exposed then fails the later contains check instead of passing quietly.
    QStringList texts;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(item);
    if (!a)
        return texts;
    // These are the five plain text roles a screen reader can ask for.
    for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                      QAccessible::Help, QAccessible::Accelerator})
        texts << a->text(t);
    if (QAccessibleTextInterface* text = a->textInterface()) {
        // Offsets 0 to characterCount cover the whole text the interface reports.
        texts << text->text(0, text->characterCount());
        int start = 0;
        int end = 0;
        // start and end are required out-parameters; their values are not used here.
        texts << text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    }
    if (QAccessibleValueInterface* value = a->valueInterface())
        texts << value->currentValue().toString();
    return texts;
}

TEST(CampoSenha, WhatIsTypedInAPasswordFieldIsNotExposedToAccessibility)
{
    // The style has to be set before the engine loads any component.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent componente(&engine);
    componente.setData("import QtQuick\nimport QtQuick.Window\nimport Varizo\n"
                       "Window { width: 400; height: 200; visible: true\n"
                       "  required property QtObject usuario\n"
                       "  required property QtObject senha\n"
                       "  Column { x: 10; y: 10; spacing: 10\n"
                       "    EditField { modelo: usuario; width: 380 }\n"
                       "    EditField { modelo: senha; width: 380 } } }",
                       QUrl());
    // The models are declared before raiz, so raiz, and with it the window that uses them, is
    // destroyed first.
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

    struct Campo
    {
        const char* nome;
        QString digitado;
        bool exposto;
    };
    // The two cases differ only in password mode. The username field must show its typed text,
    // which proves the collector can find leaked text. The password field must not show it.
    for (const Campo& c : {Campo{"EdtUsuario", "operador", true}, Campo{"EdtSenha", "admin", false}}) {
        SCOPED_TRACE(c.nome);
        auto* item = janela->findChild<QQuickItem*>(QString::fromLatin1(c.nome));
        ASSERT_NE(item, nullptr);
        // A click at the centre gives focus as a user would. Focus can arrive only after events
        // are processed, hence the retrying wait.
        QTest::mouseClick(janela, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(item->hasActiveFocus(), 2000);
        QTest::keyClicks(janela, c.digitado);
        QCoreApplication::processEvents();
        // Campo holds no model pointer, so the model is chosen by the field's name.
        EXPECT_EQ((QString::fromLatin1(c.nome) == "EdtSenha" ? senha : usuario).Text(), c.digitado);

        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(item);
        ASSERT_NE(a, nullptr);
        // Still found by its prompt, and known as a password field.
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromLatin1(c.nome) == "EdtSenha" ? "Senha" : "Usuário");
        // passwordEdit must be set only for the field in password mode.
        EXPECT_EQ(a->state().passwordEdit, !c.exposto);
        const QStringList textos = AccessibleTexts(item);
        // On failure, every collected text is printed, so the leaking channel can be seen.
        EXPECT_EQ(textos.join('\n').contains(c.digitado), c.exposto) << textos.join(" | ").toStdString();
    }
}

} // namespace
