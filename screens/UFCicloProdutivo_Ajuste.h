#pragma once

#include "CampoCodigo.h"
#include "ControlModels.h"
#include "DataSetListModel.h"
#include "ListModels.h"
#include "PopupInputs.h"
#include "UFCicloProdutivo.h"
#include "UPai.h"

#include <QPointer>

#include <memory>

class TAjusteDeMaquina;
class TDMMobileCadPCP_CicloProdutivo;

// The item an adjustment names: item, variation, colour, finish, and the sector of its normal flow
// when it passes through this sector as an alternative (0 otherwise).
struct TItemDoAjuste
{
    int32_t Codigo = 0;
    QString Descricao = QStringLiteral("INDEFINIDO");
    int32_t CodigoVariacao = 0;
    QString DescricaoVariacao = QStringLiteral("INDEFINIDA");
    int32_t CodigoCor = 0;
    QString DescricaoCor = QStringLiteral("INDEFINIDA");
    int32_t Codigoacabamento = 0;
    QString DescricaoAcabamento = QStringLiteral("INDEFINIDO");
    int32_t CodigoSetorNormal = 0;
    QString DescricaoSetorNormal = QStringLiteral("INDEFINIDO");
};

// The item box of the start and edit pages: the item input and its variation, colour, finish and
// normal-flow sector rows.
class TCaixaItemAjuste : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's presenter")
    Q_PROPERTY(TRIVadizaCustomInput* InputItem MEMBER InputItem CONSTANT)
    Q_PROPERTY(TLabelModel* LblVariacao MEMBER LblVariacao CONSTANT)
    Q_PROPERTY(TLabelModel* LblCor MEMBER LblCor CONSTANT)
    Q_PROPERTY(TLabelModel* LblAcabamento MEMBER LblAcabamento CONSTANT)
    Q_PROPERTY(TLabelModel* LblSetorNormal MEMBER LblSetorNormal CONSTANT)
    Q_PROPERTY(int Altura READ Altura NOTIFY AlturaChanged)

public:
    TCaixaItemAjuste(const QString& Pagina, QObject* parent);

    void Preencher(const TItemDoAjuste& Item);
    [[nodiscard]] TItemDoAjuste Escolha() const;
    // 350 high with the normal-flow sector row, 290 without.
    [[nodiscard]] int Altura() const { return LblSetorNormal->Visible() ? 350 : 290; }

    TRIVadizaCustomInput* InputItem;
    TLabelModel* LblVariacao;
    TLabelModel* LblCor;
    TLabelModel* LblAcabamento;
    TLabelModel* LblSetorNormal;

signals:
    void AlturaChanged();
};

// The machine adjustments of the loaded cycle: list, details, start and edit pages, built like the
// interruption screen; an adjustment also names the item being set up.
class TFCicloProdutivo_Ajuste : public TFPai
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TTabControlModel* TabControl MEMBER TabControl CONSTANT)
    Q_PROPERTY(TDataSetListModel* LbxListaAjuste MEMBER LbxListaAjuste CONSTANT)
    Q_PROPERTY(TLabelModel* LblTituloInformacoes MEMBER LblTituloInformacoes CONSTANT)
    Q_PROPERTY(CicloTela::TCartaoCiclo* CardCiclo MEMBER CardCiclo CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardTitulo MEMBER LblCardTitulo CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardMotivo MEMBER LblCardMotivo CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardInicio MEMBER LblCardInicio CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardFim MEMBER LblCardFim CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardTotal MEMBER LblCardTotal CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardItem MEMBER LblCardItem CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardVariacao MEMBER LblCardVariacao CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardCor MEMBER LblCardCor CONSTANT)
    Q_PROPERTY(TLabelModel* LblCarAcabamento MEMBER LblCarAcabamento CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardFluxoNormal MEMBER LblCardFluxoNormal CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardSetorNormal MEMBER LblCardSetorNormal CONSTANT)
    Q_PROPERTY(TLabelModel* LblMotivoIniciarAjuste MEMBER LblMotivoIniciarAjuste CONSTANT)
    Q_PROPERTY(TEditModel* EdtMotivoIniciarAjuste MEMBER EdtMotivoIniciarAjuste CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoMotivoIniciar MEMBER CampoMotivoIniciar CONSTANT)
    Q_PROPERTY(TCaixaItemAjuste* ItemIniciarAjuste MEMBER ItemIniciarAjuste CONSTANT)
    Q_PROPERTY(TLabelModel* LblMotivoCadastroAjuste MEMBER LblMotivoCadastroAjuste CONSTANT)
    Q_PROPERTY(TEditModel* EdtMotivoCadastroAjuste MEMBER EdtMotivoCadastroAjuste CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoMotivoCadastro MEMBER CampoMotivoCadastro CONSTANT)
    Q_PROPERTY(TCaixaItemAjuste* ItemCadastroAjuste MEMBER ItemCadastroAjuste CONSTANT)
    Q_PROPERTY(TTimeEditModel* TmeInicioCadastroAjuste MEMBER TmeInicioCadastroAjuste CONSTANT)
    Q_PROPERTY(TTimeEditModel* TmeFimCadastroAjuste MEMBER TmeFimCadastroAjuste CONSTANT)

