/*
 * Lets the operator pick the production items to log for a sector, order and lot. Two tabs list
 * the predicted items, one for the sector itself and one for other sectors, loaded from
 * TDMMobileCadPCP_Apontamento. A third tab builds an item from item, variation, colour, finish and
 * normal-flow sector inputs, each filled through a TConsulta lookup. Carregar must run first: it
 * reads the sector's settings, loads both lists and picks the tab. In single mode a tap or the
 * Montar apply returns one TItemApontamento through OnResultado. In multi mode marks are kept per
 * list by row position, and BtnAplicarClick returns every marked row; each result closes the form.
 */
#include "UFCons_ItemApontamento.h"

#include "UConsulta.h"

#include <ClassCaixasDeDialogos.h>
#include <ClassSecaoAtual.h>
#include <UDMMobileCadPCP_Apontamento.h>
#include <UPaiPrincipal.h>
#include <UtilsApontamento.h>

#include <QColor>

namespace {

// Placeholders for inputs reset to code 0: Indefinida for variation and colour, Indefinido for
// finish and normal-flow sector.
const QString Indefinido = QStringLiteral("INDEFINIDO");
const QString Indefinida = QStringLiteral("INDEFINIDA");

QString Cor(QRgb cor)
{
    // Converts an ARGB value to Qt's "#AARRGGBB" text form, which the models take as a colour.
    return QColor::fromRgba(cor).name(QColor::HexArgb);
}

bool Sim(const TClientDataSet& ds, const QString& campo)
{
    // Only the exact string "S" counts as yes; empty, null or lowercase values read as no.
    return ds.FieldByName(campo)->AsString() == QLatin1String("S");
}

// Opens the main form's wait box for the guard's life.
struct TAguarde
{
    // Because the destructor closes the box, the box also closes when the guarded code throws.
    TAguarde(TFPaiPrincipal& p, const QString& titulo = {}, const QString& texto = {}) : principal(p)
    {
        principal.AbrirAguarde(titulo, texto);
    }
    ~TAguarde() { principal.FecharAguarde(); }
    TFPaiPrincipal& principal;
};

int32_t CodigoDe(const TRIVadizaCustomInput* input)
{
    // An empty input reads as 0, the value the records and SQL filters use for none.
    return input->Cod() == TRIVadizaCustomInput::CodVazio ? 0 : input->Cod();
}

} // namespace

void TItemApontamento::Assign(TItemApontamento* AObj) const
{
    // Copies the whole record; a null target is ignored.
    if (AObj)
        *AObj = *this;
}

