// The filter screen's and the cycle list's views in the real window: every page and state pictured
// in screenshots/, no QML warning, finger-sized buttons.
#include "ListaCiclos.h"
#include "UFDesempenho.h"

#include "NaJanelaDeTeste.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VarizoPlugin)

namespace {

using ListaNaTela = NaJanelaDeTeste<ListaCiclos>;

TEST_F(ListaNaTela, EveryStateOfTheFilterAndListScreensIsPictured)
{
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
    f->EdtSequencial->SetText(QStringLiteral("1a"));
    Fotografar(QStringLiteral("UFFiltrosCicloProdutivo-todos-os-filtros"));
    for (const char* nome : {"ChkPostoDeTrabalho", "EdtSetor", "BtnEditSetor", "DteData", "EdtSequencial",
                             "LblMsgErroSequencial", "sbtnBuscar", "sbtnVoltar"})
        EXPECT_NE(view->findChild<QObject*>(QString::fromLatin1(nome)), nullptr) << nome;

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
    QMetaObject::invokeMethod(itens, "positionViewAtEnd");
    Fotografar(QStringLiteral("UFConsultaCiclosProdutivos-carregar-mais"));
    lista->LbxCiclosItemClick(lista->LbxCiclos->Item(3).Tag);
    Fotografar(QStringLiteral("UFConsultaCiclosProdutivos-resumo"));
    lista->BtnDesempenhoClick();
    ASSERT_NE(Aberta<TFDesempenho>(), nullptr);
    Fotografar(QStringLiteral("UFDesempenho-da-lista"));
    Aberta<TFDesempenho>()->BtnVoltarClick();
    ASSERT_EQ(Aberta<TLista>(), lista);
    lista->BtnVoltarClick();
    lista->BtnVoltarClick();

    ASSERT_EQ(Aberta<TFiltros>(), f);
    f->DteData->SetDate(EncodeDate(2032, 2, 29));
    f->sbtnBuscarClick();
    ASSERT_EQ(Aberta<TLista>(), lista);
    EXPECT_TRUE(lista->LblMensagem->Visible());
    Fotografar(QStringLiteral("UFConsultaCiclosProdutivos-vazia"));
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_TRUE(g_avisos.isEmpty()) << g_avisos.join(QLatin1Char('\n')).toStdString();
}

} // namespace
