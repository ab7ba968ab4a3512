/*
 * Lists, shows and records the non-conformities of the production item currently selected in the
 * cycle's data module, over four tabs: list, details, and a form split across two pages. Carregar
 * must come first: it sets FDMCadastro, which every handler uses, and chooses whether a save also
 * posts the item row and sends it to the server. Editing works on two datasets together. The
 * current row of CDSItensProduzidos is put into edit first, then a CDSNaoConformidades row is
 * appended or edited, filled from the form by PostarCadastro, and posted. The reason and sector
 * fields are TCampoCodigo objects: a typed code is looked up on exit through BuscarMotivo or
 * BuscarSetor, or a row is picked from a lookup list, and both routes end in PreencherMotivo or
 * PreencherSetor.
 */
#include "UFCicloProdutivo_NaoConformidade.h"

#include "CicloProdutivoAuxiliares.h"
#include "ClassCaixasDeDialogos.h"
#include "ClassConsulta_Motivo.h"
#include "ClassConsulta_Setor.h"
#include "UConsulta.h"
#include "UDMMobileCadPCP_CicloProdutivo.h"
#include "UFCicloProdutivo.h"
#include "UPaiPrincipal.h"
#include "UtilsApontamento.h"

#include <ClientDataSet.h>

#include <QColor>

using CicloTela::Passo;
using CicloTela::TAguarde;

namespace {

// The second text of every wait dialog on this screen.
const QString Aguarde = QStringLiteral("Aguarde");
// The description written next to code 0 when a reason or sector is not set, for example on a new
// form.
const QString Indefinido = QStringLiteral("INDEFINIDO");
// The reason type of non-conformities in the ERP's reason table.
constexpr int TipoMotivoNaoConformidade = 7;

// Names the action stored in TIPO_APTDET for the list item. An unknown code gives an empty name.
QString AcaoNaLista(int Tipo)
{
    switch (Tipo) {
    case 0:
        return QStringLiteral("Retrabalhar");
    case 1:
        return QStringLiteral("Reaproveitar");
    case 2:
        return QStringLiteral("Refulgar");
    default:
        return {};
    }
}

// Names the action for the details label. CarregarInformacoes puts the number in front of it, so
// an unknown code 5 shows just "[5] ".
QString AcaoNosDetalhes(int Tipo)
{
    switch (Tipo) {
    case 0:
        return QStringLiteral("Retrabalhar");
    case 1:
        return QStringLiteral("Reaproveitar");
    case 2:
        return QStringLiteral("Refugar");
    default:
        return {};
    }
}

// Formats a code field and a description field of the dataset's current row together through
// TFuncoesUI::Formatar.
QString Par(const TClientDataSet& ds, const char* codigo, const char* descricao)
{
    return TFuncoesUI::Formatar(*ds.FieldByName(QString::fromLatin1(codigo)),
                                *ds.FieldByName(QString::fromLatin1(descricao)));
}

// Turns an ARGB value into Qt's "#AARRGGBB" text, which is the form the label models take.
QString Cor(QRgb Valor)
{
    return QColor::fromRgba(Valor).name(QColor::HexArgb);
}

} // namespace

