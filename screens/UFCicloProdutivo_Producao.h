#pragma once

#include "ControlModels.h"
#include "ListModels.h"
#include "DataSetListModel.h"
#include "UDMMobileCadPCP_CicloProdutivo.h"
#include "UPai.h"

#include <memory>
#include <optional>

class TClientDataSet;

// The items the loaded cycle produced: the list with its search, the details page, the two-page
// form for one item typed by hand, deletion and bar-code reading. Unlike the other cycle screens it
// writes the item rows itself and then has the cycle module send them (with the apportionment
// recomputed when the cycle is finished).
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
    Q_PROPERTY(TEditModel* InputItem MEMBER InputItem CONSTANT)
    Q_PROPERTY(TLabelModel* LblCadItem MEMBER LblCadItem CONSTANT)
    Q_PROPERTY(TEditModel* InputQtdeProduzida MEMBER InputQtdeProduzida CONSTANT)
    Q_PROPERTY(TCheckBoxModel* rdProducao MEMBER rdProducao CONSTANT)
    Q_PROPERTY(TCheckBoxModel* rdRetrabalho MEMBER rdRetrabalho CONSTANT)
    Q_PROPERTY(TEditModel* memoObs MEMBER memoObs CONSTANT)
    Q_PROPERTY(TEditModel* EdtLeituraCodBarras MEMBER EdtLeituraCodBarras CONSTANT)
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
    Q_INVOKABLE void BtnAddPorCodigoDeBarrasClick();
    Q_INVOKABLE void BtnVoltarJanelaAddItemClick();
    // Enter in the bar-code edit: the reading is handled and the edit emptied for the next one.
    Q_INVOKABLE void EdtLeituraCodBarrasEnter();
    Q_INVOKABLE void BarraNavegacaoInferior1sbtnVoltarClick();
    Q_INVOKABLE void ImgBtnEditarClick();
    Q_INVOKABLE void ImgBtnApagarClick();
    Q_INVOKABLE void BarraNav_CadItem1sbtnVoltarClick();
    Q_INVOKABLE void BarraNav_CadItem1sbtnAvancarClick();
    Q_INVOKABLE void BarraNav_CadItem2sbtnVoltarClick();
    Q_INVOKABLE void BarraNav_CadItem2sbtnAvancarClick();
    Q_INVOKABLE void RbProcessoClick(TCheckBoxModel* Sender);
    void HardwareBackButtonTap() override;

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
    TEditModel* InputItem;
    TLabelModel* LblCadItem;
    TEditModel* InputQtdeProduzida;
    TCheckBoxModel* rdProducao;
    TCheckBoxModel* rdRetrabalho;
    TEditModel* memoObs;
    TEditModel* EdtLeituraCodBarras;

signals:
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
    void IncluirItemLido(const TItemProduzido& Item);
    void PreencherCabecalho(const Variant& Lote);
    void CancelarItem();
    void MostrarPagina(TPagina Pagina, bool Animado = false);
    void SetMenuAddItemVisivel(bool Valor);
    void SetLeituraCodBarrasAberta(bool Valor);
    [[nodiscard]] int32_t CodigoDoItemDigitado() const;

    TDMMobileCadPCP_CicloProdutivo* FDMCadastro = nullptr;
    std::unique_ptr<TClientDataSet> FCDSLista;
    bool FGravandoRegistro = false;
    bool FMenuAddItemVisivel = false;
    bool FLeituraCodBarrasAberta = false;
    // The item description found when the form's item was accepted.
    QString FDescricaoItem;
};
