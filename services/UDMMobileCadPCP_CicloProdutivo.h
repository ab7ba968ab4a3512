#pragma once

#include "ServidorCiclo.h"

#include <ClientDataSet.h>
#include <Currency.h>
#include <DateTime.h>

#include <QHash>
#include <QObject>
#include <QPair>

#include <memory>
#include <optional>

class TCicloProdutivo;
class TItem;
class TMotivoAjusteDeMaquina;
class TCentroDeTrabalho;
class TAjusteDeMaquina;

// One stored production cycle with all its records, fed by the server's cycle provider. Every
// change is sent at once; a change the server refuses is undone on the client.
class TDMMobileCadPCP_CicloProdutivo : public QObject
{
    Q_OBJECT

public:
    enum TEstadoDeCiclo
    {
        ecEspera,
        ecIniciado,
        ecFinalizado,
        ecInterrupcao,
        ecAjuste,
    };
    Q_ENUM(TEstadoDeCiclo)

    // Values of PROCESSO_APONT.
    enum TProcesso
    {
        pcsProducao,
        pcsRetrabalho,
        pcsInterrupcao,
        pcsAjusteDeMaquina,
    };
    Q_ENUM(TProcesso)

    struct TItemProduzido
    {
        TProcesso Processo = pcsProducao;
        int32_t CodigoItem = 0;
        int32_t CodigoVariacao = 0;
        int32_t CodigoCor = 0;
        int32_t CodigoAcabamento = 0;
        int32_t CodigoGrade = 0;
        Currency Quantidade;
    };

    // The remaining quantity of an item without a planned quantity: no limit.
    static constexpr int64_t QuantidadeSemLimite = 9999999999LL;

    // Checks the connection first (its failure leaves no module) and fetches the field lists.
    explicit TDMMobileCadPCP_CicloProdutivo(QObject* parent = nullptr);
    // With an explicit server (tests, benchmarks).
    explicit TDMMobileCadPCP_CicloProdutivo(std::shared_ptr<IServidorCiclo> servidor, QObject* parent = nullptr);
    ~TDMMobileCadPCP_CicloProdutivo() override;

    // ---- components ----
    TClientDataSet CDSCadastro{QStringLiteral("CDSCadastro")};
    TClientDataSet CDSItensProduzidos{QStringLiteral("CDSItensProduzidos")};
    TClientDataSet CDSNaoConformidades{QStringLiteral("CDSNaoConformidades")};
    TClientDataSet CDSInterrupcoes{QStringLiteral("CDSInterrupcoes")};
    TClientDataSet CDSAjustesMaq{QStringLiteral("CDSAjustesMaq")};

    int32_t CodAtual = 0;

    // ---- load and save ----
    // What opening a cycle just stored needs, asked in the request that stores it (see Gravar).
    struct TCicloGravado
    {
        std::optional<TDataPacket> Registro;   // the provider's packet of the cycle
        std::optional<Variant> PecasPrevistas; // its planned pieces (CarregarItensPrevistos)
    };
    // Loads a cycle; Registro, when given, is its packet already fetched.
    bool AbrirRegistro(int32_t codigo, const TDataPacket* Registro = nullptr);
    // Stores a new cycle and answers its code. With Abertura, the cycle's packet and its planned pieces
    // are asked in the same request and handed back there, so that the cycle screen opens it without
    // asking again; a failure to ask them leaves them empty and is not a failure to store.
    int32_t Gravar(TCicloProdutivo* CicloProdutivo, TCicloGravado* Abertura = nullptr);
    [[nodiscard]] int32_t BuscarProximoSequencial(int32_t CodSetor, TDateTime Data);
    [[nodiscard]] bool VerificarSeSetorEProcesso(int32_t CodigoDoSetor);

    // ---- cycle state and life ----
    [[nodiscard]] TEstadoDeCiclo EstadoDoCiclo();
    TDateTime IniciarCiclo(TDateTime Hora);
    TDateTime FinalizarCiclo(TDateTime Hora);
    // Whether the running cycle started more than 24 hours ago by the server's clock (known only for
    // cycles whose start was stored with its date).
    [[nodiscard]] bool EmAndamentoHaMaisDe24Horas();

    // ---- interruptions ----
    bool SelecionaInterrupcaoNaoFinalizada();
    void IniciarInterrupcao(int64_t CodMotivo, const QString& DescricaoMotivo, bool Prevista);
    void FinalizarInterrupcao();
    void GravarInterrupcao(int64_t CodigoInterrupcao, int64_t CodigoMotivo, const QString& DescricaoMotivo,
                           bool Prevista, TDateTime HoraInicio, TDateTime HoraFim);
    void ExcluirInterrupcaoSelecionada();
    [[nodiscard]] bool VerificarConflitoEmTempoDeInterrupcao(int64_t CodigoIgnorar, TDateTime HoraInicio,
                                                             TDateTime HoraFim);
    [[nodiscard]] bool VerificarTempoForaDoCiclo(TDateTime HoraInicio, TDateTime HoraFim);