TFCons_ItemApontamento::TFCons_ItemApontamento(TServicos& Servicos)
    : TFPai(Servicos), Toolbar(new TControlModel(QStringLiteral("Toolbar"), this)),
      LblTitulo(new TLabelModel(QStringLiteral("LblTitulo"), this)),
      LblInformacao(new TLabelModel(QStringLiteral("LblInformacao"), this)),
      ImgBtnOpcoes(new TButtonModel(QStringLiteral("ImgBtnOpcoes"), this)),
      LayContadorDeItensMarcados(new TControlModel(QStringLiteral("LayContadorDeItensMarcados"), this)),
      LblQuantidadeItensMarcados(new TLabelModel(QStringLiteral("LblQuantidadeItensMarcados"), this)),
      LblTextoItensMarcados(new TLabelModel(QStringLiteral("LblTextoItensMarcados"), this)),
      TabControl(new TTabControlModel(QStringLiteral("TabControl"),
                                      {QStringLiteral("PREVISTOS"), QStringLiteral("OUTROS SETORES"),
                                       QStringLiteral("Montar")},
                                      this)),
      LbxItensPrevistos(new TDataSetListModel(QStringLiteral("LbxItensPrevistos"), this)),
      lbxItensOutrosSetore(new TDataSetListModel(QStringLiteral("lbxItensOutrosSetore"), this)),
      EdtPesquisaItensPrevistos(new TEditModel(QStringLiteral("EdtPesquisaItensPrevistos"), this)),
      EdtPesquisaItensOutrosSetores(new TEditModel(QStringLiteral("EdtPesquisaItensOutrosSetores"), this)),
      InputItem(new TRIVadizaCustomInput(this)), InputVariacao(new TRIVadizaCustomInput(this)),
      InputCor(new TRIVadizaCustomInput(this)), InputAcabamento(new TRIVadizaCustomInput(this)),
      InputSetorNormal(new TRIVadizaCustomInput(this)),
      BarraNav_Previstos(new TControlModel(QStringLiteral("BarraNav_Previstos"), this)),
      BarraNav_OutrosSetores(new TControlModel(QStringLiteral("BarraNav_OutrosSetores"), this)),
      BarraNav_PrevistoSelecao(new TControlModel(QStringLiteral("BarraNav_PrevistoSelecao"), this)),
      BarraNav_OutrosSetoresSelecao(new TControlModel(QStringLiteral("BarraNav_OutrosSetoresSelecao"), this)),
      BarraNav_Montar(new TControlModel(QStringLiteral("BarraNav_Montar"), this)),
      RectBkgJanelaOpcoes(new TControlModel(QStringLiteral("RectBkgJanelaOpcoes"), this)),
      FItemApontamento(std::make_unique<TItemApontamento>())
{
    Toolbar->SetColor(Cor(0xFF808080));
    LblTitulo->SetText(QStringLiteral("Consulta de item"));
    InputItem->setObjectName(QStringLiteral("InputItem"));
    InputVariacao->setObjectName(QStringLiteral("InputVariacao"));
    InputCor->setObjectName(QStringLiteral("InputCor"));
    InputAcabamento->setObjectName(QStringLiteral("InputAcabamento"));
    InputSetorNormal->setObjectName(QStringLiteral("InputSetorNormal"));
    RectBkgJanelaOpcoes->SetVisible(false);
    ImgBtnOpcoes->SetText(QStringLiteral("Opções"));
    // Both lists get the same setup. Lista picks the predicted list for false and the
    // other-sectors list for true.
    for (bool outros : {false, true}) {
        TLista l = Lista(outros);
        l.Pesquisa->SetPrompt(QStringLiteral("Informe um código ou descrição para filtrar os itens"));
        l.Lista->SetDataSet(l.DataSet);
        l.Lista->SetEstiloPadrao(QStringLiteral("ListboxItemStyle_ItemProducao"));
        l.Lista->SetTamanhoPagina(0);
        // Each row's Tag is its "posicao", which is the index into the marks list and the key
        // EscolherItem locates. It stays the same while filters hide rows.
        l.Lista->SetCampoTag(QStringLiteral("posicao"));
        l.Lista->SetElementoDestaque(QStringLiteral("quantidade"));
        l.Lista->AoCriarItem = [this, outros](const TClientDataSet& row, TDataSetListModel::TItem& item) {
            item.SetElemento(QStringLiteral("item"), TFuncoesUI::Formatar(*row.FieldByName(QStringLiteral("item")),
                                                                          *row.FieldByName(QStringLiteral("DESCRICAO_ITEM"))));
            item.SetElemento(QStringLiteral("variacao"),
                             TFuncoesUI::Formatar(*row.FieldByName(QStringLiteral("variacao")),
                                                  *row.FieldByName(QStringLiteral("DESCRICAO_VARIACAO"))));
            item.SetElemento(QStringLiteral("cor"), TFuncoesUI::Formatar(*row.FieldByName(QStringLiteral("cor")),
                                                                         *row.FieldByName(QStringLiteral("DESCRICAO_COR"))));
            item.SetElemento(QStringLiteral("acabamento"),
                             TFuncoesUI::Formatar(*row.FieldByName(QStringLiteral("acabamento")),
                                                  *row.FieldByName(QStringLiteral("DESCRICAO_ACABAMENTO"))));
            // What is still to be made.
            const Currency falta = row.FieldByName(QStringLiteral("QtdePrevista"))->AsCurrency() -
                                   row.FieldByName(QStringLiteral("QtdeApontada"))->AsCurrency();
            // QtdePrevista 10 with QtdeApontada 4 shows 6.
            item.SetElemento(QStringLiteral("quantidade"), falta.ToString());
            const QList<bool>& marcas = outros ? FItensOutrosSetoresMarcados : FItensPrevistosMarcados;
            // value() yields false for a Tag outside the list, so such a row shows as unmarked.
            item.Marcado = marcas.value(item.Tag);
            item.CorFundo = Cor(item.Marcado ? CorItemMarcado : CorItemDesmarcado);
        };
    }
    // Each input opens its own lookup through the matching click method.
    InputItem->OnEditClick = [this](QObject*) { InputItemClick(); };
    InputVariacao->OnEditClick = [this](QObject*) { InputVariacaoClick(); };
    InputCor->OnEditClick = [this](QObject*) { InputCorClick(); };
    InputAcabamento->OnEditClick = [this](QObject*) { InputAcabamentoClick(); };
    InputSetorNormal->OnEditClick = [this](QObject*) { InputSetorNormalClick(); };
    // Starts the Montar tab from an empty record, whose code 0 skips the item read.
    PreencherMontar(*FItemApontamento);
}

TFCons_ItemApontamento::~TFCons_ItemApontamento() = default;

void TFCons_ItemApontamento::SetCorToolbar(QRgb v)
{
    Toolbar->SetColor(Cor(v));
}

TFCons_ItemApontamento::TLista TFCons_ItemApontamento::Lista(bool OutrosSetores)
{
    // The members pointed to live as long as the form, so a TLista stays valid while the form
    // does.
    if (OutrosSetores)
        return {&CDSItensOutrosSetores, lbxItensOutrosSetore, EdtPesquisaItensOutrosSetores,
                &FItensOutrosSetoresMarcados, true};
    return {&CDSItensPrevistos, LbxItensPrevistos, EdtPesquisaItensPrevistos, &FItensPrevistosMarcados, false};
}

TFCons_ItemApontamento::TLista TFCons_ItemApontamento::ListaAtiva()
{
    // Only the other-sectors tab maps to its own list; the predicted tab and the Montar tab both
    // give the predicted one.
    return Lista(TabControl->TabIndex() == TabItensPrevistosAlternativos);
}

