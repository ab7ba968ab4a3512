#include "Cadastro.h"
#include "NaJanelaDeTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VarizoPlugin)

namespace {

// The registration view in the real window, pictured in each layout and with each panel.
class CadastroNaTela : public NaJanelaDeTeste<Cadastro>
{
protected:
    // A control by name in the item tree (a repeater's buttons are items of the view, not its children).
    static QQuickItem* Controle(QQuickItem* raiz, const QString& nome)
    {
        if (raiz->objectName() == nome)
            return raiz;
        for (QQuickItem* filho : raiz->childItems())
            if (QQuickItem* achado = Controle(filho, nome))
                return achado;
        return nullptr;
    }
    // Switches and panels take a little longer to settle; a button counts as shown when its parents
    // are visible.
    void Fotografar(const QString& nome) { NaJanelaDeTeste::Fotografar(nome, 400, false); }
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
    for (const char* nome : {"EdtPostoDetrabalho", "EdtSetorProcesso", "BtnEditLote", "sbtnAvancar", "BtnConfiguracoes",
                             "BtnCodigoDeBarras", "EdtCodBarras", "RbtConfigApontarPorProcessoDoSetor"})
        EXPECT_NE(Controle(view, QString::fromLatin1(nome)), nullptr) << nome;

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
