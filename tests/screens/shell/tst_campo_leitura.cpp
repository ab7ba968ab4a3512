// The bar-code field: readings typed at scanner speed, back to back, while the previous one is still
// being handled, come out whole, in order and once each; a failed reading stays in view.
#include "CampoLeitura.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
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

void Digitar(TCampoLeitura& campo, const QString& texto)
{
    for (QChar c : texto) {
        if (c == QLatin1Char('\r'))
            campo.Enter();
        else
            campo.Tecla(QString(c));
    }
}

TEST(CampoLeitura, ReadingsArriveWholeInOrderAndOnce)
{
    struct Caso
    {
        const char* nome;
        // Typed before the first reading is handled, and while it is in hand.
        QString antes;
        QString durante;
        QStringList esperado;
        // What is left in the field afterwards.
        QString resto;
    };
    const Caso casos[] = {
        {"back to back", QStringLiteral("BI1V0C0A0G0Q1\rBI2V0C0A0G0Q2\r"), {}, {"BI1V0C0A0G0Q1", "BI2V0C0A0G0Q2"}, {}},
        {"next reading whole while handling", QStringLiteral("BI1V0C0A0G0Q1\r"), QStringLiteral("BI2V0C0A0G0Q2\r"),
         {"BI1V0C0A0G0Q1", "BI2V0C0A0G0Q2"}, {}},
        {"next reading cut by the handler's return", QStringLiteral("BI1V0C0A0G0Q1\r"), QStringLiteral("BI2V0C0"),
         {"BI1V0C0A0G0Q1"}, QStringLiteral("BI2V0C0")},
        {"two more while handling", QStringLiteral("BI1V0C0A0G0Q1\r"),
         QStringLiteral("BI2V0C0A0G0Q2\rBI3V0C0A0G0Q3\r"), {"BI1V0C0A0G0Q1", "BI2V0C0A0G0Q2", "BI3V0C0A0G0Q3"}, {}},
        {"empty Enters ignored", QStringLiteral("\r \rBI1V0C0A0G0Q1\r\r"), {}, {"BI1V0C0A0G0Q1"}, {}},
    };
    for (const Caso& caso : casos) {
        TCampoLeitura campo(QStringLiteral("EdtLeitura"));
        QStringList lidas;
        bool primeira = true;
        campo.AoLer = [&](const QString& leitura) {
            lidas << leitura;
            if (std::exchange(primeira, false))
                Digitar(campo, caso.durante);
            return true;
        };
        Digitar(campo, caso.antes);
        EXPECT_EQ(lidas, caso.esperado) << caso.nome;
        EXPECT_EQ(campo.Pendentes(), 0) << caso.nome;
        EXPECT_EQ(campo.Text(), caso.resto) << caso.nome;
    }
}

TEST(CampoLeitura, AFailedReadingStaysInViewUntilTheNextKey)
{
    TCampoLeitura campo(QStringLiteral("EdtLeitura"));
    QStringList lidas;
    campo.AoLer = [&](const QString& leitura) {
        lidas << leitura;
        return !leitura.endsWith(QLatin1Char('Q'));
    };
    Digitar(campo, QStringLiteral("BI123V0C0A0G0Q\r"));
    EXPECT_EQ(campo.Text(), QStringLiteral("BI123V0C0A0G0Q"));
    EXPECT_TRUE(campo.Retido());
    // Enter on it reads it again; a new burst replaces it instead of being glued to it.
    campo.Enter();
    Digitar(campo, QStringLiteral("BI5V0C0A0G0Q1\r"));
    EXPECT_EQ(lidas, QStringList({"BI123V0C0A0G0Q", "BI123V0C0A0G0Q", "BI5V0C0A0G0Q1"}));
    EXPECT_TRUE(campo.Text().isEmpty());
    EXPECT_FALSE(campo.Retido());

    // A failure that is thrown still lets the queued readings run, then reaches the caller.
    campo.AoLer = [&](const QString& leitura) -> bool {
        lidas << leitura;
        if (leitura == QLatin1String("X1")) {
            Digitar(campo, QStringLiteral("X2\r"));
            throw std::runtime_error("falhou");
        }
        return true;
    };
    lidas.clear();
    campo.Tecla(QStringLiteral("X1"));
    EXPECT_THROW(campo.Enter(), std::runtime_error);
    EXPECT_EQ(lidas, QStringList({"X1", "X2"}));
}

// Key events for every character of the text, posted at once as a scanner delivers them.
void PostarRajada(QQuickWindow& janela, const QString& texto)
{
    for (QChar c : texto) {
        const bool enter = c == QLatin1Char('\r');
        const int tecla = enter ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        QCoreApplication::postEvent(&janela, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(&janela, new QKeyEvent(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c)));
    }
}

TEST(CampoLeitura, TheRealFieldTakesTwoBurstsWhileTheHandlerLetsEventsThrough)
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent componente(&engine);
    componente.setData("import QtQuick\nimport QtQuick.Window\nimport Varizo\n"
                       "Window { width: 400; height: 120; visible: true\n"
                       "  required property QtObject campo\n"
                       "  CampoLeitura { modelo: campo; segurarFoco: true; width: 380; x: 10; y: 10 }\n"
                       "  TextInput { objectName: 'outro'; width: 380; height: 40; y: 70 } }",
                       QUrl());
    TCampoLeitura campo(QStringLiteral("EdtLeituraCodBarras"));
    std::unique_ptr<QObject> raiz(
        componente.createWithInitialProperties({{QStringLiteral("campo"), QVariant::fromValue<QObject*>(&campo)}}));
    ASSERT_NE(raiz, nullptr) << componente.errorString().toStdString();
    auto* janela = qobject_cast<QQuickWindow*>(raiz.get());
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    campo.SetFocus();
    auto* item = janela->findChild<QQuickItem*>(QStringLiteral("EdtLeituraCodBarras"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->hasActiveFocus());

    QStringList lidas;
    campo.AoLer = [&](const QString& leitura) {
        lidas << leitura;
        // As the wait box does: events go on being delivered while the reading is in hand.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return true;
    };
    PostarRajada(*janela, QStringLiteral("BI123V0C0A0G0Q10\rBI124V0C0A0G0Q2\r"));
    QTRY_COMPARE_WITH_TIMEOUT(lidas.size(), 2, 5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(lidas, QStringList({"BI123V0C0A0G0Q10", "BI124V0C0A0G0Q2"}));
    EXPECT_TRUE(campo.Text().isEmpty());
    EXPECT_EQ(item->property("text").toString(), QString());

    // While its panel is open the field takes the focus back from anything else.
    auto* outro = janela->findChild<QQuickItem*>(QStringLiteral("outro"));
    ASSERT_NE(outro, nullptr);
    outro->forceActiveFocus();
    QTRY_VERIFY_WITH_TIMEOUT(item->hasActiveFocus(), 2000);
}

} // namespace
