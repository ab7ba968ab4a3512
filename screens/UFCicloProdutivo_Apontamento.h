#pragma once

#include "CampoCodigo.h"
#include "ControlModels.h"
#include "DataSetListModel.h"
#include "ListModels.h"
#include "UFCicloProdutivo.h"
#include "UPai.h"

#include <memory>

class TDMMobileCadPCP_CicloProdutivo;

// What the interruption and adjustment screens share: the records of one kind on the loaded cycle,
// on four pages (list, details, start, edit), a reason field on the start and edit pages, and the
// same flows over them. Every change is a data-module operation, sent to the server before it
// returns; the screen keeps nothing of its own. Each kind gives its control names, its texts and
// what it adds to a record (the interruption's planned flag, the adjustment's item).
class TFCicloProdutivo_Apontamento : public TFPai
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(TTabControlModel* TabControl MEMBER TabControl CONSTANT)
    Q_PROPERTY(TLabelModel* LblTituloInformacoes MEMBER LblTituloInformacoes CONSTANT)
    Q_PROPERTY(CicloTela::TCartaoCiclo* CardCiclo MEMBER CardCiclo CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardTitulo MEMBER LblCardTitulo CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardMotivo MEMBER LblCardMotivo CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardInicio MEMBER LblCardInicio CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardFim MEMBER LblCardFim CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardTotal MEMBER LblCardTotal CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoMotivoIniciar MEMBER CampoMotivoIniciar CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoMotivoCadastro MEMBER CampoMotivoCadastro CONSTANT)

public:
    // The yes and no colours of a record's flag (planned interruption, normal flow of an adjustment):
    // the theme's green and red.
    static inline const QString CorSim = QStringLiteral("#44bb65");
    static inline const QString CorNao = QStringLiteral("#ce4b46");

    enum TTipoCarregamento
    {
        tcLista,
        tcInformacoes,
        tcIniciar,
        tcCadastro,
    };
    enum TEstadoCadastro
    {
        eciNovoCadastro,
        eciEdicaoCadastro,
    };
    // The pages, in the tab control's order.
    enum TPaginaApontamento
    {
        PgLista,
        PgInformacoes,
        PgIniciar,
        PgCadastro,
    };

    // The names of the controls each view binds to.
    struct TNomes
    {
        QStringList Paginas;
        QString Lista;
        QString EstiloLista;
        QString RotuloMotivoIniciar;
        QString EditMotivoIniciar;
        QString BotaoMotivoIniciar;
        QString RotuloMotivoCadastro;
        QString EditMotivoCadastro;
        QString BotaoMotivoCadastro;
        QString InicioCadastro;
        QString FimCadastro;
    };
    // The texts of one kind, and where its flows differ.
    struct TTextos
    {
        QString CopiaLista;
        QString NaoEncontrado;
        QString Titulo;
        QString ErroAbrirCadastro;
        QString ErroAbrirFormulario;
        QString FinalizarAjuste;
        QString FinalizarInterrupcao;
        // Empty when the record may be saved without a reason.
        QString MotivoObrigatorio;
        QString ErroIniciar;
        QString ForaDoCiclo;
        QString Conflito;
        QString ConfirmaGravar;
        QString ErroGravar;
        QString ConfirmaApagar;
        QString ErroApagar;
        QString ErroLista;
        // Starting one over an adjustment also ends an interruption still open under it.
        bool FinalizaInterrupcaoSobAjuste = false;
        // The edit page's search button waits, like the start page's, for a typed code's lookup.
        bool PesquisaCadastroEsperaCodigo = true;
    };

    TFCicloProdutivo_Apontamento(TServicos& Servicos, const TNomes& Nomes, TTextos Textos);
    ~TFCicloProdutivo_Apontamento() override;

    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;

    void Carregar(TDMMobileCadPCP_CicloProdutivo* ADMCadastro, TTipoCarregamento TipoDeCarregamento,
                  int64_t CodigoApontamento);

    Q_INVOKABLE void BarraNavInformacoessbtnVoltarClick();
    // The changes of the record on the details page.
    Q_INVOKABLE void BtnHistoricoClick();
    Q_INVOKABLE void ImgBtnEditarClick();
    Q_INVOKABLE void ImgBtnApagarClick();
    Q_INVOKABLE void LblBtnMaisDetalhesCicloClick();
    Q_INVOKABLE void EventoGenericoEditEnter(TEditModel* Sender);
    // False when the exit is refused (the field keeps the focus).
    Q_INVOKABLE bool EventoGenericoEditExit(TEditModel* Sender);
    void HardwareBackButtonTap() override;

    [[nodiscard]] TEstadoCadastro EstadoCadastro() const { return FEstadoCadastro; }

    TTabControlModel* TabControl;
    // Newest first, over a sorted copy of the module's records.
    TDataSetListModel* Lista;
    TLabelModel* LblTituloInformacoes;
    CicloTela::TCartaoCiclo* CardCiclo;
    TLabelModel* LblCardTitulo;
    TLabelModel* LblCardMotivo;
    TLabelModel* LblCardInicio;
    TLabelModel* LblCardFim;
    TLabelModel* LblCardTotal;
    TLabelModel* LblMotivoIniciar;
    TEditModel* EdtMotivoIniciar;
    TCampoCodigo* CampoMotivoIniciar;
    TLabelModel* LblMotivoCadastro;
    TEditModel* EdtMotivoCadastro;
    TCampoCodigo* CampoMotivoCadastro;
    TTimeEditModel* TmeInicio;
    TTimeEditModel* TmeFim;

