#include "Cadastro.h"
#include "NaJanelaDeTeste.h"
#include "ToquesNaJanela.h"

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

// Every code and number field through the real window: type, tap the next field, answer the error
// panel with a tap, go on. A code is checked once the tap that leaves its field has been delivered,
// before the field the tap entered is typed in, so that field shows what the code brought along.
TEST_F(CadastroNaTela, EachCodeFieldIsCheckedAfterTheTapThatLeavesIt)
{
    janela->resize(600, 1600);
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    QTest::qWait(100);
    TEntregaDeEntrada entrega(*janela);
    TCaixasNaJanela caixas(camada, *janela);
    const QString apenasNumeros = QStringLiteral("O código deve possuir apenas números");
    const struct
    {
        TEditModel* campo;
        TEditModel* proximo;
        const char* digitado;
        QString painel; // empty: accepted, the focus stays where the tap put it
        const char* mostra; // what the field shows afterwards (its start)
    } casos[] = {
        {t->EdtSetorProcesso, t->EdtResponsavel, "12a", apenasNumeros, "[0] INDEFINIDO"},
        {t->EdtSetorProcesso, t->EdtResponsavel, "99999",
         QStringLiteral("Não foi possível carregar o setor/processo de código 99999 por um dos seguintes motivos:\r"
                        "  1 - O setor/processo não existe;\r  2 - O setor/processo está inativo"),
         "[0] INDEFINIDO"},
        {t->EdtSetorProcesso, t->EdtResponsavel, "3", {}, "[3] MONTAGEM"},
        {t->EdtResponsavel, t->EdtSequencial, "99999",
         QStringLiteral("Não foi encontrado um funcionário com o código 99999"), "["},
        {t->EdtResponsavel, t->EdtSequencial, "4", {}, "[4] "},
        {t->EdtSequencial, t->EdtEquipe, "x1", apenasNumeros, ""},
        {t->EdtSequencial, t->EdtEquipe, "7", {}, "7"},
        {t->EdtEquipe, t->EdtOrdemDeProducao, "2", {}, "2"},
        {t->EdtOrdemDeProducao, t->EdtLote, "99999",
         QStringLiteral("Não foi encontrado uma ordem de produção iniciada com o código 99999"), ""},
        {t->EdtOrdemDeProducao, t->EdtLote, "10", {}, "[10] "},
        {t->EdtLote, t->EdtFormula, "12a", apenasNumeros, "[3] 26003"},
        {t->EdtFormula, t->EdtLote, "99999", QStringLiteral("Não foi encontrada uma fórmula de rateio com o código 99999"),
         "["},
        {t->EdtFormula, t->EdtLote, "2", {}, "[2] "},
        {t->EdtLote, t->EdtFormula, "", {}, "[3] 26003"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString() + " " + c.digitado);
        const QString antes = TCampoCodigo::Texto(c.campo);
        QQuickItem* edit = ItemNaJanela(*janela, c.campo->objectName());
        QQuickItem* proximo = ItemNaJanela(*janela, c.proximo->objectName());
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(proximo, nullptr);
        Tocar(*janela, edit);
        DigitarNaJanela(*janela, QString::fromUtf8(c.digitado));
        Tocar(*janela, proximo);
        QTest::qWait(50);
        if (c.painel.isEmpty()) {
            EXPECT_FALSE(t->LayMensagemDeErro->Visible()) << t->LblMensagemDeErro->Text().toStdString();
            EXPECT_TRUE(TCampoCodigo::Texto(c.campo).startsWith(QString::fromUtf8(c.mostra)))
                << TCampoCodigo::Texto(c.campo).toStdString();
            ASSERT_NE(janela->activeFocusItem(), nullptr);
            EXPECT_EQ(janela->activeFocusItem()->objectName(), c.proximo->objectName());
            continue;
        }
        ASSERT_TRUE(t->LayMensagemDeErro->Visible());
        EXPECT_EQ(t->LblMensagemDeErro->Text(), c.painel);
        QQuickItem* ok = ItemNaJanela(*janela, QStringLiteral("LblBtnOKMensagemDeErro"));
        ASSERT_NE(ok, nullptr);
        Tocar(*janela, ok);
        QTest::qWait(50);
        EXPECT_FALSE(t->LayMensagemDeErro->Visible());
        EXPECT_EQ(TCampoCodigo::Texto(c.campo), antes) << "the field shows its previous value again";
        EXPECT_TRUE(antes.startsWith(QString::fromUtf8(c.mostra))) << antes.toStdString();
        ASSERT_NE(janela->activeFocusItem(), nullptr);
        EXPECT_EQ(janela->activeFocusItem()->objectName(), c.campo->objectName());
    }
    TCicloProdutivo* ciclo = t->CicloProdutivo();
    EXPECT_EQ(ciclo->CentroDeTrabalho()->Codigo(), 3);
    EXPECT_EQ(ciclo->Responsavel()->Codigo(), 4);
    EXPECT_EQ(ciclo->Sequencial(), 7);
    EXPECT_EQ(ciclo->QuantidadeDePessoas(), 2);
    EXPECT_EQ(ciclo->OrdemDeProducao()->Codigo(), 10);
    EXPECT_EQ(ciclo->Lote()->Codigo(), 3);
    EXPECT_EQ(ciclo->FormulaDeRateio()->Codigo(), 2);

    // With the lot 666666 the formula field hands the focus to the lot field at once; the formula
    // field, never typed in, is not checked on its way out, so the focus does not bounce back.
    ciclo->Lote()->SetCodigo(666666);
    Tocar(*janela, ItemNaJanela(*janela, QStringLiteral("EdtEquipe")));
    Tocar(*janela, ItemNaJanela(*janela, QStringLiteral("EdtFormula")));
    QTest::qWait(50);
    EXPECT_FALSE(t->LayMensagemDeErro->Visible()) << t->LblMensagemDeErro->Text().toStdString();
    ASSERT_NE(janela->activeFocusItem(), nullptr);
    EXPECT_EQ(janela->activeFocusItem()->objectName(), QStringLiteral("EdtLote"));
    EXPECT_TRUE(TCampoCodigo::Texto(t->EdtFormula).startsWith(QStringLiteral("[2] ")));

    EXPECT_TRUE(caixas.Mensagens.isEmpty()) << caixas.Mensagens.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(entrega.LacosDentro.isEmpty()) << entrega.LacosDentro.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(g_avisos.isEmpty()) << g_avisos.join(QLatin1Char('\n')).toStdString();
}

} // namespace
