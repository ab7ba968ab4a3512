#pragma once

#include "CampoCodigo.h"
#include "ControlModels.h"
#include "DataSetListModel.h"
#include "ListModels.h"
#include "UFCicloProdutivo.h"
#include "UPai.h"

#include <memory>

class TDMMobileCadPCP_CicloProdutivo;

// The interruptions of the loaded cycle: list, details, start and edit pages. Every change is a
// data-module operation, sent to the server before it returns; the screen keeps nothing of its own.
class TFCicloProdutivo_Interrupcao : public TFPai
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TTabControlModel* TabControl MEMBER TabControl CONSTANT)
    Q_PROPERTY(TDataSetListModel* LbxInterrupcoes MEMBER LbxInterrupcoes CONSTANT)
    Q_PROPERTY(TLabelModel* LblTituloInformacoes MEMBER LblTituloInformacoes CONSTANT)
    Q_PROPERTY(CicloTela::TCartaoCiclo* CardCiclo MEMBER CardCiclo CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardTitulo MEMBER LblCardTitulo CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardMotivo MEMBER LblCardMotivo CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardTipo MEMBER LblCardTipo CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardInicio MEMBER LblCardInicio CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardFim MEMBER LblCardFim CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardTotal MEMBER LblCardTotal CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardPrevista MEMBER LblCardPrevista CONSTANT)
    Q_PROPERTY(TLabelModel* LblMotivoIniciarInterrupcao MEMBER LblMotivoIniciarInterrupcao CONSTANT)
    Q_PROPERTY(TEditModel* EdtMotivoIniciarInterrupcao MEMBER EdtMotivoIniciarInterrupcao CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoMotivoIniciar MEMBER CampoMotivoIniciar CONSTANT)
    Q_PROPERTY(TCheckBoxModel* RbSimIniciarInterrupcao MEMBER RbSimIniciarInterrupcao CONSTANT)
    Q_PROPERTY(TCheckBoxModel* RbNaoIniciarInterrupcao MEMBER RbNaoIniciarInterrupcao CONSTANT)
    Q_PROPERTY(TLabelModel* LblMotivoCadastroInterrupcao MEMBER LblMotivoCadastroInterrupcao CONSTANT)
    Q_PROPERTY(TEditModel* EdtMotivoCadastroInterrupcao MEMBER EdtMotivoCadastroInterrupcao CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoMotivoCadastro MEMBER CampoMotivoCadastro CONSTANT)
    Q_PROPERTY(TCheckBoxModel* RbSimCadastroInterrupcao MEMBER RbSimCadastroInterrupcao CONSTANT)
    Q_PROPERTY(TCheckBoxModel* RbNaoCadastroInterrupcao MEMBER RbNaoCadastroInterrupcao CONSTANT)
    Q_PROPERTY(TTimeEditModel* TmeInicioCadastro MEMBER TmeInicioCadastro CONSTANT)
    Q_PROPERTY(TTimeEditModel* TmeFimCadastro MEMBER TmeFimCadastro CONSTANT)

