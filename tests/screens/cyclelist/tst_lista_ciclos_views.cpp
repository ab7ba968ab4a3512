// The filter screen's and the cycle list's views in the real window: every page and state pictured
// in screenshots/, no QML warning, finger-sized buttons.
#include "ListaCiclos.h"
#include "UFDesempenho.h"

#include "NaJanelaDeTeste.h"
#include "ToquesNaJanela.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

// The QML plugin is linked in statically, so the views can import its module.
Q_IMPORT_QML_PLUGIN(VarizoPlugin)

namespace {

using ListaNaTela = NaJanelaDeTeste<ListaCiclos>;

TEST_F(ListaNaTela, EveryStateOfTheFilterAndListScreensIsPictured)
{
    // 31 cycles make a first page of 30 plus the load-more item, both pictured below.
    const TDateTime dia = EncodeDate(2031, 7, 6);
    {
        TDM dm;
        for (int i = 0; i < 31; ++i)
            CicloEm(dm, dia);
    }
    TFiltros* f = AbrirFiltros();
    ASSERT_NE(f, nullptr);
    QQuickItem* view = hospedeiro->View(f);
    ASSERT_NE(view, nullptr);
    Fotografar(QStringLiteral("UFFiltrosCicloProdutivo-sem-filtro"));
    for (TCheckBoxModel* c : {f->ChkPostoDeTrabalho, f->ChkSetor, f->ChkData, f->ChkSequencial})
        c->SetIsChecked(true);
    Digitar(*f, f->EdtPostoDeTrabalho, QStringLiteral("7"));
    Digitar(*f, f->EdtSetor, QStringLiteral("6"));
    // An invalid sequence is typed so the picture with every filter shows the sequence's error
    // label.
    f->EdtSequencial->SetText(QStringLiteral("1a"));
    Fotografar(QStringLiteral("UFFiltrosCicloProdutivo-todos-os-filtros"));
    // The view must expose these object names.
    for (const char* nome : {"ChkPostoDeTrabalho", "EdtSetor", "BtnEditSetor", "DteData", "EdtSequencial",
                             "LblMsgErroSequencial", "sbtnBuscar", "sbtnVoltar"})
        EXPECT_NE(view->findChild<QObject*>(QString::fromLatin1(nome)), nullptr) << nome;

    // Only the date stays checked. The sequence goes back to a whole number, since a malformed one
    // blocks the search even when unchecked.
    f->ChkPostoDeTrabalho->SetIsChecked(false);
    f->ChkSetor->SetIsChecked(false);
    f->ChkSequencial->SetIsChecked(false);
    f->EdtSequencial->SetText(QStringLiteral("1"));
    f->DteData->SetDate(dia);
    f->sbtnBuscarClick();
    auto* lista = Aberta<TLista>();
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->LbxCiclos->ItensDeDados(), 30);
    Fotografar(QStringLiteral("UFConsultaCiclosProdutivos-primeira-pagina"));
    auto* itens = hospedeiro->View(lista)->findChild<QQuickItem*>(QStringLiteral("LbxCiclos_Itens"));
    ASSERT_NE(itens, nullptr);
    // Scrolling the item view to its end brings the load-more item into the picture.
    QMetaObject::invokeMethod(itens, "positionViewAtEnd");
    Fotografar(QStringLiteral("UFConsultaCiclosProdutivos-carregar-mais"));
    lista->LbxCiclosItemClick(lista->LbxCiclos->Item(3).Tag);
    Fotografar(QStringLiteral("UFConsultaCiclosProdutivos-resumo"));
    lista->BtnDesempenhoClick();
    ASSERT_NE(Aberta<TFDesempenho>(), nullptr);
    Fotografar(QStringLiteral("UFDesempenho-da-lista"));
    Aberta<TFDesempenho>()->BtnVoltarClick();
    ASSERT_EQ(Aberta<TLista>(), lista);
    // The first back leaves the summary for the list tab; the second leaves the list for the
    // filter screen.
    lista->BtnVoltarClick();
    lista->BtnVoltarClick();

