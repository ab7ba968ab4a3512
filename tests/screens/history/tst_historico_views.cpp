// The history page's view in the real window: a cycle's changes and the empty page pictured in
// screenshots/, no QML warning, finger-sized buttons.
#include "TelasCiclo.h"
#include "UFHistorico.h"

#include "NaJanelaDeTeste.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VarizoPlugin)

namespace {

using HistoricoNaTela = NaJanelaDeTeste<TelasCiclo>;

TEST_F(HistoricoNaTela, TheChangesAndTheEmptyPageArePictured)
{
    const int32_t codigo = CicloFinalizado();
    TFHistorico* tela = TFHistorico::Abrir(*home, codigo);
    ASSERT_NE(hospedeiro->View(tela), nullptr);
    ASSERT_GT(tela->LbxHistorico->Count(), 0);
    Fotografar(QStringLiteral("UFHistorico-ciclo"));
    tela->BtnVoltarClick();
    const int32_t demo = servidor->Scalar("select min(CODIGO_CICLOPCP) from PCP_CICLO_PRODUTIVO where EMPRESA_CICLOPCP = 1").ToInt();
    tela = TFHistorico::Abrir(*home, demo);
    Fotografar(QStringLiteral("UFHistorico-vazio"));
    EXPECT_TRUE(g_avisos.isEmpty()) << g_avisos.join(QLatin1Char('\n')).toStdString();
}

} // namespace
