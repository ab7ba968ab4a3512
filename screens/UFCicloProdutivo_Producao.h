#pragma once

#include "CampoLeitura.h"
#include "ControlModels.h"
#include "ListModels.h"
#include "DataSetListModel.h"
#include "UDMMobileCadPCP_CicloProdutivo.h"
#include "UFCons_ItemApontamento.h"
#include "UPai.h"

#include <QPointer>

#include <memory>
#include <optional>

class TClientDataSet;
class TFCicloProdutivo_NaoConformidade;

// The items the loaded cycle produced: the list with its search, the details page, the two-page
// form for one item chosen in the item picker, several items at once through the picker, deletion,
// the item's non-conformities and bar-code reading. Unlike the other cycle screens it writes the
// item rows itself and then has the cycle module send them (with the apportionment recomputed when
// the cycle is finished).
class TFCicloProdutivo_Producao : public TFPai
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TTabControlModel* TabControl MEMBER TabControl CONSTANT)
    Q_PROPERTY(TDataSetListModel* LbxItensInformados MEMBER LbxItensInformados CONSTANT)
    Q_PROPERTY(TEditModel* EdtPesquisaItensProduzidos MEMBER EdtPesquisaItensProduzidos CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoItem MEMBER LblInfoItem CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoVariacao MEMBER LblInfoVariacao CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoCor MEMBER LblInfoCor CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoAcabamento MEMBER LblInfoAcabamento CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoQuantidade MEMBER LblInfoQuantidade CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoProcesso MEMBER LblInfoProcesso CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoObs MEMBER LblInfoObs CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoSetorNormal MEMBER LblInfoSetorNormal CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoQtdeNCs MEMBER LblInfoQtdeNCs CONSTANT)
    Q_PROPERTY(TButtonModel* BtnInfoVisualizarNCs MEMBER BtnInfoVisualizarNCs CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoTempoTotal MEMBER LblInfoTempoTotal CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoProducaoPrevista MEMBER LblInfoProducaoPrevista CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoProducaoRealizada MEMBER LblInfoProducaoRealizada CONSTANT)
    Q_PROPERTY(int AlturaPainelInfoItem READ AlturaPainelInfoItem NOTIFY AlturasChanged)
    Q_PROPERTY(TEditModel* InputItem MEMBER InputItem CONSTANT)
    Q_PROPERTY(TLabelModel* LblCadVariacao MEMBER LblCadVariacao CONSTANT)
    Q_PROPERTY(TLabelModel* LblCadCor MEMBER LblCadCor CONSTANT)
    Q_PROPERTY(TLabelModel* LblCadAcabamento MEMBER LblCadAcabamento CONSTANT)
    Q_PROPERTY(TLabelModel* LblCadSetorFluxoNormal MEMBER LblCadSetorFluxoNormal CONSTANT)
    Q_PROPERTY(int AlturaCaixaItem READ AlturaCaixaItem NOTIFY AlturasChanged)
    Q_PROPERTY(TEditModel* InputNaoConformidades MEMBER InputNaoConformidades CONSTANT)
    Q_PROPERTY(TEditModel* InputQtdeProduzida MEMBER InputQtdeProduzida CONSTANT)
    Q_PROPERTY(TCheckBoxModel* rdProducao MEMBER rdProducao CONSTANT)
    Q_PROPERTY(TCheckBoxModel* rdRetrabalho MEMBER rdRetrabalho CONSTANT)
    Q_PROPERTY(TEditModel* memoObs MEMBER memoObs CONSTANT)
    Q_PROPERTY(TCampoLeitura* EdtLeituraCodBarras MEMBER EdtLeituraCodBarras CONSTANT)
    Q_PROPERTY(bool MenuAddItemVisivel READ MenuAddItemVisivel NOTIFY MenuAddItemVisivelChanged)
    Q_PROPERTY(bool LeituraCodBarrasAberta READ LeituraCodBarrasAberta NOTIFY LeituraCodBarrasAbertaChanged)

