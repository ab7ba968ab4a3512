#include "Cadastro.h"

#include "CamadaDialogos.h"
#include "HospedeiroViewsQml.h"

#include <QDir>
#include <QFileInfo>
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

// The registration view in the real window, pictured in each layout and with each panel.
class CadastroNaTela : public Cadastro
{
protected:
    void SetUp() override
    {
        Cadastro::SetUp();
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
        Cadastro::TearDown();
    }
    void Fotografar(const QString& nome)
    {
        QTest::qWait(400); // switches and panels finish their animation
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
                visivel = visivel && p->isVisible();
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

TEST_F(CadastroNaTela, EachLayoutAndPanelIsPictured)
{
    struct Variante
    {
        const char* nome;
        bool posto;
        TConfiguracoes::TTipoDeApontamentoComPosto tipo;
        bool setor, processo;
    };
    const Variante variantes[] = {
        {"UFCad_CicloProdutivo-setor-processo", false, TConfiguracoes::tapApontarPeloSetorDoPosto, true, true},
        {"UFCad_CicloProdutivo-setor", false, TConfiguracoes::tapApontarPeloSetorDoPosto, true, false},
        {"UFCad_CicloProdutivo-processo", false, TConfiguracoes::tapApontarPeloSetorDoPosto, false, true},
        {"UFCad_CicloProdutivo-posto-setor", true, TConfiguracoes::tapApontarPeloSetorDoPosto, true, true},
        {"UFCad_CicloProdutivo-posto-processo", true, TConfiguracoes::tapApontaPorProcessoDoSetorDoPosto, true, true},
    };
    Tela* t = nullptr;
    for (const Variante& v : variantes) {
        Configurar(v.posto, v.tipo, v.setor, v.processo);
        home->FormActivate();
        t = Abrir();
        ASSERT_NE(t, nullptr);
        ASSERT_NE(hospedeiro->View(t), nullptr);
        Fotografar(QString::fromLatin1(v.nome));
    }
    QQuickItem* view = hospedeiro->View(t);
    for (const char* nome : {"EdtPostoDetrabalho", "EdtSetorProcesso", "BtnEditLote", "sbtnAvancar", "BtnConfiguracoes"})
        EXPECT_NE(view->findChild<QObject*>(QString::fromLatin1(nome)), nullptr) << nome;

    t->BarraNavegacaoCadParte1sbtnAvancarClick();
    Fotografar(QStringLiteral("UFCad_CicloProdutivo-erro"));
    t->LblBtnOKMensagemDeErroClick();

    t->BtnCodigoDeBarrasClick();
    Fotografar(QStringLiteral("UFCad_CicloProdutivo-codigo-de-barras"));
    t->LblBtnCancelarCodBarrasClick();

    t->BtnConfiguracoesClick();
    Fotografar(QStringLiteral("UFCad_CicloProdutivo-configuracoes"));
    t->SwtConfigHabilitarPostoDeTrabalho->SetIsChecked(false);
    t->SwtConfigHabilitarPostoDeTrabalhoSwitch();
    Fotografar(QStringLiteral("UFCad_CicloProdutivo-configuracoes-sem-posto"));
    t->LblConfigBotaoAplicarClick();
    Fotografar(QStringLiteral("UFCad_CicloProdutivo-confirmacao"));
    t->LblConfirConfigBotaoNaoClick();

    EXPECT_TRUE(g_avisos.isEmpty()) << g_avisos.join(QLatin1Char('\n')).toStdString();
}

} // namespace
