#include "CampoCodigo.h"

#include "ClassCaixasDeDialogos.h"

#include <QColor>
#include <QRegularExpression>

#include <utility>

namespace {

QString Cor(QRgb Valor)
{
    return QColor::fromRgba(Valor).name(QColor::HexArgb);
}

constexpr QRgb CorEmEdicao = 0xFF2D9E6F;
constexpr QRgb CorForaDeEdicao = 0xFF999999;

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
        if (Buscar)
            Buscar(codigo);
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

void TCampoCodigo::FocoEntrou()
{
    if (AoEntrar)
        AoEntrar();
    else
        Entrar();
}

void TCampoCodigo::FocoSaiu()
{
    if (!SaiAoPerderFoco)
        return;
    if (AoSair)
        AoSair();
    else
        Sair();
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
