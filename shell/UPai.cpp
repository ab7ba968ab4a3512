/*
 * Base screen behavior: empty life-cycle hooks for screens to override, change-checked setters for
 * the properties the view binds to, and validation of numeric and e-mail edits when they are left.
 * Handler bodies run through TGuardaEventos::Executar.
 */
#include "UPai.h"

#include "ClassCaixasDeDialogos.h"
#include "ControlModels.h"
#include "UPaiPrincipal.h"

#include <QRegularExpression>

TFPai::TFPai(TServicos& Servicos) : QObject(nullptr), FServicos(Servicos) {}

TFPai::~TFPai() = default;

void TFPai::ProcessarParametros(const TVariantArray&) {}
void TFPai::HardwareBackButtonTap() {}
void TFPai::EventoAlteracaoOrientacaoDaTela(TOrientacaoDaTela) {}
void TFPai::FormCreate() {}
void TFPai::FormActivate() {}
void TFPai::FormShow() {}
void TFPai::FormClose() {}

bool TFPai::Evento(const std::function<void()>& corpo)
{
    return TGuardaEventos::Executar(corpo);
}

void TFPai::SetLayoutPrincipalVisivel(bool v)
{
    if (FLayoutPrincipalVisivel == v)
        return;
    FLayoutPrincipalVisivel = v;
    emit LayoutPrincipalVisivelChanged();
}

void TFPai::SetPosicaoViewport(qreal y, qreal alturaMinimaConteudo)
{
    // Adding 1 keeps qFuzzyCompare usable when a value is 0, where it would otherwise only match
    // exactly; both values must match to skip the signal.
    if (qFuzzyCompare(FPosicaoViewport + 1, y + 1) && qFuzzyCompare(FAlturaMinimaConteudo + 1, alturaMinimaConteudo + 1))
        return;
    FPosicaoViewport = y;
    FAlturaMinimaConteudo = alturaMinimaConteudo;
    emit PosicaoViewportChanged();
}

void TFPai::ConfigurarEdit(TEditModel* Edit, const QString& Texto)
{
    if (Edit->Prompt().isEmpty())
        Edit->SetPrompt(Texto);
    // The comSaida property marks an edit whose exit is already connected, so configuring it twice
    // does not queue two warnings.
    if (!Edit->property("comSaida").toBool()) {
        Edit->setProperty("comSaida", true);
        // The edit's exit comes inside a focus or key event; its warning box waits until that event
        // has been delivered.
        connect(Edit, &TEditModel::exited, this, [this, Edit] { EventoGenerico_EditExit(Edit); },
                Qt::QueuedConnection);
    }
}

void TFPai::ConfigurarEditNumerico(TEditModel* Edit, const QString& Texto)
{
    Edit->SetNumeric(true);
    ConfigurarEdit(Edit, Texto);
}

bool TFPai::EventoGenerico_EditExit(TEditModel* Sender)
{
    bool aceito = true;
    Evento([&] {
        if (!Sender)
            return;
        QString problema;
        if (Sender->Numeric()) {
            // \A and \z anchor the whole trimmed text: "123" passes, "12a" and "1.5" fail, and
            // empty text passes because of \d*.
            static const QRegularExpression digitos(QStringLiteral("\\A\\d*\\z"));
            if (!digitos.match(Sender->Text().trimmed()).hasMatch())
                problema = QStringLiteral(" deve possuir apenas número inteiro");
        } else if (Sender->Email()) {
            if (!Sender->Text().contains(u'@'))
                problema = QStringLiteral(" deve ser um e-mail");
        }
        if (problema.isEmpty())
            return;
        aceito = false;
        // aceito is already false when the box shows; its answer only refocuses the edit if it is
        // still enabled and visible.
        TCaixasDeDialogo::Aviso(Sender->Prompt() + problema, [Sender](int) {
            if (Sender->Enabled() && Sender->Visible())
                Sender->SetFocus();
        });
    });
    return aceito;
}
