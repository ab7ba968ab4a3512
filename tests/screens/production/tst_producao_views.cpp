// The production and non-conformity screens' views in the real window: every page, the add menu
// and the bar-code panel pictured in screenshots/, no QML warning, finger-sized buttons; and scanner
// bursts typed into the real bar-code field.
#include "../cycle/TelasCiclo.h"
#include "UFCicloProdutivo_NaoConformidade.h"
#include "UFCicloProdutivo_Producao.h"
#include "UFCons_ItemApontamento.h"

#include "NaJanelaDeTeste.h"

#include <QDir>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Registers the statically linked plugin's QML types so the real window can load the screens' QML
// without looking the plugin up at run time.
Q_IMPORT_QML_PLUGIN(VarizoPlugin)

namespace {

using ProducaoNaTela = NaJanelaDeTeste<TelasCiclo>;

// Each step depends on the screen state left by the one before, so the order of clicks and
// pictures is the order an operator would follow, and every Fotografar captures the window as it
// stands at that moment under the given name.
TEST_F(ProducaoNaTela, EveryPageOfTheProductionScreensIsPictured)
{
    TFCicloProdutivo* ciclo = Abrir(NovoCiclo());
    ciclo->BtnProducao_IniciadoClick();
    auto* tela = Aberta<TFCicloProdutivo_Producao>();
    ASSERT_NE(tela, nullptr);
    // A non-null view shows the screen was given a QML view in the real window; without one the
    // pictures would not show this screen.
    ASSERT_NE(hospedeiro->View(tela), nullptr);
    Fotografar(QStringLiteral("UFCicloProdutivo_Producao-lista-vazia"));
    tela->ImgBtnAddItemClick();
    Fotografar(QStringLiteral("UFCicloProdutivo_Producao-menu-adicionar"));
    tela->BtnAddPorCodigoDeBarrasClick();
    // This is the same code the scanner test below sends as its first reading. Enter submits it
    // the way the scanner's return key would.
    tela->EdtLeituraCodBarras->SetText(QStringLiteral("BI123V0C0A0G0Q10"));
    tela->EdtLeituraCodBarras->Enter();
    // Checked before the picture so that a failed reading reports the dialog errors instead of
    // only producing a misleading screenshot.
    ASSERT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    Fotografar(QStringLiteral("UFCicloProdutivo_Producao-codigo-de-barras"));
    tela->BarraNav_ItensInformadossbtnVoltarClick();
    Fotografar(QStringLiteral("UFCicloProdutivo_Producao-lista"));

    // A new item chosen in the picker, then its non-conformities from page 2.
    tela->ImgBtnAddItemClick();
    // The add menu is opened again, and this time the picker path is used instead of the bar-code
    // path.
    tela->BtnAddItemClick();
    tela->InputItemEditClick();
    auto* seletor = Aberta<TFCons_ItemApontamento>();
    ASSERT_NE(seletor, nullptr);
    // At least one expected item must be listed so that index 0 below exists.
    ASSERT_GE(seletor->LbxItensPrevistos->Count(), 1);
    seletor->LbxItensPrevistosItemClick(0);
    // Choosing an item closes the picker and returns to the very same production screen instance,
    // not a new one.
    ASSERT_EQ(Aberta<TFCicloProdutivo_Producao>(), tela);
    Fotografar(QStringLiteral("UFCicloProdutivo_Producao-cadastro-1"));
    // Quantities take decimals: the keyboard of both quantity fields has the decimal mark.
    const auto teclado = [&](const char* nome) {
        // Finds the QML field by objectName and returns -1 when it is absent, so a missing field
        // fails the comparison with a distinct value instead of dereferencing null.
        auto* campo = janela->findChild<QQuickItem*>(QString::fromLatin1(nome));
        return campo ? campo->property("inputMethodHints").toInt() : -1;
    };
    EXPECT_EQ(teclado("InputQtdeProduzida"), int(Qt::ImhFormattedNumbersOnly));
    tela->BarraNav_CadItem1sbtnAvancarClick();
    Fotografar(QStringLiteral("UFCicloProdutivo_Producao-cadastro-2"));
    tela->InputNaoConformidadesEditClick();
    auto* nc = Aberta<TFCicloProdutivo_NaoConformidade>();
    ASSERT_NE(nc, nullptr);
    ASSERT_NE(hospedeiro->View(nc), nullptr);
    Fotografar(QStringLiteral("UFCicloProdutivo_NaoConformidade-lista-vazia"));
    nc->btnInformarNaoConformidadeClick();
    // The sector field is entered, typed into and left in that order, so that its exit handler
    // sees the new text.
    nc->EventoGenericoEditEnter(nc->EdtSetor);
    nc->EdtSetor->SetText(QStringLiteral("2"));
    nc->EdtSetor->Exit();
    Fotografar(QStringLiteral("UFCicloProdutivo_NaoConformidade-cadastro-1"));
    nc->BarraNavegacaoInferior1sbtnAvancarClick();
    nc->EdtQuantidade->SetText(QStringLiteral("2"));
    EXPECT_EQ(teclado("EdtQuantidade"), int(Qt::ImhFormattedNumbersOnly));
    Fotografar(QStringLiteral("UFCicloProdutivo_NaoConformidade-cadastro-2"));
    nc->BarraNavegacaoInferior2sbtnAvancarClick();
    Fotografar(QStringLiteral("UFCicloProdutivo_NaoConformidade-lista"));
    // Index 0 is the only non-conformity saved just above.
    nc->lbxNaoConformidadesItemClick(0);
    Fotografar(QStringLiteral("UFCicloProdutivo_NaoConformidade-detalhes"));
    nc->BarraNav_InfoNaoConfsbtnVoltarClick();
    // Two back steps are needed: details to list, then list back to the production screen.
    nc->BarraNav_ListaNCsbtnVoltarClick();
    ASSERT_EQ(Aberta<TFCicloProdutivo_Producao>(), tela);
    Fotografar(QStringLiteral("UFCicloProdutivo_Producao-cadastro-2-com-nao-conformidade"));
    // Advancing from page 2 saves the item. Any save error lands in the dialog errors checked
    // next.
    tela->BarraNav_CadItem2sbtnAvancarClick();
    ASSERT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    // Index 1 is the second of the two entries now listed: the bar-code item and the item just
    // saved.
    tela->LbxItensInformadosItemClick(1);
    Fotografar(QStringLiteral("UFCicloProdutivo_Producao-detalhes"));
    // Checked only at the end, so a warning raised on any page visited fails the test.
    EXPECT_TRUE(g_avisos.isEmpty()) << g_avisos.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProducaoNaTela, TwoReadingsTypedBackToBackAtScannerSpeedAreRecordedOnceEach)
{
    const int32_t codigo = NovoCiclo();
    TFCicloProdutivo* ciclo = Abrir(codigo);
    ciclo->BtnProducao_IniciadoClick();
    auto* tela = Aberta<TFCicloProdutivo_Producao>();
    ASSERT_NE(tela, nullptr);
    tela->ImgBtnAddItemClick();
    tela->BtnAddPorCodigoDeBarrasClick();
    // Gives the bar-code panel time to open and move focus to its field.
    QTest::qWait(300);
    auto* campo = janela->findChild<QQuickItem*>(QStringLiteral("EdtLeituraCodBarras"));
    ASSERT_NE(campo, nullptr);
    // Posted key events go to the window and reach only the item with active focus, so without
    // focus the burst would be lost.
    ASSERT_TRUE(campo->hasActiveFocus());

    // Every key of both readings queued at once, as a scanner delivers them: the first reading's
    // wait box lets events through while the second is still arriving.
    for (QChar c : QStringLiteral("BI123V0C0A0G0Q10\rBI124V0C0A0G0Q2\r")) {
        // '\r' becomes Return and every other character uses its upper-case code point as the key.
        // The event text keeps the original character.
        const int tecla = c == QLatin1Char('\r') ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        // postEvent only queues the events, so all keys of both readings arrive in one
        // uninterrupted burst once the event loop runs.
        QCoreApplication::postEvent(janela, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(janela, new QKeyEvent(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c)));
    }
    // Rows are ordered by item so that index 0 and index 1 are deterministic in the checks below.
    const auto linhas = [&] {
        return servidor->Rows(QStringLiteral("select ITEM_APONT, QUANTIDADE_APONT from PCP_APONTAMENTO where "
                                             "PROCESSO_APONT = 0 and CICLOPRODUTIVO_APONT = %1 order by ITEM_APONT")
                                  .arg(codigo));
    };
    // Waits up to 20 s until no reading is pending and at least two rows exist. It waits for two
    // or more rather than exactly two so that a duplicate still ends the wait and is caught by the
    // size check.
    QTRY_VERIFY_WITH_TIMEOUT(tela->EdtLeituraCodBarras->Pendentes() == 0 && linhas().size() >= 2, 20000);
    // Leaves room for a late duplicate write to land before the rows are counted.
    QTest::qWait(200);
    EXPECT_TRUE(dialogos.Caixas().isEmpty()) << dialogos.UltimaMensagem().toStdString();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    const auto gravadas = linhas();
    ASSERT_EQ(gravadas.size(), 2);
    EXPECT_EQ(gravadas[0].value("ITEM_APONT").ToInt(), 123);
    EXPECT_EQ(gravadas[0].value("QUANTIDADE_APONT").ToCurrency(), Currency::FromInt64(10));
    EXPECT_EQ(gravadas[1].value("ITEM_APONT").ToInt(), 124);
    EXPECT_EQ(gravadas[1].value("QUANTIDADE_APONT").ToCurrency(), Currency::FromInt64(2));
    // The field is cleared after each reading, so nothing of the second code remains.
    EXPECT_TRUE(tela->EdtLeituraCodBarras->Text().isEmpty());
    EXPECT_EQ(tela->LbxItensInformados->Count(), 2);
}

} // namespace
