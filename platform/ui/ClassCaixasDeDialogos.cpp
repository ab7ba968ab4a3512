/*
 * Sends message boxes through one process-wide IDialogService pointer. When none is installed, the
 * text goes to stderr and the box's default button is returned. Informacao, Aviso and OkGenerico
 * show an OK box, and Confirma shows Yes/No defaulting to Yes. Each passes the chosen button to
 * its optional callback. Erro throws instead of showing anything. TRespondedorRoteirizado swaps
 * itself in as the service for its lifetime, and TGuardaEventos sends exceptions from handlers to
 * the error display.
 */
#include "ClassCaixasDeDialogos.h"

#include <QStringList>

#include <atomic>
#include <cstdio>

namespace {
// The pointer is atomic so that reads and writes do not race. It does not own the service, so the
// service must outlive its installation.
std::atomic<IDialogService*> g_servico{nullptr};

int Mostrar(TMsgDlgType tipo, const QString& mensagem, const QList<int>& botoes, int padrao)
{
    if (IDialogService* s = g_servico.load())
        return s->MostrarCaixa(tipo, mensagem, botoes, padrao);
    std::fprintf(stderr, "%s\n", mensagem.toUtf8().constData());
    // Example: without a service, Confirma answers mrYes.
    return padrao;
}

void ComRetorno(TMsgDlgType tipo, const QString& mensagem, const TInputCloseDialogProc& metodo)
{
    const int r = Mostrar(tipo, mensagem, {mrOk}, mrOk);
    // The callback is optional and runs synchronously once the box has returned.
    if (metodo)
        metodo(r);
}
} // namespace

void TCaixasDeDialogo::Informacao(const QString& Mensagem, const TInputCloseDialogProc& Metodo)
{
    ComRetorno(TMsgDlgType::mtInformation, Mensagem, Metodo);
}

void TCaixasDeDialogo::Aviso(const QString& Mensagem, const TInputCloseDialogProc& Metodo)
{
    ComRetorno(TMsgDlgType::mtWarning, Mensagem, Metodo);
}

void TCaixasDeDialogo::Confirma(const QString& Mensagem, const TInputCloseDialogProc& Metodo)
{
    const int r = Mostrar(TMsgDlgType::mtConfirmation, Mensagem, {mrYes, mrNo}, mrYes);
    if (Metodo)
        Metodo(r);
}

void TCaixasDeDialogo::OkGenerico(TMsgDlgType Tipo, const QString& Mensagem, const TInputCloseDialogProc& Metodo)
{
    ComRetorno(Tipo, Mensagem, Metodo);
}

void TCaixasDeDialogo::Erro(const QString& Mensagem)
{
    throw EDozEvuridException(Mensagem);
}

void TCaixasDeDialogo::Erro(const QString& Mensagem, const QString& Detalhe)
{
    if (Detalhe.isEmpty())
        throw EDozEvuridException(Mensagem);
    const QString cr(QChar('\r'));
    // Example: Erro("Falha", "x") throws "Falha\r\rMensagem Original: x".
    throw EDozEvuridException(Mensagem + cr + cr + "Mensagem Original: " + Detalhe);
}

void TCaixasDeDialogo::MostrarErro(const QString& Mensagem)
{
    if (IDialogService* s = g_servico.load())
        s->MostrarErro(Mensagem);
    else
        std::fprintf(stderr, "%s\n", Mensagem.toUtf8().constData());
}

void TCaixasDeDialogo::SetServico(IDialogService* servico)
{
    g_servico.store(servico);
}

IDialogService* TCaixasDeDialogo::Servico()
{
    return g_servico.load();
}

TRespondedorRoteirizado::TRespondedorRoteirizado() : m_anterior(TCaixasDeDialogo::Servico())
{
    // The previous service is saved and restored on destruction, so nested responders must be
    // destroyed in reverse order of construction.
    TCaixasDeDialogo::SetServico(this);
}

TRespondedorRoteirizado::~TRespondedorRoteirizado()
{
    TCaixasDeDialogo::SetServico(m_anterior);
}

int TRespondedorRoteirizado::MostrarCaixa(TMsgDlgType tipo, const QString& mensagem, const QList<int>& botoes,
                                          int botaoPadrao)
{
    (void)botoes;
    m_caixas.append({tipo, mensagem});
    // Scripted answers are consumed first in, first out, whatever the box type. Only then does the
    // confirmation default or the box's own default apply.
    if (!m_respostas.isEmpty())
        return m_respostas.takeFirst();
    return tipo == TMsgDlgType::mtConfirmation ? m_padraoConfirmacao : botaoPadrao;
}

void TRespondedorRoteirizado::MostrarErro(const QString& mensagem)
{
    m_erros.append(mensagem);
}

bool TGuardaEventos::Executar(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const EAbort&) {
        // already explained to the user
    } catch (const std::exception& e) {
        // Only the message text reaches the error display.
        TCaixasDeDialogo::MostrarErro(ExceptionMessage(e));
    } catch (...) {
        TCaixasDeDialogo::MostrarErro("Erro desconhecido");
    }
    // False tells the caller that the handler did not finish.
    return false;
}
