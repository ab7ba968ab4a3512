/*
 * The lookup screen lists the rows of the selected lookup definition's query and returns the
 * chosen row through a callback. CarregarFormulario runs the steps in order: it shows the loading
 * panel, sets titles and colours from ConsultaSelecionada, reruns the query into CDSConsulta, and
 * then fills LbxConsulta from the definition's field mappings. Searching does not query again. It
 * sets a filter on the rows already loaded and refills the list. Clicking an item either loads
 * more rows or selects a record and closes the screen.
 */
#include "UFConsulta.h"

#include <ClassCaixasDeDialogos.h>
#include <UPaiPrincipal.h>

#include <QColor>
#include <QCoreApplication>

TFConsulta::TFConsulta(TServicos& Servicos)
    : TFPai(Servicos), LbxConsulta(new TDataSetListModel(QStringLiteral("LbxConsulta"), this)),
      RectCarregandoLista(new TControlModel(QStringLiteral("RectCarregandoLista"), this)),
      Toolbar(new TControlModel(QStringLiteral("Toolbar"), this)),
      LblTitulo(new TLabelModel(QStringLiteral("LblTitulo"), this)),
      RectBarraSubTitulo(new TControlModel(QStringLiteral("RectBarraSubTitulo"), this)),
      LblSubTitulo(new TLabelModel(QStringLiteral("LblSubTitulo"), this)),
      ToolbarPesquisa(new TControlModel(QStringLiteral("ToolbarPesquisa"), this)),
      EditPesquisarConsulta(new TEditModel(QStringLiteral("EditPesquisarConsulta"), this))
{
    LbxConsulta->SetDataSet(&CDSConsulta);
    RectCarregandoLista->SetVisible(false);
    RectCarregandoLista->SetText(QStringLiteral("Carregando itens da lista"));
    // This fixed colour is only a starting value; ConfigurarTela replaces it with the definition's
    // toolbar colour.
    Toolbar->SetColor(CorTexto(0xFF427CC3));
    ToolbarPesquisa->SetVisible(false);
    EditPesquisarConsulta->SetPrompt(QStringLiteral("Pesquisa"));
}

TFConsulta::~TFConsulta() = default;

QString TFConsulta::CorTexto(QRgb cor)
{
    // HexArgb gives "#aarrggbb" text, so 0xFF000000 becomes "#ff000000".
    return QColor::fromRgba(cor).name(QColor::HexArgb);
}

void TFConsulta::FormCreate()
{
    TFPai::FormCreate();
}

void TFConsulta::CarregarFormulario()
{
    RectCarregandoLista->SetVisible(true);
    // Events are processed here so the loading panel is drawn before the query blocks.
    QCoreApplication::processEvents();
    // The guard's destructor hides the panel on every exit, including when a step below throws.
    struct Esconder
    {
        TFConsulta* f;
        ~Esconder()
        {
            f->RectCarregandoLista->SetVisible(false);
            QCoreApplication::processEvents();
        }
    } esconder{this};
    FFormPrincipal = &Principal();
    // ConfigurarTela, ExecutarConsulta and PreencherLista all dereference ConsultaSelecionada
    // without a check, so it must be set before this is called.
    ConfigurarTela();
    ExecutarConsulta();
    PreencherLista();
}

void TFConsulta::ConfigurarTela()
{
    LblTitulo->SetText(ConsultaSelecionada->Titulo());
    LblSubTitulo->SetText(ConsultaSelecionada->SubTitulo());
    // The subtitle bar is shown only when the subtitle has text other than whitespace.
    RectBarraSubTitulo->SetVisible(!ConsultaSelecionada->SubTitulo().trimmed().isEmpty());
    Toolbar->SetColor(CorTexto(ConsultaSelecionada->CorToolbar()));
    LbxConsulta->SetEstiloPadrao(ConsultaSelecionada->ItemStylePadrao());
    EditPesquisarConsulta->SetText(QString());
}

void TFConsulta::ExecutarConsulta()
{
    EditPesquisarConsulta->SetText(QString());
    // The filter is turned off before the dataset is closed, so the new rows load without it.
    CDSConsulta.SetFiltered(false);
    CDSConsulta.Close();
    // The last lookup's search names its own columns, which the next query may not have.
    CDSConsulta.SetFilter(QString());
    // The dataset is closed at this point, so the index names are only stored and take effect when
    // the query loads.
    CDSConsulta.SetIndexFieldNames(ConsultaSelecionada->CampoIndice());
    TConsulta::CarregarDataSet(CDSConsulta,
                               ConsultaSelecionada->MontarConsulta(ParametrosDaConsulta, Condicionais));
}