    ASSERT_EQ(Aberta<TFiltros>(), f);
    f->DteData->SetDate(EncodeDate(2032, 2, 29));
    f->sbtnBuscarClick();
    // The search on an empty day reuses the same list instance, which now shows its empty message.
    ASSERT_EQ(Aberta<TLista>(), lista);
    EXPECT_TRUE(lista->LblMensagem->Visible());
    Fotografar(QStringLiteral("UFConsultaCiclosProdutivos-vazia"));
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_TRUE(g_avisos.isEmpty()) << g_avisos.join(QLatin1Char('\n')).toStdString();
}

// A code typed in a box is checked once the tap that leaves it has been delivered: the box that
// refuses it comes from the program's dialog layer, is answered by a tap, and the form goes on
// working. No nested event loop (a box, the fetch's wait) runs inside a tap or a key.
TEST_F(ListaNaTela, ACodeTypedInABoxIsCheckedAfterTheTapThatLeavesIt)
{
    TFiltros* f = AbrirFiltros();
    ASSERT_NE(f, nullptr);
    f->ChkPostoDeTrabalho->SetIsChecked(true);
    f->ChkSetor->SetIsChecked(true);
    // The wait gives the window time to show the two boxes whose checks were just turned on,
    // before any tap reaches them.
    QTest::qWait(100);
    // These helpers record any event loop run inside delivered input, and the messages of the
    // boxes shown in the window.
    TEntregaDeEntrada entrega(*janela);
    TCaixasNaJanela caixas(camada, *janela);
    const QHash<QString, TEditModel*> edits{{QStringLiteral("EdtSetor"), f->EdtSetor},
                                           {QStringLiteral("EdtPostoDeTrabalho"), f->EdtPostoDeTrabalho}};
    const struct
    {
        const char* campo;
        const char* proximo;
        const char* digitado;
        const char* caixa; // null: accepted, the focus stays where the tap put it
        const char* mostra; // what the box shows afterwards (its start)
    } casos[] = {
        {"EdtSetor", "EdtPostoDeTrabalho", "99999", "Não foi encontrado um setor ou processo com o código 99999",
         "[0] INDEFINIDO"},
        {"EdtSetor", "EdtPostoDeTrabalho", "12a", "O código deve possuir apenas números", "[0] INDEFINIDO"},
        {"EdtSetor", "EdtPostoDeTrabalho", "6", nullptr, "[6] "},
        {"EdtPostoDeTrabalho", "EdtSetor", "99999", "Não foi encontrado um posto de trabalho com o código 99999",
         "[0] INDEFINIDO"},
        {"EdtPostoDeTrabalho", "EdtSetor", "7x", "O código deve possuir apenas números", "[0] INDEFINIDO"},
        {"EdtPostoDeTrabalho", "EdtSetor", "7", nullptr, "[7] "},
        {"EdtSetor", "EdtPostoDeTrabalho", "", nullptr, "[6] "},
    };
    for (const auto& c : casos) {
        const QString campo = QString::fromLatin1(c.campo);
        SCOPED_TRACE(campo.toStdString() + " " + c.digitado);
        caixas.Mensagens.clear();
        QQuickItem* edit = ItemNaJanela(*janela, campo);
        QQuickItem* proximo = ItemNaJanela(*janela, QString::fromLatin1(c.proximo));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(proximo, nullptr);
        Tocar(*janela, edit);
        DigitarNaJanela(*janela, QString::fromUtf8(c.digitado));
        Tocar(*janela, proximo);
        // The wait lets the check that follows the tap run before the results are read.
        QTest::qWait(50);
        EXPECT_EQ(caixas.Mensagens, c.caixa ? QStringList{QString::fromUtf8(c.caixa)} : QStringList());
        EXPECT_TRUE(TCampoCodigo::Texto(edits[campo]).startsWith(QString::fromUtf8(c.mostra)))
            << TCampoCodigo::Texto(edits[campo]).toStdString();
        ASSERT_NE(janela->activeFocusItem(), nullptr);
        // A refused code sends the focus back to its box; an accepted one leaves it on the box
        // that was tapped.
        EXPECT_EQ(janela->activeFocusItem()->objectName(), c.caixa ? campo : QString::fromLatin1(c.proximo));
    }
    EXPECT_TRUE(entrega.LacosDentro.isEmpty()) << entrega.LacosDentro.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(g_avisos.isEmpty()) << g_avisos.join(QLatin1Char('\n')).toStdString();
}

} // namespace