    // ---- machine adjustments ----
    bool SelecionarAjusteNaoFinalizado();
    void IniciarAjusteDeMaquina(TItem* Item, TMotivoAjusteDeMaquina* Motivo, TCentroDeTrabalho* SetorFluxNormal);
    void FinalizarAjusteDeMaquina();
    void GravarAjusteDeMaquina(TAjusteDeMaquina* AjusteDeMaquina);
    void ExcluirAjusteDeMaquinaSelecionado();
    [[nodiscard]] bool VerificarConflitoEmTempoDeAjusteDeMaquina(int64_t CodigoIgnorar, TDateTime HoraInicio,
                                                                 TDateTime HoraFim);

    // ---- produced items ----
    [[nodiscard]] bool VerificarItemDetalheDuplicado();
    [[nodiscard]] bool VerificarItemDetalheDuplicado(const TItemProduzido& Item);
    void IncrementarquantidadeItem(const TItemProduzido& Item, Currency QuantidadeAdicional);
    void ExcluirItemProduzidoSelecionado();
    // Pacote, when given, is the planned pieces' answer already asked.
    void CarregarItensPrevistos(const Variant* Pacote = nullptr);
    [[nodiscard]] Currency QuantidadePrevistaRestante(const TItemProduzido& Item);
    [[nodiscard]] TClientDataSet* CDSItensPrevistos() const { return FCDSItensPrevistos.get(); }

    // Production forecasts of records about to be filled, asked in another request's batch: Pedir adds
    // the questions for the given (item, normal-flow sector) pairs, Guardar keeps the answers, and the
    // item hook of those records reads them instead of asking one request each, until Esquecer.
    [[nodiscard]] QList<int> PedirPrevisoesDeProducao(TLoteDeChamadas& lote,
                                                      const QList<QPair<int32_t, int32_t>>& itens) const;
    void GuardarPrevisoesDeProducao(const TRespostaDeLote& resposta, const QList<int>& leitores,
                                    const QList<QPair<int32_t, int32_t>>& itens);
    void EsquecerPrevisoesDeProducao() { FPrevisoesPedidas.reset(); }

    // Sends a recorded or deleted detail; on a finished cycle the apportionment is recomputed and
    // travels in the same delta.
    void AplicarAlteracoesDetalhe(TClientDataSet& Detalhe);

    // ---- time apportionment and cycle time analysis ----
    void RatearTempoECalcularCronoanalise();
    void AtualizarProducaoPorHoraPrevista();
    void AtualizarTempoAjustePrevisto();

    [[nodiscard]] bool ValidarDetalheDuplicado() const { return FValidarDetalheDuplicado; }
    void SetValidarDetalheDuplicado(bool Value) { FValidarDetalheDuplicado = Value; }
    [[nodiscard]] bool ImportandoProducaoPrevista() const { return FImportandoProducaoPrevista; }
    void SetImportandoProducaoPrevista(bool Value) { FImportandoProducaoPrevista = Value; }

    // Accumulators of the last apportionment.
    TDateTime FTempoInterrupcoes = 0;
    TDateTime FTempoInterrupcoes_Parado = 0;
    TDateTime FTempoInterrupcoes_Trabalhando = 0;
    TDateTime FTempoAjustesMaq = 0;
    TDateTime FTempoDistribuir = 0;
    TDateTime FTempoProduzindo = 0;
    TDateTime FTempoRetrabalhando = 0;
    TDateTime FTempoTotalPrevistoProducao = 0;
    TDateTime FTempoTotalPrevistoAjuste = 0;
    TDateTime FTempoTotalPrevistoInterrup = 0;

    [[nodiscard]] IServidorCiclo& Servidor() const { return *FServidor; }

    // The computed-field handlers, public so that in-memory datasets can share them.
    static void CalcularCamposCiclo(TClientDataSet& DataSet);
    static void CalcularCamposItem(TClientDataSet& DataSet);

private:
    void Criar();
    void AplicarPoliticaDeAtualizacao(TClientDataSet& DataSet, const QString& CampoChave, const QString& Sufixo);
    void AdicionarCamposCalculados();
    void ValidateSetor(TField& Sender);
    void ValidateItem(TField& Sender);
    void ValidateSetorNormal(TField& Sender);

