/*
 * Runs the dialog service as a stack of boxes. MostrarCaixa pushes a box and blocks in that box's
 * own nested event loop. Responder, called from the view, stores an allowed answer for the top box
 * and exits its loop. The view reads the top box through the properties, which CaixaChanged
 * refreshes on each push and pop.
 */
#include "CamadaDialogos.h"

#include <QEventLoop>

TCamadaDialogos::TCamadaDialogos(QObject* parent) : QObject(parent) {}

TCamadaDialogos::~TCamadaDialogos()
{
    // Exits each pending loop so that every waiting MostrarCaixa call can return; each box lives
    // on its caller's stack.
    for (Caixa* c : FPilha)
        if (c->Laco)
            c->Laco->exit();
    if (TCaixasDeDialogo::Servico() == this)
        TCaixasDeDialogo::SetServico(nullptr);
}

int TCamadaDialogos::MostrarCaixa(TMsgDlgType tipo, const QString& mensagem, const QList<int>& botoes,
                                  int botaoPadrao)
{
    Caixa caixa{tipo, mensagem, botoes, botaoPadrao, nullptr};
    QEventLoop laco;
    caixa.Laco = &laco;
    FPilha.append(&caixa);
    emit CaixaChanged();
    laco.exec(QEventLoop::DialogExec);
    FPilha.removeAll(&caixa);
    emit CaixaChanged();
    return caixa.Resultado;
}

void TCamadaDialogos::MostrarErro(const QString& mensagem)
{
    MostrarCaixa(TMsgDlgType::mtError, mensagem, {mrOk}, mrOk);
}

void TCamadaDialogos::Responder(int resultado)
{
    if (FPilha.isEmpty())
        return;
    Caixa* c = FPilha.last();
    // An answer that is not one of the box's buttons is ignored, and the box stays open.
    if (!c->Botoes.contains(resultado))
        return;
    c->Resultado = resultado;
    c->Laco->exit();
}

int TCamadaDialogos::Tipo() const
{
    // 0 tells the view that no box is shown.
    return FPilha.isEmpty() ? 0 : static_cast<int>(FPilha.last()->Tipo);
}

QString TCamadaDialogos::Titulo() const
{
    if (FPilha.isEmpty())
        return {};
    switch (FPilha.last()->Tipo) {
    case TMsgDlgType::mtWarning:
        return QStringLiteral("Aviso");
    case TMsgDlgType::mtError:
        return QStringLiteral("Erro");
    case TMsgDlgType::mtInformation:
        return QStringLiteral("Informação");
    case TMsgDlgType::mtConfirmation:
        return QStringLiteral("Confirmação");
    case TMsgDlgType::mtCustom:
        break;
    }
    return {};
}

QString TCamadaDialogos::Mensagem() const
{
    // Carriage returns separate paragraphs of wrapped errors; the view wants line breaks.
    return FPilha.isEmpty() ? QString() : QString(FPilha.last()->Mensagem).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

bool TCamadaDialogos::Confirmacao() const
{
    // A box that offers Yes among its buttons is shown as a confirmation.
    return !FPilha.isEmpty() && FPilha.last()->Botoes.contains(mrYes);
}
