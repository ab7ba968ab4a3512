/*
 * Loads the application's main QML window with a real main form and dialog layer, then walks it
 * through the profile editor, login, profile list, home, the drawer, the wait overlay, a confirm
 * box, the popup edit dialog and a kit of bars and panels, saving a PNG of each under screenshots
 * in the build folder. At each stop it checks that every visible button is at least 48 pixels
 * tall, and on the kit it checks that editors show their models and turn bad input away. A message
 * handler installed first collects every warning raised during the run. The test fails at the end
 * if any warning was collected or if a listed picture is missing or empty.
 */
#include "AppFolders.h"
#include "CamadaDialogos.h"
#include "ClassArquivoINI.h"
#include "ClassCaixasDeDialogos.h"
#include "ClassSenhaLembrada.h"
#include "ControlModels.h"
#include "FormatSettings.h"
#include "HospedeiroViewsQml.h"
#include "LocalDatabase.h"
#include "PopupInputs.h"
#include "UCadPerfilAcesso.h"
#include "UHome.h"
#include "UListaPerfis.h"
#include "ULogin.h"
#include "UPrincipal.h"
#include "../../unit/storage/PastaDeTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <optional>


namespace {

// Collects the warnings gathered by Capturar. They are checked only once the engine, the window
// and the main form have been destroyed.
QStringList g_avisos;
// Holds the handler that was installed before Capturar. Capturar still passes every message on to
// it, and it is put back at the end.
QtMessageHandler g_anterior = nullptr;

void Capturar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    // The missing runtime folder of a headless machine is no fault of the views.
    if (tipo >= QtWarningMsg && !mensagem.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        g_avisos << mensagem;
    // Passing each message on keeps the usual message output while the warnings are being
    // collected.
    if (g_anterior)
        g_anterior(tipo, contexto, mensagem);
}

// Creates the screenshots folder under the build folder when it is missing, so every picture is
// saved into a folder that exists.
QString PastaImagens()
{
    const QString base = QStringLiteral(VARIZO_PASTA_BUILD);
    QString pasta = QDir(base).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(pasta);
    return pasta;
}

void Fotografar(QQuickWindow& janela, const QString& nome)
{
    // Pending events are processed first, so the picture shows the last change made to the window.
    QCoreApplication::processEvents();
    const QImage imagem = janela.grabWindow();
    ASSERT_FALSE(imagem.isNull()) << nome.toStdString();
    const QString caminho = QDir(PastaImagens()).filePath(nome + QStringLiteral(".png"));
    ASSERT_TRUE(imagem.save(caminho)) << caminho.toStdString();
}

// Every visible button of the window is a finger-sized target.
void VerificarAlvosDeToque(QQuickWindow& janela, const QString& tela)
{
    // findChildren returns every descendant of the content item, not only its direct children.
    const auto itens = janela.contentItem()->findChildren<QQuickItem*>();
    for (QQuickItem* item : itens) {
        // Anything that is not a button is skipped, as are hidden items and items of zero height.
        if (!item->inherits("QQuickAbstractButton") || !item->isVisible() || item->height() <= 0)
            continue;
        bool visivel = true;
        // A button counts only when every ancestor up its parent chain is visible too.
        for (QQuickItem* p = item->parentItem(); p; p = p->parentItem())
            visivel = visivel && p->isVisible();
        if (visivel) {
            EXPECT_GE(item->height(), 48.0) << tela.toStdString() << ": " << item->objectName().toStdString();
        }
    }
}

TEST(Views, EveryViewLoadsWithoutWarningsAndIsPictured)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // The executable and user data folders point into the temporary folder, so the files this run
    // creates stay there and are removed with it.
    AppFolders::SetExecutableFolder(pasta.path());
    AppFolders::SetExecutableBaseName(QStringLiteral("Varizo"));
    AppFolders::SetUserDataFolder(QDir(pasta.path()).filePath(QStringLiteral("usuario")));
    TFormatSettings::SetCurrent(TFormatSettings::PtBR());
    // The remembered-password store uses the test vault during the run and is reset at the end.
    TSenhaLembrada::DefinirCofreDoSistema(std::make_shared<CofreDeTeste>());
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // Capturar is installed before anything loads. The handler it replaces is kept so messages can
    // be chained to it and it can be restored.
    g_anterior = qInstallMessageHandler(Capturar);

