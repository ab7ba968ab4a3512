// The production screen's view in the real window: every page, the add menu and the bar-code
// panel pictured in screenshots/, no QML warning, finger-sized buttons.
#include "../cycle/TelasCiclo.h"
#include "UFCicloProdutivo_Producao.h"

#include "CamadaDialogos.h"
#include "HospedeiroViewsQml.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VarizoPlugin)

namespace {

QStringList g_avisos;
QtMessageHandler g_anterior = nullptr;

void Capturar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    if (tipo >= QtWarningMsg && !mensagem.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        g_avisos << mensagem;
    if (g_anterior)
        g_anterior(tipo, contexto, mensagem);
}

class ProducaoNaTela : public TelasCiclo
{
protected:
    void SetUp() override
    {
        TelasCiclo::SetUp();
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        g_avisos.clear();
        g_anterior = qInstallMessageHandler(Capturar);
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->setInitialProperties({{QStringLiteral("principal"), QVariant::fromValue<QObject*>(principal.get())},
                                      {QStringLiteral("dialogos"), QVariant::fromValue<QObject*>(&camada)}});
        engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Varizo/Main.qml")));
        ASSERT_FALSE(engine->rootObjects().isEmpty());
        janela = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        ASSERT_NE(janela, nullptr);
        janela->resize(600, 1000);
        hospedeiro = std::make_unique<THospedeiroViewsQml>(
            *engine, janela->findChild<QQuickItem*>(QStringLiteral("LayoutContainer")));
        principal->SetHospedeiroViews(hospedeiro.get());
    }
    void TearDown() override
    {
        principal->SetHospedeiroViews(nullptr);
        hospedeiro.reset();
        delete janela;
        engine.reset();
        qInstallMessageHandler(g_anterior);
        TelasCiclo::TearDown();
    }
    void Fotografar(const QString& nome)
    {
        QTest::qWait(350); // pages and bars finish their animation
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
                visivel = visivel && p->isVisible() && p->height() > 0;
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

TEST_F(ProducaoNaTela, EveryPageOfTheProductionScreenIsPictured)
{
    TFCicloProdutivo* ciclo = Abrir(NovoCiclo());
    ciclo->BtnProducao_IniciadoClick();
    auto* tela = Aberta<TFCicloProdutivo_Producao>();
    ASSERT_NE(tela, nullptr);
    ASSERT_NE(hospedeiro->View(tela), nullptr);
    Fotografar(QStringLiteral("UFCicloProdutivo_Producao-lista-vazia"));
    tela->ImgBtnAddItemClick();
    Fotografar(QStringLiteral("UFCicloProdutivo_Producao-menu-adicionar"));
    tela->BtnAddPorCodigoDeBarrasClick();
    tela->EdtLeituraCodBarras->SetText(QStringLiteral("BI123V0C0A0G0Q10"));
    tela->EdtLeituraCodBarrasEnter();
    ASSERT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    Fotografar(QStringLiteral("UFCicloProdutivo_Producao-codigo-de-barras"));
    tela->BarraNav_ItensInformadossbtnVoltarClick();
    Fotografar(QStringLiteral("UFCicloProdutivo_Producao-lista"));
    tela->LbxItensInformadosItemClick(0);
    Fotografar(QStringLiteral("UFCicloProdutivo_Producao-detalhes"));
    tela->ImgBtnEditarClick();
    Fotografar(QStringLiteral("UFCicloProdutivo_Producao-cadastro-1"));
    tela->BarraNav_CadItem1sbtnAvancarClick();
    Fotografar(QStringLiteral("UFCicloProdutivo_Producao-cadastro-2"));
    tela->BarraNav_CadItem2sbtnVoltarClick();
    tela->BarraNav_CadItem1sbtnVoltarClick();
    EXPECT_TRUE(g_avisos.isEmpty()) << g_avisos.join(QLatin1Char('\n')).toStdString();
}

} // namespace
