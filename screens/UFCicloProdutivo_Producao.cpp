/*
 * Runs the screen that records the items produced in a productive cycle: a list of the module's
 * CDSItensProduzidos rows, one row's details, and a two-page form that edits or adds a row,
 * alongside adding from a bar-code reading or several items at once from the item picker. Handlers
 * change the module's dataset, the adding paths then send it with EnviarItensProduzidos, and
 * CarregarLista rebuilds the list from a fresh copy. Carregar must come first, since the handlers
 * use the module it stores in FDMCadastro. FGravandoRegistro keeps a second save from starting
 * during one, and FRascunho holds a row whose save failed, with its non-conformities, until
 * RetomarRascunho puts them back into the module.
 */
#include "UFCicloProdutivo_Producao.h"

#include "CicloProdutivoAuxiliares.h"
#include "ClassCaixasDeDialogos.h"
#include "ClassConfigApp.h"
#include "UFCicloProdutivo.h"
#include "UFCicloProdutivo_NaoConformidade.h"
#include "UFHistorico.h"
#include "UPaiPrincipal.h"

#include <ClientDataSet.h>
#include <CodigosDeBarras.h>
#include <Exceptions.h>

#include <QColor>

#include <algorithm>

using CicloTela::Passo;
using CicloTela::TAguarde;
using TDM = TDMMobileCadPCP_CicloProdutivo;

namespace {

// Second text of every wait box opened on this screen.
const QString Aguarde = QStringLiteral("Aguarde");
// Messages for the Passo steps of the bar-code paths: ErroGravacao when the request, storing or
// sending fails, ErroLista when the row was sent but rebuilding the list failed.
const QString ErroGravacao = QStringLiteral("Erro na tentativa de gravação do item");
const QString ErroLista =
    QStringLiteral("O item foi gravado com sucesso, porém houve erro na tentativa de exibição dos itens na lista");

// Shows a code and a description as "[code] description"; a null or empty code prints as 0, so
// code 15 with "ABC" gives "[15] ABC" and a null code gives "[0] ABC".
QString Formatar(const Variant& Codigo, const QString& Descricao)
{
    return QStringLiteral("[") + QString::number(Codigo.IsNullOrEmpty() ? 0 : Codigo.ToInt()) +
           QStringLiteral("] ") + Descricao;
}

// Turns a QRgb into the #AARRGGBB text that SetColor takes, so 0xFF999999 becomes "#ff999999".
QString Cor(QRgb Valor)
{
    return QColor::fromRgba(Valor).name(QColor::HexArgb);
}

// Skips the forecast refresh that setting the normal-flow sector starts, for one scope.
class TSemPrevisaoDoSetorNormal
{
public:
    // The earlier value is saved before the flag is set, and the destructor puts back that value
    // rather than false, so a scope nested in another such scope leaves the outer setting in
    // force; the restore also runs when an exception leaves the scope.
    explicit TSemPrevisaoDoSetorNormal(TDM& Modulo) : FModulo(Modulo), FAntes(Modulo.ImportandoProducaoPrevista())
    {
        FModulo.SetImportandoProducaoPrevista(true);
    }
    ~TSemPrevisaoDoSetorNormal() { FModulo.SetImportandoProducaoPrevista(FAntes); }
    // Not copyable, so the saved value is restored exactly once.
    TSemPrevisaoDoSetorNormal(const TSemPrevisaoDoSetorNormal&) = delete;
    TSemPrevisaoDoSetorNormal& operator=(const TSemPrevisaoDoSetorNormal&) = delete;

private:
    TDM& FModulo;
    bool FAntes;
};

// Suffix shown after the process number in the details, so process 1 shows as "1 - RETRABALHO";
// any value outside 0 to 3 gets no suffix and shows as the bare number.
QString NomeDoProcesso(int Processo)
{
    switch (Processo) {
    case 0:
        return QStringLiteral(" - PRODUÇÃO");
    case 1:
        return QStringLiteral(" - RETRABALHO");
    case 2:
        return QStringLiteral(" - INTERRUPCAO");
    case 3:
        return QStringLiteral(" - AJUSTE");
    default:
        return {};
    }
}

} // namespace

// Builds every control model, passing this screen to each. One order matters:
// PreencherItemDoFormulario writes into InputItem and the LblCad labels, so it runs only after
// they exist, and it starts FItemFormulario as an empty item.
TFCicloProdutivo_Producao::TFCicloProdutivo_Producao(TServicos& Servicos) : TFPai(Servicos)
{
    // Page names in the order of TPagina: MostrarPagina and HardwareBackButtonTap use the
    // enumerators as tab indexes, so the two lists must stay aligned.
    TabControl = new TTabControlModel(QStringLiteral("TabControl"),
                                      {QStringLiteral("TabListaItensInformados"), QStringLiteral("TabInformacoes"),
                                       QStringLiteral("TabCadastroP1"), QStringLiteral("TabCadastroP2")},
                                      this);
    LbxItensInformados = new TDataSetListModel(QStringLiteral("LbxItensInformados"), this);
    LbxItensInformados->SetEstiloPadrao(QStringLiteral("ListboxItemStyle_ItemProducao"));
    LbxItensInformados->SetTamanhoPagina(0);
    // Each list entry's Tag becomes the row's AUTOINC_APONT, the key that
    // LbxItensInformadosItemClick hands to CarregarInformacoes.
    LbxItensInformados->SetCampoTag(QStringLiteral("AUTOINC_APONT"));
    LbxItensInformados->SetElementoDestaque(QStringLiteral("quantidade"));
    // Builds each list entry from its row: the item pair is both the entry's text and its "item"
    // element, and the quantity element is the one named by SetElementoDestaque.
    LbxItensInformados->AoCriarItem = [](const TClientDataSet& linha, TDataSetListModel::TItem& item) {
        auto campo = [&linha](const char* nome) { return linha.FieldByName(QString::fromLatin1(nome)); };
        auto par = [&](const char* codigo, const char* descricao) {
            return Formatar(campo(codigo)->AsVariant(), campo(descricao)->AsString());
        };
        item.Texto = par("ITEM_APONT", "DESCRICAO_ITEM");
        item.SetElemento(QStringLiteral("item"), item.Texto);
        item.SetElemento(QStringLiteral("variacao"), par("VARIACAO_APONT", "DESCRICAO_VARIACAO"));
        item.SetElemento(QStringLiteral("cor"), par("COR_APONT", "DESCRICAO_COR"));
        item.SetElemento(QStringLiteral("acabamento"), par("ACABAMENTO_APONT", "DESCRICAO_ACABAMENTO"));
        item.SetElemento(QStringLiteral("quantidade"), campo("QUANTIDADE_APONT")->AsCurrency().ToString());
    };
    EdtPesquisaItensProduzidos = new TEditModel(QStringLiteral("EdtPesquisaItensProduzidos"), this);
    EdtPesquisaItensProduzidos->SetPrompt(QStringLiteral("Informe um código ou descriçao para filtrar os itens"));
    auto rotulo = [this](const char* nome) { return new TLabelModel(QString::fromLatin1(nome), this); };
    LblInfoItem = rotulo("LblInfoItem");
    LblInfoVariacao = rotulo("LblInfoVariacao");
    LblInfoCor = rotulo("LblInfoCor");
    LblInfoAcabamento = rotulo("LblInfoAcabamento");
    LblInfoQuantidade = rotulo("LblInfoQuantidade");
    LblInfoProcesso = rotulo("LblInfoProcesso");
    LblInfoObs = rotulo("LblInfoObs");
    LblInfoSetorNormal = rotulo("LblInfoSetorNormal");
    LblInfoQtdeNCs = rotulo("LblInfoQtdeNCs");
    BtnInfoVisualizarNCs = new TButtonModel(QStringLiteral("BtnInfoVisualizarNCs"), this);
    BtnInfoVisualizarNCs->SetText(QStringLiteral("VISUALIZAR"));
    LblInfoTempoTotal = rotulo("LblInfoTempoTotal");
    LblInfoProducaoPrevista = rotulo("LblInfoProducaoPrevista");
    LblInfoProducaoRealizada = rotulo("LblInfoProducaoRealizada");
    InputItem = new TEditModel(QStringLiteral("InputItem"), this);
    InputItem->SetReadOnly(true);
    LblCadVariacao = rotulo("LblCadVariacao");
    LblCadCor = rotulo("LblCadCor");
    LblCadAcabamento = rotulo("LblCadAcabamento");
    LblCadSetorFluxoNormal = rotulo("LblCadSetorFluxoNormal");
    InputNaoConformidades = new TEditModel(QStringLiteral("InputNaoConformidades"), this);
    InputNaoConformidades->SetReadOnly(true);
    PreencherItemDoFormulario(TItemApontamento());
    InputQtdeProduzida = new TEditModel(QStringLiteral("InputQtdeProduzida"), this);
    rdProducao = new TCheckBoxModel(QStringLiteral("rdProducao"), this);
    rdRetrabalho = new TCheckBoxModel(QStringLiteral("rdRetrabalho"), this);
    memoObs = new TEditModel(QStringLiteral("memoObs"), this);
    // The observation is limited to 50 characters in the field.
    memoObs->SetMaxLength(50);
    EdtLeituraCodBarras = new TCampoLeitura(QStringLiteral("EdtLeituraCodBarras"), this);
    // A reading from the scan field goes to LerCodigoDeBarras, whose result the field receives
    // back.
    EdtLeituraCodBarras->AoLer = [this](const QString& leitura) { return LerCodigoDeBarras(leitura); };
}

