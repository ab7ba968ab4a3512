/*
 * Keeps three process-wide option objects and moves them to and from the settings file by name.
 * Carregar and Gravar each keep the file open through one Bracket for the whole batch and read or
 * write every key under its section. The two enums are stored as the texts in NomesApontamento and
 * NomesFiltragem, whose order must follow the enum values, since a value's number is its index.
 * Nothing reads the file until Carregar is called; before that the objects hold the header's
 * defaults.
 */
#include "ClassConfiguracoes.h"

#include "ClassArquivoINI.h"

#include <array>

namespace {

const QString SecaoCadastro = QStringLiteral("Config.CadastroDeCiclo");
const QString SecaoConsultaOP = QStringLiteral("Config.ConsultaDeOP");
const QString SecaoCentro = QStringLiteral("Config.ConsultaCentroDeTrabalho");

// Index i is the name of enum value i; the 5.1 version step writes these same texts, so renaming
// one makes older files read as the first value.
const std::array<QString, 2> NomesApontamento = {
    QStringLiteral("tapApontarPeloSetorDoPosto"),
    QStringLiteral("tapApontaPorProcessoDoSetorDoPosto"),
};
const std::array<QString, 3> NomesFiltragem = {
    QStringLiteral("fopCodigoEDescricao"),
    QStringLiteral("fopCodigoDoLote"),
    QStringLiteral("fopReferenciaDoLote"),
};

// Matching ignores case and the name's surrounding spaces, so " FOPCODIGODOLOTE " gives 1; an
// empty or unknown name gives 0, the first value, rather than an error.
template <size_t N>
int IndiceDoNome(const std::array<QString, N>& nomes, const QString& nome)
{
    for (size_t i = 0; i < N; ++i)
        if (nomes[i].compare(nome.trimmed(), Qt::CaseInsensitive) == 0)
            return int(i);
    return 0;
}

// Releases the settings file even when a read or write fails.
class Bracket
{
public:
    // The destructor closes the file only when this Abrir returned true.
    Bracket() : m_opened(TArquivoINI::Abrir()) {}
    ~Bracket()
    {
        if (m_opened)
            TArquivoINI::Fechar();
    }
    Bracket(const Bracket&) = delete;
    Bracket& operator=(const Bracket&) = delete;

private:
    bool m_opened;
};

} // namespace

TConfiguracoes::TCadastroDeCiclo& TConfiguracoes::CadastroDeCiclo()
{
    // Function-local static, built on the first call and shared by every caller for the rest of
    // the run.
    static TCadastroDeCiclo instancia;
    return instancia;
}

TConfiguracoes::TConsultaOP& TConfiguracoes::ConsultaOP()
{
    static TConsultaOP instancia;
    return instancia;
}

TConfiguracoes::TConsultaCentroDeTrabalho& TConfiguracoes::ConsultaCentroDeTrabalho()
{
    static TConsultaCentroDeTrabalho instancia;
    return instancia;
}

QString TConfiguracoes::NomeDoValor(TTipoDeApontamentoComPosto valor)
{
    // at() throws std::out_of_range for a number outside the enum instead of reading past the
    // array.
    return NomesApontamento.at(size_t(valor));
}

QString TConfiguracoes::NomeDoValor(TTipoFiltragemDeOP valor)
{
    return NomesFiltragem.at(size_t(valor));
}

TConfiguracoes::TTipoDeApontamentoComPosto TConfiguracoes::TipoDeApontamentoComPostoDoNome(const QString& nome)
{
    return TTipoDeApontamentoComPosto(IndiceDoNome(NomesApontamento, nome));
}

TConfiguracoes::TTipoFiltragemDeOP TConfiguracoes::TipoFiltragemDeOPDoNome(const QString& nome)
{
    return TTipoFiltragemDeOP(IndiceDoNome(NomesFiltragem, nome));
}

void TConfiguracoes::Carregar()
{
    Bracket bracket;
    TCadastroDeCiclo& cadastro = CadastroDeCiclo();
    cadastro.MostrarCampoPostoDeTrabalho =
        TArquivoINI::Ler_Boolean(SecaoCadastro, QStringLiteral("MostrarCampoPostoDeTrabalho"), false);
    // A missing key reads as the first value's name, and an unrecognized one maps to index 0, so
    // either way the result is tapApontarPeloSetorDoPosto.
    cadastro.TipoDeApontamentoComPosto = TipoDeApontamentoComPostoDoNome(TArquivoINI::Ler(
        SecaoCadastro, QStringLiteral("TipoDeApontamentoComPosto"), NomeDoValor(tapApontarPeloSetorDoPosto)));
    ConsultaOP().TipoDeFiltragem = TipoFiltragemDeOPDoNome(
        TArquivoINI::Ler(SecaoConsultaOP, QStringLiteral("TipoDeConsultaDeOP"), NomeDoValor(fopCodigoEDescricao)));
    TConsultaCentroDeTrabalho& centro = ConsultaCentroDeTrabalho();
    centro.CodigoDoUnicoCentroDisponivel =
        TArquivoINI::Ler_Integer(SecaoCentro, QStringLiteral("CodigoDoUnicoCentroDisponivel"), 0);
    // The key text must stay identical to the one Gravar and the 5.1 version step use, or the
    // stored value is not found and false is read.
    centro.PermitirSetorComoCentroDeTrabalho =
        TArquivoINI::Ler_Boolean(SecaoCentro, QStringLiteral("PermitirSetorComoCentroDeDrabalho"), false);
    centro.PermitirProcessoComoCentroDeTrabalho =
        TArquivoINI::Ler_Boolean(SecaoCentro, QStringLiteral("PermitirProcessoComoCentroDeTrabalho"), false);
}

void TConfiguracoes::Gravar()
{
    Bracket bracket;
    const TCadastroDeCiclo& cadastro = CadastroDeCiclo();
    const TConsultaCentroDeTrabalho& centro = ConsultaCentroDeTrabalho();
    TArquivoINI::Gravar(SecaoCadastro, QStringLiteral("MostrarCampoPostoDeTrabalho"),
                        cadastro.MostrarCampoPostoDeTrabalho);
    TArquivoINI::Gravar(SecaoCadastro, QStringLiteral("TipoDeApontamentoComPosto"),
                        NomeDoValor(cadastro.TipoDeApontamentoComPosto));
    TArquivoINI::Gravar(SecaoConsultaOP, QStringLiteral("TipoDeConsultaDeOP"),
                        NomeDoValor(ConsultaOP().TipoDeFiltragem));
    TArquivoINI::Gravar(SecaoCentro, QStringLiteral("CodigoDoUnicoCentroDisponivel"),
                        centro.CodigoDoUnicoCentroDisponivel);
    TArquivoINI::Gravar(SecaoCentro, QStringLiteral("PermitirSetorComoCentroDeDrabalho"),
                        centro.PermitirSetorComoCentroDeTrabalho);
    TArquivoINI::Gravar(SecaoCentro, QStringLiteral("PermitirProcessoComoCentroDeTrabalho"),
                        centro.PermitirProcessoComoCentroDeTrabalho);
}