TFCicloProdutivo_NaoConformidade::TFCicloProdutivo_NaoConformidade(TServicos& Servicos) : TFPai(Servicos)
{
    // The order of these names gives the tab indices, and the page constants passed to
    // SetActiveTab and compared with TabIndex() depend on it.
    TabControl = new TTabControlModel(QStringLiteral("TabControl"),
                                      {QStringLiteral("TabListNCInformadas"), QStringLiteral("TabInformacoes"),
                                       QStringLiteral("TabcadParte1"), QStringLiteral("TabCadParte2")},
                                      this);
    // The title and information labels are rewritten on every tab change.
    connect(TabControl, &TTabControlModel::tabIndexChanged, this, &TFCicloProdutivo_NaoConformidade::TabControlChange);
    auto rotulo = [this](const char* nome) { return new TLabelModel(QString::fromLatin1(nome), this); };
    LblTitulo = rotulo("LblTitulo");
    LblInformacao = rotulo("LblInformacao");
    lbxNaoConformidades = new TDataSetListModel(QStringLiteral("lbxNaoConformidades"), this);
    lbxNaoConformidades->SetEstiloPadrao(QStringLiteral("ListboxItemStyle_NC"));
    lbxNaoConformidades->SetTamanhoPagina(0);
    // Each item's Tag holds the non-conformity's AUTOINC_APTDET. lbxNaoConformidadesItemClick
    // passes it on to locate the row.
    lbxNaoConformidades->SetCampoTag(QStringLiteral("AUTOINC_APTDET"));
    lbxNaoConformidades->SetElementoDestaque(QStringLiteral("quantidade"));
    lbxNaoConformidades->SetTextoVazio(QStringLiteral("Nenhum item para ser exibido"));
    lbxNaoConformidades->AoCriarItem = [](const TClientDataSet& linha, TDataSetListModel::TItem& item) {
        item.Texto = Par(linha, "MOTIVO_FALHA_APTDET", "DESCRICAO_MOTIVO");
        item.SetElemento(QStringLiteral("motivo"), item.Texto);
        item.SetElemento(QStringLiteral("acao"),
                         AcaoNaLista(linha.FieldByName(QStringLiteral("TIPO_APTDET"))->AsInteger()));
        item.SetElemento(QStringLiteral("quantidade"),
                         linha.FieldByName(QStringLiteral("QUANTIDADE_APTDET"))->AsCurrency().ToString());
    };
    LblInfoItem = rotulo("LblInfoItem");
    LblInfoVariacao = rotulo("LblInfoVariacao");
    LblInfoCor = rotulo("LblInfoCor");
    LblInfoAcabamento = rotulo("LblInfoAcabamento");
    LblInfoSetorNormal = rotulo("LblInfoSetorNormal");
    LblInfoAcao = rotulo("LblInfoAcao");
    LblInfoQtde = rotulo("LblInfoQtde");
    LblInfoCusto = rotulo("LblInfoCusto");
    LblInfoMotivo = rotulo("LblInfoMotivo");
    LblInfoSetor = rotulo("LblInfoSetor");
    LblInfoObs = rotulo("LblInfoObs");
    LblMotivo = rotulo("LblMotivo");
    LblMotivo->SetText(QStringLiteral("Motivo"));
    LblSetor = rotulo("LblSetor");
    LblSetor->SetText(QStringLiteral("Setor de ocorrência"));
    // Both labels start in the normal field colour. PrepararCadastro sets it again for each new
    // form.
    for (TLabelModel* l : {LblMotivo, LblSetor})
        l->SetColor(Cor(CorCampo));
    EdtMotivo = new TEditModel(QStringLiteral("EdtMotivo"), this);
    EdtSetor = new TEditModel(QStringLiteral("EdtSetor"), this);
    // The exit connected here is what runs the field's lookup of a typed code, because
    // SaiAoPerderFoco is turned off below.
    for (TEditModel* e : {EdtMotivo, EdtSetor}) {
        e->SetNumeric(true);
        connect(e, &TEditModel::exited, this, [this, e] { EventoGenericoEditExit(e); });
    }
    LblMsgSetor = rotulo("LblMsgSetor");
    LblMsgSetor->SetText(QStringLiteral("Setor de ocorrência diferente do setor do apontamento"));
    LblMsgSetor->SetVisible(false);
    rdRetrabalhar = new TCheckBoxModel(QStringLiteral("rdRetrabalhar"), this);
    rdRetrabalhar->SetText(QStringLiteral("Retrabalhar"));
    rdReaproveitar = new TCheckBoxModel(QStringLiteral("rdReaproveitar"), this);
    rdReaproveitar->SetText(QStringLiteral("Reaproveitar"));
    rdRefugar = new TCheckBoxModel(QStringLiteral("rdRefugar"), this);
    rdRefugar->SetText(QStringLiteral("Refugar"));
    EdtQuantidade = new TEditModel(QStringLiteral("EdtQuantidade"), this);
    EdtQuantidade->SetNumeric(true);
    EdtQuantidade->SetText(QStringLiteral("0"));
    MemoObs = new TEditModel(QStringLiteral("MemoObs"), this);
    // Observations are cut to 50 characters at input.
    MemoObs->SetMaxLength(50);

    ConsultaMotivo = std::make_shared<TClassConsulta_Motivo>();
    ConsultaSetor = std::make_shared<TClassConsulta_Setor>();
    // Sector lookups use the query variant built for the sectors that can be recorded on.
    ConsultaSetor->UtilizarMetodoMontarConsultaAlternativo(&TClassConsulta_Setor::ConsultaAlt_SetoresParaApontamento);
    // Builds one code field from its label and edit, with a search button named after the edit
    // plus "Busca". A typed code goes to the given lookup member. A refused entry shows its
    // message and restores the field. Confirming moves the focus on through
    // EventoGenericoEditKeyDown. The search button runs the given click handler.
    auto campo = [this](TLabelModel* rotulo, TEditModel* edit, void (TFCicloProdutivo_NaoConformidade::*pesquisar)(),
                        void (TFCicloProdutivo_NaoConformidade::*buscar)(int64_t)) {
        auto* c = new TCampoCodigo(rotulo, edit, new TButtonModel(edit->objectName() + QStringLiteral("Busca"), this),
                                   this);
        c->Buscar = [this, buscar](int64_t codigo) { (this->*buscar)(codigo); };
        c->Recusar = [c](const QString& mensagem) {
            TCaixasDeDialogo::Aviso(mensagem);
            c->Restaurar();
        };
        c->AoEntrar = [this, edit] { EventoGenericoEditEnter(edit); };
        c->AoConfirmar = [this, edit] {
            EventoGenericoEditKeyDown(edit);
            return true;
        };
        c->AoPesquisar = [this, pesquisar] { (this->*pesquisar)(); };
        // The field is left on the edit's own exit (Return or focus out), connected above.
        c->SaiAoPerderFoco = false;
        return c;
    };
    CampoMotivo = campo(LblMotivo, EdtMotivo, &TFCicloProdutivo_NaoConformidade::BtnEditMotivoClick,
                        &TFCicloProdutivo_NaoConformidade::BuscarMotivo);
    // The reason query gets the non-conformity reason type as its parameter, so only reasons of
    // that type are found or listed.
    CampoMotivo->DefinirConsulta(Servicos, ConsultaMotivo, {Variant(TipoMotivoNaoConformidade)},
                                 QStringLiteral("CODIGO_MOTIVO = "));
    CampoSetor = campo(LblSetor, EdtSetor, &TFCicloProdutivo_NaoConformidade::BtnEditSetorClick,
                       &TFCicloProdutivo_NaoConformidade::BuscarSetor);
    CampoSetor->DefinirConsulta(Servicos, ConsultaSetor, {}, QStringLiteral("SETOR.CODIGO_SETOR = "));
}