TFCicloProdutivo_Producao::~TFCicloProdutivo_Producao() = default;

// Keeps the module for every handler. A new entry opens straight on the first form page without
// building the list; otherwise the list is filled from the module and shown.
void TFCicloProdutivo_Producao::Carregar(TDM* ADMCadastro, bool NovoCadastro)
{
    FDMCadastro = ADMCadastro;
    if (NovoCadastro) {
        MostrarPagina(TabCadastroP1);
        return;
    }
    CarregarLista();
    MostrarPagina(TabListaItensInformados);
}

void TFCicloProdutivo_Producao::MostrarPagina(TPagina Pagina, bool Animado)
{
    // The TPagina value doubles as the tab index; Animado chooses whether the switch is animated.
    TabControl->SetActiveTab(Pagina, Animado);
}

void TFCicloProdutivo_Producao::SetMenuAddItemVisivel(bool Valor)
{
    // Emits only on a real change, so QML bindings are not re-run for the same value.
    if (FMenuAddItemVisivel == Valor)
        return;
    FMenuAddItemVisivel = Valor;
    emit MenuAddItemVisivelChanged();
}

void TFCicloProdutivo_Producao::SetLeituraCodBarrasAberta(bool Valor)
{
    // Same rule as SetMenuAddItemVisivel: no signal when the value is unchanged.
    if (FLeituraCodBarrasAberta == Valor)
        return;
    FLeituraCodBarrasAberta = Valor;
    emit LeituraCodBarrasAbertaChanged();
}

// ---------------------------------------------------------------------------------------------
// List, search and details

void TFCicloProdutivo_Producao::CarregarLista()
{
    // The list is emptied and detached first because it still points at the previous copy, which
    // the move into FCDSLista destroys.
    LbxItensInformados->Limpar();
    LbxItensInformados->SetDataSet(nullptr);
    // A copy: the search filters it while the module's dataset keeps its rows and cursor.
    auto copia = std::make_unique<TClientDataSet>(QStringLiteral("CDSListaItens"));
    copia->SetData(FDMCadastro->CDSItensProduzidos.Data());
    FCDSLista = std::move(copia);
    LbxItensInformados->SetDataSet(FCDSLista.get());
    LbxItensInformados->PreencherLista();
    // A search typed before the reload is applied again to the new copy.
    if (!EdtPesquisaItensProduzidos->Text().isEmpty())
        EdtPesquisaItensProduzidosTyping();
}

// Builds the list filter from the trimmed search text: empty text clears it, a whole number
// matches the item code exactly, anything else is an upper-cased partial match on the description.
// Examples: " 12 " gives "ITEM_APONT = 12", "12a" is not a number and searches the description,
// and "d'agua" gives "DESCRICAO_ITEM like '%D''AGUA%'".
void TFCicloProdutivo_Producao::EdtPesquisaItensProduzidosTyping()
{
    Evento([this] {
        // No copy exists before the first CarregarLista, so typing then does nothing.
        if (!FCDSLista)
            return;
        const QString texto = EdtPesquisaItensProduzidos->Text().trimmed();
        bool numero = false;
        const qlonglong codigo = texto.toLongLong(&numero);
        QString filtro;
        if (texto.isEmpty())
            filtro.clear();
        else if (numero)
            filtro = QStringLiteral("ITEM_APONT = ") + QString::number(codigo);
        else
            // Quotes doubled so that typed text stays a literal of the filter.
            filtro = QStringLiteral("DESCRICAO_ITEM like '%") +
                     QLocale().toUpper(texto).replace(QLatin1Char('\''), QStringLiteral("''")) +
                     QStringLiteral("%'");
        LbxItensInformados->AplicarFiltro(filtro);
    });
}

// Shows one row of the module's dataset, not of the list's copy: Locate moves the module's cursor
// to the key taken from the list, and that current row is what ImgBtnEditarClick and
// BtnHistoricoClick read later. Codigo 0 skips the search and shows the current row.
void TFCicloProdutivo_Producao::CarregarInformacoes(int64_t Codigo)
{
    TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
    if (Codigo != 0 && !I.Locate(QStringLiteral("AUTOINC_APONT"), Variant(qint64(Codigo))))
        TCaixasDeDialogo::Erro(QStringLiteral("Item produzido não encontrado: ") + QString::number(Codigo));
    auto campo = [&I](const char* nome) { return I.FieldByName(QString::fromLatin1(nome)); };
    auto par = [&](const char* codigo, const char* descricao) {
        return Formatar(campo(codigo)->AsVariant(), campo(descricao)->AsString());
    };
    LblInfoItem->SetText(par("ITEM_APONT", "DESCRICAO_ITEM"));
    LblInfoVariacao->SetText(par("VARIACAO_APONT", "DESCRICAO_VARIACAO"));
    LblInfoCor->SetText(par("COR_APONT", "DESCRICAO_COR"));
    LblInfoAcabamento->SetText(par("ACABAMENTO_APONT", "DESCRICAO_ACABAMENTO"));
    LblInfoQuantidade->SetText(campo("QUANTIDADE_APONT")->AsCurrency().ToString());
    const int processo = campo("PROCESSO_APONT")->AsInteger();
    LblInfoProcesso->SetText(QString::number(processo) + NomeDoProcesso(processo));
    LblInfoObs->SetText(campo("OBSERVACAO_APONT")->AsString());
    const bool fluxo = campo("FLUXO_APONT")->AsInteger() != 0;
    LblInfoSetorNormal->SetVisible(fluxo);
    LblInfoSetorNormal->SetText(fluxo ? par("SETOR_NORMAL_APONT", "DESCRICAO_SETOR_NORMAL") : QString());
    // Room for the normal-flow sector line: 270 with it and 230 without; AlturasChanged is sent
    // only when the height really changes.
    const int altura = fluxo ? 270 : 230;
    if (FAlturaPainelInfoItem != altura) {
        FAlturaPainelInfoItem = altura;
        emit AlturasChanged();
    }
    const TField* tempo = campo("TEMPOTOTAL_APONT");
    LblInfoTempoTotal->SetText(tempo->IsNull() ? QStringLiteral("---") : CicloTela::Hora(tempo->AsDateTime()));
    LblInfoProducaoRealizada->SetText(tempo->IsNull() ? QStringLiteral("---") : QStringLiteral(" --- "));
    // FindField rather than FieldByName: when the forecast column is missing from the row set the
    // rate shows as "0 p/hora".
    const TField* prevista = I.FindField(QStringLiteral("QTDEPRODHORA_ITEM_SETOR"));
    LblInfoProducaoPrevista->SetText((prevista ? prevista->AsCurrency().ToString() : QStringLiteral("0")) +
                                     QStringLiteral(" p/hora"));
    // An inactive non-conformity dataset counts as none, which also hides the button that opens
    // them.
    const int ncs = FDMCadastro->CDSNaoConformidades.Active() ? FDMCadastro->CDSNaoConformidades.RecordCount() : 0;
    LblInfoQtdeNCs->SetText(QString::number(ncs));
    BtnInfoVisualizarNCs->SetVisible(ncs > 0);
}