public:
    enum TTipoCarregamento
    {
        tcLista,
        tcInformacoes,
        tcIniciarInterrupcao,
        tcCadastro,
    };
    enum TEstadoCadastro
    {
        eciNovoCadastro,
        eciEdicaoCadastro,
    };
    enum TPagina
    {
        TbiListaInterrupcoes,
        TbiInformacoesInterrupcao,
        TbiIniciarInterrupcao,
        TbiCadastroInterrupcao,
    };

    explicit TFCicloProdutivo_Interrupcao(TServicos& Servicos);
    ~TFCicloProdutivo_Interrupcao() override;

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UFCicloProdutivo_Interrupcao"); }
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;

    void Carregar(TDMMobileCadPCP_CicloProdutivo* ADMCadastro, TTipoCarregamento TipoDeCarregamento,
                  int64_t CodigoApontamento);

    Q_INVOKABLE void ImgBtnAddItemClick();
    Q_INVOKABLE void LbxInterrupcoesItemClick(int Indice);
    Q_INVOKABLE void BarraNavListaInterrupcoessbtnVoltarClick();
    Q_INVOKABLE void BarraNavInformacoessbtnVoltarClick();
    // The changes of the record on the details page.
    Q_INVOKABLE void BtnHistoricoClick();
    Q_INVOKABLE void ImgBtnEditarClick();
    Q_INVOKABLE void ImgBtnApagarClick();
    Q_INVOKABLE void LblBtnMaisDetalhesCicloClick();
    Q_INVOKABLE void BarraNavIniciarInterrupcaosbtnAvancarClick();
    Q_INVOKABLE void BarraNavIniciarInterrupcaosbtnVoltarClick();
    Q_INVOKABLE void BarraNavCadastrosbtnAvancarClick();
    Q_INVOKABLE void BarraNavCadastrosbtnVoltarClick();
    Q_INVOKABLE void BtnEditMotivoIniciarInterrupcaoClick();
    Q_INVOKABLE void BtnEditMotivoCadastroInterrupcaoClick();
    Q_INVOKABLE void EventoGenericoEditEnter(TEditModel* Sender);
    // False when the exit is refused (the field keeps the focus).
    Q_INVOKABLE bool EventoGenericoEditExit(TEditModel* Sender);
    Q_INVOKABLE void RbPrevistaClick(TCheckBoxModel* Sender);
    void HardwareBackButtonTap() override;

    [[nodiscard]] TEstadoCadastro EstadoCadastro() const { return FEstadoCadastro; }

    TTabControlModel* TabControl;
    // Newest first, over a sorted copy of the module's interruptions.
    TDataSetListModel* LbxInterrupcoes;
    TLabelModel* LblTituloInformacoes;
    CicloTela::TCartaoCiclo* CardCiclo;
    TLabelModel* LblCardTitulo;
    TLabelModel* LblCardMotivo;
    TLabelModel* LblCardTipo;
    TLabelModel* LblCardInicio;
    TLabelModel* LblCardFim;
    TLabelModel* LblCardTotal;
    TLabelModel* LblCardPrevista;
    TLabelModel* LblMotivoIniciarInterrupcao;
    TEditModel* EdtMotivoIniciarInterrupcao;
    TCampoCodigo* CampoMotivoIniciar;
    TCheckBoxModel* RbSimIniciarInterrupcao;
    TCheckBoxModel* RbNaoIniciarInterrupcao;
    TLabelModel* LblMotivoCadastroInterrupcao;
    TEditModel* EdtMotivoCadastroInterrupcao;
    TCampoCodigo* CampoMotivoCadastro;
    TCheckBoxModel* RbSimCadastroInterrupcao;
    TCheckBoxModel* RbNaoCadastroInterrupcao;
    TTimeEditModel* TmeInicioCadastro;
    TTimeEditModel* TmeFimCadastro;

private:
    void CarregarLista();
    void CarregarInformacoes(int64_t Codigo);
    void PrepararInicio();
    void PrepararCadastro(int64_t Codigo);
    [[nodiscard]] QString ValidarCadastro();
    [[nodiscard]] TCampoCodigo* CampoDe(TEditModel* Edit) const;
    // A reason code typed and not yet looked up (it is, when its field is left).
    [[nodiscard]] bool CodigoPendente() const;
    void EsquecerMotivo();
    void AbrirConsultaMotivo();
    void BuscarMotivo(int64_t Codigo);
    void PreencherMotivo(int64_t Codigo, const QString& Descricao, bool Prevista);
    void CallbackConsultaMotivoErro(const QString& Mensagem);
    // Finishes the open interruption or adjustment after the operator agrees, then opens the start page.
    void FinalizarAbertoECarregarInicio(bool Ajuste, CicloTela::TAguarde& Aguarde);
    void MostrarPagina(TPagina Pagina, bool Animado = false);
    void LocalizarInterrupcao(int64_t Codigo);
    [[nodiscard]] TEditModel* CampoMotivoVisivel() const;
    [[nodiscard]] bool Prevista(bool PaginaInicio) const;
    void SetPrevista(bool PaginaInicio, bool Valor);

    TDMMobileCadPCP_CicloProdutivo* FDMCadastro = nullptr;
    std::unique_ptr<TClientDataSet> FCDSLista;
    std::unique_ptr<CicloTela::TConsultaMotivo> ConsultaMotivo;
    TEstadoCadastro FEstadoCadastro = eciNovoCadastro;
    // The interruption shown on the details page and the one on the edit page (0: a new one).
    int64_t FCodigoExibido = 0;
    int64_t FCodigoEmEdicao = 0;
};