void TFConsulta::PreencherLista()
{
    QList<TDataSetListModel::TMapeamento> mapeamentos;
    for (const TMapeamnetoDeCampo& m : ConsultaSelecionada->ListaMapeamentos())
        mapeamentos.append({m.FNomeCampo, m.FStyleData});
    LbxConsulta->SetMapeamentos(mapeamentos);
    // The style is set again here because PreencherLista also runs after searches, without
    // ConfigurarTela.
    LbxConsulta->SetEstiloPadrao(ConsultaSelecionada->ItemStylePadrao());
    LbxConsulta->PreencherLista();
}

void TFConsulta::CarregarMaisItens()
{
    LbxConsulta->CarregarMaisItens();
}

void TFConsulta::SelecionarRegistro(int RecNo)
{
    // The item tag is used as a 1-based record number within the current filtered view; SetRecNo
    // clamps it to the row range and does nothing when there are no rows.
    CDSConsulta.SetRecNo(RecNo);
    // The callback runs while this screen is still the open one, on the chosen row.
    if (OnResultado)
        OnResultado(CDSConsulta);
    Principal().FecharForm(this, false);
}

void TFConsulta::AplicarFiltro()
{
    const QString texto = TextoPesquisa();
    // Whitespace-only text turns filtering off but leaves the last filter text stored.
    if (texto.trimmed().isEmpty()) {
        CDSConsulta.SetFiltered(false);
        return;
    }
    // The filter text is set first: on an already filtered dataset SetFilter itself rebuilds the
    // view, and SetFiltered(true) then does nothing because nothing changed.
    CDSConsulta.SetFilter(ConsultaSelecionada->MontarFiltro(texto));
    CDSConsulta.SetFiltered(true);
}

void TFConsulta::PesquisarERecarregar()
{
    AplicarFiltro();
    PreencherLista();
}

void TFConsulta::EditPesquisarConsultaKeyDown(int Key)
{
    Evento([&] {
        // Enter searches without the wait box that the search button shows.
        if (Key == vkReturn && ConsultaSelecionada)
            PesquisarERecarregar();
    });
}

void TFConsulta::LbxConsultaItemClick(int Indice)
{
    Evento([&] {
        // Indices outside the list are ignored.
        if (Indice < 0 || Indice >= LbxConsulta->Count())
            return;
        const int tag = LbxConsulta->Item(Indice).Tag;
        // The "load more" row carries a sentinel tag; every other row carries its record number.
        if (tag == TagCarregarMais)
            CarregarMaisItens();
        else
            SelecionarRegistro(tag);
        // The search bar closes, but any filter stays applied.
        ToolbarPesquisa->SetVisible(false);
        Toolbar->SetVisible(true);
    });
}

void TFConsulta::BtnLimparPesquisaClick()
{
    Evento([&] {
        EditPesquisarConsulta->SetText(QString());
        // The list is refilled only when a filter was actually on.
        if (CDSConsulta.Filtered()) {
            CDSConsulta.SetFiltered(false);
            PreencherLista();
        }
        EditPesquisarConsulta->SetFocus();
    });
}

void TFConsulta::BtnMostrarPesquisaClick()
{
    Evento([&] {
        EditPesquisarConsulta->SetText(QString());
        Toolbar->SetVisible(false);
        ToolbarPesquisa->SetVisible(true);
        EditPesquisarConsulta->SetFocus();
    });
}

void TFConsulta::BtnPesquisarConsultaClick()
{
    Evento([&] { PesquisarComAguarde(); });
}

void TFConsulta::PesquisarComAguarde()
{
    if (!ConsultaSelecionada)
        return;
    Principal().AbrirAguarde(QStringLiteral("Aplicando filtros"), QStringLiteral("Aguarde"));
    struct Fechar
    {
        TFPaiPrincipal& p;
        // The guard closes the wait box even if the filter or the refill throws.
        ~Fechar() { p.FecharAguarde(); }
    } fechar{Principal()};
    AplicarFiltro();
    Principal().AtualizarAguarde(QStringLiteral("Carregando lista"), QStringLiteral("Aguarde"));
    PreencherLista();
}

void TFConsulta::BtnVoltarClick()
{
    Evento([&] { Principal().FecharForm(this, false); });
}

void TFConsulta::BtnVoltarPesquisaClick()
{
    Evento([&] {
        ToolbarPesquisa->SetVisible(false);
        Toolbar->SetVisible(true);
        EditPesquisarConsulta->SetText(QString());
        if (CDSConsulta.Filtered()) {
            CDSConsulta.SetFiltered(false);
            PreencherLista();
        }
    });
}

void TFConsulta::HardwareBackButtonTap()
{
    // The hardware back button behaves like the on-screen back button.
    BtnVoltarClick();
}