void TFCicloProdutivo_Producao::LbxItensInformadosItemClick(int Indice)
{
    Evento([&] {
        // Taps are ignored while the bar-code reader is open and for any index outside the list.
        if (FLeituraCodBarrasAberta || Indice < 0 || Indice >= LbxItensInformados->Count())
            return;
        TAguarde aguarde(Principal(), QStringLiteral("Carregadno Apontamento"), Aguarde);
        CarregarInformacoes(LbxItensInformados->Item(Indice).Tag);
        MostrarPagina(TabInformacoes, true);
    });
}

// The back button first closes an open bar-code reader; only when none is open does it close the
// screen.
void TFCicloProdutivo_Producao::BarraNav_ItensInformadossbtnVoltarClick()
{
    Evento([this] {
        if (FLeituraCodBarrasAberta)
            SetLeituraCodBarrasAberta(false);
        else
            Principal().FecharForm(this, true);
    });
}

void TFCicloProdutivo_Producao::BarraNavegacaoInferior1sbtnVoltarClick()
{
    Evento([this] { MostrarPagina(TabListaItensInformados, true); });
}

// ---------------------------------------------------------------------------------------------
// Add menu

void TFCicloProdutivo_Producao::ImgBtnAddItemClick()
{
    // Only shows the add menu; BtnAddItemClick, BtnAddPorCodigoDeBarrasClick and
    // BtnAddVariosItensClick each hide it again.
    SetMenuAddItemVisivel(true);
}

void TFCicloProdutivo_Producao::BtnVoltarJanelaAddItemClick()
{
    SetMenuAddItemVisivel(false);
}

void TFCicloProdutivo_Producao::BtnAddItemClick()
{
    Evento([this] {
        SetMenuAddItemVisivel(false);
        TAguarde aguarde(Principal(), QStringLiteral("Abrindo Cadastro"), Aguarde);
        // Code 0 appends an empty row to the module's dataset and resets the form.
        PrepararCadastro(0);
        MostrarPagina(TabCadastroP1, true);
    });
}

void TFCicloProdutivo_Producao::BtnAddPorCodigoDeBarrasClick()
{
    SetMenuAddItemVisivel(false);
    SetLeituraCodBarrasAberta(true);
    // The focus goes to the scan field so that the next reading lands in it.
    EdtLeituraCodBarras->SetFocus();
}

// ---------------------------------------------------------------------------------------------
// The form

void TFCicloProdutivo_Producao::PreencherItemDoFormulario(const TItemApontamento& Item)
{
    // Assign copies Item into FItemFormulario, the form's item that PostarCadastro later writes
    // into the row, and the labels show it. A zero normal-flow sector hides its label and the box
    // shrinks from 350 to 290, with AlturasChanged sent only on a change.
    Item.Assign(&FItemFormulario);
    InputItem->SetText(Formatar(Variant(Item.Codigo), Item.Descricao));
    LblCadVariacao->SetText(Formatar(Variant(Item.CodigoVariacao), Item.DescricaoVariacao));
    LblCadCor->SetText(Formatar(Variant(Item.CodigoCor), Item.DescricaoCor));
    LblCadAcabamento->SetText(Formatar(Variant(Item.Codigoacabamento), Item.DescricaoAcabamento));
    LblCadSetorFluxoNormal->SetText(Formatar(Variant(Item.CodigoSetorNormal), Item.DescricaoSetorNormal));
    LblCadSetorFluxoNormal->SetVisible(Item.CodigoSetorNormal != 0);
    const int altura = Item.CodigoSetorNormal != 0 ? 350 : 290;
    if (FAlturaCaixaItem != altura) {
        FAlturaCaixaItem = altura;
        emit AlturasChanged();
    }
}

TItemApontamento TFCicloProdutivo_Producao::ItemDoFormulario() const
{
    // Returns a copy made with Assign, so callers cannot change FItemFormulario.
    TItemApontamento item;
    FItemFormulario.Assign(&item);
    return item;
}

void TFCicloProdutivo_Producao::EscreverResumoNaoConformidades()
{
    // An inactive dataset counts as zero. Examples: 0 gives the no-entry text in
    // CorSemNaoConformidade, 1 the singular text, and 3 gives "3 não conformidades informadas" in
    // CorComNaoConformidade.
    const int n = FDMCadastro->CDSNaoConformidades.Active() ? FDMCadastro->CDSNaoConformidades.RecordCount() : 0;
    if (n == 0) {
        InputNaoConformidades->SetText(QStringLiteral("Nenhuma não conformidade informada"));
        InputNaoConformidades->SetColor(Cor(CorSemNaoConformidade));
        return;
    }
    InputNaoConformidades->SetText(QString::number(n) + (n == 1 ? QStringLiteral(" não conformidade informada")
                                                               : QStringLiteral(" não conformidades informadas")));
    InputNaoConformidades->SetColor(Cor(CorComNaoConformidade));
}