    void AbrirCadastro(int32_t codigo, const TDataPacket* Registro = nullptr);
    [[nodiscard]] TVariantArray ArgumentosPecasPrevistas() const;
    void AplicarSemErros(TClientDataSet& DataSet);
    // Sends the posted new cycle with the questions that open it, in one batch (Gravar).
    void AplicarEPedirAbertura(TCicloGravado& Abertura, int32_t codigo);
    // Open edits cancelled, unsent changes of the whole cycle dropped.
    void CancelarAlteracoes();
    // After a failed change: cancelled, and the cycle read again from the server (before the next
    // action when the server cannot be reached now).
    void DesfazerAlteracoes();
    // Reads the loaded cycle again, keeping the selected records; whether it differs from what was
    // shown. Throws the connection's message (what was shown stays) when the server does not answer.
    bool Recarregar();
    // The stored columns of the loaded cycle and its records, as a text to compare (moves the cursors).
    [[nodiscard]] QString ConteudoGravado();
    // The start of an action: the connection, and the cycle read again when a change's outcome is
    // unknown (throws when it differs from what the operator saw).
    void PrepararAcao();
    [[nodiscard]] TDateTime HoraDoServidorSeZero(TDateTime Hora);
    // Adds to the batch what a new interruption or adjustment needs (its key, the order's lot);
    // returns the lot's position in the answer, for CabecalhoNovoRegistro.
    [[nodiscard]] int PedirDadosNovoRegistro(TLoteDeChamadas& lote);
    void CabecalhoNovoRegistro(TClientDataSet& DataSet, const Variant& LoteDaOrdem);
    void FinalizarRegistroAberto(TClientDataSet& DataSet, TDateTime D);
    void PreencherItemEMotivo(TItem* Item, TMotivoAjusteDeMaquina* Motivo);
    [[nodiscard]] TDateTime InicioDoCiclo() const;
    // Adds the question of an adjustment's planned time to the batch; -1 when there is none to ask (0).
    [[nodiscard]] int PedirAjustePrevisto(TLoteDeChamadas& lote, int32_t CodigoItem, int32_t Setor,
                                          TCentroDeTrabalho* SetorFluxNormal);
    void PreencherFluxoEAjustePrevisto(TCentroDeTrabalho* SetorFluxNormal, TDateTime Previsto);

    // While an adjustment's record is filled, its item and sector hooks leave the planned time alone:
    // the value asked with the record's batch is set last and is the one kept.
    class TPrevisaoDoAjusteAdiada
    {
    public:
        explicit TPrevisaoDoAjusteAdiada(TDMMobileCadPCP_CicloProdutivo& dm) : m_dm(dm), m_antes(dm.FPrevisaoDoAjusteAdiada)
        {
            m_dm.FPrevisaoDoAjusteAdiada = true;
        }
        ~TPrevisaoDoAjusteAdiada() { m_dm.FPrevisaoDoAjusteAdiada = m_antes; }
        TPrevisaoDoAjusteAdiada(const TPrevisaoDoAjusteAdiada&) = delete;
        TPrevisaoDoAjusteAdiada& operator=(const TPrevisaoDoAjusteAdiada&) = delete;

    private:
        TDMMobileCadPCP_CicloProdutivo& m_dm;
        bool m_antes;
    };
    [[nodiscard]] bool VerificarConflito(TClientDataSet& Primeiro, TClientDataSet& Segundo, int64_t CodigoIgnorar,
                                         TDateTime HoraInicio, TDateTime HoraFim);
    [[nodiscard]] static QString FiltroItem(const TItemProduzido& Item, bool ComProcesso);
    [[nodiscard]] std::unique_ptr<TClientDataSet> CopiaFiltradaDosItens(const TItemProduzido& Item, bool ComProcesso);
    [[nodiscard]] TItemProduzido ItemAtual();
    // The apportionment's refusal box for a negative time to share, then the silent abort.
    [[noreturn]] void RecusarTempoNegativo();
    // Forecasts asked for many records at once, by (item, normal-flow sector or 0 for the item's own).
    struct TPrevisoes
    {
        QHash<QPair<int32_t, int32_t>, QPair<Currency, TDateTime>> Producao; // pieces per hour, time per piece
        QHash<QPair<int32_t, int32_t>, TDateTime> Ajuste;                    // planned adjustment time
    };
    // Every item's and adjustment's forecast in the cycle's sector, in one round trip.
    void AtualizarPrevisoesDoSetor();
    // One record's refresh; with previsoes it reads them instead of asking the server.
    void AtualizarProducaoPorHoraPrevista(const TPrevisoes* previsoes);
    void AtualizarTempoAjustePrevisto(const TPrevisoes* previsoes);
    void SomarTempoInterrupcoes();
    void SomarTempoAjustesMaq();

    std::shared_ptr<IServidorCiclo> FServidor;
    std::shared_ptr<IDataProvider> FProvedor;
    std::unique_ptr<TClientDataSet> FCDSItensPrevistos;
    std::optional<TPrevisoes> FPrevisoesPedidas;
    bool FValidarDetalheDuplicado = true;
    bool FImportandoProducaoPrevista = false;
    bool FPrevisaoDoAjusteAdiada = false;
    bool FRecarregar = false; // a change failed and the cycle has not been read again since
    // A new cycle whose storing failed: a retry of the same cycle reuses its code and request id, so
    // that it is stored once even when the first answer was lost.
    struct TGravacaoPendente
    {
        QString Assinatura;
        int32_t Codigo = 0;
        QString IdRequisicao;
    } FGravacaoPendente;
};
