#include "CampoCodigo.h"

#include "ClassCaixasDeDialogos.h"

#include <QColor>
#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>

#include <utility>

namespace {

QString Cor(QRgb Valor)
{
    return QColor::fromRgba(Valor).name(QColor::HexArgb);
}

constexpr QRgb CorEmEdicao = 0xFF2D9E6F;
constexpr QRgb CorForaDeEdicao = 0xFF999999;

// The steps the views reported and that still wait to run, shared by every code field: one tap
// moves the focus from one field to another.
struct TPassoDoCampo
{
    QPointer<TCampoCodigo> Campo;
    bool Saida;
    std::function<void()> Acao;
};

struct TFilaDePassos
{
    QList<TPassoDoCampo> Passos;
    bool Agendada = false;
    bool Rodando = false;

    void Agendar()
    {
        if (Agendada)
            return;
        if (!QCoreApplication::instance()) {
            Rodar();
            return;
        }
        Agendada = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { Rodar(); }, Qt::QueuedConnection);
    }

    // One step at a time: a step that waits for the server or for a box lets events through, and
    // what they report runs after it, not inside it.
    void Rodar()
    {
        Agendada = false;
        if (Rodando)
            return;
        Rodando = true;
        const auto fim = qScopeGuard([this] { Rodando = false; });
        while (!Passos.isEmpty()) {
            qsizetype i = 0;
            for (qsizetype j = 0; j < Passos.size(); ++j) {
                if (Passos[j].Saida) {
                    i = j;
                    break;
                }
            }
            const TPassoDoCampo passo = Passos.takeAt(i);
            if (passo.Campo)
                TGuardaEventos::Executar(passo.Acao);
        }
    }
};

TFilaDePassos& Fila()
{
    static TFilaDePassos fila;
    return fila;
}

} // namespace

TCampoCodigo::TCampoCodigo(TLabelModel* Rotulo_, TEditModel* Edit_, TButtonModel* Botao_, QObject* Parent)
    : QObject(Parent), Rotulo(Rotulo_), Edit(Edit_), Botao(Botao_)
{
}

TCampoCodigo::~TCampoCodigo() = default;

void TCampoCodigo::DefinirConsulta(TServicos& Servicos, std::shared_ptr<TClassConsulta_Pai> Definicao_,
                                   TArrayParametros Parametros, QString FiltroCodigo)
{
    FServicos = &Servicos;
    FDefinicao = std::move(Definicao_);
    FParametros = std::move(Parametros);
    FFiltroCodigo = std::move(FiltroCodigo);
}

void TCampoCodigo::Consultar(int64_t Codigo, const TMetodoResultado& Resultado)
{
    FServicos->Consultas().Executar(*FDefinicao, FParametros, FFiltroCodigo + QString::number(Codigo), Resultado);
}

void TCampoCodigo::Entrar()
{
    if (Rotulo)
        Rotulo->SetColor(Cor(CorEmEdicao));
    // The old value stays in sight as the prompt while the operator types a code.
    Edit->SetPrompt(Edit->Text());
    TrocarTexto(QString());
    FEmEdicao = true;
}

bool TCampoCodigo::Sair()
{
    if (Rotulo)
        Rotulo->SetColor(Cor(CorForaDeEdicao));
    if (SoEmEdicao && !FEmEdicao)
        return true;
    const QString texto = Edit->Text().trimmed();
    if (texto.isEmpty()) {
        TrocarTexto(Edit->Prompt());
        FEmEdicao = false;
        return true;
    }
    if (AntesDaVerificacao)
        AntesDaVerificacao();
    static const QRegularExpression digitos(QStringLiteral("\\A\\d+\\z"));
    bool numero = digitos.match(texto).hasMatch();
    const qint64 codigo = numero ? texto.toLongLong(&numero) : 0;
    if (numero) {
        FEmEdicao = false;
        try {
            if (Buscar)
                Buscar(codigo);
        } catch (...) {
            // A fetch that failed (the server out of reach) leaves the field as it was before the
            // code was typed, not holding a bare code that nothing will look up.
            if (Edit->Text().trimmed() == texto)
                TrocarTexto(Edit->Prompt());
            throw;
        }
        return true;
    }
    if (Recusar) {
        Recusar(MensagemApenasNumeros);
    } else {
        TCaixasDeDialogo::Aviso(MensagemApenasNumeros, [this](int) { Restaurar(); });
    }
    return false;
}

void TCampoCodigo::Restaurar()
{
    TrocarTexto(Edit->Prompt());
    FEmEdicao = false;
    if (FTemFoco) {
        // The field kept the focus (the refusal came from Return): it is typed in again at once,
        // with the old value as the prompt, as if it had just been entered.
        if (AoEntrar)
            AoEntrar();
        else
            Entrar();
        return;
    }
    Edit->SetFocus();
}

void TCampoCodigo::TrocarTexto(const QString& Texto)
{
    if (Escrever)
        Escrever(Texto);
    else
        Edit->SetText(Texto);
}

QString TCampoCodigo::Texto() const
{
    return Texto(Edit);
}

QString TCampoCodigo::Texto(const TEditModel* Campo)
{
    return Campo->Text().isEmpty() ? Campo->Prompt() : Campo->Text();
}

void TCampoCodigo::Agendar(bool Saida, std::function<void()> Passo)
{
    Fila().Passos.append({this, Saida, std::move(Passo)});
    Fila().Agendar();
}

bool TCampoCodigo::PassosPendentes()
{
    return !Fila().Passos.isEmpty();
}

void TCampoCodigo::FocoEntrou()
{
    FTemFoco = true;
    Agendar(false, [this] {
        // The focus may have moved on before the step ran (a box's answer gave it back elsewhere).
        if (!FTemFoco)
            return;
        if (AoEntrar)
            AoEntrar();
        else
            Entrar();
    });
}

void TCampoCodigo::FocoSaiu()
{
    FTemFoco = false;
    if (!SaiAoPerderFoco)
        return;
    Agendar(true, [this] {
        if (AoSair)
            AoSair();
        else
            Sair();
    });
}

void TCampoCodigo::EdicaoTerminada()
{
    Agendar(true, [this] { Edit->Exit(); });
}

bool TCampoCodigo::TeclaConfirmar()
{
    return AoConfirmar ? AoConfirmar() : false;
}

void TCampoCodigo::Pesquisar()
{
    if (AoPesquisar)
        AoPesquisar();
}
