/*
 * Drives the generic lookup screen through TConsulta::Abrir against the shared server and checks
 * paging, the callback on a tapped row, both back buttons, reuse of one screen instance, local
 * search, and failures while opening. Each test starts from the fixture's state: a fresh main form
 * with the caller's screen open and the server's call counter zeroed, so counts such as Chamadas
 * cover only that test. A lookup is opened from a definition object with parameters, an optional
 * extra filter and an optional callback. The screen is then reached through Consulta(). Some tests
 * end by checking that the scripted dialog responder collected no errors.
 */
#include "TelasDeConsulta.h"

#include <ClassConsultaPCP_OrdemProducao.h>
#include <ClassConsulta_Item.h>
#include <ClassConsulta_Motivo.h>
#include <ClassConsulta_Setor.h>

#include <QSignalSpy>

namespace {

// Runs f and returns the message of an Exception it throws, or an empty string when f returns
// normally; other exception types are not caught and reach the test.
QString Mensagem(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// Clearing the main form that the fixture registered makes Abrir throw, and the message is
// compared in full.
TEST_F(TelasDeConsulta, WithoutAMainFormNothingOpens)
{
    TConsulta::SetFormPrincipal(nullptr);
    TClassConsulta_Setor setor;
    EXPECT_EQ(Mensagem([&] { TConsulta::Abrir(setor, {}, nullptr); }),
              "O formulário principal deve ser informado através do método \"TConsulta.SetFomrPrincipal\".");
}

// Three cases around the page size of thirty: no rows, exactly thirty, and thirty-one. Count
// includes the load-more entry, so 31 rows give 30 data rows plus that entry.
TEST_F(TelasDeConsulta, PagesOfThirtyAndTheLoadMoreItem)
{
    TClassConsulta_Item item;
    struct Caso
    {
        int linhas;
        int itens;
        bool carregarMais;
    };
    // With 31 rows, Count is 31 both before and after loading more. Only position 30 changes: it
    // first holds the load-more entry and then the row whose code is 31.
    for (const Caso c : {Caso{0, 0, false}, Caso{30, 30, false}, Caso{31, 31, true}}) {
        SCOPED_TRACE(c.linhas);
        // The extra filter limits items to codes 1 through linhas, so the number of rows is known.
        // With linhas 0 the range 1..0 is empty.
        TConsulta::Abrir(item, {}, QStringLiteral("CODIGO_ITEM between 1 and %1").arg(c.linhas), nullptr);
        TFCons_GenericaApontamento* tela = Consulta();
        ASSERT_NE(tela, nullptr);
        EXPECT_EQ(principal->FormAberto(), tela);
        EXPECT_FALSE(tela->RectCarregandoLista->Visible());
        EXPECT_EQ(tela->LbxConsulta->Count(), c.itens);
        EXPECT_EQ(tela->LbxConsulta->TemCarregarMais(), c.carregarMais);
        EXPECT_EQ(tela->LbxConsulta->Vazio(), c.linhas == 0);
        if (c.carregarMais) {
            // Index 30 is the load-more entry. Tapping it appends the next page and neither calls
            // back nor closes the screen, as the FormAberto check below shows.
            tela->LbxConsultaItemClick(30);
            EXPECT_EQ(tela->LbxConsulta->Count(), 31);
            EXPECT_FALSE(tela->LbxConsulta->TemCarregarMais());
            EXPECT_EQ(tela->LbxConsulta->Item(30).Elemento("detail"), "31");
            EXPECT_EQ(principal->FormAberto(), tela);
        }
        // Closes the lookup so the next case opens it again from the caller.
        tela->BarraNav_ConsultasbtnVoltarClick();
    }
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
}

// Title, subtitle and colour come from the sector definition, and the codes on the first page rise
// strictly, which shows the rows are ordered.
TEST_F(TelasDeConsulta, TheScreenShowsTheDefinitionOrderedByItsIndex)
{
    TClassConsulta_Setor setor;
    TConsulta::Abrir(setor, {}, nullptr);
    TFCons_GenericaApontamento* tela = Consulta();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->LblTitulo_Apont->Text(), "Consulta de setores");
    EXPECT_EQ(tela->LblSubTitulo_Apont->Text(), "Selecione um setor da lista");
    EXPECT_EQ(tela->Toolbar_Apont->Color(), "#ff808080");
    EXPECT_FALSE(tela->RectBarraSubTitulo->Visible());
    ASSERT_TRUE(tela->LbxConsulta->TemCarregarMais()); // 35 sectors and processes
    EXPECT_EQ(tela->LbxConsulta->Item(0).Estilo, "ListboxItemStyle_Consulta_Simples");
    int anterior = -1;
    for (int i = 0; i < 30; ++i) {
        const int codigo = tela->LbxConsulta->Item(i).Elemento("detail").toInt();
        EXPECT_GT(codigo, anterior);
        anterior = codigo;
    }
    // Opening with the first page costs exactly one call to the counted server.
    EXPECT_EQ(servidor->Contado->Chamadas, 1);
}

// The callback runs while the lookup is still the open form. Only after it returns does the main
// form go back to the caller, and the lookup's main layout ends hidden.
TEST_F(TelasDeConsulta, TappingARowCallsBackWhileTheLookupIsOpenThenReturns)
{
    TClassConsulta_Setor setor;
    int codigo = -1;
    TFPai* abertaNoRetorno = nullptr;
    TConsulta::Abrir(setor, {}, QStringLiteral("SETOR.TIPO_SETOR = 1"), [&](TClientDataSet& ds) {
        codigo = ds.FieldByName("CODIGO_SETOR")->AsInteger();
        abertaNoRetorno = principal->FormAberto();
    });
    TFCons_GenericaApontamento* tela = Consulta();
    ASSERT_NE(tela, nullptr);
    // The code is read from the row before the tap, so it can be compared with what the callback
    // reads from the dataset's current record.
    const int tocado = tela->LbxConsulta->Item(2).Elemento("detail").toInt();
    tela->LbxConsultaItemClick(2);
    EXPECT_EQ(codigo, tocado);
    EXPECT_EQ(abertaNoRetorno, tela);
    EXPECT_EQ(principal->FormAberto(), chamador);
    EXPECT_FALSE(tela->LayoutPrincipalVisivel());
}

// Neither the hardware back button nor the navigation bar's back button calls back, even after a
// search. Opening another definition reuses the same screen instance.
TEST_F(TelasDeConsulta, BackReturnsWithoutTheCallbackAndASecondLookupReusesTheScreen)
{
    TClassConsulta_Setor setor;
    bool chamado = false;
    TConsulta::Abrir(setor, {}, [&](TClientDataSet&) { chamado = true; });
    TFCons_GenericaApontamento* primeira = Consulta();
    primeira->EditPesquisar_Apont->SetText(QStringLiteral("corte"));
    primeira->EditPesquisar_ApontKeyDown(TFConsulta::vkReturn);
    primeira->HardwareBackButtonTap();
    EXPECT_FALSE(chamado);
    EXPECT_EQ(principal->FormAberto(), chamador);

    TClassConsulta_Motivo motivo;
    // With parameter 3, the motive definition fills the reused screen with 11 entries under its
    // own title.
    TConsulta::Abrir(motivo, {3}, [&](TClientDataSet&) { chamado = true; });
    EXPECT_EQ(Consulta(), primeira);
    EXPECT_EQ(primeira->LblTitulo_Apont->Text(), "Consulta de motivos");
    ASSERT_EQ(primeira->LbxConsulta->Count(), 11);
    // The sector field from the first lookup is gone, so the dataset was rebuilt for the new
    // definition.
    EXPECT_EQ(primeira->CDSConsulta.FindField("CODIGO_SETOR"), nullptr);
    primeira->BarraNav_ConsultasbtnVoltarClick();
    EXPECT_FALSE(chamado);
    EXPECT_EQ(principal->FormAberto(), chamador);
}

TEST_F(TelasDeConsulta, SearchByButtonAndByEnterThenClear)
{
    TClassConsulta_Item item;
    TConsulta::Abrir(item, {}, nullptr);
    TFCons_GenericaApontamento* tela = Consulta();
    ASSERT_NE(tela, nullptr);
    QStringList aguarde;
    // Records each distinct, non-empty wait title while the wait overlay is visible, in the order
    // each first appears.
    QObject::connect(principal.get(), &TFPaiPrincipal::AguardeChanged, [&] {
        if (principal->RectAguardeVisivel() && !principal->LblTituloaguarde().isEmpty() &&
            !aguarde.contains(principal->LblTituloaguarde()))
            aguarde << principal->LblTituloaguarde();
    });
    tela->EditPesquisar_Apont->SetText(QStringLiteral("porta"));
    tela->BtnPesquisarConsultaClick();
    // A search from the button shows a filtering wait and then a list-loading wait. The wait
    // counter is back at zero, so every wait that opened was closed.
    EXPECT_EQ(aguarde, QStringList({"Aplicando filtros", "Carregando lista"}));
    EXPECT_EQ(principal->ContadorAguarde(), 0);
    ASSERT_TRUE(tela->LbxConsulta->TemCarregarMais());
    // ItensDeDados counts data rows without the load-more entry, so the loop checks only filtered
    // rows.
    tela->LbxConsultaItemClick(30); // paging continues within the filtered rows
    for (int i = 0; i < tela->LbxConsulta->ItensDeDados(); ++i)
        EXPECT_TRUE(tela->LbxConsulta->Item(i).Texto.contains("PORTA")) << tela->LbxConsulta->Item(i).Texto.toStdString();

    // A numeric search matches the code and leaves exactly one row, with detail 15.
    tela->EditPesquisar_Apont->SetText(QStringLiteral("15"));
    tela->EditPesquisar_ApontKeyDown(TFConsulta::vkReturn);
    ASSERT_EQ(tela->LbxConsulta->Count(), 1);
    EXPECT_EQ(tela->LbxConsulta->Item(0).Elemento("detail"), "15");

    // A quote typed in the box stays text: nothing matches, nothing breaks.
    tela->EditPesquisar_Apont->SetText(QStringLiteral("' or 'a' = 'a"));
    tela->EditPesquisar_ApontKeyDown(TFConsulta::vkReturn);
    EXPECT_EQ(tela->LbxConsulta->Count(), 0);
    EXPECT_TRUE(tela->LbxConsulta->Vazio());
    // Nor does anything else no row holds: a negative or huge number, a very long text, quotes.
    for (const QString& texto : {QStringLiteral("-15"), QStringLiteral("99999999999999999999"), QString(300, u'x'),
                                 QStringLiteral("\"PORTA\""), QStringLiteral("%' --")}) {
        tela->EditPesquisar_Apont->SetText(texto);
        tela->EditPesquisar_ApontKeyDown(TFConsulta::vkReturn);
        EXPECT_TRUE(tela->LbxConsulta->Vazio()) << texto.left(20).toStdString();
    }

    // An empty search removes the filter: the list is back to the first page plus the load-more
    // entry, 31 in all, and the dataset reports no filter.
    tela->EditPesquisar_Apont->SetText(QString());
    tela->EditPesquisar_ApontKeyDown(TFConsulta::vkReturn);
    EXPECT_EQ(tela->LbxConsulta->Count(), 31);
    EXPECT_FALSE(tela->CDSConsulta.Filtered());
    EXPECT_EQ(servidor->Contado->Chamadas, 1); // searching never asks the server again
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
}

// Replaces the form type registered in SetUp with the plain TFConsulta, whose search bar takes the
// place of the toolbar.
TEST_F(TelasDeConsulta, ThePlainScreenSearchBarClearsOnlyWhatIsFiltered)
{
    TConsulta::SetTipoFormConsulta<TFConsulta>();
    TClassConsulta_Setor setor;
    TConsulta::Abrir(setor, {}, nullptr);
    auto* tela = principal->Instancia<TFConsulta>();
    ASSERT_NE(tela, nullptr);
    EXPECT_TRUE(tela->RectBarraSubTitulo->Visible());
    EXPECT_EQ(tela->Toolbar->Color(), "#ff808080");
    tela->BtnMostrarPesquisaClick();
    EXPECT_FALSE(tela->Toolbar->Visible());
    EXPECT_TRUE(tela->ToolbarPesquisa->Visible());

    // Counts model resets on the list, so a rebuild can be told apart from a click that does
    // nothing.
    QSignalSpy refeita(tela->LbxConsulta, &QAbstractItemModel::modelReset);
    tela->BtnLimparPesquisaClick();
    EXPECT_EQ(refeita.count(), 0); // no filter: the list is not rebuilt
    tela->EditPesquisarConsulta->SetText(QStringLiteral("corte"));
    tela->EditPesquisarConsultaKeyDown(TFConsulta::vkReturn);
    EXPECT_EQ(refeita.count(), 1);
    ASSERT_GE(tela->LbxConsulta->Count(), 2);
    // Leaving the search bar while a filter is active clears it. That rebuilds the list once more,
    // restores the 31 entries and shows the toolbar again.
    tela->BtnVoltarPesquisaClick();
    EXPECT_EQ(refeita.count(), 2);
    EXPECT_TRUE(tela->Toolbar->Visible());
    EXPECT_EQ(tela->LbxConsulta->Count(), 31);
    tela->BtnVoltarClick();
    EXPECT_EQ(principal->FormAberto(), chamador);
}

// A failure inside Abrir is rethrown with the original message wrapped. The lookup is left hidden
// with its loading overlay off, the caller stays open, and the callback never runs.
TEST_F(TelasDeConsulta, AFailureWhileOpeningClosesTheLookupAndNeverCallsBack)
{
    TClassConsultaPCP_OrdemProducao op;
    bool chamado = false;
    // One parameter is passed where the error text from the order definition asks for two.
    const QString mensagem = Mensagem([&] { TConsulta::Abrir(op, {1}, [&](TClientDataSet&) { chamado = true; }); });
    EXPECT_TRUE(mensagem.startsWith("Não foi possível abrir a consulta!\r\rMensagem Original: A consulta padrão de "
                                    "ordem deprodução deve receber 2 paramentros"))
        << mensagem.toStdString();
    EXPECT_EQ(principal->FormAberto(), chamador);
    EXPECT_FALSE(Consulta()->LayoutPrincipalVisivel());
    EXPECT_FALSE(Consulta()->RectCarregandoLista->Visible());

    TClassConsulta_Setor setor;
    // An extra filter naming an unknown column fails in the same way and produces the same wrapped
    // prefix.
    EXPECT_TRUE(Mensagem([&] { TConsulta::Abrir(setor, {}, QStringLiteral("NAO_EXISTE = 1"), nullptr); })
                    .startsWith("Não foi possível abrir a consulta!\r\rMensagem Original: "));
    EXPECT_EQ(principal->FormAberto(), chamador);
    EXPECT_FALSE(chamado);
}

} // namespace
