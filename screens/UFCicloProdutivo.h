#pragma once

#include "ControlModels.h"
#include "ListModels.h"
#include "UDMMobileCadPCP_CicloProdutivo.h"
#include "UPai.h"
#include "UTplBarraSuperiorInfoApont.h"

#include <QPointer>

#include <functional>
#include <memory>

class TFPaiPrincipal;
class TFHome;
class TDMPrincipal;
class TClientDataSet;
class TClassConsulta_Pai;

// Pieces the cycle screen and its interruption and adjustment screens share.
namespace CicloTela {

// Holds the main form's counted wait box open for one scope.
class TAguarde
{
public:
    TAguarde(TFPaiPrincipal& Principal, const QString& Titulo = {}, const QString& Texto = {});
    ~TAguarde();
    TAguarde(const TAguarde&) = delete;
    TAguarde& operator=(const TAguarde&) = delete;
    void Atualizar(const QString& Titulo, const QString& Texto);

private:
    TFPaiPrincipal& FPrincipal;
};

// Runs one step of a handler; a failure is raised again as the error box "Mensagem" with the
// caught message as detail. An error already raised for the operator passes unchanged.
void Passo(const QString& Mensagem, const std::function<void()>& Corpo);

// Record times "hh:nn:ss", or "-- : -- : --" when there is none (midnight included).
[[nodiscard]] QString Hora(TDateTime Valor);
// Dates "dd/mm/yyyy", or "--/--/----" when there is none.
[[nodiscard]] QString Data(TDateTime Valor);

// The card with the cycle's data on the details pages of the interruption and adjustment
// screens; collapsed to its first lines until "MOSTRAR DETALHES" is tapped.
class TCartaoCiclo : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TCartaoCiclo)
    QML_UNCREATABLE("Made by the screen's presenter")
    Q_PROPERTY(int Altura READ Altura NOTIFY AlturaChanged)
    Q_PROPERTY(TLabelModel* LblBtnMaisDetalhesCiclo MEMBER LblBtnMaisDetalhesCiclo CONSTANT)
    Q_PROPERTY(TLabelModel* LblCicloTitulo MEMBER LblCicloTitulo CONSTANT)
    Q_PROPERTY(TLabelModel* LblCicloExecucao MEMBER LblCicloExecucao CONSTANT)
    Q_PROPERTY(TLabelModel* LblCicloSetor MEMBER LblCicloSetor CONSTANT)
    Q_PROPERTY(TLabelModel* LblCicloOP MEMBER LblCicloOP CONSTANT)
    Q_PROPERTY(TLabelModel* LblCicloLote MEMBER LblCicloLote CONSTANT)
    Q_PROPERTY(TLabelModel* LblCicloDataPrevista MEMBER LblCicloDataPrevista CONSTANT)
    Q_PROPERTY(TLabelModel* LblCicloSequencial MEMBER LblCicloSequencial CONSTANT)
    Q_PROPERTY(TLabelModel* LblCicloResponsavel MEMBER LblCicloResponsavel CONSTANT)
    Q_PROPERTY(TLabelModel* LblCicloQtdePessoas MEMBER LblCicloQtdePessoas CONSTANT)
    Q_PROPERTY(TLabelModel* LblCicloFormula MEMBER LblCicloFormula CONSTANT)
    Q_PROPERTY(TLabelModel* LblCicloHorarios MEMBER LblCicloHorarios CONSTANT)
    Q_PROPERTY(TLabelModel* LblCicloTempoTotal MEMBER LblCicloTempoTotal CONSTANT)

public:
    static constexpr int AlturaRecolhida = 195;
    static constexpr int AlturaExpandida = 385;

    explicit TCartaoCiclo(QObject* parent);

    // Fills the card from the cycle row and collapses it.
    void Preencher(const TClientDataSet& CDSCadastro);
    void Recolher();
    // The toggle: expands or collapses.
    void AlternarDetalhes();
    [[nodiscard]] int Altura() const { return FAltura; }

    TLabelModel* LblBtnMaisDetalhesCiclo;
    TLabelModel* LblCicloTitulo;
    TLabelModel* LblCicloExecucao;
    TLabelModel* LblCicloSetor;
    TLabelModel* LblCicloOP;
    TLabelModel* LblCicloLote;
    TLabelModel* LblCicloDataPrevista;
    TLabelModel* LblCicloSequencial;
    TLabelModel* LblCicloResponsavel;
    TLabelModel* LblCicloQtdePessoas;
    TLabelModel* LblCicloFormula;
    TLabelModel* LblCicloHorarios;
    TLabelModel* LblCicloTempoTotal;

signals:
    void AlturaChanged();

private:
    void SetAltura(int Altura);
    int FAltura = AlturaRecolhida;
};

// The reason lookup (reasons of type 3, those of interruptions, which adjustments use too).
// Executar: the reason of a typed code, or nothing; Abrir: the lookup screen, then the chosen reason.
struct TMotivoEncontrado
{
    int64_t Codigo = 0;
    QString Descricao;
    bool Prevista = false;
};
class TConsultaMotivo
{
public:
    explicit TConsultaMotivo(TFPai& Tela);
    ~TConsultaMotivo();
    void Executar(int64_t Codigo, const std::function<void(const TMotivoEncontrado*)>& Resultado);
    void Abrir(const std::function<void(const TMotivoEncontrado&)>& Resultado);

private:
    TFPai& FTela;
    std::shared_ptr<TClassConsulta_Pai> FDefinicao;
};

} // namespace CicloTela