void TFCons_ItemApontamento::Carregar(int32_t CodSetor, int32_t CodOP, int32_t CodLote,
                                      const TItemApontamento* ItemApontamento, TTipoDeConsulta TipoDeConsulta)
{
    // Stores the codes and starts a new record. It then reads the sector's settings, which throws
    // if the sector is missing, and sets up tabs and bars for the mode. Finally it reloads both
    // lists and refreshes the labels.
    FSetorApontamento = CodSetor;
    FOrdemProducao = CodOP;
    FLote = CodLote;
    FTipoDeConsultaCarregada = TipoDeConsulta;
    FItemApontamento = std::make_unique<TItemApontamento>();
    RectBkgJanelaOpcoes->SetVisible(false);

    LerConfiguracaoSetor();

    const bool varios = TipoDeConsulta == TTipoDeConsulta::conVariosItens;
    ImgBtnOpcoes->SetVisible(varios);
    TabControl->SetTabVisible(TabItensPrevistos, true);
    TabControl->SetTabVisible(TabItensPrevistosAlternativos, true);
    TabControl->SetTabVisible(TabMontarItem, !varios);
    if (varios) {
        TabControl->SetTabIndex(TabItensPrevistos);
    } else {
        // The caller's record is copied, not kept. With a non-zero code the Montar tab opens on
        // it; otherwise the predicted list opens.
        if (ItemApontamento)
            ItemApontamento->Assign(FItemApontamento.get());
        TabControl->SetTabIndex(FItemApontamento->Codigo != 0 ? TabMontarItem : TabItensPrevistos);
        PreencherMontar(*FItemApontamento);
    }
    BarraNav_Previstos->SetVisible(!varios);
    BarraNav_OutrosSetores->SetVisible(!varios);
    BarraNav_PrevistoSelecao->SetVisible(varios);
    BarraNav_OutrosSetoresSelecao->SetVisible(varios);
    LbxItensPrevistos->SetMarcavel(varios);
    lbxItensOutrosSetore->SetMarcavel(varios);

    // Both datasets load before either list fills, each with no filter.
    CarregarLista(false);
    CarregarLista(true);
    PreencherLista(false, QString());
    PreencherLista(true, QString());
    // Refreshes the labels and counter the way a tab tap would.
    TabControlChange(TabControl->TabIndex());
}

void TFCons_ItemApontamento::LerConfiguracaoSetor()
{
    TAguarde aguarde(Principal());
    TClientDataSet ds;
    TConsulta::CarregarDataSet(ds, TConsultaSQL::Texto({QStringLiteral("select"),
                                                        QStringLiteral("  SETOR.DIFERENCIAVARIACAO_SETOR,"),
                                                        QStringLiteral("  SETOR.DIFERENCIACOR_SETOR,"),
                                                        QStringLiteral("  SETOR.DIFERENCIAACABAMENTO_SETOR,"),
                                                        QStringLiteral("  SETOR.FILTRACORINTERESSE_SETOR"),
                                                        QStringLiteral("from SETOR"),
                                                        QStringLiteral("where SETOR.CODIGO_SETOR = ") +
                                                            QString::number(FSetorApontamento)}));
    // A sector code with no SETOR row throws, and TAguarde still closes the wait box.
    if (ds.IsEmpty())
        throw EDozEvuridException(QStringLiteral("Erro no carregamento das configurações do setor"));
    FSetorDiferenciaVariacao = Sim(ds, QStringLiteral("DIFERENCIAVARIACAO_SETOR"));
    FSetorDiferenciaCor = Sim(ds, QStringLiteral("DIFERENCIACOR_SETOR"));
    FSetorDiferenciaAcabamento = Sim(ds, QStringLiteral("DIFERENCIAACABAMENTO_SETOR"));
}

void TFCons_ItemApontamento::CarregarLista(bool OutrosSetores)
{
    // Copies the server rows into the list's own dataset and numbers them 0, 1, 2 and so on in the
    // "posicao" column. The marks list then holds one false entry per row.
    TLista l = Lista(OutrosSetores);
    const Variant pacote =
        OutrosSetores
            ? TDMMobileCadPCP_Apontamento::BuscarPecasPrevistasAlternativasParaSetor(FSetorApontamento, FOrdemProducao,
                                                                                     FLote)
            : TDMMobileCadPCP_Apontamento::BuscarPecasPrevistasParaSetor(FSetorApontamento, FOrdemProducao, FLote);
    TClientDataSet origem;
    // Set before the data arrives so that the copy loop reads rows in item order and the positions
    // follow it.
    origem.SetIndexFieldNames(QStringLiteral("item"));
    origem.SetData(pacote);

    l.Pesquisa->SetText(QString());
    TClientDataSet& ds = *l.DataSet;
    // Unfiltered so that emptying and appending see every row.
    ds.SetFiltered(false);
    // The structure is built once, from the first packet plus "posicao". Later loads only empty
    // the rows, so they must bring the same fields.
    if (ds.Active()) {
        ds.EmptyDataSet();
    } else {
        ds.SetIndexFieldNames(QString());
        ds.FieldDefs().Clear();
        for (TField* f : origem.FieldList())
            ds.FieldDefs().Add(f->FieldName(), f->DataType(), f->Size());
        ds.FieldDefs().Add(QStringLiteral("posicao"), ftInteger);
        ds.CreateDataSet();
    }
    const int colunas = origem.FieldCount();
    TField* posicao = ds.FieldByName(QStringLiteral("posicao"));
    int linha = 0;
    // The guard below re-enables controls even when the copy throws.
    ds.DisableControls();
    struct Reabilitar
    {
        TClientDataSet& ds;
        ~Reabilitar() { ds.EnableControls(); }
    } reabilitar{ds};
    for (origem.First(); !origem.Eof(); origem.Next()) {
        ds.Append();
        for (int i = 0; i < colunas; ++i)
            ds.FieldByName(origem.Fields(i)->FieldName())->SetValue(origem.Fields(i)->Value());
        posicao->SetAsInteger(linha++);
        ds.Post();
    }
    // Appended rows become the base data, leaving no pending changes.
    ds.MergeChangeLog();
    // Indexed by "posicao" so the list shows rows in numbering order and positions can be located.
    ds.SetIndexFieldNames(QStringLiteral("posicao"));
    *l.Marcas = QList<bool>(linha, false);
}