// Leaves the module's row ready for PostarCadastro. A non-zero key is located, put in edit and
// copied into the form; 0 appends a blank row and resets the form to quantity 0, production and no
// observation. Any held draft is dropped because the form now shows another row.
void TFCicloProdutivo_Producao::PrepararCadastro(int64_t Codigo)
{
    FRascunho.reset();
    TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
    auto campo = [&I](const char* nome) { return I.FieldByName(QString::fromLatin1(nome)); };
    if (Codigo != 0) {
        if (!I.Locate(QStringLiteral("AUTOINC_APONT"), Variant(qint64(Codigo))))
            TCaixasDeDialogo::Erro(QStringLiteral("Item produzido não encontrado: ") + QString::number(Codigo));
        I.Edit();
        TItemApontamento item;
        item.Codigo = campo("ITEM_APONT")->AsInteger();
        item.Descricao = campo("DESCRICAO_ITEM")->AsString();
        item.CodigoVariacao = campo("VARIACAO_APONT")->AsInteger();
        item.DescricaoVariacao = campo("DESCRICAO_VARIACAO")->AsString();
        item.CodigoCor = campo("COR_APONT")->AsInteger();
        item.DescricaoCor = campo("DESCRICAO_COR")->AsString();
        item.Codigoacabamento = campo("ACABAMENTO_APONT")->AsInteger();
        item.DescricaoAcabamento = campo("DESCRICAO_ACABAMENTO")->AsString();
        // A row without a normal-flow sector keeps none, whatever code the field holds.
        if (campo("FLUXO_APONT")->AsInteger() != 0) {
            item.CodigoSetorNormal = campo("SETOR_NORMAL_APONT")->AsInteger();
            item.DescricaoSetorNormal = campo("DESCRICAO_SETOR_NORMAL")->AsString();
        }
        PreencherItemDoFormulario(item);
        InputQtdeProduzida->SetText(campo("QUANTIDADE_APONT")->AsCurrency().ToString());
        // Any non-zero process selects rework, so a row with process 2 or 3 opens with the rework
        // box checked.
        const bool retrabalho = campo("PROCESSO_APONT")->AsInteger() != 0;
        rdProducao->SetIsChecked(!retrabalho);
        rdRetrabalho->SetIsChecked(retrabalho);
        memoObs->SetText(campo("OBSERVACAO_APONT")->AsString());
        EscreverResumoNaoConformidades();
        return;
    }
    I.Append();
    PreencherItemDoFormulario(TItemApontamento());
    InputQtdeProduzida->SetText(QStringLiteral("0"));
    rdProducao->SetIsChecked(true);
    rdRetrabalho->SetIsChecked(false);
    memoObs->SetText(QString());
    EscreverResumoNaoConformidades();
}

void TFCicloProdutivo_Producao::RbProcessoClick(TCheckBoxModel* Sender)
{
    // The two boxes act as a radio pair: the tapped one is checked and the other one cleared.
    rdProducao->SetIsChecked(Sender == rdProducao);
    rdRetrabalho->SetIsChecked(Sender == rdRetrabalho);
}

void TFCicloProdutivo_Producao::CancelarItem()
{
    // Child first: a pending non-conformity edit is cancelled before the item row, and then
    // CancelUpdates drops every unsent change of the item dataset.
    TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
    if (CicloAux::Editando(FDMCadastro->CDSNaoConformidades))
        FDMCadastro->CDSNaoConformidades.Cancel();
    if (CicloAux::Editando(I))
        I.Cancel();
    I.CancelUpdates();
}

TFCicloProdutivo_Producao::TRascunhoDoItem TFCicloProdutivo_Producao::GuardarRascunho() const
{
    // Snapshot taken before a save, so that a failed save can be taken up again. Codigo 0 stands
    // for a row the server does not have yet: an empty dataset, a row being inserted, or one
    // inserted but not yet sent.
    TRascunhoDoItem r;
    TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
    TClientDataSet& N = FDMCadastro->CDSNaoConformidades;
    if (I.IsEmpty() || I.State() == dsInsert || I.UpdateStatus() == usInserted)
        r.Codigo = 0;
    else
        r.Codigo = I.FieldByName(QStringLiteral("AUTOINC_APONT"))->AsLargeInt();
    // Non-conformities are copied only when their dataset is open, no entry is being edited and
    // the item row is not being inserted; otherwise the snapshot holds none.
    if (!N.Active() || CicloAux::Editando(N) || I.State() == dsInsert)
        return r;
    const TBookmark posicao = N.GetBookmark();
    for (N.First(); !N.Eof(); N.Next()) {
        QList<QPair<QString, Variant>> valores;
        // Only plain data fields are kept; calculated, lookup and nested-dataset fields are left
        // out.
        for (TField* f : N.FieldList())
            if (f->FieldKind() == fkData && f->DataType() != ftDataSet)
                valores.append({f->FieldName(), f->AsVariant()});
        r.NaoConformidades.append(valores);
    }
    // The cursor returns to the non-conformity it was on, if that row still exists.
    if (N.BookmarkValid(posicao))
        N.GotoBookmark(posicao);
    return r;
}

void TFCicloProdutivo_Producao::RetomarRascunho()
{
    // There is nothing to take up unless a failed save left a draft.
    if (!FRascunho)
        return;
    TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
    TClientDataSet& N = FDMCadastro->CDSNaoConformidades;
    const TRascunhoDoItem r = *FRascunho;
    try {
        // Everything unsent is dropped and the row is rebuilt: a row the server already has is
        // located and edited, and any other row is appended.
        CancelarItem();
        if (r.Codigo != 0 && I.Locate(QStringLiteral("AUTOINC_APONT"), Variant(qint64(r.Codigo)))) {
            I.Edit();
        } else {
            I.Append();
            // A new row without non-conformities needs nothing more here: it stays appended for
            // PostarCadastro to fill from the form, and the draft is dropped.
            if (r.NaoConformidades.isEmpty()) {
                FRascunho.reset();
                return;
            }
            // Non-conformities need a posted row to hang on, as when they are entered with the item.
            PostarCadastro();
            I.Edit();
        }
        auto chaveDe = [](const QList<QPair<QString, Variant>>& valores) {
            for (const auto& [nome, valor] : valores)
                if (nome == QLatin1String("AUTOINC_APTDET"))
                    return valor;
            return Variant();
        };
        QList<Variant> chaves;
        for (const auto& valores : r.NaoConformidades)
            chaves.append(chaveDe(valores));
        // Those the operator removed go again; those kept or changed return as they were in the form.
        for (N.First(); !N.Eof();) {
            if (!chaves.contains(N.FieldByName(QStringLiteral("AUTOINC_APTDET"))->AsVariant()))
                N.Delete();
            else
                N.Next();
        }
        // Each saved entry is found by its key and edited, or appended when the module no longer
        // has it; a snapshot without the key field yields an empty Variant for the search.
        for (const auto& valores : r.NaoConformidades) {
            if (N.Locate(QStringLiteral("AUTOINC_APTDET"), chaveDe(valores)))
                N.Edit();
            else
                N.Append();
            for (const auto& [nome, valor] : valores)
                if (!(N.FieldByName(nome)->AsVariant() == valor))
                    N.FieldByName(nome)->SetAsVariant(valor);
            N.Post();
        }
    } catch (...) {
        // A failure undoes the partial rebuild and reaches the caller; the draft is not reset, so
        // it can be taken up again.
        CancelarItem();
        throw;
    }
    FRascunho.reset();
}

void TFCicloProdutivo_Producao::BarraNav_CadItem1sbtnVoltarClick()
{
    // Leaving the first page drops the draft and every unsent change of the row and its
    // non-conformities.
    Evento([this] {
        FRascunho.reset();
        CancelarItem();
        MostrarPagina(TabListaItensInformados, true);
    });
}

void TFCicloProdutivo_Producao::BarraNav_CadItem1sbtnAvancarClick()
{
    Evento([this] {
        if (FItemFormulario.Codigo == 0) {
            TCaixasDeDialogo::Aviso(QStringLiteral("Um item deve ser informado antes de continuar"));
            return;
        }
        // Refused here, where the operator can mend it, rather than when the row is sent.
        Currency quantidade;
        // Zero passes; a negative or unreadable quantity does not, so "-1" and "abc" are refused
        // while "0" goes on to page 2.
        if (!Currency::TryParse(InputQtdeProduzida->Text().trimmed(), quantidade) || quantidade < Currency(0)) {
            TCaixasDeDialogo::Aviso(QStringLiteral("Quantidade inválida."));
            InputQtdeProduzida->SetFocus();
            return;
        }
        // The summary is rewritten each time page 2 is entered.
        EscreverResumoNaoConformidades();
        MostrarPagina(TabCadastroP2, true);
    });
}

void TFCicloProdutivo_Producao::BarraNav_CadItem2sbtnVoltarClick()
{
    Evento([this] { MostrarPagina(TabCadastroP1, true); });
}

