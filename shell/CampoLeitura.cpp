#include "CampoLeitura.h"

#include <exception>

TCampoLeitura::TCampoLeitura(const QString& name, QObject* parent) : TEditModel(name, parent) {}

void TCampoLeitura::SetRetido(bool Valor)
{
    if (FRetido == Valor)
        return;
    FRetido = Valor;
    emit retidoChanged();
}

void TCampoLeitura::Tecla(const QString& Texto)
{
    QString limpo;
    for (QChar c : Texto)
        if (c.isPrint())
            limpo.append(c);
    if (limpo.isEmpty())
        return;
    if (FRetido) {
        SetRetido(false);
        SetText(limpo);
        return;
    }
    SetText(Text() + limpo);
}

void TCampoLeitura::Apagar()
{
    if (FRetido) {
        SetRetido(false);
        SetText(QString());
        return;
    }
    if (!Text().isEmpty())
        SetText(Text().chopped(1));
}

void TCampoLeitura::Substituir(const QString& Texto)
{
    SetRetido(false);
    SetText(Texto);
}

void TCampoLeitura::Enter()
{
    const QString leitura = Text().trimmed();
    SetRetido(false);
    SetText(QString());
    if (leitura.isEmpty())
        return;
    FFila.append(leitura);
    emit pendentesChanged();
    Processar();
}

void TCampoLeitura::Processar()
{
    // A reading handled while another is in hand (its handler let events through) waits its turn:
    // the loop below takes it when the current one returns.
    if (FProcessando)
        return;
    FProcessando = true;
    std::exception_ptr falha;
    while (!FFila.isEmpty()) {
        const QString leitura = FFila.takeFirst();
        emit pendentesChanged();
        bool aceita = true;
        try {
            emit lido(leitura);
            if (AoLer)
                aceita = AoLer(leitura);
        } catch (...) {
            // Handlers show their own errors; anything else still lets the queued readings run.
            aceita = false;
            if (!falha)
                falha = std::current_exception();
        }
        // Nothing typed since: the failed reading stays in view so the operator sees what it was.
        if (!aceita && FFila.isEmpty() && Text().isEmpty()) {
            SetText(leitura);
            SetRetido(true);
        }
    }
    FProcessando = false;
    if (falha)
        std::rethrow_exception(falha);
}
