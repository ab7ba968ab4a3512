/*
 * Declares the non-conformity screen for QML: each control is a model object exposed as a constant
 * property, and each tap, field event and navigation button has an invokable handler. The
 * production screen shows it and then calls Carregar, which hands over the cycle module and the
 * save mode that the handlers read afterwards. Private helpers fill the list, the details and the
 * form, look up reasons and sectors through the two query objects, and post or save the entry
 * being edited, whose key FCodigoEmCadastro holds.
 */
#pragma once

#include "CampoCodigo.h"
#include "ControlModels.h"
#include "DataSetListModel.h"
#include "ListModels.h"
#include "UPai.h"

#include <QColor>

#include <memory>

// Forward declarations only: the class refers to the types it uses here through raw or shared
// pointers, so their headers are needed by the implementation rather than by every file that
// includes this one.
class TDMMobileCadPCP_CicloProdutivo;
class TClassConsulta_Motivo;
class TClassConsulta_Setor;
class TClientDataSet;

// The non-conformities of the produced-item row that is current in the cycle module: list, details
// and a two-page form (reason, occurrence sector, action, quantity, observation). Opened from the
// item form the changes wait for the item's own save; opened from the item's details page each
// saved non-conformity goes to the server at once (GravarDireto).
class TFCicloProdutivo_NaoConformidade : public TFPai
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TTabControlModel* TabControl MEMBER TabControl CONSTANT)
    Q_PROPERTY(TLabelModel* LblTitulo MEMBER LblTitulo CONSTANT)
    Q_PROPERTY(TLabelModel* LblInformacao MEMBER LblInformacao CONSTANT)
    Q_PROPERTY(TDataSetListModel* lbxNaoConformidades MEMBER lbxNaoConformidades CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoItem MEMBER LblInfoItem CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoVariacao MEMBER LblInfoVariacao CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoCor MEMBER LblInfoCor CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoAcabamento MEMBER LblInfoAcabamento CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoSetorNormal MEMBER LblInfoSetorNormal CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoAcao MEMBER LblInfoAcao CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoQtde MEMBER LblInfoQtde CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoCusto MEMBER LblInfoCusto CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoMotivo MEMBER LblInfoMotivo CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoSetor MEMBER LblInfoSetor CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoObs MEMBER LblInfoObs CONSTANT)
    Q_PROPERTY(int AlturaPainelItem READ AlturaPainelItem NOTIFY AlturaPainelItemChanged)
    Q_PROPERTY(TLabelModel* LblMotivo MEMBER LblMotivo CONSTANT)
    Q_PROPERTY(TLabelModel* LblSetor MEMBER LblSetor CONSTANT)
    Q_PROPERTY(TEditModel* EdtMotivo MEMBER EdtMotivo CONSTANT)
    Q_PROPERTY(TEditModel* EdtSetor MEMBER EdtSetor CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoMotivo MEMBER CampoMotivo CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoSetor MEMBER CampoSetor CONSTANT)
    Q_PROPERTY(TLabelModel* LblMsgSetor MEMBER LblMsgSetor CONSTANT)
    Q_PROPERTY(TCheckBoxModel* rdRetrabalhar MEMBER rdRetrabalhar CONSTANT)
    Q_PROPERTY(TCheckBoxModel* rdReaproveitar MEMBER rdReaproveitar CONSTANT)
    Q_PROPERTY(TCheckBoxModel* rdRefugar MEMBER rdRefugar CONSTANT)
    Q_PROPERTY(TEditModel* EdtQuantidade MEMBER EdtQuantidade CONSTANT)
    Q_PROPERTY(TEditModel* MemoObs MEMBER MemoObs CONSTANT)

