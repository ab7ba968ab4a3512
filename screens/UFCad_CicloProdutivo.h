#pragma once

#include "UPaiToolBar.h"

#include <CampoCodigo.h>
#include <CampoLeitura.h>
#include <ClassConfiguracoes.h>
#include <CodigosDeBarras.h>
#include <ControlModels.h>
#include <ERP.MGM.Mediators.h>

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class TCicloProdutivo;
class TClientDataSet;
class TFuncionario;
class TOrdemDeProducao;
class TPostoDeTrabalho;
class TDMMobileCadPCP_CicloProdutivo;
class TClassConsulta_Pai;
class IServidorCiclo;

// One row of the registration form: its caption, its message line and where it stands (Tag() is the
// row's top in the stack of visible rows).
class TLinhaDoCadastro : public TControlModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's presenter")
    Q_PROPERTY(TLabelModel* Label MEMBER Label CONSTANT)
    Q_PROPERTY(TLabelModel* Mensagem MEMBER Mensagem CONSTANT)

public:
    TLinhaDoCadastro(const QString& nome, int posicaoProjetada, QObject* parent);
    TLabelModel* Label = nullptr;
    TLabelModel* Mensagem = nullptr;
    double Topo = 0; // orders the rows when they stack again
};

// Registration of a new production cycle ("Novo Ciclo Produtivo"): the operator states where, who,
// which order and lot, and starts the cycle, which then opens on the cycle screen.
class TFCad_CicloProdutivo : public TFPaiToolBar
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TDateEditModel* DteDataDeExecucao MEMBER DteDataDeExecucao CONSTANT)
    Q_PROPERTY(TDateEditModel* DteDataPrevista MEMBER DteDataPrevista CONSTANT)
    Q_PROPERTY(TEditModel* EdtTurno MEMBER EdtTurno CONSTANT)
    Q_PROPERTY(TEditModel* EdtPostoDetrabalho MEMBER EdtPostoDetrabalho CONSTANT)
    Q_PROPERTY(TEditModel* EdtSetorDoPosto MEMBER EdtSetorDoPosto CONSTANT)
    Q_PROPERTY(TEditModel* EdtSetorProcesso MEMBER EdtSetorProcesso CONSTANT)
    Q_PROPERTY(TEditModel* EdtResponsavel MEMBER EdtResponsavel CONSTANT)
    Q_PROPERTY(TEditModel* EdtSequencial MEMBER EdtSequencial CONSTANT)
    Q_PROPERTY(TEditModel* EdtEquipe MEMBER EdtEquipe CONSTANT)
    Q_PROPERTY(TEditModel* EdtOrdemDeProducao MEMBER EdtOrdemDeProducao CONSTANT)
    Q_PROPERTY(TEditModel* EdtLote MEMBER EdtLote CONSTANT)
    Q_PROPERTY(TEditModel* EdtFormula MEMBER EdtFormula CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoPostoDeTrabalho MEMBER CampoPostoDeTrabalho CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoSetorDoPosto MEMBER CampoSetorDoPosto CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoSetorProcesso MEMBER CampoSetorProcesso CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoResponsavel MEMBER CampoResponsavel CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoSequencial MEMBER CampoSequencial CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoEquipe MEMBER CampoEquipe CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoOrdemDeProducao MEMBER CampoOrdemDeProducao CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoLote MEMBER CampoLote CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoFormula MEMBER CampoFormula CONSTANT)
    Q_PROPERTY(QList<QObject*> Linhas READ Linhas CONSTANT)
    Q_PROPERTY(TLinhaDoCadastro* LayDatas MEMBER LayDatas CONSTANT)
    Q_PROPERTY(TLinhaDoCadastro* LayTurno MEMBER LayTurno CONSTANT)
    Q_PROPERTY(TLinhaDoCadastro* LayPostoDeTrabalho MEMBER LayPostoDeTrabalho CONSTANT)
    Q_PROPERTY(TLinhaDoCadastro* LaySetorDoPosto MEMBER LaySetorDoPosto CONSTANT)
    Q_PROPERTY(TLinhaDoCadastro* LaySetorProcesso MEMBER LaySetorProcesso CONSTANT)
    Q_PROPERTY(TLinhaDoCadastro* LayResponsavel MEMBER LayResponsavel CONSTANT)
    Q_PROPERTY(TLinhaDoCadastro* LaySequencial MEMBER LaySequencial CONSTANT)
    Q_PROPERTY(TLinhaDoCadastro* LayEquipe MEMBER LayEquipe CONSTANT)
    Q_PROPERTY(TLinhaDoCadastro* LayOrdemDeProducao MEMBER LayOrdemDeProducao CONSTANT)
    Q_PROPERTY(TLinhaDoCadastro* LayLote MEMBER LayLote CONSTANT)
    Q_PROPERTY(TLinhaDoCadastro* LayFormula MEMBER LayFormula CONSTANT)
    Q_PROPERTY(int AlturaCampos READ AlturaCampos NOTIFY LayoutChanged)
    Q_PROPERTY(TControlModel* LayMensagemDeErro MEMBER LayMensagemDeErro CONSTANT)
    Q_PROPERTY(TLabelModel* LblMensagemDeErro MEMBER LblMensagemDeErro CONSTANT)
    Q_PROPERTY(TControlModel* LayLeituraCodBarras MEMBER LayLeituraCodBarras CONSTANT)
    Q_PROPERTY(TCampoLeitura* EdtCodBarras MEMBER EdtCodBarras CONSTANT)
    Q_PROPERTY(TControlModel* LayConfiguracoes MEMBER LayConfiguracoes CONSTANT)
    Q_PROPERTY(TControlModel* LayConfigJanela MEMBER LayConfigJanela CONSTANT)
    Q_PROPERTY(TControlModel* LayConfirConfig MEMBER LayConfirConfig CONSTANT)
    Q_PROPERTY(TControlModel* LayConfigRadios MEMBER LayConfigRadios CONSTANT)
    Q_PROPERTY(TControlModel* LayConfigChecks MEMBER LayConfigChecks CONSTANT)
    Q_PROPERTY(TCheckBoxModel* SwtConfigHabilitarPostoDeTrabalho MEMBER SwtConfigHabilitarPostoDeTrabalho CONSTANT)
    Q_PROPERTY(TCheckBoxModel* RbtConfigApontarPeloSetorDoPosto MEMBER RbtConfigApontarPeloSetorDoPosto CONSTANT)
    Q_PROPERTY(TCheckBoxModel* RbtConfigApontarPorProcessoDoSetor MEMBER RbtConfigApontarPorProcessoDoSetor CONSTANT)
    Q_PROPERTY(TCheckBoxModel* ChkConfigApontarPorSetor MEMBER ChkConfigApontarPorSetor CONSTANT)
    Q_PROPERTY(TCheckBoxModel* ChkConfigApontarPorProcesso MEMBER ChkConfigApontarPorProcesso CONSTANT)

