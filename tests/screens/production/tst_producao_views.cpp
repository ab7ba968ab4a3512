// The production screen's view in the real window: every page, the add menu and the bar-code
// panel pictured in screenshots/, no QML warning, finger-sized buttons.
#include "../cycle/TelasCiclo.h"
#include "UFCicloProdutivo_Producao.h"

#include "NaJanelaDeTeste.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VarizoPlugin)

namespace {

using ProducaoNaTela = NaJanelaDeTeste<TelasCiclo>;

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
    tela->EdtLeituraCodBarras->Enter();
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