TFCicloProdutivo_NaoConformidade::~TFCicloProdutivo_NaoConformidade() = default;

// GravarDireto false keeps a saved non-conformity in the module's datasets. True also posts the
// item row and sends it at once (see GravarNaoConformidade).
void TFCicloProdutivo_NaoConformidade::Carregar(TDMMobileCadPCP_CicloProdutivo* ADMCadastro, bool GravarDireto)
{
    FDMCadastro = ADMCadastro;
    FGravarDireto = GravarDireto;
    CarregarLista();
    MostrarPagina(TabListNCInformadas, false);
    // Called directly because the labels could not be filled before FDMCadastro was set.
    TabControlChange();
}

void TFCicloProdutivo_NaoConformidade::MostrarPagina(TPagina Pagina, bool Animado)
{
    TabControl->SetActiveTab(Pagina, Animado);
}

// Emits the change signal only when the height really changes.
void TFCicloProdutivo_NaoConformidade::SetAlturaPainelItem(int Valor)
{
    if (FAlturaPainelItem == Valor)
        return;
    FAlturaPainelItem = Valor;
    emit AlturaPainelItemChanged();
}

void TFCicloProdutivo_NaoConformidade::TabControlChange()
{
    // Nothing to show before Carregar.
    if (!FDMCadastro)
        return;
    const TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
    auto codigo = [&I](const char* nome) { return I.FieldByName(QString::fromLatin1(nome))->AsString(); };
    switch (TabControl->TabIndex()) {
    case TabListNCInformadas:
        LblTitulo->SetText(QStringLiteral("Não Conformidades"));
        LblInformacao->SetText(QStringLiteral("Item : ") + codigo("ITEM_APONT") + QStringLiteral(" | ") +
                               QStringLiteral("Variação : ") + codigo("VARIACAO_APONT") + QStringLiteral(" | ") +
                               QStringLiteral("Cor : ") + codigo("COR_APONT") + QStringLiteral(" | ") +
                               QStringLiteral("Acabamento : ") + codigo("ACABAMENTO_APONT"));
        break;
    case TabInformacoes:
        LblTitulo->SetText(QStringLiteral("Não Conformidade"));
        // Shows the module's current non-conformity row, which CarregarInformacoes has just
        // located before switching to this tab.
        LblInformacao->SetText(QStringLiteral("Detalhes da não conformidade ") +
                               FDMCadastro->CDSNaoConformidades.FieldByName(QStringLiteral("AUTOINC_APTDET"))->AsString());
        break;
    // Both form pages share one title.
    default:
        LblTitulo->SetText(QStringLiteral("Cadastro de Não Conformidades"));
        LblInformacao->SetText(QStringLiteral("Informe os dados da não conformidade"));
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// List and details

void TFCicloProdutivo_NaoConformidade::CarregarLista()
{
    // Clears the items, binds the dataset again and rebuilds, so rows added or cancelled in the
    // module show up.
    lbxNaoConformidades->Limpar();
    lbxNaoConformidades->SetDataSet(&FDMCadastro->CDSNaoConformidades);
    lbxNaoConformidades->PreencherLista();
}

// Codigo 0 leaves the current non-conformity row as it is. Any other code is located by
// AUTOINC_APTDET first.
void TFCicloProdutivo_NaoConformidade::CarregarInformacoes(int64_t Codigo)
{
    const TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
    TClientDataSet& N = FDMCadastro->CDSNaoConformidades;
    LblInfoItem->SetText(Par(I, "ITEM_APONT", "DESCRICAO_ITEM"));
    LblInfoVariacao->SetText(Par(I, "VARIACAO_APONT", "DESCRICAO_VARIACAO"));
    LblInfoCor->SetText(Par(I, "COR_APONT", "DESCRICAO_COR"));
    LblInfoAcabamento->SetText(Par(I, "ACABAMENTO_APONT", "DESCRICAO_ACABAMENTO"));
    // A non-zero FLUXO_APONT shows the normal-sector line. The panel grows to 310 to make room,
    // and is 260 without it.
    const bool fluxo = I.FieldByName(QStringLiteral("FLUXO_APONT"))->AsInteger() != 0;
    LblInfoSetorNormal->SetVisible(fluxo);
    LblInfoSetorNormal->SetText(fluxo ? Par(I, "SETOR_NORMAL_APONT", "DESCRICAO_SETOR_NORMAL") : QString());
    SetAlturaPainelItem(fluxo ? 310 : 260);
    if (Codigo != 0 && !N.Locate(QStringLiteral("AUTOINC_APTDET"), Variant(qint64(Codigo))))
        TCaixasDeDialogo::Erro(QStringLiteral("Não conformidade não encontrada: ") + QString::number(Codigo));
    const int tipo = N.FieldByName(QStringLiteral("TIPO_APTDET"))->AsInteger();
    LblInfoAcao->SetText(QStringLiteral("[") + QString::number(tipo) + QStringLiteral("] ") + AcaoNosDetalhes(tipo));
    LblInfoMotivo->SetText(Par(N, "MOTIVO_FALHA_APTDET", "DESCRICAO_MOTIVO"));
    LblInfoSetor->SetText(Par(N, "SETOR_OCOR_APTDET", "DESCRICAO_SETOR"));
    LblInfoQtde->SetText(N.FieldByName(QStringLiteral("QUANTIDADE_APTDET"))->AsCurrency().ToString());
    LblInfoCusto->SetText(N.FieldByName(QStringLiteral("VALOR_APTDET"))->AsCurrency().ToString());
    LblInfoObs->SetText(N.FieldByName(QStringLiteral("OBSERVACAO_APTDET"))->AsString());
}

void TFCicloProdutivo_NaoConformidade::lbxNaoConformidadesItemClick(int Indice)
{
    Evento([&] {
        // An index outside the list, such as -1, does nothing.
        if (Indice < 0 || Indice >= lbxNaoConformidades->Count())
            return;
        TAguarde aguarde(Principal(), QStringLiteral("Carregando Informações"), Aguarde);
        // The item's Tag is the non-conformity's key (see SetCampoTag).
        CarregarInformacoes(lbxNaoConformidades->Item(Indice).Tag);
        MostrarPagina(TabInformacoes);
    });
}

void TFCicloProdutivo_NaoConformidade::BarraNav_ListaNCsbtnVoltarClick()
{
    Evento([this] { Principal().FecharForm(this, true); });
}

void TFCicloProdutivo_NaoConformidade::BarraNav_InfoNaoConfsbtnVoltarClick()
{
    Evento([this] { MostrarPagina(TabListNCInformadas); });
}

// ---------------------------------------------------------------------------------------------
// New, edit and the form

void TFCicloProdutivo_NaoConformidade::VerificarConexao()
{
    // Passo runs the connection check under this message, so that a failure is reported in these
    // words.
    Passo(QStringLiteral("O aplicativo não está conseguindo se comunicar com o servidor"),
          [this] { FDMCadastro->Servidor().VerificarConexao(); });
}

void TFCicloProdutivo_NaoConformidade::btnInformarNaoConformidadeClick()
{
    Evento([this] {
        TAguarde aguarde(Principal(), QStringLiteral("Abrindo Cadastro"), Aguarde);
        VerificarConexao();
        // Code 0 prepares a new non-conformity.
        PrepararCadastro(0);
        MostrarPagina(TabcadParte1);
    });
}

void TFCicloProdutivo_NaoConformidade::BarraNav_InfoNaoConfsbtnAvancarClick()
{
    Evento([this] {
        TAguarde aguarde(Principal(), QStringLiteral("Preparando edição"), Aguarde);
        VerificarConexao();
        // Edits the row shown on the details page, by its own key.
        PrepararCadastro(FDMCadastro->CDSNaoConformidades.FieldByName(QStringLiteral("AUTOINC_APTDET"))->AsLargeInt());
        MostrarPagina(TabcadParte1);
    });
}

// Checks only the sender. With nullptr, or any box outside the three, all of them end up
// unchecked.
void TFCicloProdutivo_NaoConformidade::RbAcaoClick(TCheckBoxModel* Sender)
{
    for (TCheckBoxModel* r : {rdRetrabalhar, rdReaproveitar, rdRefugar})
        r->SetIsChecked(r == Sender);
}

// The return value follows TIPO_APTDET's codes; -1 means no action is chosen, and the save refuses
// it.
int TFCicloProdutivo_NaoConformidade::AcaoSelecionada() const
{
    if (rdRetrabalhar->IsChecked())
        return 0;
    if (rdReaproveitar->IsChecked())
        return 1;
    if (rdRefugar->IsChecked())
        return 2;
    return -1;
}

// Fills both form pages, either from an existing non-conformity or with the defaults of a new one.
// It leaves the non-conformity row in edit or insert for PostarCadastro. FCodigoEmCadastro is kept
// so that a later save can find the same row again.
void TFCicloProdutivo_NaoConformidade::PrepararCadastro(int64_t Codigo)
{
    TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
    TClientDataSet& N = FDMCadastro->CDSNaoConformidades;
    if (Codigo != 0 && !N.Locate(QStringLiteral("AUTOINC_APTDET"), Variant(qint64(Codigo))))
        TCaixasDeDialogo::Erro(QStringLiteral("Não conformidade não encontrada: ") + QString::number(Codigo));
    FCodigoEmCadastro = Codigo;
    // A non-conformity belongs to its item row: the item goes into edit first, so that its save
    // (or the direct send below) carries the change.
    if (!CicloAux::Editando(I))
        I.Edit();
    // Drops any typed code still pending, so the fills below are not overwritten by an old lookup.
    EsquecerCampos();
    for (TLabelModel* l : {LblMotivo, LblSetor})
        l->SetColor(Cor(CorCampo));
    if (Codigo != 0) {
        N.Edit();
        const int tipo = N.FieldByName(QStringLiteral("TIPO_APTDET"))->AsInteger();
        const bool semTipo = N.FieldByName(QStringLiteral("TIPO_APTDET"))->IsNull();
        // A null or unknown TIPO_APTDET checks no action. The operator must then choose one before
        // saving.
        RbAcaoClick(semTipo ? nullptr : tipo == 0 ? rdRetrabalhar : tipo == 1 ? rdReaproveitar : tipo == 2 ? rdRefugar : nullptr);
        PreencherMotivo(N.FieldByName(QStringLiteral("MOTIVO_FALHA_APTDET"))->AsLargeInt(),
                        N.FieldByName(QStringLiteral("DESCRICAO_MOTIVO"))->AsString());
        PreencherSetor(N.FieldByName(QStringLiteral("SETOR_OCOR_APTDET"))->AsLargeInt(),
                       N.FieldByName(QStringLiteral("DESCRICAO_SETOR"))->AsString());
        EdtQuantidade->SetText(N.FieldByName(QStringLiteral("QUANTIDADE_APTDET"))->AsCurrency().ToString());
        MemoObs->SetText(N.FieldByName(QStringLiteral("OBSERVACAO_APTDET"))->AsString());
    } else {
        // A new row starts as rework, with both fields at code 0 "INDEFINIDO" and quantity 0.
        N.Append();
        RbAcaoClick(rdRetrabalhar);
        PreencherMotivo(0, Indefinido);
        PreencherSetor(0, Indefinido);
        EdtQuantidade->SetText(QStringLiteral("0"));
        MemoObs->SetText(QString());
    }
}

void TFCicloProdutivo_NaoConformidade::BarraNavegacaoInferior1sbtnAvancarClick()
{
    Evento([this] {
        // Stays on the first page while a field holds typed text that has not been looked up yet.
        // The edit's exit resolves it first.
        if (CampoEmEdicao() && !CampoEmEdicao()->Text().trimmed().isEmpty())
            return;
        MostrarPagina(TabCadParte2);
    });
}

void TFCicloProdutivo_NaoConformidade::BarraNavegacaoInferior1sbtnVoltarClick()
{
    Evento([this] {
        TClientDataSet& N = FDMCadastro->CDSNaoConformidades;
        // Cancelling drops the appended row, or reverts the edited one, in the module.
        if (CicloAux::Editando(N))
            N.Cancel();
        // Opened from the details page the item row went into edit only for this non-conformity.
        TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
        if (FGravarDireto && CicloAux::Editando(I))
            I.Cancel();
        CarregarLista();
        MostrarPagina(TabListNCInformadas);
    });
}

void TFCicloProdutivo_NaoConformidade::BarraNavegacaoInferior2sbtnVoltarClick()
{
    Evento([this] { MostrarPagina(TabcadParte1); });
}

// Copies the form into the non-conformity row in edit and posts it. The caller must have put the
// row into edit or insert.
void TFCicloProdutivo_NaoConformidade::PostarCadastro()
{
    TClientDataSet& N = FDMCadastro->CDSNaoConformidades;
    auto campo = [&N](const char* nome) { return N.FieldByName(QString::fromLatin1(nome)); };
    if (!CicloAux::Editando(N))
        TCaixasDeDialogo::Erro(QStringLiteral("Dataset não está em modo de edição"));
    if (N.State() == dsInsert) {
        // A new row takes its key from the server's next code for PCP_APONTAMENTO_DET and starts
        // with a zero value.
        campo("AUTOINC_APTDET")->SetAsLargeInt(FDMCadastro->Servidor().ProximoCodigo(QStringLiteral("PCP_APONTAMENTO_DET")));
        campo("VALOR_APTDET")->SetAsInteger(0);
    }
    // TIPO_APTDET is only written when an action is checked. The save flow has already refused the
    // case where none is.
    if (const int acao = AcaoSelecionada(); acao >= 0)
        campo("TIPO_APTDET")->SetAsInteger(acao);
    campo("MOTIVO_FALHA_APTDET")->SetAsLargeInt(TFuncoesUI::ExtrairCod(EdtMotivo->Text()));
    campo("DESCRICAO_MOTIVO")->SetAsString(TFuncoesUI::ExtrairDesc(EdtMotivo->Text()));
    campo("SETOR_OCOR_APTDET")->SetAsLargeInt(TFuncoesUI::ExtrairCod(EdtSetor->Text()));
    campo("DESCRICAO_SETOR")->SetAsString(TFuncoesUI::ExtrairDesc(EdtSetor->Text()));
    // The caller has already checked that the quantity parses and is not negative.
    campo("QUANTIDADE_APTDET")->SetAsCurrency(Currency::Parse(EdtQuantidade->Text().trimmed()));
    // An empty observation is stored as null, not as an empty string.
    if (MemoObs->Text().isEmpty())
        campo("OBSERVACAO_APTDET")->Clear();
    else
        campo("OBSERVACAO_APTDET")->SetAsString(MemoObs->Text());
    N.Post();
}

void TFCicloProdutivo_NaoConformidade::GravarNaoConformidade()
{
    PostarCadastro();
    // Without FGravarDireto the posted row stays in the module's datasets only.
    if (!FGravarDireto)
        return;
    TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
    if (CicloAux::Editando(I))
        I.Post();
    // Sends the changes of the item row's details to the server.
    FDMCadastro->AplicarAlteracoesDetalhe(I);
}

void TFCicloProdutivo_NaoConformidade::BarraNavegacaoInferior2sbtnAvancarClick()
{
    Evento([this] {
        Currency quantidade;
        // For example, "abc" and "-1" are refused, while "0" is accepted.
        if (!Currency::TryParse(EdtQuantidade->Text().trimmed(), quantidade) || quantidade < Currency(0)) {
            TCaixasDeDialogo::Aviso(QStringLiteral("Quantidade inválida."));
            return;
        }
        // The ERP tells the reason row of an interruption or adjustment from a non-conformity by
        // the missing action, so a non-conformity stored without one would never be listed again.
        if (AcaoSelecionada() < 0) {
            TCaixasDeDialogo::Aviso(
                QStringLiteral("Informe a ação da não conformidade: Retrabalhar, Reaproveitar ou Refugar."));
            return;
        }
        // The wait dialog stays up through the send and the list reload, and only its text
        // changes.
        TAguarde aguarde(Principal(), QStringLiteral("Gravando não conformidade"), Aguarde);
        VerificarConexao();
        TClientDataSet& N = FDMCadastro->CDSNaoConformidades;
        // After a failed send the module holds the server's cycle again: "Gravar" writes the form
        // anew, into the same non-conformity when one was being edited.
        if (!CicloAux::Editando(N)) {
            TClientDataSet& I = FDMCadastro->CDSItensProduzidos;
            if (!CicloAux::Editando(I))
                I.Edit();
            if (FCodigoEmCadastro != 0 &&
                N.Locate(QStringLiteral("AUTOINC_APTDET"), Variant(qint64(FCodigoEmCadastro))))
                N.Edit();
            else
                N.Append();
        }
        // If a failure escapes from here, the steps after it are skipped and the form stays open.
        GravarNaoConformidade();
        aguarde.Atualizar(QStringLiteral("Carregando lista"), Aguarde);
        CarregarLista();
        MostrarPagina(TabListNCInformadas);
    });
}

// ---------------------------------------------------------------------------------------------
// Reason and sector fields

TCampoCodigo* TFCicloProdutivo_NaoConformidade::CampoDe(TEditModel* Edit) const
{
    // Any other edit, such as the quantity, gives nullptr, and then enter and exit do nothing.
    return Edit == EdtMotivo ? CampoMotivo : Edit == EdtSetor ? CampoSetor : nullptr;
}

TEditModel* TFCicloProdutivo_NaoConformidade::CampoEmEdicao() const
{
    // The reason field is checked first. Because EventoGenericoEditEnter forgets both fields, at
    // most one is in edit at a time.
    return CampoMotivo->EmEdicao() ? EdtMotivo : CampoSetor->EmEdicao() ? EdtSetor : nullptr;
}

void TFCicloProdutivo_NaoConformidade::EsquecerCampos()
{
    CampoMotivo->Esquecer();
    CampoSetor->Esquecer();
}

void TFCicloProdutivo_NaoConformidade::EventoGenericoEditEnter(TEditModel* Sender)
{
    TCampoCodigo* campo = CampoDe(Sender);
    if (!campo)
        return;
    EsquecerCampos(); // one field is typed in at a time
    campo->Entrar();
}

bool TFCicloProdutivo_NaoConformidade::EventoGenericoEditExit(TEditModel* Sender)
{
    bool aceito = true;
    // Stays true when Sender is not a code field.
    Evento([&] {
        if (TCampoCodigo* campo = CampoDe(Sender))
            aceito = campo->Sair();
    });
    return aceito;
}

void TFCicloProdutivo_NaoConformidade::EventoGenericoEditKeyDown(TEditModel* Sender)
{
    // On confirm, the reason moves the focus to the sector and the quantity moves it to the
    // observations. Any other edit keeps its focus.
    if (Sender == EdtMotivo)
        EdtSetor->SetFocus();
    else if (Sender == EdtQuantidade)
        MemoObs->SetFocus();
}

// Code 0 means "none" and fills INDEFINIDO without a query. achou is read right after Consultar,
// so the callback must have run by then. An empty result counts as not found.
void TFCicloProdutivo_NaoConformidade::BuscarMotivo(int64_t Codigo)
{
    if (Codigo == 0) {
        PreencherMotivo(0, Indefinido);
        return;
    }
    bool achou = false;
    CampoMotivo->Consultar(Codigo, [&](TClientDataSet& DS) {
        if (DS.IsEmpty())
            return;
        achou = true;
        PreencherMotivo(DS.FieldByName(QStringLiteral("CODIGO_MOTIVO"))->AsLargeInt(),
                        DS.FieldByName(QStringLiteral("DESCRICAO_MOTIVO"))->AsString());
    });
    if (!achou)
        CallbackConsultaMotivoErro(Codigo);
}

void TFCicloProdutivo_NaoConformidade::CallbackConsultaMotivoErro(int64_t Codigo)
{
    // Puts the prompt back, warns, and returns the focus so that a new code can be typed.
    EdtMotivo->SetText(EdtMotivo->Prompt());
    TCaixasDeDialogo::Aviso(QStringLiteral("Não foi encontrado um motivo com o código ") + QString::number(Codigo));
    EdtMotivo->SetFocus();
}

// Works like BuscarMotivo, but the not-found steps are written out here.
void TFCicloProdutivo_NaoConformidade::BuscarSetor(int64_t Codigo)
{
    if (Codigo == 0) {
        PreencherSetor(0, Indefinido);
        return;
    }
    bool achou = false;
    CampoSetor->Consultar(Codigo, [&](TClientDataSet& DS) {
        if (DS.IsEmpty())
            return;
        achou = true;
        PreencherSetor(DS.FieldByName(QStringLiteral("CODIGO_SETOR"))->AsLargeInt(),
                       DS.FieldByName(QStringLiteral("DESCRICAO_SETOR"))->AsString());
    });
    if (!achou) {
        TCaixasDeDialogo::Aviso(QStringLiteral("Não foi encontrado um setor com o código ") + QString::number(Codigo));
        EdtSetor->SetText(EdtSetor->Prompt());
        EdtSetor->SetFocus();
    }
}

void TFCicloProdutivo_NaoConformidade::PreencherMotivo(int64_t Codigo, const QString& Descricao)
{
    EdtMotivo->SetText(TFuncoesUI::Formatar(Codigo, Descricao));
    // Filling ends any typing in progress, so the field is no longer treated as holding a pending
    // code.
    EsquecerCampos();
}

void TFCicloProdutivo_NaoConformidade::PreencherSetor(int64_t Codigo, const QString& Descricao)
{
    EdtSetor->SetText(TFuncoesUI::Formatar(Codigo, Descricao));
    // Compares against the cycle's own sector. For example, sector 12 on a cycle of sector 10
    // shows the warning, while code 0 or the same sector hides it.
    const int64_t setorCiclo = FDMCadastro->CDSCadastro.FieldByName(QStringLiteral("SETOR_CICLOPCP"))->AsLargeInt();
    LblMsgSetor->SetVisible(Codigo != 0 && Codigo != setorCiclo);
    EsquecerCampos();
}

void TFCicloProdutivo_NaoConformidade::AbrirConsultaMotivo()
{
    // The lookup list gets the same reason type filter as the typed code. The picked row fills the
    // field.
    TConsulta::Abrir(*ConsultaMotivo, {Variant(TipoMotivoNaoConformidade)}, [this](TClientDataSet& DS) {
        PreencherMotivo(DS.FieldByName(QStringLiteral("CODIGO_MOTIVO"))->AsLargeInt(),
                        DS.FieldByName(QStringLiteral("DESCRICAO_MOTIVO"))->AsString());
    });
}

void TFCicloProdutivo_NaoConformidade::AbrirConsultaSetor()
{
    TConsulta::Abrir(*ConsultaSetor, {}, [this](TClientDataSet& DS) {
        PreencherSetor(DS.FieldByName(QStringLiteral("CODIGO_SETOR"))->AsLargeInt(),
                       DS.FieldByName(QStringLiteral("DESCRICAO_SETOR"))->AsString());
    });
}

void TFCicloProdutivo_NaoConformidade::BtnEditMotivoClick()
{
    Evento([this] {
        // The lookup list opens only when no field is in edit or the edited field is empty.
        // Otherwise the typed code is looked up first, on the edit's exit.
        if (!CampoEmEdicao() || CampoEmEdicao()->Text().isEmpty())
            AbrirConsultaMotivo();
    });
}

void TFCicloProdutivo_NaoConformidade::BtnEditSetorClick()
{
    Evento([this] {
        if (!CampoEmEdicao() || CampoEmEdicao()->Text().isEmpty())
            AbrirConsultaSetor();
    });
}

void TFCicloProdutivo_NaoConformidade::HardwareBackButtonTap()
{
    // The hardware back key acts like the current tab's back button. The default branch is the
    // form's second page.
    switch (TabControl->TabIndex()) {
    case TabListNCInformadas:
        BarraNav_ListaNCsbtnVoltarClick();
        break;
    case TabInformacoes:
        BarraNav_InfoNaoConfsbtnVoltarClick();
        break;
    case TabcadParte1:
        BarraNavegacaoInferior1sbtnVoltarClick();
        break;
    default:
        BarraNavegacaoInferior2sbtnVoltarClick();
        break;
    }
}