void TFCons_ItemApontamento::PreencherLista(bool OutrosSetores, const QString& Filtro)
{
    TLista l = Lista(OutrosSetores);
    // Before any load the dataset is inactive, and the list is simply emptied.
    if (!l.DataSet->Active()) {
        l.Lista->Limpar();
        return;
    }
    l.Lista->AplicarFiltro(Filtro);
}

void TFCons_ItemApontamento::Pesquisar(bool OutrosSetores)
{
    TLista l = Lista(OutrosSetores);
    const QString texto = l.Pesquisa->Text();
    QString filtro;
    // Blank text shows every row. A numeric entry such as "45" filters "item = 45". Anything else
    // searches the description with like '%...%' after Aparar and TextoDePesquisa.
    if (!texto.trimmed().isEmpty())
        filtro = TConsultaSQL::EhNumero(texto) ? QStringLiteral("item = ") + texto.trimmed()
                                               : QStringLiteral("DESCRICAO_ITEM like '%") +
                                                     TConsultaSQL::TextoDePesquisa(TConsultaSQL::Aparar(texto)) +
                                                     QStringLiteral("%'");
    PreencherLista(OutrosSetores, filtro);
}

void TFCons_ItemApontamento::EdtPesquisaItensPrevistosChangeTracking()
{
    Evento([&] { Pesquisar(false); });
}

void TFCons_ItemApontamento::EdtPesquisaItensOutrosSetoresChangeTracking()
{
    Evento([&] { Pesquisar(true); });
}

void TFCons_ItemApontamento::TabControlChange(int Indice)
{
    Evento([&] {
        // Accepts a call with a new index and moves the control to it first.
        if (Indice != TabControl->TabIndex())
            TabControl->SetTabIndex(Indice);
        const int tab = TabControl->TabIndex();
        LblTitulo->SetText(QStringLiteral("Consulta de item"));
        if (tab == TabItensPrevistos)
            LblInformacao->SetText(QStringLiteral("Lista de itens previstos"));
        else if (tab == TabItensPrevistosAlternativos)
            LblInformacao->SetText(QStringLiteral("Lista de itens previstos para outros setores"));
        else
            LblInformacao->SetText(QStringLiteral("Informe o item e seu detalhamento"));
        const bool varios = FTipoDeConsultaCarregada == TTipoDeConsulta::conVariosItens;
        // The options button and the marks counter show only in multi-item mode and never on the
        // Montar tab.
        ImgBtnOpcoes->SetVisible(varios && tab != TabMontarItem);
        LayContadorDeItensMarcados->SetVisible(varios && tab != TabMontarItem);
        if (varios)
            AtualizarContador();
    });
}

void TFCons_ItemApontamento::AtualizarContador()
{
    // The Montar tab has no marks to count.
    if (TabControl->TabIndex() == TabMontarItem)
        return;
    const QList<bool>& marcas = *ListaAtiva().Marcas;
    const auto marcados = static_cast<int>(std::count(marcas.begin(), marcas.end(), true));
    QString numero;
    if (marcados == 0) {
        numero = QStringLiteral("Nenhum");
        LblTextoItensMarcados->SetText(QStringLiteral("item marcado"));
    } else {
        numero = QString::number(marcados);
        LblTextoItensMarcados->SetText(marcados == 1 ? QStringLiteral("item marcado") : QStringLiteral("itens marcados"));
        if (marcados == marcas.size())
            numero += QStringLiteral(" (todos)");
    }
    LblQuantidadeItensMarcados->SetText(numero);
}

void TFCons_ItemApontamento::LbxItensPrevistosItemClick(int Indice)
{
    Evento([&] { ItemClick(false, Indice); });
}

void TFCons_ItemApontamento::lbxItensOutrosSetoreItemClick(int Indice)
{
    Evento([&] { ItemClick(true, Indice); });
}

void TFCons_ItemApontamento::ItemClick(bool OutrosSetores, int Indice)
{
    TLista l = Lista(OutrosSetores);
    // Indice is the position among the visible items, and out-of-range taps are ignored.
    if (Indice < 0 || Indice >= l.Lista->Count())
        return;
    if (FTipoDeConsultaCarregada == TTipoDeConsulta::conVariosItens) {
        l.Lista->SetMarcado(Indice, !l.Lista->Item(Indice).Marcado);
        MarcacaoAlterada(OutrosSetores);
    } else {
        // Passes the row's posicao, not its visible index, because a filter shifts the visible
        // indices.
        EscolherItem(OutrosSetores, l.Lista->Item(Indice).Tag);
    }
}