public:
    enum TTipoCarregamento
    {
        tcLista,
        tcInformacoes,
        tcIniciarAjuste,
        tcCadastro,
    };
    enum TEstadoCadastro
    {
        eciNovoCadastro,
        eciEdicaoCadastro,
    };
    enum TPagina
    {
        TbiListaAjuste,
        TbiInformacoesAjuste,
        TbiIniciarAjuste,
        TbiCadastroAjuste,
    };
    static constexpr int AlturaItemLista = 125;
    static constexpr int AlturaItemListaExpandido = 200;

    explicit TFCicloProdutivo_Ajuste(TServicos& Servicos);
    ~TFCicloProdutivo_Ajuste() override;

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UFCicloProdutivo_Ajuste"); }
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;

    void Carregar(TDMMobileCadPCP_CicloProdutivo* ADMCadastro, TTipoCarregamento TipoDeCarregamento,
                  int64_t CodigoApontamento);

    Q_INVOKABLE void ImgBtnAddItemListaAjusteClick();
    Q_INVOKABLE void LbxListaAjusteItemClick(int Indice);
    Q_INVOKABLE void ButtonListBoxItemClick(int Indice);
    Q_INVOKABLE void BarraNavListaAjustessbtnVoltarClick();
    Q_INVOKABLE void BarraNavInformacoessbtnVoltarClick();
    // The changes of the record on the details page.
    Q_INVOKABLE void BtnHistoricoClick();
    Q_INVOKABLE void ImgBtnEditarClick();
    Q_INVOKABLE void ImgBtnApagarClick();
    Q_INVOKABLE void LblBtnMaisDetalhesCicloClick();
    Q_INVOKABLE void BarraNavIniciarAjustesbtnAvancarClick();
    Q_INVOKABLE void BarraNavIniciarAjustesbtnVoltarClick();
    Q_INVOKABLE void BarraNavCadastroAjustesbtnAvancarClick();
    Q_INVOKABLE void BarraNavegacaoCadastrosbtnVoltarClick();
    Q_INVOKABLE void InputItemIniciarAjusteEditClick();
    Q_INVOKABLE void InputItemCadastroAjusteEditClick();
    Q_INVOKABLE void BtnEditMotivoIniciarAjusteClick();
    Q_INVOKABLE void EventoGenericoEditEnter(TEditModel* Sender);
    Q_INVOKABLE bool EventoGenericoEditExit(TEditModel* Sender);
    void HardwareBackButtonTap() override;

    // Whether a list item shows its item rows (200 high) or not (125).
    [[nodiscard]] bool ItemExpandido(int Indice) const;
    [[nodiscard]] TEstadoCadastro EstadoCadastro() const { return FEstadoCadastro; }

    TTabControlModel* TabControl;
    // Newest first, over a sorted copy of the module's adjustments.
    TDataSetListModel* LbxListaAjuste;
    TLabelModel* LblTituloInformacoes;
    CicloTela::TCartaoCiclo* CardCiclo;
    TLabelModel* LblCardTitulo;
    TLabelModel* LblCardMotivo;
    TLabelModel* LblCardInicio;
    TLabelModel* LblCardFim;
    TLabelModel* LblCardTotal;
    TLabelModel* LblCardItem;
    TLabelModel* LblCardVariacao;
    TLabelModel* LblCardCor;
    TLabelModel* LblCarAcabamento;
    TLabelModel* LblCardFluxoNormal;
    TLabelModel* LblCardSetorNormal;
    TLabelModel* LblMotivoIniciarAjuste;
    TEditModel* EdtMotivoIniciarAjuste;
    TCampoCodigo* CampoMotivoIniciar;
    TCaixaItemAjuste* ItemIniciarAjuste;
    TLabelModel* LblMotivoCadastroAjuste;
    TEditModel* EdtMotivoCadastroAjuste;
    TCampoCodigo* CampoMotivoCadastro;
    TCaixaItemAjuste* ItemCadastroAjuste;
    TTimeEditModel* TmeInicioCadastroAjuste;
    TTimeEditModel* TmeFimCadastroAjuste;

private:
    void CarregarLista();
    void CarregarInformacoes(int64_t Codigo);
    void PrepararInicio();
    void PrepararCadastro(int64_t Codigo);
    [[nodiscard]] QString ValidarCadastro();
    void LerCadastro(TAjusteDeMaquina& Ajuste);
    void PreencherItem(TCaixaItemAjuste& Caixa, const TItemDoAjuste& Item);
    void EscolherItem(TCaixaItemAjuste& Caixa);
    [[nodiscard]] TCampoCodigo* CampoDe(TEditModel* Edit) const;
    // A reason code typed and not yet looked up (it is, when its field is left).
    [[nodiscard]] bool CodigoPendente() const;
    void EsquecerMotivo();
    void AbrirConsultaMotivo();
    void BuscarMotivo(int64_t Codigo);
    void PreencherMotivo(int64_t Codigo, const QString& Descricao);
    void CallbackConsultaMotivoErro(int64_t Codigo);
    void FinalizarAbertoECarregarInicio(bool Ajuste, CicloTela::TAguarde& Aguarde);
    void MostrarPagina(TPagina Pagina, bool Animado = false);
    void LocalizarAjuste(int64_t Codigo);
    [[nodiscard]] TEditModel* CampoMotivoVisivel() const;

    TDMMobileCadPCP_CicloProdutivo* FDMCadastro = nullptr;
    std::unique_ptr<CicloTela::TConsultaMotivo> ConsultaMotivo;
    // The item picker while it is open.
    QPointer<TFPai> FConsItemApontamento;
    TEstadoCadastro FEstadoCadastro = eciNovoCadastro;
    std::unique_ptr<TClientDataSet> FCDSLista;
    int64_t FCodigoExibido = 0;
    int64_t FCodigoEmEdicao = 0;
};
