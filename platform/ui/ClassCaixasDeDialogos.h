#pragma once

#include "Exceptions.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// The program's own exception kind: abandons the operation in progress and is shown to the user
// by the application's error display.
class EDozEvuridException : public Exception
{
public:
    using Exception::Exception;
};

enum class TMsgDlgType
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom,
};

// Modal results, with the platform's values.
enum TModalResult : int
{
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrYes = 6,
    mrNo = 7,
};

// Receives the button the user chose.
using TInputCloseDialogProc = std::function<void(int AResult)>;

// Shows boxes for TCaixasDeDialogo. The application installs a QML dialog layer that runs each box
// modally; tests install the scripted responder below.
class IDialogService
{
public:
    virtual ~IDialogService() = default;
    // Shows a box and returns the chosen button after the user answered.
    virtual int MostrarCaixa(TMsgDlgType tipo, const QString& mensagem, const QList<int>& botoes, int botaoPadrao) = 0;
    // The error display: an error box for an exception that reached an event entry point.
    virtual void MostrarErro(const QString& mensagem) = 0;
};

class TCaixasDeDialogo
{
public:
    static void Informacao(const QString& Mensagem, const TInputCloseDialogProc& Metodo = nullptr);
    static void Aviso(const QString& Mensagem, const TInputCloseDialogProc& Metodo = nullptr);
    static void Confirma(const QString& Mensagem, const TInputCloseDialogProc& Metodo);
    static void OkGenerico(TMsgDlgType Tipo, const QString& Mensagem, const TInputCloseDialogProc& Metodo = nullptr);
    [[noreturn]] static void Erro(const QString& Mensagem);
    // Mensagem + CR CR + "Mensagem Original: " + Detalhe, the last part only when there is a detail.
    [[noreturn]] static void Erro(const QString& Mensagem, const QString& Detalhe);

    // Shows an error box through the error display (the event guard's way out).
    static void MostrarErro(const QString& Mensagem);

    // The service in use; without one, boxes answer their default button and errors go to stderr.
    static void SetServico(IDialogService* servico);
    [[nodiscard]] static IDialogService* Servico();
};

// Records every box and answers from a script; what the script lacks is answered with the
// box's default button (OK, or Yes for a confirmation unless told otherwise).
class TRespondedorRoteirizado : public IDialogService
{
public:
    struct Caixa
    {
        TMsgDlgType Tipo;
        QString Mensagem;
    };

    // Installs itself as the dialog service for its lifetime and restores the previous one.
    TRespondedorRoteirizado();
    ~TRespondedorRoteirizado() override;
    TRespondedorRoteirizado(const TRespondedorRoteirizado&) = delete;
    TRespondedorRoteirizado& operator=(const TRespondedorRoteirizado&) = delete;

    void Responder(int resultado) { m_respostas.append(resultado); }
    void SetRespostaPadraoConfirmacao(int resultado) { m_padraoConfirmacao = resultado; }

    [[nodiscard]] const QList<Caixa>& Caixas() const { return m_caixas; }
    [[nodiscard]] const QStringList& Erros() const { return m_erros; }
    [[nodiscard]] QString UltimaMensagem() const { return m_caixas.isEmpty() ? QString() : m_caixas.last().Mensagem; }
    void Limpar()
    {
        m_caixas.clear();
        m_erros.clear();
    }

    int MostrarCaixa(TMsgDlgType tipo, const QString& mensagem, const QList<int>& botoes, int botaoPadrao) override;
    void MostrarErro(const QString& mensagem) override;

private:
    IDialogService* m_anterior = nullptr;
    QList<int> m_respostas;
    QList<Caixa> m_caixas;
    QStringList m_erros;
    int m_padraoConfirmacao = mrYes;
};

// Runs an event handler and stops every exception there: the message goes to the error display.
// Nothing crosses a Qt signal or the event loop.
class TGuardaEventos
{
public:
    static bool Executar(const std::function<void()>& handler);
};