// The screen an operator keeps open while a cycle runs: the cycle's header and a page of large
// buttons for its state, the hub of the production, interruption and adjustment screens. Every
// change goes through the cycle data module, which the screen owns and lends to those screens.
class TFCicloProdutivo : public TFPai
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TTabControlModel* TabControl MEMBER TabControl CONSTANT)
    Q_PROPERTY(TTplBarraSuperiorInfoApont* BarraInfoIniciado MEMBER BarraInfoIniciado CONSTANT)
    Q_PROPERTY(TTplBarraSuperiorInfoApont* BarraInfoInterrupcao MEMBER BarraInfoInterrupcao CONSTANT)
    Q_PROPERTY(TTplBarraSuperiorInfoApont* BarraInfoAjuste MEMBER BarraInfoAjuste CONSTANT)
    Q_PROPERTY(TTplBarraSuperiorInfoApont* BarraInfoEdicao MEMBER BarraInfoEdicao CONSTANT)

public:
    enum TPagina
    {
        TbiIniciado,
        TbiInterrupcao,
        TbiAjusteDeMaquina,
        TbiEdicao,
    };

    explicit TFCicloProdutivo(TServicos& Servicos);
    ~TFCicloProdutivo() override;

    // What registration's "Iniciar ciclo" and the cycle list's "Abrir" do: the cycle's sector becomes
    // the device's default, the screen is shown from the home screen (which holds it) and loaded.
    static TFCicloProdutivo* AbrirCiclo(TFHome& Home, TDMPrincipal& DMPrincipal, int32_t CodigoSetor,
                                        int64_t CodigoCiclo);

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UFCicloProdutivo"); }
    void FormCreate() override;
    void FormActivate() override;

    // Loads cycle cod, starts it when it has not started, shows the page of its state. A cycle that
    // cannot be opened or started closes the screen; the error goes on to the caller.
    // Aberto, when given, is what the registration asked for this cycle in the request that stored it.
    void Carregar(int64_t cod, const TDMMobileCadPCP_CicloProdutivo::TCicloGravado* Aberto = nullptr);
    void AtualizarTela();

    Q_INVOKABLE void BtnProducao_IniciadoClick();
    Q_INVOKABLE void BtnAjusteDeMaquina_IniciadoClick();
    Q_INVOKABLE void BtnInterrupcao_IniciadoClick();
    Q_INVOKABLE void BtnFinalizarCiclo_IniciadoClick();
    Q_INVOKABLE void BtnFinalizarInterrupcao_InterrupcaoClick();
    Q_INVOKABLE void BtnProducao_InterrupcaoClick();
    Q_INVOKABLE void BtnAjuste_InterrupcaoClick();
    Q_INVOKABLE void BtnInterrupcao_InterrupcaoClick();
    Q_INVOKABLE void BtnFinalizarCiclo_InterrupcaoClick();
    Q_INVOKABLE void BtnFinalizarAjuste_AjusteClick();
    Q_INVOKABLE void BtnProducao_AjusteClick();
    Q_INVOKABLE void BtnAjuste_AjusteClick();
    Q_INVOKABLE void BtnInterrupcao_AjusteClick();
    Q_INVOKABLE void BtnFinalizarCiclo_AjusteClick();
    Q_INVOKABLE void BarraNavEdicaosbtnVoltarClick();
    // Who changed what in this cycle (the history page).
    Q_INVOKABLE void BtnHistorico_EdicaoClick();
    // The "Desempenho" page of the loaded cycle, from every state page.
    Q_INVOKABLE void BtnDesempenhoClick();
    void HardwareBackButtonTap() override;

    // Owned by the screen (created in FormCreate); lent to the sub-screens.
    std::unique_ptr<TDMMobileCadPCP_CicloProdutivo> DMCadastro;
    QPointer<TFPai> FCicloProdutivo_Interrupcao;
    QPointer<TFPai> FCicloProdutivo_Ajuste;
    QPointer<TFPai> FCicloProdutivo_Producao;
    QPointer<TFPai> FDesempenho;

    TTabControlModel* TabControl;
    TTplBarraSuperiorInfoApont* BarraInfoIniciado;
    TTplBarraSuperiorInfoApont* BarraInfoInterrupcao;
    TTplBarraSuperiorInfoApont* BarraInfoAjuste;
    TTplBarraSuperiorInfoApont* BarraInfoEdicao;

private:
    void PreencherCabecalho(TTplBarraSuperiorInfoApont& Barra, bool CicloFinalizado);
    void AbrirProducao(bool ComTextos);
    void AbrirInterrupcoes(bool ComTextos);
    void AbrirAjustes(bool ComTextos);
    // "Finalizar ciclo" of the interrupted and adjustment pages: the open record first, then the cycle.
    void FinalizarRegistroECiclo(const std::function<void()>& FinalizarRegistro, const QString& ErroRegistro);
    void FinalizarCicloEFechar();
    [[nodiscard]] QString PerguntaFinalizarCiclo();
};