protected:
    // --- What each kind gives
    // The module's dataset of this kind of record.
    [[nodiscard]] virtual TClientDataSet& Registros() const = 0;
    // The details page's own rows, from the record's row.
    virtual void PreencherInformacoes(const TClientDataSet& Registro) = 0;
    // The start page's own fields, cleared.
    virtual void PrepararInicioProprio() = 0;
    // Starts the record with the reason text of the start page.
    virtual void Iniciar(const QString& Motivo) = 0;
    // The edit page's own fields, from the record's row or (nullptr) cleared for a new one.
    virtual void PrepararCadastroProprio(const TClientDataSet* Registro) = 0;
    [[nodiscard]] virtual bool Conflito(int64_t Ignorar, TDateTime Inicio, TDateTime Fim) const = 0;
    // Saves the edit page (Codigo 0: a new record); Fim is -1 for a record still open.
    virtual void Gravar(int64_t Codigo, const QString& Motivo, TDateTime Inicio, TDateTime Fim) = 0;
    // Deletes the module's current record.
    virtual void Excluir() = 0;
    // Runs after a reason fills the field of the start page (PaginaInicio) or the edit page.
    virtual void AoPreencherMotivo(bool PaginaInicio, const CicloTela::TMotivoEncontrado& Motivo);

    // --- The flows, for the views' own handler names
    void Adicionar();
    void AbrirDaLista(int Indice);
    void Fechar();
    void IniciarClick();
    void GravarClick();
    void VoltarDoCadastro();
    // The reason lookup; EsperarCodigo: not while a typed code waits for its own lookup.
    void PesquisarMotivo(bool EsperarCodigo);

    void MostrarPagina(TPaginaApontamento Pagina, bool Animado = false);
    void Localizar(int64_t Codigo);

    TDMMobileCadPCP_CicloProdutivo* FDMCadastro = nullptr;

private:
    void CarregarLista();
    void CarregarInformacoes(int64_t Codigo);
    void PrepararInicio();
    void PrepararCadastro(int64_t Codigo);
    [[nodiscard]] QString ValidarCadastro();
    // Finishes the open interruption or adjustment after the operator agrees, then opens the start page.
    void FinalizarAbertoECarregarInicio(bool Ajuste, CicloTela::TAguarde& Aguarde);
    [[nodiscard]] TCampoCodigo* CampoDe(TEditModel* Edit) const;
    // A reason code typed and not yet looked up (it is, when its field is left).
    [[nodiscard]] bool CodigoPendente() const;
    void EsquecerMotivo();
    void BuscarMotivo(int64_t Codigo);
    void PreencherMotivo(const CicloTela::TMotivoEncontrado& Motivo);
    void MotivoNaoEncontrado(int64_t Codigo);
    [[nodiscard]] TEditModel* CampoMotivoVisivel() const;

    const TTextos FTextos;
    std::unique_ptr<TClientDataSet> FCDSLista;
    std::unique_ptr<CicloTela::TConsultaMotivo> ConsultaMotivo;
    TEstadoCadastro FEstadoCadastro = eciNovoCadastro;
    // The record shown on the details page and the one on the edit page (0: a new one).
    int64_t FCodigoExibido = 0;
    int64_t FCodigoEmEdicao = 0;
};