void TFCons_ItemApontamento::MarcacaoAlterada(bool OutrosSetores)
{
    TLista l = Lista(OutrosSetores);
    for (int i = 0; i < l.Lista->Count(); ++i) {
        const auto& item = l.Lista->Item(i);
        // Only visible items are copied into the marks, so rows hidden by the filter keep theirs.
        // A Tag outside the marks list is skipped.
        if (item.Tag >= 0 && item.Tag < l.Marcas->size())
            (*l.Marcas)[item.Tag] = item.Marcado;
        l.Lista->SetCorFundo(i, Cor(item.Marcado ? CorItemMarcado : CorItemDesmarcado));
    }
    AtualizarContador();
}

void TFCons_ItemApontamento::ImgBtnOpcoesClick()
{
    Evento([&] { RectBkgJanelaOpcoes->SetVisible(true); });
}

void TFCons_ItemApontamento::MarcarTodos(bool Marcar)
{
    TLista l = ListaAtiva();
    // Marks every row, hidden ones too. It then clears the search and refills the list so each
    // item is rebuilt with its new mark.
    for (bool& m : *l.Marcas)
        m = Marcar;
    l.Pesquisa->SetText(QString());
    PreencherLista(l.OutrosSetores, QString());
    AtualizarContador();
    RectBkgJanelaOpcoes->SetVisible(false);
}

void TFCons_ItemApontamento::BtnMarcarTodosClick()
{
    Evento([&] { MarcarTodos(true); });
}

void TFCons_ItemApontamento::BtnDesmarcarTodosClick()
{
    Evento([&] { MarcarTodos(false); });
}

void TFCons_ItemApontamento::BtnVoltarOpcoesClick()
{
    Evento([&] { RectBkgJanelaOpcoes->SetVisible(false); });
}

bool TFCons_ItemApontamento::IrParaPosicao(TClientDataSet& ds, int Posicao)
{
    // A filter would hide rows from Locate, so it is switched off and stays off afterwards.
    if (ds.Filtered())
        ds.SetFiltered(false);
    // False when no row has that position.
    return ds.Locate(QStringLiteral("posicao"), Variant(Posicao));
}

std::unique_ptr<TItemApontamento> TFCons_ItemApontamento::ItemDaLinha(const TLista& l) const
{
    const TClientDataSet& ds = *l.DataSet;
    auto item = std::make_unique<TItemApontamento>();
    const auto campo = [&ds](const char* nome) { return ds.FieldByName(QString::fromLatin1(nome)); };
    item->Codigo = campo("Item")->AsInteger();
    item->CodigoVariacao = campo("Variacao")->AsInteger();
    item->CodigoCor = campo("Cor")->AsInteger();
    item->Codigoacabamento = campo("Acabamento")->AsInteger();
    item->Descricao = campo("DESCRICAO_ITEM")->AsString();
    item->DescricaoVariacao = campo("DESCRICAO_VARIACAO")->AsString();
    item->DescricaoCor = campo("DESCRICAO_COR")->AsString();
    item->DescricaoAcabamento = campo("DESCRICAO_ACABAMENTO")->AsString();
    item->QuantidadePrevista = campo("QtdePrevista")->AsCurrency();
    item->QuantidadeApontada = campo("QtdeApontada")->AsCurrency();
    // Only the other-sectors list carries a normal-flow sector; predicted rows get code 0 and
    // Indefinido.
    if (l.OutrosSetores) {
        item->CodigoSetorNormal = campo("CODIGO_SETOR")->AsInteger();
        item->DescricaoSetorNormal = campo("DESCRICAO_SETOR")->AsString();
    } else {
        item->CodigoSetorNormal = 0;
        item->DescricaoSetorNormal = Indefinido;
    }
    return item;
}

void TFCons_ItemApontamento::EscolherItem(bool OutrosSetores, int Posicao)
{
    TLista l = Lista(OutrosSetores);
    // An unknown position returns nothing and leaves the screen open.
    if (!IrParaPosicao(*l.DataSet, Posicao))
        return;
    FItemApontamento = ItemDaLinha(l);
    DevolverUmItem(*FItemApontamento);
}

void TFCons_ItemApontamento::DevolverUmItem(TItemApontamento& Item)
{
    // Without a callback the item is dropped, yet the form still closes.
    if (OnResultado)
        OnResultado({&Item}, TTipoDeConsulta::conUnicoItem);
    // The record was the caller's to copy; the next load starts from a new one.
    FItemApontamento = std::make_unique<TItemApontamento>();
    Principal().FecharForm(this, false);
}