void TFCicloProdutivo_Producao::PreencherCabecalho(int64_t Codigo, const Variant& Lote)
{
    // Writes the columns the form does not show: key and lot from the arguments, company and date
    // from the server connection, order, sector and cycle from the cycle row, with grade and time
    // apportionment starting at 0.
    TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
    TClientDataSet& C = FDMCadastro->CDSCadastro;
    IServidorCiclo& servidor = FDMCadastro->Servidor();
    auto campo = [&I](const char* nome) { return I.FieldByName(QString::fromLatin1(nome)); };
    auto ciclo = [&C](const char* nome) { return C.FieldByName(QString::fromLatin1(nome)); };
    campo("AUTOINC_APONT")->SetAsLargeInt(Codigo);
    campo("EMPRESA_APONT")->SetAsInteger(servidor.EmpresaAtual());
    campo("LOTE_APONT")->SetAsVariant(Lote);
    campo("ORDEMPRODUCAO_APONT")->SetAsInteger(ciclo("ORDEMPRODUCAO_CICLOPCP")->AsInteger());
    campo("SETOR_APONT")->SetAsInteger(ciclo("SETOR_CICLOPCP")->AsInteger());
    // The server's clock as the connection keeps it: no request per row.
    campo("DATA_APONT")->SetAsDateTime(servidor.HoraDoServidor());
    campo("GRADE_APONT")->SetAsInteger(0);
    campo("CICLOPRODUTIVO_APONT")->SetAsInteger(ciclo("CODIGO_CICLOPCP")->AsInteger());
    campo("FATORRATEIOTEMPO_APONT")->SetAsInteger(0);
}

void TFCicloProdutivo_Producao::PostarCadastro()
{
    TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
    if (!CicloAux::Editando(I))
        TCaixasDeDialogo::Erro(QStringLiteral("Dataset não está em modo de edição"));
    auto campo = [&I](const char* nome) { return I.FieldByName(QString::fromLatin1(nome)); };
    // Only a new row gets a lot and a key, at the cost of two server calls: the lot is the LOTE_OP
    // of the cycle's order. An edited row keeps its header.
    if (I.State() == dsInsert) {
        const Variant lote = FDMCadastro->Servidor().ExecuteScalar(
            QStringLiteral("select LOTE_OP from PCP_ORDEMPRODUCAO where AUTOINC_OP = ") +
            QString::number(FDMCadastro->CDSCadastro.FieldByName(QStringLiteral("ORDEMPRODUCAO_CICLOPCP"))->AsInteger()));
        PreencherCabecalho(FDMCadastro->Servidor().ProximoCodigo(QStringLiteral("PCP_APONTAMENTO")), lote);
    }
    // Every column the form shows is written, changed or not. FLUXO_APONT follows the sector: 1
    // when a normal-flow sector is set, else 0.
    const TItemApontamento& item = FItemFormulario;
    campo("ITEM_APONT")->SetAsInteger(item.Codigo);
    campo("DESCRICAO_ITEM")->SetAsString(item.Descricao);
    campo("VARIACAO_APONT")->SetAsInteger(item.CodigoVariacao);
    campo("DESCRICAO_VARIACAO")->SetAsString(item.DescricaoVariacao);
    campo("COR_APONT")->SetAsInteger(item.CodigoCor);
    campo("DESCRICAO_COR")->SetAsString(item.DescricaoCor);
    campo("ACABAMENTO_APONT")->SetAsInteger(item.Codigoacabamento);
    campo("DESCRICAO_ACABAMENTO")->SetAsString(item.DescricaoAcabamento);
    campo("SETOR_NORMAL_APONT")->SetAsInteger(item.CodigoSetorNormal);
    campo("DESCRICAO_SETOR_NORMAL")->SetAsString(item.DescricaoSetorNormal);
    campo("FLUXO_APONT")->SetAsInteger(item.CodigoSetorNormal != 0 ? 1 : 0);
    campo("QUANTIDADE_APONT")->SetAsCurrency(Currency::Parse(InputQtdeProduzida->Text().trimmed()));
    // Process 0 means production and 1 rework; an empty observation is stored as null rather than
    // as empty text.
    campo("PROCESSO_APONT")->SetAsInteger(rdProducao->IsChecked() ? 0 : 1);
    if (memoObs->Text().isEmpty())
        campo("OBSERVACAO_APONT")->Clear();
    else
        campo("OBSERVACAO_APONT")->SetAsString(memoObs->Text());
    if (!CicloAux::Editando(I))
        TCaixasDeDialogo::Erro(QStringLiteral("Dataset não está em modo de edição"));
    I.Post();
}

void TFCicloProdutivo_Producao::EnviarItensProduzidos()
{
    // Sent before returning; a finished cycle's apportionment travels with it.
    FDMCadastro->AplicarAlteracoesDetalhe(FDMCadastro->CDSItensProduzidos);
}

void TFCicloProdutivo_Producao::GravarRegistro()
{
    // The row is posted before the duplicate check so the check sees it; a duplicate is then
    // dropped together with every other unsent change of the dataset, and nothing is sent.
    PostarCadastro();
    if (FDMCadastro->VerificarItemDetalheDuplicado()) {
        TCaixasDeDialogo::Aviso(
            QStringLiteral("Este item/detalhamento já foi associado a este processo neste ciclo produtivo."));
        FDMCadastro->CDSItensProduzidos.CancelUpdates();
        return;
    }
    EnviarItensProduzidos();
}

void TFCicloProdutivo_Producao::BarraNav_CadItem2sbtnAvancarClick()
{
    Evento([this] {
        // A tap during a save is ignored; the flag is set in the initializer below and cleared by
        // TFlag's destructor on every exit, thrown ones included.
        if (FGravandoRegistro)
            return;
        struct TFlag
        {
            bool& f;
            ~TFlag() { f = false; }
        } flag{FGravandoRegistro = true};
        TAguarde aguarde(Principal(), QStringLiteral("Gravando apontamento"), Aguarde);
        // After a refusal whose row could not be taken up at once (server unreachable), now.
        RetomarRascunho();
        // Snapshot taken after the retake, so it holds the row and non-conformities as they are
        // about to be sent.
        const TRascunhoDoItem rascunho = GuardarRascunho();
        try {
            GravarRegistro();
            aguarde.Atualizar(QStringLiteral("Carregando itens"), Aguarde);
            CarregarLista();
        } catch (const std::exception& e) {
            // The module is back to the server's cycle: the row goes back into the form's keeping.
            CancelarItem();
            // The snapshot becomes the draft and is put back at once; if that fails too, the draft
            // stays for the next tap on this button or on the non-conformity field.
            FRascunho = rascunho;
            try {
                RetomarRascunho();
            } catch (...) {
            }
            // An abort has told the operator why in its own box (the apportionment's negative time).
            if (dynamic_cast<const EAbort*>(&e))
                throw;
            // Any other failure is shown here, and the screen still returns to the list.
            TCaixasDeDialogo::Erro(QStringLiteral("Erro na tentativa de gravar o item"), QString::fromUtf8(e.what()));
        }
        // Reached after a successful save, after a duplicate warning and after a failure shown
        // above; only an abort skips it.
        MostrarPagina(TabListaItensInformados, true);
    });
}

// ---------------------------------------------------------------------------------------------
// Edit and delete

void TFCicloProdutivo_Producao::ImgBtnEditarClick()
{
    // Edits the row the module's cursor is on, which CarregarInformacoes placed when the details
    // were opened.
    Evento([this] {
        TAguarde aguarde(Principal(), QStringLiteral("Preparando edição"), Aguarde);
        PrepararCadastro(FDMCadastro->CDSItensProduzidos.FieldByName(QStringLiteral("AUTOINC_APONT"))->AsLargeInt());
        MostrarPagina(TabCadastroP1, true);
    });
}

