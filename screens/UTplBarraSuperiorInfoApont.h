/*
 * Declares the header bar as seen from QML: label models exposed as constant properties, plus a
 * colour and an expansion state that are announced through two signals. Expandida and
 * BtnExpansaoToolbarRotacao share ExpansaoChanged, and Altura is derived from the same flag. The
 * timer and the clock are private; Temporizador exposes the timer read-only and SetRelogio swaps
 * the clock for tests.
 */
#pragma once

#include "ControlModels.h"
#include "DateTime.h"

#include <QColor>
#include <QObject>
#include <QTimer>
#include <QtQml/qqml.h>

#include <functional>

// Header bar of the cycle screen: title, when the cycle started, the time elapsed since then and
// the cycle's sector, lot and order; expands over the page to show all the cycle's data. It knows
// nothing of datasets: the cycle screen fills it through the setters.
class TTplBarraSuperiorInfoApont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's presenter")
    Q_PROPERTY(QColor RectBackground READ RectBackground NOTIFY RectBackgroundChanged)
    Q_PROPERTY(bool Expandida READ Expandida NOTIFY ExpansaoChanged)
    Q_PROPERTY(int BtnExpansaoToolbarRotacao READ BtnExpansaoToolbarRotacao NOTIFY ExpansaoChanged)
    Q_PROPERTY(TLabelModel* LblTitulo MEMBER LblTitulo CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoCabIniciado MEMBER LblInfoCabIniciado CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoCabTempoDecorrido MEMBER LblInfoCabTempoDecorrido CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoCabSetor MEMBER LblInfoCabSetor CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoCabLote MEMBER LblInfoCabLote CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoCabOP MEMBER LblInfoCabOP CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoCodigoCiclo MEMBER LblInfoCodigoCiclo CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoDataExec MEMBER LblInfoDataExec CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoDataPrev MEMBER LblInfoDataPrev CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoInicioCiclo MEMBER LblInfoInicioCiclo CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoFimCiclo MEMBER LblInfoFimCiclo CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoTotalCiclo MEMBER LblInfoTotalCiclo CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoPosto MEMBER LblInfoPosto CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoSetor MEMBER LblInfoSetor CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoProcesso MEMBER LblInfoProcesso CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoResponsavel MEMBER LblInfoResponsavel CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoSequencial MEMBER LblInfoSequencial CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoQtdePessoas MEMBER LblInfoQtdePessoas CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoLote MEMBER LblInfoLote CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoOp MEMBER LblInfoOp CONSTANT)
    Q_PROPERTY(TLabelModel* lblInfoTurno MEMBER lblInfoTurno CONSTANT)
    Q_PROPERTY(TLabelModel* LblInfoFormula MEMBER LblInfoFormula CONSTANT)

public:
    // The height that Altura returns while collapsed.
    static constexpr int AlturaRecolhida = 150;
    // Milliseconds between refreshes; since only minutes are shown, the label can trail the real
    // time by up to 5 seconds.
    static constexpr int IntervaloTempoDecorrido = 5000;

    // The device's clock (a time of day is all the counter reads); tests give their own.
    using TRelogio = std::function<TDateTime()>;

    // The name becomes the object's objectName.
    explicit TTplBarraSuperiorInfoApont(const QString& name, QObject* parent = nullptr);

    void SetTitulo(const QString& Titulo);
    void SetTextoIniciado(const QString& Texto);
    // Keeps only the time of day, as whole seconds; the date is discarded.
    void SetHoraParaCalculoDeTempoDecorrido(TDateTime Hora);
    // Reports the timer's state, so it is true exactly between switching the count on and
    // switching it off.
    [[nodiscard]] bool ContagemDeTempoAtiva() const { return TmrTempoDecorrido.isActive(); }
    void SetContagemDeTempoAtiva(bool Value);
    void SetCodigoCiclo(int Codigo);
    void SetDataExecucao(TDateTime Data);
    void SetDataPrevista(TDateTime Data);
    void SetInicoCiclo(TDateTime Hora);
    void SetFimCiclo(TDateTime Hora);
    void SetTotalCiclo(TDateTime Hora);
    void SetSetor(int Codigo, const QString& Descricao);
    void SetOP(int Codigo, const QString& Descricao);
    void SetLote(int Codigo, const QString& Descricao, const QString& Referencia);
    void SetTurno(int Codigo);
    void SetPosto(int Codigo, const QString& Descricao);
    void SetProcesso(int Codigo, const QString& Descricao);
    void SetResponsavel(int Codigo, const QString& Descricao);
    void SetFormula(int Codigo, const QString& Descricao);
    void SetSequencial(int Valor);
    void SetQuantiadePessoas(int Quantidade);

    [[nodiscard]] QColor RectBackground() const { return FCor; }
    void SetRectBackground(const QColor& Cor);

    // Takes effect at the next tick.
    void SetRelogio(TRelogio Relogio) { FRelogio = std::move(Relogio); }
    [[nodiscard]] const QTimer& Temporizador() const { return TmrTempoDecorrido; }

    // Expand and collapse; the expanded height is that of the main form's content, told by the view.
    Q_INVOKABLE void BtnExpansaoToolbarClick();
    // Stored without any signal; Altura reads the new value the next time it is called.
    Q_INVOKABLE void SetAlturaConteudo(int Altura) { FAlturaConteudo = Altura; }
    [[nodiscard]] bool Expandida() const { return FExpandida; }
    // The expanded height stays 570 until the view calls SetAlturaConteudo.
    [[nodiscard]] int Altura() const { return FExpandida ? FAlturaConteudo : AlturaRecolhida; }
    [[nodiscard]] int BtnExpansaoToolbarRotacao() const { return FExpandida ? 180 : 0; }

    // The timer's handler: refreshes the elapsed time.
    void TmrTempoDecorridoTimer();

    TLabelModel* LblTitulo;
    TLabelModel* LblInfoCabIniciado;
    TLabelModel* LblInfoCabTempoDecorrido;
    TLabelModel* LblInfoCabSetor;
    TLabelModel* LblInfoCabLote;
    TLabelModel* LblInfoCabOP;
    TLabelModel* LblInfoCodigoCiclo;
    TLabelModel* LblInfoDataExec;
    TLabelModel* LblInfoDataPrev;
    TLabelModel* LblInfoInicioCiclo;
    TLabelModel* LblInfoFimCiclo;
    TLabelModel* LblInfoTotalCiclo;
    TLabelModel* LblInfoPosto;
    TLabelModel* LblInfoSetor;
    TLabelModel* LblInfoProcesso;
    TLabelModel* LblInfoResponsavel;
    TLabelModel* LblInfoSequencial;
    TLabelModel* LblInfoQtdePessoas;
    TLabelModel* LblInfoLote;
    TLabelModel* LblInfoOp;
    TLabelModel* lblInfoTurno;
    TLabelModel* LblInfoFormula;

signals:
    void RectBackgroundChanged();
    void ExpansaoChanged();

private:
    void AtualizarTempoDecorrido();

    QTimer TmrTempoDecorrido;
    TRelogio FRelogio;
    // Seconds of the day the elapsed time is counted from.
    int FHoraParaCalculoDeTempoDecorrido = 0;
    // The same ARGB value as TFFiltrosCicloProdutivo::CorLabelAtivo.
    QColor FCor{0xFF2D9E6Fu};
    bool FExpandida = false;
    int FAlturaConteudo = 570;
};