void TFCons_ItemApontamento::BtnAplicarClick()
{
    Evento([&] {
        TLista l = ListaAtiva();
        std::vector<std::unique_ptr<TItemApontamento>> itens;
        // Walks the marks by position, so marks [true, false, true] return rows 0 and 2 in that
        // order, hidden rows included.
        for (int posicao = 0; posicao < l.Marcas->size(); ++posicao)
            if (l.Marcas->at(posicao) && IrParaPosicao(*l.DataSet, posicao))
                itens.push_back(ItemDaLinha(l));
        // With nothing marked, the operator is warned and the screen stays open.
        if (itens.empty()) {
            TCaixasDeDialogo::Aviso(QStringLiteral("Selecione pelo menos um item antes de continuar"));
            return;
        }
        // The records stay owned by itens. The pointers passed are only valid during the callback,
        // because the records are freed right after it.
        QList<TItemApontamento*> lista;
        for (const auto& i : itens)
            lista.append(i.get());
        if (OnResultado)
            OnResultado(lista, TTipoDeConsulta::conVariosItens);
        itens.clear();
        Principal().FecharForm(this, false);
    });
}

void TFCons_ItemApontamento::BtnCancelarClick()
{
    // Closes without calling OnResultado.
    Evento([&] { Principal().FecharForm(this, false); });
}

void TFCons_ItemApontamento::BtnVoltarClick()
{
    Evento([&] { Principal().FecharForm(this, false); });
}

void TFCons_ItemApontamento::HardwareBackButtonTap()
{
    BtnVoltarClick();
}

void TFCons_ItemApontamento::PreencherMontar(const TItemApontamento& Item)
{
    InputItem->InsertValues(Item.Codigo, Item.Descricao);
    InputVariacao->InsertValues(Item.CodigoVariacao, Item.DescricaoVariacao);
    InputCor->InsertValues(Item.CodigoCor, Item.DescricaoCor);
    InputAcabamento->InsertValues(Item.Codigoacabamento, Item.DescricaoAcabamento);
    InputSetorNormal->InsertValues(Item.CodigoSetorNormal, Item.DescricaoSetorNormal);
    // The normal-flow flag isn't looked up here, so the sector input is enabled only if the record
    // already has a sector code.
    FItemTemSetoresFluxoNormal = false;
    if (Item.Codigo != 0) {
        // A non-zero code reads the item's flags; code 0 clears them.
        LerDetalhamentoItem(Item.Codigo);
    } else {
        FItemDiferenciaVariacao = false;
        FItemDiferenciaCor = false;
        FItemDiferenciaAcabamento = false;
    }
    HabilitarDetalhes();
}

void TFCons_ItemApontamento::LerDetalhamentoItem(int32_t CodItem)
{
    TAguarde aguarde(Principal(), QStringLiteral("Buscando dados de item"), QStringLiteral("Aguarde"));
    TClientDataSet ds;
    TConsulta::CarregarDataSet(
        ds, TConsultaSQL::Texto({QStringLiteral("select"), QStringLiteral("  ITEM.DIFERENCIAVARIACAO_ITEM,"),
                                 QStringLiteral("  ITEM.DIFERENCIACOR_ITEM,"),
                                 QStringLiteral("  ITEM.DIFERENCIAACABAMENTO_ITEM"), QStringLiteral("from ITEM"),
                                 QStringLiteral("where ITEM.CODIGO_ITEM = ") + QString::number(CodItem)}));
    const bool achou = !ds.IsEmpty();
    // An item missing from ITEM leaves all three flags false, without an error.
    FItemDiferenciaVariacao = achou && Sim(ds, QStringLiteral("DIFERENCIAVARIACAO_ITEM"));
    FItemDiferenciaCor = achou && Sim(ds, QStringLiteral("DIFERENCIACOR_ITEM"));
    FItemDiferenciaAcabamento = achou && Sim(ds, QStringLiteral("DIFERENCIAACABAMENTO_ITEM"));
}

void TFCons_ItemApontamento::HabilitarDetalhes()
{
    // A detail input is enabled only when both the item and the sector distinguish it. For
    // example, an item that distinguishes colour in a sector that doesn't leaves colour disabled.
    InputVariacao->SetEnabled(FItemDiferenciaVariacao && FSetorDiferenciaVariacao);
    InputCor->SetEnabled(FItemDiferenciaCor && FSetorDiferenciaCor);
    InputAcabamento->SetEnabled(FItemDiferenciaAcabamento && FSetorDiferenciaAcabamento);
    // The sector input stays enabled once it holds a code, or when the item has normal-flow
    // sectors to pick from.
    InputSetorNormal->SetEnabled(CodigoDe(InputSetorNormal) > 0 || FItemTemSetoresFluxoNormal);
}