void TFCicloProdutivo_Producao::BtnHistoricoClick()
{
    Evento([this] {
        // Passes the cycle's code and the current row's key, narrowed to 32 bits, to the history
        // screen.
        TFHistorico::Abrir(*this, FDMCadastro->CDSCadastro.FieldByName(QStringLiteral("CODIGO_CICLOPCP"))->Value().ToInt(),
                           static_cast<int32_t>(
                               FDMCadastro->CDSItensProduzidos.FieldByName(QStringLiteral("AUTOINC_APONT"))->AsLargeInt()));
    });
}

void TFCicloProdutivo_Producao::ImgBtnApagarClick()
{
    Evento([this] {
        // Deletion runs only on a Yes answer; afterwards the list is rebuilt and shown.
        TCaixasDeDialogo::Confirma(QStringLiteral("Deseja excluir o item da lista de itens produzidos?"),
                                   [this](int resposta) {
                                       if (resposta != mrYes)
                                           return;
                                       TAguarde aguarde(Principal(), QStringLiteral("Excluindo apontamento"), Aguarde);
                                       Passo(QStringLiteral("Erro ao excluir o item"),
                                             [this] { FDMCadastro->ExcluirItemProduzidoSelecionado(); });
                                       CarregarLista();
                                       MostrarPagina(TabListaItensInformados, true);
                                   });
    });
}

// ---------------------------------------------------------------------------------------------
// Bar codes

std::optional<TFCicloProdutivo_Producao::TItemProduzido>
TFCicloProdutivo_Producao::InterpretarCodigoDeBarras(const QString& Texto)
{
    // Decodes the reading: an unreadable code gives nullopt, and every decoded reading is treated
    // as production.
    const std::optional<TCodigoDeBarrasDoItem> lido = TCodigoDeBarrasDoItem::Ler(Texto);
    if (!lido)
        return std::nullopt;
    TItemProduzido item;
    item.Processo = TDM::pcsProducao;
    item.CodigoItem = lido->CodigoItem;
    item.CodigoVariacao = lido->CodigoVariacao;
    item.CodigoCor = lido->CodigoCor;
    item.CodigoAcabamento = lido->CodigoAcabamento;
    item.CodigoGrade = lido->CodigoGrade;
    item.Quantidade = lido->Quantidade;
    return item;
}

bool TFCicloProdutivo_Producao::LerCodigoDeBarras(const QString& Leitura)
{
    // Returns what Evento reports for the insertion, which becomes the scan field's result.
    return Evento([&] {
        TAguarde aguarde(Principal(), QStringLiteral("Inserindo Item"), Aguarde);
        LancarItemPorCodigoDeBarras(Leitura);
    });
}

void TFCicloProdutivo_Producao::LancarItemPorCodigoDeBarras(const QString& Texto)
{
    std::optional<TItemProduzido> lido = InterpretarCodigoDeBarras(Texto.trimmed());
    if (!lido) {
        TCaixasDeDialogo::Aviso(QStringLiteral("Código de barras inválido"));
        return;
    }
    TItemProduzido item = *lido;
    TClientDataSet& C = FDMCadastro->CDSCadastro;
    // A flag the cycle's query does not bring reads as "does not distinguish".
    auto distingue = [&C](const char* nome) {
        const TField* campo = C.FindField(QString::fromLatin1(nome));
        return campo && campo->AsString() == QLatin1String("S");
    };
    // Codes the sector does not tell apart are zeroed before the duplicate check, so readings that
    // differ only in them count as the same row.
    if (!distingue("DIFERENCIAVARIACAO_SETOR"))
        item.CodigoVariacao = 0;
    if (!distingue("DIFERENCIACOR_SETOR"))
        item.CodigoCor = 0;
    if (!distingue("DIFERENCIAACABAMENTO_SETOR"))
        item.CodigoAcabamento = 0;
    if (!distingue("DIFERENCIAGRADE_SETOR"))
        item.CodigoGrade = 0;

    // A reading with no matching row becomes a new row; one that matches adds its quantity to that
    // row.
    if (!FDMCadastro->VerificarItemDetalheDuplicado(item)) {
        IncluirItemLido(item);
        return;
    }
    // Adds the quantity to the existing row and sends it, then rebuilds the list; each step
    // reports a failure with its own message.
    auto incrementar = [&](const QString& erroGravacao, const QString& erroLista) {
        Passo(erroGravacao, [&] {
            FDMCadastro->IncrementarquantidadeItem(item, item.Quantidade);
            EnviarItensProduzidos();
        });
        Passo(erroLista, [this] { CarregarLista(); });
    };
    // Within the remaining forecast the quantity is added at once; beyond it the operator confirms
    // first. With 10 left, a reading of 10 goes straight in and one of 12 asks.
    if (FDMCadastro->QuantidadePrevistaRestante(item) >= item.Quantidade) {
        incrementar(QStringLiteral("Houve um falha na tentativa de gravação do item"),
                    QStringLiteral("O item foi gravado com sucesso, porém houve uma falha na tentativa de exibição "
                                   "dos itens na lista"));
        return;
    }
    TCaixasDeDialogo::Confirma(QStringLiteral("A quantidade apontada desse item será maior que a quantidade prevista. ") +
                                   QLatin1Char('\r') + QStringLiteral("Deseja apontar esse item?"),
                               [&](int resposta) {
                                   if (resposta == mrYes)
                                       incrementar(ErroGravacao, ErroLista);
                               });
}