public:
    // Field message colours and the label colours of an edit being typed in and left.
    static constexpr QRgb CorErro = 0xFFFF0000;
    static constexpr QRgb CorAviso = 0xFFF5B818;
    static constexpr QRgb CorLabelAtivo = 0xFF2D9E6F;
    static constexpr QRgb CorLabelInativo = 0xFF999999;
    static constexpr int AlturaLinha = 105;

    using TLinha = TLinhaDoCadastro;

    using TCodigoDeBarras = TCodigoDeBarrasDoCiclo;
    [[nodiscard]] static TCodigoDeBarras LerCodigoDeBarras(const QString& texto);

    explicit TFCad_CicloProdutivo(TServicos& Servicos);
    ~TFCad_CicloProdutivo() override;

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UFCad_CicloProdutivo"); }
    void FormCreate() override;
    void FormShow() override;

    // Lays the screen out for the current configuration and loads the default station or sector.
    void CarregarRegistro();

    [[nodiscard]] TCicloProdutivo* CicloProdutivo() const { return FCicloProdutivo.get(); }
    [[nodiscard]] TDMMobileCadPCP_CicloProdutivo* DMCadastro() const { return FDMCadastro.get(); }

    // ---- fields ----
    Q_INVOKABLE void DteDataDeExecucaoChange();
    Q_INVOKABLE void DteDataPrevistaChange();
    Q_INVOKABLE void EdtSetorDoPostoChange();
    Q_INVOKABLE void EdtResponsavelChange();
    Q_INVOKABLE void EdtSequencialChange();
    Q_INVOKABLE void EdtEquipeChange();
    Q_INVOKABLE void EdtTurnoChange();
    Q_INVOKABLE void EdtLoteChange();
    Q_INVOKABLE void EdtFormulaChange();
    Q_INVOKABLE void EventoGenericoEditEnter(TEditModel* Sender);
    Q_INVOKABLE void EventoGenericoEditExit(TEditModel* Sender);
    // True when the key was consumed.
    Q_INVOKABLE bool EventoGenericoEditKeyDown(TEditModel* Sender, int Key);
    Q_INVOKABLE void EdtTurnoEnter();
    Q_INVOKABLE void EdtTurnoExit();
    // Whether the character typed into the shift edit is kept.
    Q_INVOKABLE bool EdtTurnoKeyDown(const QString& Caractere, int Posicao);

    // ---- bottom bar and error panel ----
    Q_INVOKABLE void BarraNavegacaoCadParte1sbtnAvancarClick();
    Q_INVOKABLE void BarraNavegacaoCadParte1sbtnVoltarClick();
    Q_INVOKABLE void LblBtnOKMensagemDeErroClick();
    void sbtnVoltarClick() override;
    void HardwareBackButtonTap() override;

    // ---- lookups ----
    Q_INVOKABLE void BtnEditPostoDeTrabalhoClick();
    Q_INVOKABLE void BtnEditSetorClick();
    Q_INVOKABLE void BtnEditResponsavelClick();
    Q_INVOKABLE void BtnEditOrdemDeProducaoClick();
    Q_INVOKABLE void BtnEditLoteClick();
    Q_INVOKABLE void BtnFormulaClick();

    void BuscarPostoDeTrabalho(int Codigo);
    void BuscarCentroDeTrabalho(int Codigo);
    void BuscarResponsavel(int Codigo);
    void BuscarOrdemDeProducao(int Codigo, int CodigoLote);
    void BuscarLote(int Codigo);
    void BuscarFormulaDeRateio(int Codigo);

    // ---- bar code ----
    Q_INVOKABLE void BtnCodigoDeBarrasClick();
    // Enter in the scan field: the text typed so far is one reading.
    Q_INVOKABLE bool EdtCodBarrasKeyDown(int Key);
    // One complete reading, as the scanner types it (its text, then Enter).
    Q_INVOKABLE void EdtCodBarrasLeitura(const QString& Texto);
    Q_INVOKABLE void LblBtnCancelarCodBarrasClick();

    // ---- configuration panel ----
    Q_INVOKABLE void BtnConfiguracoesClick();
    Q_INVOKABLE void SwtConfigHabilitarPostoDeTrabalhoSwitch();
    Q_INVOKABLE void LblConfigBotaoCancelarClick();
    Q_INVOKABLE void LblConfigBotaoAplicarClick();
    Q_INVOKABLE void LblConfirConfigBotaoNaoClick();
    Q_INVOKABLE void LblConfirConfigBotaoSimClick();

    // ---- controls ----
    TDateEditModel* DteDataDeExecucao;
    TDateEditModel* DteDataPrevista;
    TEditModel* EdtTurno;
    TEditModel* EdtPostoDetrabalho;
    TEditModel* EdtSetorDoPosto;
    TEditModel* EdtSetorProcesso;
    TEditModel* EdtResponsavel;
    TEditModel* EdtSequencial;
    TEditModel* EdtEquipe;
    TEditModel* EdtOrdemDeProducao;
    TEditModel* EdtLote;
    TEditModel* EdtFormula;
    // The code and number fields: caption, edit and (for the code ones) search button.
    TCampoCodigo* CampoPostoDeTrabalho;
    TCampoCodigo* CampoSetorDoPosto;
    TCampoCodigo* CampoSetorProcesso;
    TCampoCodigo* CampoResponsavel;
    TCampoCodigo* CampoSequencial;
    TCampoCodigo* CampoEquipe;
    TCampoCodigo* CampoOrdemDeProducao;
    TCampoCodigo* CampoLote;
    TCampoCodigo* CampoFormula;

    TLinha* LayDatas;
    TLinha* LayTurno;
    TLinha* LayPostoDeTrabalho;
    TLinha* LaySetorDoPosto;
    TLinha* LaySetorProcesso;
    TLinha* LayResponsavel;
    TLinha* LaySequencial;
    TLinha* LayEquipe;
    TLinha* LayOrdemDeProducao;
    TLinha* LayLote;
    TLinha* LayFormula;

    TControlModel* LayMensagemDeErro;
    TLabelModel* LblMensagemDeErro;
    TControlModel* LayLeituraCodBarras;
    TCampoLeitura* EdtCodBarras;
    TControlModel* LayConfiguracoes;
    TControlModel* LayConfigJanela;
    TControlModel* LayConfirConfig;
    TControlModel* LayConfigRadios;
    TControlModel* LayConfigChecks;
    TCheckBoxModel* SwtConfigHabilitarPostoDeTrabalho;
    TCheckBoxModel* RbtConfigApontarPeloSetorDoPosto;
    TCheckBoxModel* RbtConfigApontarPorProcessoDoSetor;
    TCheckBoxModel* ChkConfigApontarPorSetor;
    TCheckBoxModel* ChkConfigApontarPorProcesso;

    [[nodiscard]] QList<QObject*> Linhas() const;
    [[nodiscard]] int AlturaCampos() const { return FAlturaCampos; }
    // The field whose message line shows messages about an edit.
    [[nodiscard]] TLinha* LinhaDe(TControlModel* Edit) const;
    [[nodiscard]] bool TemErro(TLinha* Linha) const;

    // The server the registration's data module talks to; the session's by default.
    using TFabricaServidor = std::function<std::shared_ptr<IServidorCiclo>()>;
    static void SetFabricaServidor(TFabricaServidor fabrica);

