// The cycle screens' views in the real window: every page of the four screens pictured in
// screenshots/, no QML warning, finger-sized buttons.
#include "TelasCiclo.h"

#include "NaJanelaDeTeste.h"

#include <UFDesempenho.h>

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VarizoPlugin)

namespace {

using CicloNaTela = NaJanelaDeTeste<TelasCiclo>;

// A control by its name anywhere in the visual tree (the bars' buttons come from repeaters, which
// findChild does not reach).
QQuickItem* Controle(QQuickItem* raiz, const QString& nome)
{
    // Pre-order depth-first search: the item itself is checked before its children, and children
    // in their listed order, so the first match in that order wins; nullptr means no item in the
    // subtree carries the name.
    if (raiz->objectName() == nome)
        return raiz;
    for (QQuickItem* filho : raiz->childItems())
        if (QQuickItem* achado = Controle(filho, nome))
            return achado;
    return nullptr;
}

// One cycle is driven through started, interrupted, adjusting and finished, with a picture at
// every state and sub-page; each picture's name is the screen class plus the page shown.
TEST_F(CicloNaTela, EveryPageOfTheCycleScreensIsPictured)
{
    // A running cycle through its states.
    const int32_t codigo = NovoCiclo();
    TFCicloProdutivo* ciclo = Abrir(codigo);
    // A cycle screen without a QML view would make every picture below meaningless, so the test
    // stops here rather than continuing.
    ASSERT_NE(hospedeiro->View(ciclo), nullptr);
    Fotografar(QStringLiteral("UFCicloProdutivo-iniciado"));
    // The toolbar expansion is clicked twice, open for the details picture and closed again, so
    // later pictures show the bar collapsed.
    ciclo->BarraInfoIniciado->BtnExpansaoToolbarClick();
    Fotografar(QStringLiteral("UFCicloProdutivo-iniciado-detalhes"));
    ciclo->BarraInfoIniciado->BtnExpansaoToolbarClick();

    ciclo->BtnInterrupcao_IniciadoClick();
    // Aberta is checked for null after each click because the click is expected to bring that
    // screen to the front; a null here means the navigation did not happen.
    auto* interrupcao = Aberta<TFCicloProdutivo_Interrupcao>();
    ASSERT_NE(interrupcao, nullptr);
    Fotografar(QStringLiteral("UFCicloProdutivo_Interrupcao-lista-vazia"));
    // Add, then a motive and the planned/unplanned choice, fills the start form enough for the
    // picture and for Avancar to start the interruption.
    interrupcao->ImgBtnAddItemClick();
    interrupcao->EdtMotivoIniciarInterrupcao->SetText(QStringLiteral("[6] FALTA DE MATERIAL"));
    interrupcao->RbPrevistaClick(interrupcao->RbNaoIniciarInterrupcao);
    Fotografar(QStringLiteral("UFCicloProdutivo_Interrupcao-iniciar"));
    interrupcao->BarraNavIniciarInterrupcaosbtnAvancarClick();
    // Starting the interruption must hand control back to the very same cycle screen object,
    // compared by pointer, now in its interrupted state.
    ASSERT_EQ(Aberta<TFCicloProdutivo>(), ciclo);
    Fotografar(QStringLiteral("UFCicloProdutivo-interrompido"));

    // In the interrupted state a different button opens the interruption list, which now holds the
    // interruption just started, so index 0 exists.
    ciclo->BtnInterrupcao_InterrupcaoClick();
    interrupcao = Aberta<TFCicloProdutivo_Interrupcao>();
    ASSERT_NE(interrupcao, nullptr);
    Fotografar(QStringLiteral("UFCicloProdutivo_Interrupcao-lista"));
    interrupcao->LbxInterrupcoesItemClick(0);
    Fotografar(QStringLiteral("UFCicloProdutivo_Interrupcao-detalhes"));
    interrupcao->LblBtnMaisDetalhesCicloClick();
    Fotografar(QStringLiteral("UFCicloProdutivo_Interrupcao-detalhes-ciclo"));
    interrupcao->ImgBtnEditarClick();
    Fotografar(QStringLiteral("UFCicloProdutivo_Interrupcao-editar-aberta"));
    // Three back presses unwind the edit, details and list pages in the reverse of the order they
    // were opened, ending on the cycle screen.
    interrupcao->BarraNavCadastrosbtnVoltarClick();
    interrupcao->BarraNavInformacoessbtnVoltarClick();
    interrupcao->BarraNavListaInterrupcoessbtnVoltarClick();

    ciclo->BtnAjuste_InterrupcaoClick();
    auto* ajuste = Aberta<TFCicloProdutivo_Ajuste>();
    ASSERT_NE(ajuste, nullptr);
    Fotografar(QStringLiteral("UFCicloProdutivo_Ajuste-lista-vazia"));
    ajuste->ImgBtnAddItemListaAjusteClick();
    Fotografar(QStringLiteral("UFCicloProdutivo_Ajuste-iniciar"));
    // Avancar here starts the adjustment, moving the cycle into its adjustment state pictured
    // next.
    ajuste->BarraNavIniciarAjustesbtnAvancarClick();
    ASSERT_EQ(Aberta<TFCicloProdutivo>(), ciclo);
    Fotografar(QStringLiteral("UFCicloProdutivo-ajuste"));

    ciclo->BtnAjuste_AjusteClick();
    ajuste = Aberta<TFCicloProdutivo_Ajuste>();
    ASSERT_NE(ajuste, nullptr);
    ajuste->ButtonListBoxItemClick(0);
    Fotografar(QStringLiteral("UFCicloProdutivo_Ajuste-lista"));
    ajuste->LbxListaAjusteItemClick(0);
    Fotografar(QStringLiteral("UFCicloProdutivo_Ajuste-detalhes"));
    ajuste->BarraNavInformacoessbtnVoltarClick();
    ajuste->BarraNavListaAjustessbtnVoltarClick();
    // Finishing from the adjustment state ends the cycle; any error dialog raised anywhere above
    // is collected in dialogos and printed one per line.
    ciclo->BtnFinalizarCiclo_AjusteClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();

    // The finished cycle, and records entered afterwards.
    ciclo = Abrir(CicloFinalizado());
    Fotografar(QStringLiteral("UFCicloProdutivo-edicao"));
    ciclo->BtnAjusteDeMaquina_IniciadoClick();
    ajuste = Aberta<TFCicloProdutivo_Ajuste>();
    ASSERT_NE(ajuste, nullptr);
    ajuste->ImgBtnAddItemListaAjusteClick();
    // A hand-made item is filled straight into the item control, so the record form shows a
    // complete entry without a lookup.
    TItemDoAjuste item;
    item.Codigo = 1;
    item.Descricao = QStringLiteral("ITEM UM");
    item.CodigoSetorNormal = 2;
    item.DescricaoSetorNormal = QStringLiteral("OUTRO SETOR");
    ajuste->ItemCadastroAjuste->Preencher(item);
    // Start 11:00 and end 11:20 give the pictured form a 20-minute adjustment.
    ajuste->TmeInicioCadastroAjuste->SetDate(Hr(11, 0));
    ajuste->TmeFimCadastroAjuste->SetDate(Hr(11, 20));
    Fotografar(QStringLiteral("UFCicloProdutivo_Ajuste-cadastro"));
    // Backing out of the record form and the list leaves the cycle screen ready for the
    // interruption record form.
    ajuste->BarraNavegacaoCadastrosbtnVoltarClick();
    ajuste->BarraNavListaAjustessbtnVoltarClick();
    ciclo->BtnInterrupcao_IniciadoClick();
    interrupcao = Aberta<TFCicloProdutivo_Interrupcao>();
    ASSERT_NE(interrupcao, nullptr);
    interrupcao->ImgBtnAddItemClick();
    Fotografar(QStringLiteral("UFCicloProdutivo_Interrupcao-cadastro"));

    QQuickItem* view = hospedeiro->View(interrupcao);
    // These object names must match the ones set in the QML; a missing one fails with the name
    // printed.
    for (const char* nome : {"EdtMotivoCadastroInterrupcao", "TmeInicioCadastro", "ImgBtnAddItem", "LbxInterrupcoes"})
        EXPECT_NE(Controle(view, QString::fromLatin1(nome)), nullptr) << nome;
    // Warnings collected over the whole test fail it, all printed one per line.
    EXPECT_TRUE(g_avisos.isEmpty()) << g_avisos.join(QLatin1Char('\n')).toStdString();
}

// The performance page of a finished cycle with items, of a running one and of an empty one.
TEST_F(CicloNaTela, ThePerformancePageIsPictured)
{
    // A cycle built through its own TDM: started at 8:00, lunch 8:30–9:00, a meeting from 9:10, 30
    // pieces of item 13 and 10 of item 8; without finalizar the meeting has no end and the cycle
    // is not finished, which gives the running case.
    const auto comItens = [this](bool finalizar) {
        TDM dm;
        const int32_t codigo = NovoCiclo(dm);
        EXPECT_TRUE(dm.AbrirRegistro(codigo));
        dm.IniciarCiclo(Hoje + Hr(8, 0));
        dm.GravarInterrupcao(0, 2, QStringLiteral("ALMOCO"), true, Hr(8, 30), Hr(9, 0));
        dm.GravarInterrupcao(0, 4, QStringLiteral("REUNIAO DE EQUIPE"), true, Hr(9, 10), finalizar ? Hr(9, 20) : TDateTime(-1));
        TClientDataSet& I = dm.CDSItensProduzidos;
        for (const auto& [item, quantidade] : {std::pair{13, 30}, std::pair{8, 10}}) {
            I.Append();
            // Each record takes a fresh key from the server's counter for PCP_APONTAMENTO before
            // it is posted.
            I.FieldByName("AUTOINC_APONT")->SetAsLargeInt(dm.Servidor().ProximoCodigo("PCP_APONTAMENTO"));
            I.FieldByName("EMPRESA_APONT")->SetAsInteger(TestAppServer::Company);
            I.FieldByName("CICLOPRODUTIVO_APONT")->SetAsInteger(codigo);
            I.FieldByName("ORDEMPRODUCAO_APONT")->SetAsInteger(1);
            I.FieldByName("LOTE_APONT")->SetAsInteger(1);
            I.FieldByName("SETOR_APONT")->SetAsInteger(1);
            I.FieldByName("DATA_APONT")->SetAsDateTime(Hoje);
            I.FieldByName("PROCESSO_APONT")->SetAsInteger(TDM::pcsProducao);
            I.FieldByName("ITEM_APONT")->SetAsInteger(item);
            for (const char* f : {"VARIACAO_APONT", "COR_APONT", "ACABAMENTO_APONT", "GRADE_APONT", "FLUXO_APONT",
                                  "SETOR_NORMAL_APONT"})
                I.FieldByName(f)->SetAsInteger(0);
            I.FieldByName("QUANTIDADE_APONT")->SetAsCurrency(Currency(quantidade));
            I.Post();
        }
        // The appended records are sent to the server together here; until then they exist only in
        // the client dataset.
        dm.AplicarAlteracoesDetalhe(I);
        if (finalizar)
            dm.FinalizarCiclo(Hoje + Hr(10, 0));
        return codigo;
    };
    struct Caso
    {
        const char* foto;
        // A factory rather than a code, so each cycle is created only when its case comes up in
        // the loop.
        std::function<int32_t()> ciclo;
    };
    const Caso casos[] = {
        {"UFDesempenho-finalizado", [&] { return comItens(true); }},
        {"UFDesempenho-em-andamento", [&] { return comItens(false); }},
        {"UFDesempenho-vazio", [&] { return CicloFinalizado(); }},
    };
    for (const Caso& c : casos) {
        TFCicloProdutivo* ciclo = Abrir(c.ciclo());
        ciclo->BtnDesempenhoClick();
        auto* pagina = Aberta<TFDesempenho>();
        ASSERT_NE(pagina, nullptr);
        // Pinning the page's clock to 10:00 keeps the running cycle's figures, which count up to
        // now, the same on every run; Atualizar recomputes with that clock.
        pagina->SetRelogio([this] { return Hoje + Hr(10, 0); });
        pagina->Atualizar();
        Fotografar(QString::fromLatin1(c.foto));
        // The address comparison picks out the first case, the only one also pictured in
        // landscape.
        if (&c == &casos[0]) {
            // A 7-inch tablet turned on its side.
            janela->resize(1024, 600);
            Fotografar(QString::fromLatin1(c.foto) + QStringLiteral("-paisagem"));
            // Back to 600×1000 so the remaining cases are pictured in portrait.
            janela->resize(600, 1000);
        }
        QQuickItem* view = hospedeiro->View(pagina);
        EXPECT_NE(Controle(view, QStringLiteral("LblOEE")), nullptr);
        // Back must return to the same cycle screen the page was opened from.
        pagina->BtnVoltarClick();
        EXPECT_EQ(Aberta<TFCicloProdutivo>(), ciclo);
    }
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_TRUE(g_avisos.isEmpty()) << g_avisos.join(QLatin1Char('\n')).toStdString();
}

} // namespace