void TFCicloProdutivo_Producao::IncluirItemLido(const TItemProduzido& Item)
{
    // The codes come from the reading as integers, so the query holds nothing but numbers.
    const QString sql = QStringLiteral("select DESCRICAO_ITEM, DESCRICAO_VARIACAO, DESCRICAO_COR, DESCRICAO_ACABAMENTO\r"
                                       "from ITEM, VARIACAO, COR, ACABAMENTO \r"
                                       "where CODIGO_ITEM = %1\r"
                                       "  and CODIGO_VARIACAO = %2\r"
                                       "  and CODIGO_COR = %3\r"
                                       "  and CODIGO_ACABAMENTO = %4")
                            .arg(Item.CodigoItem)
                            .arg(Item.CodigoVariacao)
                            .arg(Item.CodigoCor)
                            .arg(Item.CodigoAcabamento);
    // The descriptions, the row's forecast and its key in one request; then only the row's own.
    TClientDataSet descricoes(QStringLiteral("CDSDescricoes"));
    // Forecast pair of the item code and normal-flow sector 0, the sector this row is stored with.
    const QList<QPair<int32_t, int32_t>> previsao{qMakePair(Item.CodigoItem, 0)};
    // Drops the fetched forecasts on every way out of this method, thrown ones included.
    struct TPrevisoesPedidas
    {
        TDM& Modulo;
        ~TPrevisoesPedidas() { Modulo.EsquecerPrevisoesDeProducao(); }
    } pedidas{*FDMCadastro};
    Passo(ErroGravacao, [&] {
        IServidorCiclo& servidor = FDMCadastro->Servidor();
        TLoteDeChamadas lote;
        const int leitor = lote.Adicionar(QStringLiteral("TSMConexao.ExecuteReader"), {sql, -1, true});
        const QList<int> leitores = FDMCadastro->PedirPrevisoesDeProducao(lote, previsao);
        servidor.ReservarCodigos(lote, QStringLiteral("PCP_APONTAMENTO"), 1);
        const TRespostaDeLote resposta = servidor.ExecutarLote(lote);
        descricoes.SetData(resposta.Valor(leitor));
        FDMCadastro->GuardarPrevisoesDeProducao(resposta, leitores, previsao);
    });
    // A reading naming an item or detail the ERP does not have would store a row with no
    // descriptions that no list can show properly: it is refused and nothing is stored.
    if (descricoes.IsEmpty()) {
        TCaixasDeDialogo::Aviso(
            QStringLiteral("O item do código de barras não está cadastrado no ERP (item %1, variação %2, cor %3, "
                           "acabamento %4). Nenhum item foi gravado.")
                .arg(Item.CodigoItem)
                .arg(Item.CodigoVariacao)
                .arg(Item.CodigoCor)
                .arg(Item.CodigoAcabamento));
        return;
    }
    TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
    auto campo = [&I](const char* nome) { return I.FieldByName(QString::fromLatin1(nome)); };
    Passo(ErroGravacao, [&] {
        try {
            I.Append();
            // Here the lot comes from the cycle row (LOTEPRODUCAO_CICLOPCP), while PostarCadastro
            // reads the order's LOTE_OP from the server.
            PreencherCabecalho(FDMCadastro->Servidor().ProximoCodigo(QStringLiteral("PCP_APONTAMENTO")),
                               FDMCadastro->CDSCadastro.FieldByName(QStringLiteral("LOTEPRODUCAO_CICLOPCP"))->AsVariant());
            // A scanned row has no normal-flow sector: sector and flow are both 0.
            campo("SETOR_NORMAL_APONT")->SetAsInteger(0);
            campo("FLUXO_APONT")->SetAsInteger(0);
            campo("PROCESSO_APONT")->SetAsInteger(Item.Processo);
            campo("ITEM_APONT")->SetAsInteger(Item.CodigoItem);
            campo("VARIACAO_APONT")->SetAsInteger(Item.CodigoVariacao);
            campo("COR_APONT")->SetAsInteger(Item.CodigoCor);
            campo("ACABAMENTO_APONT")->SetAsInteger(Item.CodigoAcabamento);
            // The reading's grade (0 where the sector does not tell grades apart): the next reading
            // of the same grade finds this row instead of adding another.
            campo("GRADE_APONT")->SetAsInteger(Item.CodigoGrade);
            campo("QUANTIDADE_APONT")->SetAsCurrency(Item.Quantidade);
            for (const char* nome : {"DESCRICAO_ITEM", "DESCRICAO_VARIACAO", "DESCRICAO_COR", "DESCRICAO_ACABAMENTO"})
                campo(nome)->SetAsString(descricoes.FieldByName(QString::fromLatin1(nome))->AsString());
            I.Post();
        } catch (...) {
            // A failure while building the row drops every unsent change and is rethrown for Passo
            // to report under ErroGravacao; the row is sent only when it was posted.
            CancelarItem();
            throw;
        }
        EnviarItensProduzidos();
    });
    // The list is rebuilt in a step of its own, so a failure here is reported as a display problem
    // after the row was already sent.
    Passo(ErroLista, [this] { CarregarLista(); });
}

// ---------------------------------------------------------------------------------------------
// The item picker and several items at once

void TFCicloProdutivo_Producao::AbrirConsultaItem(const TItemApontamento* Item, TTipoDeConsulta Tipo)
{
    // The picker receives the cycle's sector, order and lot, the current item (nullptr when
    // several are picked) and the kind of pick; MostrarForm keeps it in FCons_ItemApontamento, and
    // its choice comes back through OnResultado into ResultadoConsultaItem.
    const TClientDataSet& C = FDMCadastro->CDSCadastro;
    auto ciclo = [&C](const char* nome) { return C.FieldByName(QString::fromLatin1(nome))->AsInteger(); };
    auto* consulta = Principal().MostrarForm<TFCons_ItemApontamento>(FCons_ItemApontamento, this);
    consulta->OnResultado = [this](const QList<TItemApontamento*>& Itens, TTipoDeConsulta TipoResultado) {
        ResultadoConsultaItem(Itens, TipoResultado);
    };
    consulta->Carregar(ciclo("SETOR_CICLOPCP"), ciclo("ORDEMPRODUCAO_CICLOPCP"), ciclo("LOTEPRODUCAO_CICLOPCP"), Item,
                       Tipo);
}

void TFCicloProdutivo_Producao::BtnAddVariosItensClick()
{
    Evento([this] {
        SetMenuAddItemVisivel(false);
        TAguarde aguarde(Principal(), QStringLiteral("Carregando Consulta de Itens"), Aguarde);
        AbrirConsultaItem(nullptr, TTipoDeConsulta::conVariosItens);
    });
}

void TFCicloProdutivo_Producao::InputItemEditClick()
{
    Evento([this] {
        TAguarde aguarde(Principal(), QStringLiteral("Carregando Consulta de Itens"), Aguarde);
        // The form's item is passed as a copy, so the picker can start from it without touching
        // FItemFormulario.
        const TItemApontamento atual = ItemDoFormulario();
        AbrirConsultaItem(&atual, TTipoDeConsulta::conUnicoItem);
    });
}

void TFCicloProdutivo_Producao::ResultadoConsultaItem(const QList<TItemApontamento*>& Itens, TTipoDeConsulta Tipo)
{
    // Shown here, so that the picker still closes after a failure.
    Evento([&] {
        // An empty pick changes nothing.
        if (Itens.isEmpty())
            return;
        // A single pick only fills the form. The quantity becomes forecast minus already recorded
        // when the typed one is empty, unreadable or zero, or always when the configuration asks
        // for it: forecast 100 with 30 recorded gives 70.
        if (Tipo == TTipoDeConsulta::conUnicoItem) {
            const TItemApontamento& item = *Itens.first();
            PreencherItemDoFormulario(item);
            Currency digitada;
            const bool temQuantidade = Currency::TryParse(InputQtdeProduzida->Text().trimmed(), digitada) &&
                                       digitada != Currency(0);
            if (!temQuantidade || ConfigApp()->PreencheQtdePrevAoAltItem())
                InputQtdeProduzida->SetText((item.QuantidadePrevista - item.QuantidadeApontada).ToString());
            return;
        }
        // Several picks are stored at once under the same guard as the form's save; an abort
        // passes through, and other failures are shown.
        if (FGravandoRegistro)
            return;
        struct TFlag
        {
            bool& f;
            ~TFlag() { f = false; }
        } flag{FGravandoRegistro = true};
        TAguarde aguarde(Principal(), QStringLiteral("Inserindo itens"), Aguarde);
        try {
            InserirVariosItens(Itens);
            aguarde.Atualizar(QStringLiteral("Carregando itens"), Aguarde);
            CarregarLista();
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            TCaixasDeDialogo::Erro(QStringLiteral("Erro na tentativa degravar os itens"), QString::fromUtf8(e.what()));
        }
    });
}

