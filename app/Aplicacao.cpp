#include "Aplicacao.h"

#include "AppFolders.h"
#include "AutoTeste.h"

#include "CamadaDialogos.h"
#include "ClassCaixasDeDialogos.h"
#include "HospedeiroViewsQml.h"
#include "UPrincipal.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

int FalhaAoIniciar(QQmlApplicationEngine& engine, TCamadaDialogos& dialogos, const QString& mensagem)
{
    engine.setInitialProperties({{QStringLiteral("dialogos"), QVariant::fromValue<QObject*>(&dialogos)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Varizo/FalhaInicio.qml")));
    dialogos.MostrarErro(mensagem);
    return 1;
}

} // namespace

int ExecutarAplicacao(const TOpcoesAplicacao& opcoes)
{
    TCamadaDialogos dialogos;
    TCaixasDeDialogo::SetServico(&dialogos);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    // The self-test keeps its local database in a folder of its own, gone when it ends.
    QTemporaryDir pastaAutoTeste;
    if (opcoes.AutoTeste)
        AppFolders::SetExecutableFolder(pastaAutoTeste.path());

    std::unique_ptr<TFPrincipal> principal;
    try {
        principal = std::make_unique<TFPrincipal>();
    } catch (const std::exception& e) {
        return FalhaAoIniciar(engine, dialogos, ExceptionMessage(e));
    }
    principal->SetCaption(QGuiApplication::applicationDisplayName());

    // The window shows once the first screen is ready, so the first thing drawn is that screen.
    engine.setInitialProperties({{QStringLiteral("principal"), QVariant::fromValue<QObject*>(principal.get())},
                                 {QStringLiteral("dialogos"), QVariant::fromValue<QObject*>(&dialogos)},
                                 {QStringLiteral("visible"), false}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Varizo/Main.qml")));
    auto* janela = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!janela)
        return 1;
    auto* container = janela->findChild<QQuickItem*>(QStringLiteral("LayoutContainer"));
    auto hospedeiro = std::make_unique<THospedeiroViewsQml>(engine, container);
    principal->SetHospedeiroViews(hospedeiro.get());
    QObject::connect(principal.get(), &TFPaiPrincipal::FecharSolicitado, janela, &QWindow::close,
                     Qt::QueuedConnection);

    if (opcoes.AoPrimeiroQuadro) {
        auto conexao = std::make_shared<QMetaObject::Connection>();
        *conexao = QObject::connect(janela, &QQuickWindow::frameSwapped, janela, [&, conexao] {
            if (principal->FormAberto()) {
                QObject::disconnect(*conexao);
                opcoes.AoPrimeiroQuadro(*janela);
            }
        });
    }
    // A message box asked for while the first screen opens (a failure) needs the window on screen.
    QObject::connect(&dialogos, &TCamadaDialogos::CaixaChanged, janela, [janela, &dialogos] {
        if (dialogos.Visivel())
            janela->show();
    });
    int rc = 0;
    if (opcoes.AutoTeste) {
        janela->show();
        rc = ExecutarAutoTeste(*principal, *hospedeiro, engine, *janela);
    } else {
        principal->FormShow();
        janela->show();
        janela->requestActivate();
        rc = QGuiApplication::exec();
    }

    // Views go before the screens they show, and the screens before the modules.
    principal->SetHospedeiroViews(nullptr);
    hospedeiro.reset();
    delete janela;
    principal.reset();
    TCaixasDeDialogo::SetServico(nullptr);
    return rc;
}