signals:
    void LayoutChanged();

private:
    enum TTipoMensagem
    {
        tmErro,
        tmAviso,
    };
    void MostrarMensagem(TLinha* Linha, const QString& Texto, TTipoMensagem Tipo);
    static void EsconderMensagem(TLinha* Linha);
    void MostrarPainelErro(const QString& Mensagem, TEditModel* EditParaFoco = nullptr);

    void CriarLinhas();
    void CriarMediadores();
    void CriarConsultas();
    void LiberarMediadores();
    void AnunciarAlteracoes();
    void LayoutCampos();
    void PosicionarLinha(TLinha* Linha, int Posicao);
    void Reempilhar();

    void AtualizarSequencial();
    void VerificarResponsavel();
    void VerificarEquipe();
    void VerificarFormula();
    [[nodiscard]] bool ValidarInteiro(TLinha* Linha, Variant& Valor, const QString& MsgNegativo);

    void AcaoDoCodigo(TEditModel* Edit, int Codigo);
    [[nodiscard]] TEditModel* ProximoEdit(TEditModel* Edit) const;

    // Applying a lookup row to the cycle (no row = undefined, where the field has such a state).
    void AplicarPostoDeTrabalho(TClientDataSet& DS);
    // What a pair (station and its sector, order and its lot) goes back to when its second half
    // cannot be had.
    struct TAnterior
    {
        std::shared_ptr<TPostoDeTrabalho> Posto;
        std::shared_ptr<TFuncionario> Responsavel;
        std::shared_ptr<TOrdemDeProducao> Ordem;
    };
    [[nodiscard]] TAnterior GuardarAnterior() const;
    void BuscarSetorDoPostoAplicado(const TAnterior& Anterior);
    void AplicarCentroDeTrabalho(TClientDataSet* DS);
    void AplicarResponsavel(TClientDataSet& DS);
    void AplicarOrdemDeProducao(TClientDataSet& DS);
    void AplicarLote(TClientDataSet* DS);
    void AplicarFormula(TClientDataSet& DS);
    void BuscaDeProcessoDoSetorDoPosto(int Codigo);
    void BuscaDeSetorDoPosto(int Codigo);
    void BuscaDeCentro(int Codigo, const QString& Condicao, const QString& MensagemNaoEncontrado);
    void AbrirConsultaDeCentroDeTrabalho();
    void ResetarCentroDeTrabalho();

    // The one place that reaches the lookup service.
    using TResultado = std::function<void(TClientDataSet&)>;
    void Abrir(TClassConsulta_Pai& Consulta, const TVariantArray& Parametros, const QString& Condicionais,
               const TResultado& Resultado);
    void Executar(TClassConsulta_Pai& Consulta, const TVariantArray& Parametros, const QString& Condicionais,
                  const TResultado& Resultado);

    // Fills the form from one reading of the scan field.
    void AplicarLeitura(const QString& Leitura);
    // While a reading is applied an order is fetched without the typed shift's condition.
    bool FLendoCodigoDeBarras = false;

    [[nodiscard]] int Empresa() const;
    [[nodiscard]] int Inativo() const;
    [[nodiscard]] bool PostoLigado() const;
    [[nodiscard]] bool PorProcessoDoPosto() const;
    [[nodiscard]] bool PermiteSetor() const;
    [[nodiscard]] bool PermiteProcesso() const;
    [[nodiscard]] int TurnoDigitado() const;
    void TrocarTexto(TEditModel* Edit, const QString& Texto);
    void CriarCampos();
    [[nodiscard]] TCampoCodigo* CampoDe(TEditModel* Edit) const;

    std::unique_ptr<TCicloProdutivo> FCicloProdutivo;
    std::unique_ptr<TDMMobileCadPCP_CicloProdutivo> FDMCadastro;
    std::vector<std::unique_ptr<TMediatorView>> FMediadores;
    TTextEditMediatorView* MVSequencial = nullptr;
    TTextEditMediatorView* MVEquipe = nullptr;
    TTextEditMediatorView* MVTurnoOrdemProducao = nullptr;
    TDateEditMediatorView* MVDataDeExecucao = nullptr;
    TDateEditMediatorView* MVDataPrevista = nullptr;

    std::shared_ptr<TClassConsulta_Pai> ConsultaPostoDeTrabalho;
    std::shared_ptr<TClassConsulta_Pai> ConsultaCentroDeTrabalho;
    std::shared_ptr<TClassConsulta_Pai> ConsultaProcessoDeSetor;
    std::shared_ptr<TClassConsulta_Pai> ConsultaResponsavel;
    std::shared_ptr<TClassConsulta_Pai> ConsultaOrdemProducao;
    std::shared_ptr<TClassConsulta_Pai> ConsultaLote;
    std::shared_ptr<TClassConsulta_Pai> ConsultaFormulaRateio;

    QList<TLinha*> FLinhas;
    QList<TCampoCodigo*> FCampos;
    QPointer<TEditModel> FEditParaReceberFocuMsgErro;
    int FAlturaCampos = 0;
    // Set while an edit's text is swapped with its prompt, which is no change of the shown value.
    bool FTrocandoTexto = false;
    // The sector and day the shown sequence was asked for; a repeated announcement asks nothing.
    int FSetorDoSequencial = 0;
    double FDiaDoSequencial = 0;
};