void TFCons_ItemApontamento::InputItemClick()
{
    Evento([&] {
        // Each lookup is created once, on the first tap, with its alternative builder, and is
        // reused by later taps.
        if (!FConsultaItem) {
            FConsultaItem = std::make_unique<TClassConsulta_Item>();
            FConsultaItem->UtilizarMetodoMontarConsultaAlternativo(
                &TClassConsulta_Item::ConsultaAlt_ItensDoSetorEAlternativos);
        }
        // The only parameter is the logging sector.
        TConsulta::Abrir(*FConsultaItem, {FSetorApontamento}, [this](TClientDataSet& ds) {
            const int32_t item = ds.FieldByName(QStringLiteral("CODIGO_ITEM"))->AsInteger();
            InputItem->InsertValues(item, ds.FieldByName(QStringLiteral("DESCRICAO_ITEM"))->AsString());
            // The flags come straight from the chosen row, so the lookup's query must return these
            // three columns.
            FItemDiferenciaVariacao = Sim(ds, QStringLiteral("DIFERENCIAVARIACAO_ITEM"));
            FItemDiferenciaCor = Sim(ds, QStringLiteral("DIFERENCIACOR_ITEM"));
            FItemDiferenciaAcabamento = Sim(ds, QStringLiteral("DIFERENCIAACABAMENTO_ITEM"));
            // A new item resets every detail below it to code 0.
            InputVariacao->InsertValues(0, Indefinida);
            InputCor->InsertValues(0, Indefinida);
            InputAcabamento->InsertValues(0, Indefinido);
            // Another item's normal-flow sector never carries over.
            InputSetorNormal->InsertValues(0, Indefinido);
            TClientDataSet setores;
            setores.SetData(TDMMobileCadPCP_Apontamento::BuscarSetoresFluxoNormalDeItem(item, FSetorApontamento));
            FItemTemSetoresFluxoNormal = !setores.IsEmpty();
            // Exactly one normal-flow sector is preselected. With several, the input stays
            // Indefinido but is enabled for a choice.
            if (setores.RecordCount() == 1)
                InputSetorNormal->InsertValues(setores.FieldByName(QStringLiteral("CODIGO_SETOR"))->AsInteger(),
                                               setores.FieldByName(QStringLiteral("DESCRICAO_SETOR"))->AsString());
            HabilitarDetalhes();
        });
    });
}

void TFCons_ItemApontamento::InputVariacaoClick()
{
    Evento([&] {
        if (!FConsultaVariacao) {
            FConsultaVariacao = std::make_unique<TClassConsulta_Variacao>();
            FConsultaVariacao->UtilizarMetodoMontarConsultaAlternativo(
                &TClassConsulta_Variacao::ConsultaAlt_VariacoesDeItem);
        }
        // The parameter is the chosen item's code, 0 when none. Picking a variation resets colour
        // and finish.
        TConsulta::Abrir(*FConsultaVariacao, {CodigoDe(InputItem)}, [this](TClientDataSet& ds) {
            InputVariacao->InsertValues(ds.FieldByName(QStringLiteral("CODIGO_VARIACAO"))->AsInteger(),
                                        ds.FieldByName(QStringLiteral("DESCRICAO_VARIACAO"))->AsString());
            InputCor->InsertValues(0, Indefinida);
            InputAcabamento->InsertValues(0, Indefinido);
        });
    });
}

void TFCons_ItemApontamento::InputCorClick()
{
    Evento([&] {
        if (!FConsultaCor) {
            FConsultaCor = std::make_unique<TClassConsulta_Cor>();
            FConsultaCor->UtilizarMetodoMontarConsultaAlternativo(&TClassConsulta_Cor::ConsultaAlt_CoresDeItem);
        }
        // Passes item, variation, 0, the sector's variation flag and false. Choosing a colour
        // resets the finish.
        TConsulta::Abrir(*FConsultaCor,
                         {CodigoDe(InputItem), CodigoDe(InputVariacao), 0, FSetorDiferenciaVariacao, false},
                         [this](TClientDataSet& ds) {
                             InputCor->InsertValues(ds.FieldByName(QStringLiteral("CODIGO_COR"))->AsInteger(),
                                                    ds.FieldByName(QStringLiteral("DESCRICAO_COR"))->AsString());
                             InputAcabamento->InsertValues(0, Indefinido);
                         });
    });
}

void TFCons_ItemApontamento::InputAcabamentoClick()
{
    Evento([&] {
        if (!FConsultaAcabamento) {
            FConsultaAcabamento = std::make_unique<TClassConsulta_Acabamento>();
            FConsultaAcabamento->UtilizarMetodoMontarConsultaAlternativo(
                &TClassConsulta_Acabamento::ConsultaAlt_AcabamentosDeItem);
        }
        // Passes the item, variation and colour codes plus the sector's variation and colour
        // flags.
        TConsulta::Abrir(*FConsultaAcabamento,
                         {CodigoDe(InputItem), CodigoDe(InputVariacao), CodigoDe(InputCor), FSetorDiferenciaVariacao,
                          FSetorDiferenciaCor},
                         [this](TClientDataSet& ds) {
                             InputAcabamento->InsertValues(
                                 ds.FieldByName(QStringLiteral("CODIGO_ACABAMENTO"))->AsInteger(),
                                 ds.FieldByName(QStringLiteral("DESCRICAO_ACABAMENTO"))->AsString());
                         });
    });
}

void TFCons_ItemApontamento::InputSetorNormalClick()
{
    Evento([&] {
        if (!FConsultaSetorDeFluxoNormal) {
            FConsultaSetorDeFluxoNormal = std::make_unique<TClassConsulta_Setor>();
            FConsultaSetorDeFluxoNormal->UtilizarMetodoMontarConsultaAlternativo(
                &TClassConsulta_Setor::ConsultaAlt_SetoresDeFluxoNormalDeItem);
        }
        // Matches ConsultaAlt_SetoresDeFluxoNormalDeItem's [CodigoDoItem,
        // CodigoDoSetorAlternativo], with the logging sector as the alternative.
        TConsulta::Abrir(*FConsultaSetorDeFluxoNormal, {CodigoDe(InputItem), FSetorApontamento},
                         [this](TClientDataSet& ds) {
                             InputSetorNormal->InsertValues(
                                 ds.FieldByName(QStringLiteral("CODIGO_SETOR"))->AsInteger(),
                                 ds.FieldByName(QStringLiteral("DESCRICAO_SETOR"))->AsString());
                         });
    });
}