void TFCicloProdutivo_Producao::InserirVariosItens(const QList<TItemApontamento*>& Itens)
{
    // Stores each picked item as a production row and sends them together; ResultadoConsultaItem
    // calls it only with a non-empty list.
    TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
    IServidorCiclo& servidor = FDMCadastro->Servidor();
    auto campo = [&I](const char* nome) { return I.FieldByName(QString::fromLatin1(nome)); };
    // The keys, the order's lot and every row's forecast in one request; then only the rows' own.
    QList<QPair<int32_t, int32_t>> previsoes;
    // One forecast pair per item: its code and its normal-flow sector.
    for (const TItemApontamento* item : Itens)
        previsoes << qMakePair(int32_t(item->Codigo), int32_t(item->CodigoSetorNormal));
    struct TPrevisoesPedidas
    {
        TDM& Modulo;
        ~TPrevisoesPedidas() { Modulo.EsquecerPrevisoesDeProducao(); }
    } pedidas{*FDMCadastro};
    TLoteDeChamadas pedido;
    servidor.ReservarCodigos(pedido, QStringLiteral("PCP_APONTAMENTO"), int(Itens.size()));
    const int loteDaOrdem = pedido.Adicionar(
        QStringLiteral("TSMConexao.ExecuteScalar"),
        {QStringLiteral("select LOTE_OP from PCP_ORDEMPRODUCAO where AUTOINC_OP = ") +
             QString::number(FDMCadastro->CDSCadastro.FieldByName(QStringLiteral("ORDEMPRODUCAO_CICLOPCP"))->AsInteger()),
         true});
    const QList<int> leitores = FDMCadastro->PedirPrevisoesDeProducao(pedido, previsoes);
    const TRespostaDeLote resposta = servidor.ExecutarLote(pedido);
    // One key per picked item, handed out from the highest down; a merged item leaves its key unused.
    QList<int64_t> codigos;
    // ProximoCodigo is called once per picked item, after the batch that reserved as many keys.
    for (qsizetype i = 0; i < Itens.size(); ++i)
        codigos << servidor.ProximoCodigo(QStringLiteral("PCP_APONTAMENTO"));
    std::sort(codigos.begin(), codigos.end(), std::greater<>());
    const Variant& lote = resposta.Valor(loteDaOrdem);
    FDMCadastro->GuardarPrevisoesDeProducao(resposta, leitores, previsoes);
    try {
        for (qsizetype i = 0; i < Itens.size(); ++i) {
            const TItemApontamento& item = *Itens.at(i);
            const Currency quantidade = item.QuantidadePrevista - item.QuantidadeApontada;
            // A production row with the same item, variation, color and finish takes the extra
            // quantity instead of a new row: 5 already recorded plus a remaining 20 gives 25. Rows
            // appended earlier in this loop are found too, so an item picked twice merges.
            if (I.Locate(QStringLiteral("PROCESSO_APONT;ITEM_APONT;VARIACAO_APONT;COR_APONT;ACABAMENTO_APONT"),
                         VarArrayOf({Variant(0), Variant(item.Codigo), Variant(item.CodigoVariacao),
                                     Variant(item.CodigoCor), Variant(item.Codigoacabamento)}))) {
                I.Edit();
                campo("QUANTIDADE_APONT")->SetAsCurrency(campo("QUANTIDADE_APONT")->AsCurrency() + quantidade);
                I.Post();
                continue;
            }
            I.Append();
            // codigos.at(i) pairs the i-th key with the i-th item.
            PreencherCabecalho(codigos.at(i), lote);
            {
                // The normal-flow sector first and without its own forecast request: the item's,
                // just below, reads the forecast for both (one request per row instead of two).
                TSemPrevisaoDoSetorNormal sem(*FDMCadastro);
                campo("SETOR_NORMAL_APONT")->SetAsInteger(item.CodigoSetorNormal);
            }
            campo("ITEM_APONT")->SetAsInteger(item.Codigo);
            campo("DESCRICAO_ITEM")->SetAsString(item.Descricao);
            campo("VARIACAO_APONT")->SetAsInteger(item.CodigoVariacao);
            campo("DESCRICAO_VARIACAO")->SetAsString(item.DescricaoVariacao);
            campo("COR_APONT")->SetAsInteger(item.CodigoCor);
            campo("DESCRICAO_COR")->SetAsString(item.DescricaoCor);
            campo("ACABAMENTO_APONT")->SetAsInteger(item.Codigoacabamento);
            campo("DESCRICAO_ACABAMENTO")->SetAsString(item.DescricaoAcabamento);
            campo("DESCRICAO_SETOR_NORMAL")->SetAsString(item.DescricaoSetorNormal);
            campo("FLUXO_APONT")->SetAsInteger(item.CodigoSetorNormal != 0 ? 1 : 0);
            campo("QUANTIDADE_APONT")->SetAsCurrency(quantidade);
            campo("PROCESSO_APONT")->SetAsInteger(0);
            campo("OBSERVACAO_APONT")->Clear();
            I.Post();
        }
    } catch (...) {
        // Any failure drops all unsent changes, including the rows this loop already appended, and
        // rethrows; nothing has been sent yet.
        CancelarItem();
        throw;
    }
    // All rows go to the server in one send after the loop.
    EnviarItensProduzidos();
}

// ---------------------------------------------------------------------------------------------
// Non-conformities

void TFCicloProdutivo_Producao::AbrirNaoConformidades(bool GravarDireto)
{
    // MostrarForm keeps the screen in FFCicloProdutivo_NaoConformidade until FormActivate clears
    // it; Carregar then hands over this module and the save mode.
    auto* tela = Principal().MostrarForm<TFCicloProdutivo_NaoConformidade>(FFCicloProdutivo_NaoConformidade, this);
    tela->Carregar(FDMCadastro, GravarDireto);
}

void TFCicloProdutivo_Producao::InputNaoConformidadesEditClick()
{
    Evento([this] {
        TAguarde aguarde(Principal(), QStringLiteral("Carregando Não Conformidades"), Aguarde);
        // A draft left by a failed save is put back first, so the non-conformities open on that
        // row.
        RetomarRascunho();
        // The item row must exist before its non-conformities.
        PostarCadastro();
        // false: the entries wait for the item's own save.
        AbrirNaoConformidades(false);
    });
}

void TFCicloProdutivo_Producao::BtnInfoVisualizarNCsClick()
{
    Evento([this] {
        TAguarde aguarde(Principal(), QStringLiteral("Carregando Não Conformidades"), Aguarde);
        // true: from the details, each entry is sent as soon as it is saved.
        AbrirNaoConformidades(true);
    });
}

void TFCicloProdutivo_Producao::FormActivate()
{
    TFPai::FormActivate();
    // The pointer to the non-conformity screen is dropped on activation; nothing else happens
    // before Carregar has supplied a module.
    FFCicloProdutivo_NaoConformidade = nullptr;
    if (!FDMCadastro)
        return;
    if (TabControl->TabIndex() == TabCadastroP2) {
        EscreverResumoNaoConformidades();
        // Back from the non-conformities the item row may be posted (only viewed there): it goes
        // back into edit so that "Gravar" writes the form.
        TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
        if (!CicloAux::Editando(I) && !I.IsEmpty())
            I.Edit();
    } else if (TabControl->TabIndex() == TabInformacoes) {
        // The details page reads the count again, since the non-conformity screen may have changed
        // it.
        const int ncs = FDMCadastro->CDSNaoConformidades.Active() ? FDMCadastro->CDSNaoConformidades.RecordCount() : 0;
        LblInfoQtdeNCs->SetText(QString::number(ncs));
        BtnInfoVisualizarNCs->SetVisible(ncs > 0);
    }
}

void TFCicloProdutivo_Producao::HardwareBackButtonTap()
{
    // The device back key acts as the back button of the page in view; the default case covers the
    // second form page.
    switch (TabControl->TabIndex()) {
    case TabListaItensInformados:
        BarraNav_ItensInformadossbtnVoltarClick();
        break;
    case TabInformacoes:
        BarraNavegacaoInferior1sbtnVoltarClick();
        break;
    case TabCadastroP1:
        BarraNav_CadItem1sbtnVoltarClick();
        break;
    default:
        BarraNav_CadItem2sbtnVoltarClick();
        break;
    }
}
