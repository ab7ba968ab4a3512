#pragma once

#include "ControlModels.h"
#include "Servicos.h"
#include "Variant.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TFPaiPrincipal;

enum class TOrientacaoDaTela
{
    ortRetrato,
    ortPaisagem,
};

// Base screen: a presenter whose QML view (same base name) is shown inside the main form.
class TFPai : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    // Visibility of the screen's main layout inside the main form's container.
    Q_PROPERTY(bool LayoutPrincipalVisivel READ LayoutPrincipalVisivel NOTIFY LayoutPrincipalVisivelChanged)
    // Vertical position of VertScrollBoxPrincipal (moved by the keyboard shift).
    Q_PROPERTY(qreal PosicaoViewport READ PosicaoViewport NOTIFY PosicaoViewportChanged)
    Q_PROPERTY(qreal AlturaMinimaConteudo READ AlturaMinimaConteudo NOTIFY PosicaoViewportChanged)

public:
    explicit TFPai(TServicos& Servicos);
    ~TFPai() override;

    // The QML file (without ".qml") rendering this screen.
    [[nodiscard]] virtual QString NomeView() const = 0;

    [[nodiscard]] TFPai* FormOrigem() const { return fFormOrigem; }
    void SetFormOrigem(TFPai* origem) { fFormOrigem = origem; }
    // What the screen may use: navigation, data modules, lookups, dialogs.
    [[nodiscard]] TServicos& Servicos() const { return FServicos; }
    // Navigation, the wait box and the drawer (short for Servicos().Navegacao()).
    [[nodiscard]] TFPaiPrincipal& Principal() const { return FServicos.Navegacao(); }

    virtual void ProcessarParametros(const TVariantArray& Parametros);
    Q_INVOKABLE virtual void HardwareBackButtonTap();
    virtual void EventoAlteracaoOrientacaoDaTela(TOrientacaoDaTela Orientacao);

    // Life cycle run by the main form: created once, activated and shown on every MostrarForm.
    virtual void FormCreate();
    virtual void FormActivate();
    virtual void FormShow();
    virtual void FormClose();

    // Exit handler of edits configured with ConfigurarEdit; false when the exit is refused.
    Q_INVOKABLE bool EventoGenerico_EditExit(TEditModel* Sender);

    [[nodiscard]] bool LayoutPrincipalVisivel() const { return FLayoutPrincipalVisivel; }
    void SetLayoutPrincipalVisivel(bool v);
    [[nodiscard]] qreal PosicaoViewport() const { return FPosicaoViewport; }
    [[nodiscard]] qreal AlturaMinimaConteudo() const { return FAlturaMinimaConteudo; }
    void SetPosicaoViewport(qreal y, qreal alturaMinimaConteudo);

signals:
    void LayoutPrincipalVisivelChanged();
    void PosicaoViewportChanged();

protected:
    void ConfigurarEdit(TEditModel* Edit, const QString& Texto);
    void ConfigurarEditNumerico(TEditModel* Edit, const QString& Texto);
    // Runs a handler body under the event guard; false when it failed (already shown).
    static bool Evento(const std::function<void()>& corpo);

private:
    TServicos& FServicos;
    QPointer<TFPai> fFormOrigem;
    bool FLayoutPrincipalVisivel = false;
    qreal FPosicaoViewport = 0;
    qreal FAlturaMinimaConteudo = 0;
};