bool TFCons_ItemApontamento::ComposicaoPrevista()
{
    // True when the composition typed in is predicted. The loaded list is checked first: the
    // other-sectors list when a normal-flow sector is set, otherwise the predicted list.
    const int32_t item = CodigoDe(InputItem);
    const int32_t variacao = CodigoDe(InputVariacao);
    const int32_t cor = CodigoDe(InputCor);
    const int32_t acabamento = CodigoDe(InputAcabamento);
    const int32_t setorNormal = CodigoDe(InputSetorNormal);

    TClientDataSet& lista = setorNormal > 0 ? CDSItensOutrosSetores : CDSItensPrevistos;
    if (lista.Active()) {
        // Only the details the sector distinguishes join the filter. Item 100 with colour 5, in a
        // sector that distinguishes colour only, gives "item = 100" and "and cor = 5".
        QStringList filtro{QStringLiteral("item = ") + QString::number(item)};
        if (FSetorDiferenciaVariacao)
            filtro << QStringLiteral("and variacao = ") + QString::number(variacao);
        if (FSetorDiferenciaCor)
            filtro << QStringLiteral("and cor = ") + QString::number(cor);
        if (FSetorDiferenciaAcabamento)
            filtro << QStringLiteral("and acabamento = ") + QString::number(acabamento);
        if (setorNormal > 0)
            filtro << QStringLiteral("and CODIGO_SETOR = ") + QString::number(setorNormal);
        // The check runs on a copy, so the visible list keeps its own filter.
        TClientDataSet copia;
        copia.SetData(lista.Data());
        copia.SetFilter(filtro.join(QStringLiteral("\r\n")));
        copia.SetFiltered(true);
        if (!copia.IsEmpty())
            return true;
    }
    // With no match in the list, or no active list, this falls back to counting the order's volume
    // rows on the server. The normal-flow sector plays no part there.
    QStringList sql{QStringLiteral("select count(*)"), QStringLiteral("from PCP_ORDEMPRODUCAO_VOL_PROD"),
                    QStringLiteral("where"), QStringLiteral("    AI_OP_VOLPROD = ") + QString::number(FOrdemProducao),
                    QStringLiteral("    and VOLUME_VOLPROD = ") + QString::number(item)};
    if (FSetorDiferenciaVariacao)
        sql << QStringLiteral("    and VARIACAO_VOL_VOLPROD = ") + QString::number(variacao);
    if (FSetorDiferenciaCor)
        sql << QStringLiteral("    and COR_VOL_VOLPROD = ") + QString::number(cor);
    if (FSetorDiferenciaAcabamento)
        sql << QStringLiteral("    and ACABAMENTO_VOL_VOLPROD = ") + QString::number(acabamento);
    // Any matching volume row counts as predicted.
    return TConsulta::Servidor()->ExecuteScalar(TConsultaSQL::Texto(sql)).ToInt() > 0;
}

void TFCons_ItemApontamento::BtnAplicarMontarClick()
{
    Evento([&] {
        TSecaoAtual* secao = SecaoAtual();
        // The check runs only when there is a session whose settings ask for warnings on
        // unforeseen details.
        if (secao && secao->ConfigSistema()->ConfigApontamento()->AvisaDetIncompativel()) {
            bool prevista = false;
            {
                // The wait box closes at the end of this block, before the confirmation shows.
                TAguarde aguarde(Principal());
                prevista = ComposicaoPrevista();
            }
            if (!prevista) {
                bool continuar = false;
                TCaixasDeDialogo::Confirma(QStringLiteral("O item com detalhamento informado não está previsto para "
                                                          "esse ciclo. Deseja continuar assim mesmo?"),
                                           [&](int resposta) { continuar = resposta == mrYes; });
                // continuar is read right after Confirma returns. Without a yes by then, the item
                // isn't returned and the screen stays open.
                if (!continuar)
                    return;
            }
        }
        // The inputs become the record, and empty ones give code 0.
        FItemApontamento->Codigo = CodigoDe(InputItem);
        FItemApontamento->Descricao = InputItem->Desc();
        FItemApontamento->CodigoVariacao = CodigoDe(InputVariacao);
        FItemApontamento->DescricaoVariacao = InputVariacao->Desc();
        FItemApontamento->CodigoCor = CodigoDe(InputCor);
        FItemApontamento->DescricaoCor = InputCor->Desc();
        FItemApontamento->Codigoacabamento = CodigoDe(InputAcabamento);
        FItemApontamento->DescricaoAcabamento = InputAcabamento->Desc();
        FItemApontamento->CodigoSetorNormal = CodigoDe(InputSetorNormal);
        FItemApontamento->DescricaoSetorNormal = InputSetorNormal->Desc();
        DevolverUmItem(*FItemApontamento);
    });
}
