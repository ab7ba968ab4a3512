#pragma once
// A screen fixture shown in the program's real window (Main.qml, offscreen): views are created by
// the QML host, warnings are collected, and Fotografar saves a picture in screenshots/ and checks
// that every visible button is finger-sized. Base is a fixture with a `principal` main form.
#include "CamadaDialogos.h"
#include "HospedeiroViewsQml.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// Warnings (and worse) logged while the window is up, but the run-time folder's notice.
inline QStringList g_avisos;
inline QtMessageHandler g_anterior = nullptr;

inline void CapturarAvisos(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    if (tipo >= QtWarningMsg && !mensagem.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        g_avisos << mensagem;
    if (g_anterior)
        g_anterior(tipo, contexto, mensagem);
}

template <class Base>
class NaJanelaDeTeste : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        g_avisos.clear();
        g_anterior = qInstallMessageHandler(CapturarAvisos);
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->setInitialProperties(
            {{QStringLiteral("principal"), QVariant::fromValue<QObject*>(this->principal.get())},
             {QStringLiteral("dialogos"), QVariant::fromValue<QObject*>(&camada)}});
        engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Varizo/Main.qml")));
        ASSERT_FALSE(engine->rootObjects().isEmpty());
        janela = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        ASSERT_NE(janela, nullptr);
        janela->resize(600, 1000);
        hospedeiro = std::make_unique<THospedeiroViewsQml>(
            *engine, janela->findChild<QQuickItem*>(QStringLiteral("LayoutContainer")));
        this->principal->SetHospedeiroViews(hospedeiro.get());
    }
    void TearDown() override
    {
        this->principal->SetHospedeiroViews(nullptr);
        hospedeiro.reset();
        delete janela;
        engine.reset();
        qInstallMessageHandler(g_anterior);
        Base::TearDown();
    }
    // esperaMs lets pages, bars and panels finish their animation; a button counts as shown when
    // every parent is visible (and, with paisComAltura, also has a height).
    void Fotografar(const QString& nome, int esperaMs = 350, bool paisComAltura = true)
    {
        QTest::qWait(esperaMs);
        const QImage imagem = janela->grabWindow();
        ASSERT_FALSE(imagem.isNull());
        const QString pasta = QDir(QStringLiteral(VARIZO_PASTA_BUILD)).filePath(QStringLiteral("screenshots"));
        QDir().mkpath(pasta);
        ASSERT_TRUE(imagem.save(QDir(pasta).filePath(nome + QStringLiteral(".png"))));
        for (QQuickItem* item : janela->contentItem()->findChildren<QQuickItem*>()) {
            if (!item->inherits("QQuickAbstractButton") || !item->isVisible() || item->height() <= 0)
                continue;
            bool visivel = true;
            for (QQuickItem* p = item->parentItem(); p; p = p->parentItem())
                visivel = visivel && p->isVisible() && (!paisComAltura || p->height() > 0);
            if (visivel) {
                EXPECT_GE(item->height(), 48.0) << nome.toStdString() << ": " << item->objectName().toStdString();
            }
        }
    }

    TCamadaDialogos camada;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* janela = nullptr;
    std::unique_ptr<THospedeiroViewsQml> hospedeiro;
};