    {
        // This block destroys the engine, window, dialog layer and main form before the warnings
        // are checked.
        TCamadaDialogos dialogos;
        TCaixasDeDialogo::SetServico(&dialogos);
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        TFPrincipal principal;
        // The initial properties are set before load, so the root object receives the main form
        // and the dialog layer when it is created.
        engine.setInitialProperties({{QStringLiteral("principal"), QVariant::fromValue<QObject*>(&principal)},
                                     {QStringLiteral("dialogos"), QVariant::fromValue<QObject*>(&dialogos)}});
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Varizo/Main.qml")));
        ASSERT_FALSE(engine.rootObjects().isEmpty());
        auto* janela = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_NE(janela, nullptr);
        janela->resize(1024, 720);
        // The host puts screen views into the window's LayoutContainer. Handing it to the main
        // form is what lets the screens shown below get views.
        THospedeiroViewsQml hospedeiro(engine, janela->findChild<QQuickItem*>(QStringLiteral("LayoutContainer")));
        principal.SetHospedeiroViews(&hospedeiro);

        // FormShow leaves the profile editor open, as the cast below checks.
        principal.FormShow();
        auto* editor = qobject_cast<TFCadPerfilAcesso*>(principal.FormAberto());
        ASSERT_NE(editor, nullptr);
        Fotografar(*janela, QStringLiteral("UCadPerfilAcesso"));
        VerificarAlvosDeToque(*janela, QStringLiteral("UCadPerfilAcesso"));
        editor->TabControl->SetTabIndex(TFCadPerfilAcesso::TabSistema_Apontamento);
        Fotografar(*janela, QStringLiteral("UCadPerfilAcesso-Sistema"));
        VerificarAlvosDeToque(*janela, QStringLiteral("UCadPerfilAcesso-Sistema"));

        // Two profiles are inserted into the local PERFIL table, so the login and the profile list
        // have rows to show.
        for (const char* d : {"Fábrica - matriz", "Filial"})
            principal.conLocal().Execute(
                QStringLiteral("insert into PERFIL (DESCRICAO_PERF, IP_PERF, PORTA_PERF, EMPRESA_PERF, "
                               "FILTRAR_OP_POR_CODIGO_PERF) values (:D, '127.0.0.1', 5700, 0, 1)"),
                {{QStringLiteral("D"), QString::fromUtf8(d)}});
        auto* login = principal.MostrarForm<TFLogin>(principal.Referencia<TFLogin>(), nullptr);
        ASSERT_NE(hospedeiro.View(login), nullptr);
        EXPECT_NE(hospedeiro.View(login)->findChild<QQuickItem*>(QStringLiteral("EdtUsuario")), nullptr);
        Fotografar(*janela, QStringLiteral("ULogin"));
        VerificarAlvosDeToque(*janela, QStringLiteral("ULogin"));
        // The portrait picture is taken at 480 by 800, and then the landscape size is restored for
        // the next views.
        janela->resize(480, 800);
        Fotografar(*janela, QStringLiteral("ULogin-retrato"));
        janela->resize(1024, 720);

        login->LblGerenciarConexoesClick();
        ASSERT_NE(qobject_cast<TFListaPerfis*>(principal.FormAberto()), nullptr);
        Fotografar(*janela, QStringLiteral("UListaPerfis"));
        VerificarAlvosDeToque(*janela, QStringLiteral("UListaPerfis"));

        principal.MostrarForm<TFHome>(principal.Referencia<TFHome>(), nullptr);
        principal.HabilitarNevigationDrawer();
        principal.ConfigurarSessaoNavigationDrawer(QStringLiteral("OPERADOR DA PRODUCAO"), QStringLiteral("MALHARIA"));
        Fotografar(*janela, QStringLiteral("UHome"));
        VerificarAlvosDeToque(*janela, QStringLiteral("UHome"));
        janela->resize(480, 800);
        Fotografar(*janela, QStringLiteral("UHome-retrato"));
        janela->resize(1024, 720);
        principal.AbrirNavigationDrawer();
        Fotografar(*janela, QStringLiteral("Menu"));
        principal.FecharNavigationDrawer();

        principal.AbrirAguarde(QStringLiteral("Conectando ao servidor"), QStringLiteral("Aguarde"));
        Fotografar(*janela, QStringLiteral("Aguarde"));
        principal.FecharAguarde();

        int resposta = 0;
        // The timer runs while Confirma is waiting, so the picture and the check see the open box
        // before it is answered with No.
        QTimer::singleShot(0, janela, [&] {
            Fotografar(*janela, QStringLiteral("Dialogo"));
            VerificarAlvosDeToque(*janela, QStringLiteral("Dialogo"));
            dialogos.Responder(mrNo);
        });
        TCaixasDeDialogo::Confirma(QStringLiteral("Deseja realmente sair?"), [&](int r) { resposta = r; });
        EXPECT_EQ(resposta, mrNo);

        TRIVadizaEditInput edicao;
        edicao.SetTextBar(QStringLiteral("Quantidade"));
        edicao.SetValue(QStringLiteral("12"));
        TRIVadizaCustomInput simples;
        simples.InsertValues(7, QStringLiteral("TECELAGEM"));
        QQmlComponent componente(&engine, QUrl::fromLocalFile(QStringLiteral(VARIZO_QML_POPUPS)));
        ASSERT_FALSE(componente.isError()) << componente.errorString().toStdString();
        std::unique_ptr<QObject> popups(componente.createWithInitialProperties(
            {{QStringLiteral("entradaEdicao"), QVariant::fromValue<QObject*>(&edicao)},
             {QStringLiteral("entradaSimples"), QVariant::fromValue<QObject*>(&simples)}}));
        ASSERT_NE(popups, nullptr) << componente.errorString().toStdString();
        // The popup root is given the window's content item as its parent item, which places it in
        // the window that is grabbed.
        qobject_cast<QQuickItem*>(popups.get())->setParentItem(janela->contentItem());
        edicao.ButtonEditarClick();
        Fotografar(*janela, QStringLiteral("RIVadizaEditDialog"));
        VerificarAlvosDeToque(*janela, QStringLiteral("RIVadizaEditDialog"));
        // The dialog is cancelled and the popups destroyed before the kit is loaded on top.
        edicao.Dialog()->ButonCancelarClick();
        popups.reset();

        // The kit's bars and overlay panel: pictured, finger-sized, every button named for readers.
        QQmlComponent kit(&engine, QUrl::fromLocalFile(QStringLiteral(VARIZO_QML_KIT)));
        ASSERT_FALSE(kit.isError()) << kit.errorString().toStdString();
        TTimeEditModel hora(QStringLiteral("TmeInicio"));
        hora.SetDate(EncodeTime(8, 30, 0, 0));
        TDateEditModel data(QStringLiteral("DteData"));
        data.SetDate(EncodeDate(2026, 12, 14));
        std::unique_ptr<QObject> pecas(kit.createWithInitialProperties(
            {{QStringLiteral("modeloHora"), QVariant::fromValue<QObject*>(&hora)},
             {QStringLiteral("modeloData"), QVariant::fromValue<QObject*>(&data)}}));
        ASSERT_NE(pecas, nullptr) << kit.errorString().toStdString();
        qobject_cast<QQuickItem*>(pecas.get())->setParentItem(janela->contentItem());
        Fotografar(*janela, QStringLiteral("Kit-barras-controles"));
        VerificarAlvosDeToque(*janela, QStringLiteral("Kit-barras-controles"));
        // Editors show their model; a text that is not a time keeps the time.
        auto* campoHora = pecas->findChild<QQuickItem*>(QStringLiteral("TmeInicio"));
        ASSERT_NE(campoHora, nullptr);
        EXPECT_EQ(campoHora->property("text").toString(), QStringLiteral("08:30:00"));
        // None of these texts is a valid time: fields out of range, blanks, letters, a negative
        // hour, an overlong number, quoted text and 5000 digits. Each one leaves the time at
        // 08:30:00.
        for (const QString& ruim : {QStringLiteral("25:61:00"), QString(), QStringLiteral("   "), QStringLiteral("ab:cd:ef"),
                                    QStringLiteral("-01:00:00"), QStringLiteral("99999999999:00:00"),
                                    QStringLiteral("08:30:00' or '1'='1"), QString(5000, QLatin1Char('9'))}) {
            hora.SetHora(ruim);
            EXPECT_EQ(hora.Hora(), QStringLiteral("08:30:00")) << ruim.left(40).toStdString();
        }
        hora.SetHora(QStringLiteral("23:05:09"));
        EXPECT_EQ(campoHora->property("text").toString(), QStringLiteral("23:05:09"));
        auto* campoData = pecas->findChild<QQuickItem*>(QStringLiteral("DteData"));
        ASSERT_NE(campoData, nullptr);
        EXPECT_EQ(campoData->property("text").toString(), QStringLiteral("14/12/2026"));
        // The page control shows one page at a time; the others are out of reach.
        auto* paginas = pecas->findChild<QQuickItem*>(QStringLiteral("PaginasTeste"));
        ASSERT_NE(paginas, nullptr);
        auto pagina = [&](int i) { return pecas->findChild<QQuickItem*>(QStringLiteral("Pagina%1").arg(i)); };
        EXPECT_TRUE(pagina(0)->isVisible());
        EXPECT_FALSE(pagina(1)->isVisible());
        // Setting indice to 2 slides the pages. Page 0 stays visible until the slide ends, which
        // is polled for up to 2000 ms.
        paginas->setProperty("indice", 2);
        EXPECT_TRUE(pagina(0)->isVisible()) << "the page leaving slides out";
        QTRY_VERIFY_WITH_TIMEOUT(!pagina(0)->isVisible(), 2000);
        EXPECT_TRUE(pagina(2)->isVisible());
        EXPECT_FALSE(pagina(1)->isVisible());
        // The new page comes to rest at x 0 inside the page control.
        EXPECT_DOUBLE_EQ(pagina(2)->mapToItem(paginas, QPointF(0, 0)).x(), 0.0);
        auto* painel = pecas->findChild<QQuickItem*>(QStringLiteral("PainelTeste"));
        ASSERT_NE(painel, nullptr);
        painel->setVisible(true);
        Fotografar(*janela, QStringLiteral("Kit-painel"));
        VerificarAlvosDeToque(*janela, QStringLiteral("Kit-painel"));
        // Every visible button of the kit needs an object name and a non-empty text.
        for (QQuickItem* item : qobject_cast<QQuickItem*>(pecas.get())->findChildren<QQuickItem*>()) {
            if (item->inherits("QQuickAbstractButton") && item->isVisible()) {
                EXPECT_FALSE(item->objectName().isEmpty());
                EXPECT_FALSE(item->property("text").toString().isEmpty()) << item->objectName().toStdString();
            }
        }
        pecas.reset();

        // The host is detached from the main form before the window it fills is deleted.
        principal.SetHospedeiroViews(nullptr);
        delete janela;
        TCaixasDeDialogo::SetServico(nullptr);
    }
    // The previous handler is restored before the INI file and the vault are released and the
    // collected warnings are checked.
    qInstallMessageHandler(g_anterior);
    TArquivoINI::Fechar();
    TSenhaLembrada::DefinirCofreDoSistema(nullptr);
    EXPECT_TRUE(g_avisos.isEmpty()) << g_avisos.join(QLatin1Char('\n')).toStdString();
    // Each picture in this list must exist with a size above zero. The portrait shots and the
    // system-tab shot are not among them.
    for (const char* nome : {"ULogin", "UListaPerfis", "UCadPerfilAcesso", "UHome", "Dialogo", "Aguarde", "Kit-barras-controles", "Kit-painel"})
        EXPECT_TRUE(QFileInfo(QDir(PastaImagens()).filePath(QString::fromLatin1(nome) + ".png")).size() > 0) << nome;
}

} // namespace