public:
    // The pages of TabControl in tab order, from the list of entered non-conformities through the
    // two form pages; MostrarPagina takes them to pick a page, so their order follows the order of
    // the tabs.
    enum TPagina
    {
        TabListNCInformadas,
        TabInformacoes,
        TabcadParte1,
        TabCadParte2,
    };
    // A color in QRgb's 0xAARRGGBB layout: alpha 0xFF (fully opaque) with red, green and blue all
    // 0x99, a mid grey.
    static constexpr QRgb CorCampo = 0xFF999999;

    explicit TFCicloProdutivo_NaoConformidade(TServicos& Servicos);
    ~TFCicloProdutivo_NaoConformidade() override;

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UFCicloProdutivo_NaoConformidade"); }
    void HardwareBackButtonTap() override;

    // Stores the module and the save mode for the handlers that follow; the production screen
    // calls it each time it shows this screen, right after MostrarForm.
    void Carregar(TDMMobileCadPCP_CicloProdutivo* ADMCadastro, bool GravarDireto);

    Q_INVOKABLE void TabControlChange();
    Q_INVOKABLE void lbxNaoConformidadesItemClick(int Indice);
    Q_INVOKABLE void btnInformarNaoConformidadeClick();
    Q_INVOKABLE void BarraNav_ListaNCsbtnVoltarClick();
    Q_INVOKABLE void BarraNav_InfoNaoConfsbtnVoltarClick();
    Q_INVOKABLE void BarraNav_InfoNaoConfsbtnAvancarClick();
    Q_INVOKABLE void BarraNavegacaoInferior1sbtnVoltarClick();
    Q_INVOKABLE void BarraNavegacaoInferior1sbtnAvancarClick();
    Q_INVOKABLE void BarraNavegacaoInferior2sbtnVoltarClick();
    Q_INVOKABLE void BarraNavegacaoInferior2sbtnAvancarClick();
    Q_INVOKABLE void BtnEditMotivoClick();
    Q_INVOKABLE void BtnEditSetorClick();
    Q_INVOKABLE void EventoGenericoEditEnter(TEditModel* Sender);
    // False when the exit is refused (the field keeps the focus).
    Q_INVOKABLE bool EventoGenericoEditExit(TEditModel* Sender);
    // The Enter key of EdtMotivo and EdtQuantidade moves on to the next field.
    Q_INVOKABLE void EventoGenericoEditKeyDown(TEditModel* Sender);
    Q_INVOKABLE void RbAcaoClick(TCheckBoxModel* Sender);

    // Read by QML through the AlturaPainelItem property, which QML reads again whenever
    // AlturaPainelItemChanged is emitted.
    [[nodiscard]] int AlturaPainelItem() const { return FAlturaPainelItem; }
    [[nodiscard]] bool GravarDireto() const { return FGravarDireto; }

    // Control models exposed as CONSTANT properties: QML reads each pointer once, so none of them
    // may be replaced after construction.
    TTabControlModel* TabControl;
    TLabelModel* LblTitulo;
    TLabelModel* LblInformacao;
    TDataSetListModel* lbxNaoConformidades;
    TLabelModel* LblInfoItem;
    TLabelModel* LblInfoVariacao;
    TLabelModel* LblInfoCor;
    TLabelModel* LblInfoAcabamento;
    TLabelModel* LblInfoSetorNormal;
    TLabelModel* LblInfoAcao;
    TLabelModel* LblInfoQtde;
    TLabelModel* LblInfoCusto;
    TLabelModel* LblInfoMotivo;
    TLabelModel* LblInfoSetor;
    TLabelModel* LblInfoObs;
    TLabelModel* LblMotivo;
    TLabelModel* LblSetor;
    TEditModel* EdtMotivo;
    TEditModel* EdtSetor;
    TCampoCodigo* CampoMotivo;
    TCampoCodigo* CampoSetor;
    TLabelModel* LblMsgSetor;
    TCheckBoxModel* rdRetrabalhar;
    TCheckBoxModel* rdReaproveitar;
    TCheckBoxModel* rdRefugar;
    TEditModel* EdtQuantidade;
    TEditModel* MemoObs;

signals:
    // Emitted when the item panel's height changes, so that the QML binding on AlturaPainelItem
    // picks up the new value.
    void AlturaPainelItemChanged();

private:
    void CarregarLista();
    void CarregarInformacoes(int64_t Codigo);
    void PrepararCadastro(int64_t Codigo);
    void PostarCadastro();
    void GravarNaoConformidade();
    void VerificarConexao();
    [[nodiscard]] TCampoCodigo* CampoDe(TEditModel* Edit) const;
    // The code field being typed in, nullptr when none.
    [[nodiscard]] TEditModel* CampoEmEdicao() const;
    void EsquecerCampos();
    void AbrirConsultaMotivo();
    void BuscarMotivo(int64_t Codigo);
    void PreencherMotivo(int64_t Codigo, const QString& Descricao);
    void CallbackConsultaMotivoErro(int64_t Codigo);
    void AbrirConsultaSetor();
    void BuscarSetor(int64_t Codigo);
    void PreencherSetor(int64_t Codigo, const QString& Descricao);
    void MostrarPagina(TPagina Pagina, bool Animado = true);
    void SetAlturaPainelItem(int Valor);
    // The selected action: 0 rework, 1 reuse, 2 scrap; -1 when none is selected.
    [[nodiscard]] int AcaoSelecionada() const;

    // The cycle module given to Carregar; nullptr until then.
    TDMMobileCadPCP_CicloProdutivo* FDMCadastro = nullptr;
    // The mode given to Carregar, read back through GravarDireto().
    bool FGravarDireto = false;
    // The non-conformity the form edits (0: a new one); after a refused send it is edited again, not added.
    int64_t FCodigoEmCadastro = 0;
    std::shared_ptr<TClassConsulta_Motivo> ConsultaMotivo;
    std::shared_ptr<TClassConsulta_Setor> ConsultaSetor;
    // Starting height behind AlturaPainelItem, kept until SetAlturaPainelItem changes it.
    int FAlturaPainelItem = 260;
};