public:
    enum TPagina
    {
        TabListaItensInformados,
        TabInformacoes,
        TabCadastroP1,
        TabCadastroP2,
    };

    using TItemProduzido = TDMMobileCadPCP_CicloProdutivo::TItemProduzido;
    static constexpr QRgb CorSemNaoConformidade = 0xFFFF0000;
    static constexpr QRgb CorComNaoConformidade = 0xFF000000;

    explicit TFCicloProdutivo_Producao(TServicos& Servicos);
    ~TFCicloProdutivo_Producao() override;

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UFCicloProdutivo_Producao"); }

    void Carregar(TDMMobileCadPCP_CicloProdutivo* ADMCadastro, bool NovoCadastro);

    // A reading "B" "I" item "V" variation "C" colour "A" finish "G" grade "Q" quantity; nullopt
    // when it breaks any rule of the format (a number missing, not a number, item or quantity not
    // above 0).
    [[nodiscard]] static std::optional<TItemProduzido> InterpretarCodigoDeBarras(const QString& Texto);

    Q_INVOKABLE void LbxItensInformadosItemClick(int Indice);
    Q_INVOKABLE void EdtPesquisaItensProduzidosTyping();
    Q_INVOKABLE void BarraNav_ItensInformadossbtnVoltarClick();
    Q_INVOKABLE void ImgBtnAddItemClick();
    Q_INVOKABLE void BtnAddItemClick();
    Q_INVOKABLE void BtnAddVariosItensClick();
    Q_INVOKABLE void BtnAddPorCodigoDeBarrasClick();
    Q_INVOKABLE void BtnVoltarJanelaAddItemClick();
    Q_INVOKABLE void BarraNavegacaoInferior1sbtnVoltarClick();
    Q_INVOKABLE void ImgBtnEditarClick();
    Q_INVOKABLE void ImgBtnApagarClick();
    // The shown item's own changes (and its non-conformities').
    Q_INVOKABLE void BtnHistoricoClick();
    Q_INVOKABLE void BtnInfoVisualizarNCsClick();
    Q_INVOKABLE void InputItemEditClick();
    Q_INVOKABLE void InputNaoConformidadesEditClick();
    Q_INVOKABLE void BarraNav_CadItem1sbtnVoltarClick();
    Q_INVOKABLE void BarraNav_CadItem1sbtnAvancarClick();
    Q_INVOKABLE void BarraNav_CadItem2sbtnVoltarClick();
    Q_INVOKABLE void BarraNav_CadItem2sbtnAvancarClick();
    Q_INVOKABLE void RbProcessoClick(TCheckBoxModel* Sender);
    void HardwareBackButtonTap() override;
    void FormActivate() override;

    // One bar-code reading, as the scan field hands it over; false when it failed (shown already).
    bool LerCodigoDeBarras(const QString& Leitura);

    [[nodiscard]] int AlturaPainelInfoItem() const { return FAlturaPainelInfoItem; }
    [[nodiscard]] int AlturaCaixaItem() const { return FAlturaCaixaItem; }
    [[nodiscard]] bool MenuAddItemVisivel() const { return FMenuAddItemVisivel; }
    [[nodiscard]] bool LeituraCodBarrasAberta() const { return FLeituraCodBarrasAberta; }

    TTabControlModel* TabControl;
    TDataSetListModel* LbxItensInformados;
    TEditModel* EdtPesquisaItensProduzidos;
    TLabelModel* LblInfoItem;
    TLabelModel* LblInfoVariacao;
    TLabelModel* LblInfoCor;
    TLabelModel* LblInfoAcabamento;
    TLabelModel* LblInfoQuantidade;
    TLabelModel* LblInfoProcesso;
    TLabelModel* LblInfoObs;
    TLabelModel* LblInfoSetorNormal;
    TLabelModel* LblInfoQtdeNCs;
    TButtonModel* BtnInfoVisualizarNCs;
    TLabelModel* LblInfoTempoTotal;
    TLabelModel* LblInfoProducaoPrevista;
    TLabelModel* LblInfoProducaoRealizada;
    TEditModel* InputItem;
    TLabelModel* LblCadVariacao;
    TLabelModel* LblCadCor;
    TLabelModel* LblCadAcabamento;
    TLabelModel* LblCadSetorFluxoNormal;
    TEditModel* InputNaoConformidades;
    TEditModel* InputQtdeProduzida;
    TCheckBoxModel* rdProducao;
    TCheckBoxModel* rdRetrabalho;
    TEditModel* memoObs;
    TCampoLeitura* EdtLeituraCodBarras;

signals:
    void AlturasChanged();
    void MenuAddItemVisivelChanged();
    void LeituraCodBarrasAbertaChanged();

private:
    void CarregarLista();
    void CarregarInformacoes(int64_t Codigo);
    void PrepararCadastro(int64_t Codigo);
    void PostarCadastro();
    void GravarRegistro();
    void EnviarItensProduzidos();
    void LancarItemPorCodigoDeBarras(const QString& Texto);
    void ResultadoConsultaItem(const QList<TItemApontamento*>& Itens, TTipoDeConsulta Tipo);
    void InserirVariosItens(const QList<TItemApontamento*>& Itens);
    void AbrirConsultaItem(const TItemApontamento* Item, TTipoDeConsulta Tipo);
    void AbrirNaoConformidades(bool GravarDireto);
    void EscreverResumoNaoConformidades();
    // The form's item box: item, variation, colour, finish and normal-flow sector.
    void PreencherItemDoFormulario(const TItemApontamento& Item);
    [[nodiscard]] TItemApontamento ItemDoFormulario() const;
    void IncluirItemLido(const TItemProduzido& Item);
    // The fixed fields of a new row: its key, the company, lot, order, sector, date and cycle.
    void PreencherCabecalho(int64_t Codigo, const Variant& Lote);
    void CancelarItem();
    // What the form's row held when "Gravar" was tapped. A refused save leaves the module with the
    // server's cycle; the row and its non-conformities are taken up again from this, so that the
    // operator corrects the form and "Gravar" stores the row once.
    struct TRascunhoDoItem
    {
        int64_t Codigo = 0; // 0: a row not yet stored
        QList<QList<QPair<QString, Variant>>> NaoConformidades;
    };
    [[nodiscard]] TRascunhoDoItem GuardarRascunho() const;
    void RetomarRascunho();
    void MostrarPagina(TPagina Pagina, bool Animado = false);
    void SetMenuAddItemVisivel(bool Valor);
    void SetLeituraCodBarrasAberta(bool Valor);

    TDMMobileCadPCP_CicloProdutivo* FDMCadastro = nullptr;
    std::unique_ptr<TClientDataSet> FCDSLista;
    bool FGravandoRegistro = false;
    bool FMenuAddItemVisivel = false;
    bool FLeituraCodBarrasAberta = false;
    int FAlturaPainelInfoItem = 230;
    int FAlturaCaixaItem = 290;
    // The item, details and normal-flow sector chosen in the form.
    TItemApontamento FItemFormulario;
    std::optional<TRascunhoDoItem> FRascunho;
    QPointer<TFPai> FFCicloProdutivo_NaoConformidade;
    QPointer<TFPai> FCons_ItemApontamento;
};
