/*
 * Shows the lookup and the item picker in the real QML interface and saves a screenshot of each
 * state to the build's screenshots folder. A message handler records Qt messages of type
 * QtWarningMsg or higher, except those mentioning XDG_RUNTIME_DIR, and the test fails if any were
 * recorded. At chosen states it walks the visual tree to check that visible buttons are at least
 * 48 tall and that list rows carry text. The engine, main form, view host and dialog layer live in
 * one inner block. They are torn down before the handler is restored and the messages are checked.
 */
#include "../../integration/lookups/ConsultasNoServidor.h"

#include <CamadaDialogos.h>
#include <ClassCaixasDeDialogos.h>
#include <ClassConsulta_Item.h>
#include <ClassConsulta_Setor.h>
#include <HospedeiroViewsQml.h>
#include <UConsulta.h>
#include <UFCons_GenericaApontamento.h>
#include <UFCons_ItemApontamento.h>
#include <UPaiPrincipal.h>

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include "ModulosQml.h"
#include <gtest/gtest.h>



namespace {

// Filled by Capturar during the test. g_anterior keeps the handler that was installed before, so
// messages still reach it and it can be put back.
QStringList g_avisos;
QtMessageHandler g_anterior = nullptr;

void Capturar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    if (tipo >= QtWarningMsg && !mensagem.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        g_avisos << mensagem;
    if (g_anterior)
        g_anterior(tipo, contexto, mensagem);
}

void Fotografar(QQuickWindow& janela, const QString& nome)
{
    // Pending events are processed first, so changes made just before the call can reach the scene
    // before the window is grabbed.
    QCoreApplication::processEvents();
    // The folder is created if it is missing. An ASSERT failing here ends only this helper.
    const QString pasta = QDir(QStringLiteral(VARIZO_PASTA_BUILD)).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(pasta);
    const QImage imagem = janela.grabWindow();
    ASSERT_FALSE(imagem.isNull()) << nome.toStdString();
    ASSERT_TRUE(imagem.save(QDir(pasta).filePath(nome + QStringLiteral(".png"))));
}

// An item counts as visible only if it and every one of its visual ancestors are visible.
bool Visivel(const QQuickItem* item)
{
    for (; item; item = item->parentItem())
        if (!item->isVisible())
            return false;
    return true;
}

// Every item under the window's content, by the visual tree (list delegates have no QObject parent).
QList<QQuickItem*> Itens(QQuickItem* raiz)
{
    // Depth-first order: each child is followed by all of its descendants.
    QList<QQuickItem*> r;
    for (QQuickItem* filho : raiz->childItems()) {
        r << filho;
        r << Itens(filho);
    }
    return r;
}

// Every visible button and list item is a finger-sized target; every list item is named by its text.
void VerificarAlvos(QQuickWindow& janela, const QString& tela)
{
    for (QQuickItem* item : Itens(janela.contentItem())) {
        // Only buttons with a positive height that are visible all the way up the tree are
        // checked.
        if (!item->inherits("QQuickAbstractButton") || item->height() <= 0 || !Visivel(item))
            continue;
        EXPECT_GE(item->height(), 48.0) << tela.toStdString() << ": " << item->objectName().toStdString();
        // Items named with the Item_ prefix are list rows, and their textoPrincipal must not be
        // empty.
        if (item->objectName().startsWith(QStringLiteral("Item_"))) {
            EXPECT_FALSE(item->property("textoPrincipal").toString().isEmpty()) << tela.toStdString();
        }
    }
}

QQuickItem* Achar(QQuickWindow& janela, const QString& nome)
{
    // Returns the first visible item with that objectName in depth-first order, or null if there
    // is none.
    for (QQuickItem* item : Itens(janela.contentItem()))
        if (item->objectName() == nome && Visivel(item))
            return item;
    return nullptr;
}

TEST(LookupViews, LookupAndPickerInEveryStateArePictured)
{
    // The style is set before the engine loads any QML, which is when Qt reads it.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    ConsultasNoServidor servidor;
    g_anterior = qInstallMessageHandler(Capturar);
    {
        TCamadaDialogos dialogos;
        // The dialog layer serves as the dialog service for the whole block and is unregistered
        // just before the block ends.
        TCaixasDeDialogo::SetServico(&dialogos);
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        TFPaiPrincipal principal;
        principal.DesabilitarNavigationDrawer();
        // Main.qml receives the main form and the dialog layer as initial properties when it is
        // created.
        engine.setInitialProperties({{QStringLiteral("principal"), QVariant::fromValue<QObject*>(&principal)},
                                     {QStringLiteral("dialogos"), QVariant::fromValue<QObject*>(&dialogos)}});
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Varizo/Main.qml")));
        ASSERT_FALSE(engine.rootObjects().isEmpty());
        auto* janela = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_NE(janela, nullptr);
        janela->resize(800, 1000);
        // Views are placed inside the item named LayoutContainer, and the main form uses this host
        // from now on.
        THospedeiroViewsQml hospedeiro(engine, janela->findChild<QQuickItem*>(QStringLiteral("LayoutContainer")));
        principal.SetHospedeiroViews(&hospedeiro);
        TConsulta::SetFormPrincipal(&principal);
        TConsulta::SetTipoFormConsulta<TFCons_GenericaApontamento>();

        TClassConsulta_Setor setor;
        TConsulta::Abrir(setor, {}, nullptr);
        auto* consulta = qobject_cast<TFCons_GenericaApontamento*>(principal.FormAberto());
        ASSERT_NE(consulta, nullptr);
        Fotografar(*janela, QStringLiteral("UFCons_GenericaApontamento-lista"));
        VerificarAlvos(*janela, QStringLiteral("lista"));
        QQuickItem* primeiro = Achar(*janela, QStringLiteral("Item_1"));
        ASSERT_NE(primeiro, nullptr);
        // The first row drawn must show the text of the model's item 0.
        EXPECT_EQ(primeiro->property("textoPrincipal").toString(), consulta->LbxConsulta->Item(0).Texto);

        QQuickItem* itens = Achar(*janela, QStringLiteral("LbxConsulta_Itens"));
        ASSERT_NE(itens, nullptr);
        // Scrolls the list to its end so that the load-more entry is in view for the picture and
        // the checks.
        QMetaObject::invokeMethod(itens, "positionViewAtEnd");
        Fotografar(*janela, QStringLiteral("UFCons_GenericaApontamento-carregar-mais"));
        ASSERT_NE(Achar(*janela, QStringLiteral("ItemCarregarMais")), nullptr);
        VerificarAlvos(*janela, QStringLiteral("carregar-mais"));

        consulta->EditPesquisar_Apont->SetText(QStringLiteral("corte"));
        consulta->EditPesquisar_ApontKeyDown(TFConsulta::vkReturn);
        // The wait overlay is opened by hand only for the picture and closed right after. The
        // loading overlay below is treated the same way.
        principal.AbrirAguarde(QStringLiteral("Aplicando filtros"), QStringLiteral("Aguarde"));
        Fotografar(*janela, QStringLiteral("UFCons_GenericaApontamento-pesquisando"));
        principal.FecharAguarde();
        Fotografar(*janela, QStringLiteral("UFCons_GenericaApontamento-pesquisa"));
        consulta->RectCarregandoLista->SetVisible(true);
        Fotografar(*janela, QStringLiteral("UFCons_GenericaApontamento-carregando"));
        consulta->RectCarregandoLista->SetVisible(false);
        consulta->BarraNav_ConsultasbtnVoltarClick();

        TClassConsulta_Item item;
        // A filter that no code satisfies gives an empty list, and its empty-state layout must be
        // visible.
        TConsulta::Abrir(item, {}, QStringLiteral("CODIGO_ITEM < 0"), nullptr);
        Fotografar(*janela, QStringLiteral("UFCons_GenericaApontamento-vazio"));
        ASSERT_NE(Achar(*janela, QStringLiteral("LayoutSemExibicao")), nullptr);
        // The second lookup reused the same screen instance, so the earlier pointer still closes
        // it.
        consulta->BarraNav_ConsultasbtnVoltarClick();

        const auto ciclo = servidor.CicloComItensPrevistos();
        const int s = ciclo.Setor;
        const int o = ciclo.Ordem;
        const int l = ciclo.Lote;
        QPointer<TFCons_ItemApontamento> ref;
        auto* seletor = principal.MostrarForm<TFCons_ItemApontamento>(ref, nullptr);
        seletor->Carregar(s, o, l, nullptr, TTipoDeConsulta::conVariosItens);
        // In several-items mode these taps mark rows 0 and 2, and the picture shows them marked.
        seletor->LbxItensPrevistosItemClick(0);
        seletor->LbxItensPrevistosItemClick(2);
        Fotografar(*janela, QStringLiteral("UFCons_ItemApontamento-previstos-varios"));
        VerificarAlvos(*janela, QStringLiteral("previstos-varios"));
        seletor->TabControlChange(TFCons_ItemApontamento::TabItensPrevistosAlternativos);
        Fotografar(*janela, QStringLiteral("UFCons_ItemApontamento-outros-varios"));
        seletor->ImgBtnOpcoesClick();
        Fotografar(*janela, QStringLiteral("UFCons_ItemApontamento-opcoes"));
        VerificarAlvos(*janela, QStringLiteral("opcoes"));
        seletor->BtnVoltarOpcoesClick();

        TItemApontamento dado;
        dado.Codigo = 15;
        dado.Descricao = QStringLiteral("GAVETA CEDRO");
        // Loaded first without an item for the single-item pictures, then again with the item so
        // the picker opens on the compose tab.
        seletor->Carregar(s, o, l, nullptr, TTipoDeConsulta::conUnicoItem);
        Fotografar(*janela, QStringLiteral("UFCons_ItemApontamento-previstos-unico"));
        VerificarAlvos(*janela, QStringLiteral("previstos-unico"));
        seletor->TabControlChange(TFCons_ItemApontamento::TabItensPrevistosAlternativos);
        Fotografar(*janela, QStringLiteral("UFCons_ItemApontamento-outros-unico"));
        seletor->Carregar(s, o, l, &dado, TTipoDeConsulta::conUnicoItem);
        Fotografar(*janela, QStringLiteral("UFCons_ItemApontamento-montar"));
        VerificarAlvos(*janela, QStringLiteral("montar"));

        // Registrations are cleared and the window deleted while the engine, main form and dialog
        // layer still exist. The end of the block then destroys those.
        TConsulta::SetFormPrincipal(nullptr);
        TConsulta::SetTipoFormConsulta(nullptr);
        principal.SetHospedeiroViews(nullptr);
        delete janela;
        TCaixasDeDialogo::SetServico(nullptr);
    }
    // The handler is restored only after every object is gone, so messages logged during teardown
    // are also checked.
    qInstallMessageHandler(g_anterior);
    EXPECT_TRUE(g_avisos.isEmpty()) << g_avisos.join(QLatin1Char('\n')).toStdString();
}

} // namespace
