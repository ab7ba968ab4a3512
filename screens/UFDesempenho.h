#pragma once

#include "ControlModels.h"
#include "UPai.h"

#include <QTimer>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDMMobileCadPCP_CicloProdutivo;

// How a cycle went against the standard, from what its module holds (docs/figures.md defines each
// figure). Spans are in seconds. A finished cycle is read from its stored totals; a running one is
// worked out from its records up to Agora, open interruption or adjustment included.
struct TDesempenhoDoCiclo
{
    struct TItem
    {
        int32_t Codigo = 0;
        QString Descricao;
        double Quantidade = 0;
        double Segundos = 0; // the item's share of the cycle's time
        double PecasPorHoraPadrao = 0;
        // Whole pieces per hour; nothing when the item has no time yet.
        [[nodiscard]] std::optional<double> PecasPorHora() const;
    };

    bool EmAndamento = false;
    double Ciclo = 0;
    double Produzindo = 0;
    double Retrabalhando = 0;
    double Ajustes = 0;
    // Interruptions by kind (stopped or working) and by whether they were planned.
    double ParadasPrevistas = 0;
    double ParadasNaoPrevistas = 0;
    double TrabalhandoPrevistas = 0;
    double TrabalhandoNaoPrevistas = 0;
    double PadraoProducao = 0; // standard time of what was made
    double PadraoAjustes = 0;
    double PecasProduzidas = 0;
    double PecasRetrabalhadas = 0;
    double PecasRefugadas = 0; // non-conformities of the pieces made
    std::vector<TItem> Itens;

    [[nodiscard]] double Interrupcoes() const;
    [[nodiscard]] double InterrupcoesPrevistas() const { return ParadasPrevistas + TrabalhandoPrevistas; }
    [[nodiscard]] double Paradas() const { return ParadasPrevistas + ParadasNaoPrevistas; }
    // Cycle time not given to any item (a cycle with no items, or one still running).
    [[nodiscard]] double NaoRateado() const;
    [[nodiscard]] double TempoOperando() const { return Ciclo - Paradas() - Ajustes; }

    // Fractions (1 = 100 %); nothing where the division has no divisor.
    [[nodiscard]] std::optional<double> Disponibilidade() const;
    // Not capped: the page shows it capped at 100 % with this value beside.
    [[nodiscard]] std::optional<double> Desempenho() const;
    [[nodiscard]] std::optional<double> Qualidade() const;
    [[nodiscard]] std::optional<double> OEE() const;

    static TDesempenhoDoCiclo Calcular(TDMMobileCadPCP_CicloProdutivo& DM, TDateTime Agora);
};

// The "Desempenho" page: the cycle's time split, its times against the standard, pieces per hour per
// item and OEE. While the cycle runs the figures follow the elapsed-time counter, worked out on the
// device from the records already loaded.
class TFDesempenho : public TFPai
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(QString Titulo READ Titulo NOTIFY Alterado)
    Q_PROPERTY(QVariantList Partes READ Partes NOTIFY Alterado)
    Q_PROPERTY(QVariantList Padroes READ Padroes NOTIFY Alterado)
    Q_PROPERTY(QVariantList Itens READ Itens NOTIFY Alterado)
    Q_PROPERTY(double MaiorPecasPorHora READ MaiorPecasPorHora NOTIFY Alterado)
    Q_PROPERTY(QVariantList Fatores READ Fatores NOTIFY Alterado)
    Q_PROPERTY(QString TextoOEE READ TextoOEE NOTIFY Alterado)

public:
    static constexpr int IntervaloAtualizacao = 5000;
    using TRelogio = std::function<TDateTime()>;

    explicit TFDesempenho(TServicos& Servicos);
    ~TFDesempenho() override;

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UFDesempenho"); }
    void HardwareBackButtonTap() override;

    // The cycle loaded in DM (not owned), computed now and, while it runs, every 5 seconds.
    void Carregar(TDMMobileCadPCP_CicloProdutivo* DM);
    // The cycle of that code fetched into a module of the page's own (the cycle list has none);
    // a failure is told and the page closes.
    void AbrirCiclo(int32_t Codigo);
    void Atualizar();
    void SetRelogio(TRelogio Relogio) { FRelogio = std::move(Relogio); }
    [[nodiscard]] const QTimer& Temporizador() const { return FTemporizador; }
    [[nodiscard]] const TDesempenhoDoCiclo& Figuras() const { return FFiguras; }

    Q_INVOKABLE void BtnVoltarClick();

    [[nodiscard]] QString Titulo() const { return FTitulo; }
    [[nodiscard]] QVariantList Partes() const { return FPartes; }
    [[nodiscard]] QVariantList Padroes() const { return FPadroes; }
    [[nodiscard]] QVariantList Itens() const { return FItens; }
    [[nodiscard]] double MaiorPecasPorHora() const { return FMaiorPecasPorHora; }
    [[nodiscard]] QVariantList Fatores() const { return FFatores; }
    [[nodiscard]] QString TextoOEE() const { return FTextoOEE; }

    // "85,3 %", or "--" for nothing.
    [[nodiscard]] static QString Percentual(std::optional<double> Fracao);
    // Hours, minutes and seconds, negative with a "-".
    [[nodiscard]] static QString Tempo(double Segundos);

signals:
    void Alterado();

private:
    void Preencher();

    TDMMobileCadPCP_CicloProdutivo* FDM = nullptr;
    std::unique_ptr<TDMMobileCadPCP_CicloProdutivo> FDMProprio;
    TDesempenhoDoCiclo FFiguras;
    TRelogio FRelogio;
    QTimer FTemporizador;
    QString FTitulo;
    QVariantList FPartes;
    QVariantList FPadroes;
    QVariantList FItens;
    double FMaiorPecasPorHora = 0;
    QVariantList FFatores;
    QString FTextoOEE;
};
