/*
 * Implements copying between profile objects through TClassePai's GetInstancia and Assign. Each
 * Assign first lets the base class copy its part, then checks with dynamic_cast that Source really
 * is the same class, throwing an Exception that names both types when it is not, and finally
 * copies the class's own fields.
 */
#include "ClassPerfilConexao.h"

#include <Exceptions.h>

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace {

QString NomeDaClasse(const std::type_info& tipo)
{
    int status = 0;
    // A failed demangle leaves nome null or status nonzero, so the raw name from type_info is
    // used; free accepts the null.
    char* nome = abi::__cxa_demangle(tipo.name(), nullptr, nullptr, &status);
    QString resultado = QString::fromLatin1(status == 0 && nome ? nome : tipo.name());
    std::free(nome);
    return resultado;
}

template <class T>
const T& ConferirTipo(const TClassePai& Source, const char* nomeProprio)
{
    const T* origem = dynamic_cast<const T*>(&Source);
    // typeid on the reference gives Source's dynamic type, so the message names the object's real
    // class.
    if (!origem)
        throw Exception(QStringLiteral("Um objeto do tipo %1 não pode ser asssinado por um objeto do tipo %2")
                            .arg(QString::fromLatin1(nomeProprio), NomeDaClasse(typeid(Source))));
    return *origem;
}

} // namespace

std::unique_ptr<TClassePai> TConfiguracoesApontamento::GetInstancia() const
{
    return std::make_unique<TConfiguracoesApontamento>();
}

void TConfiguracoesApontamento::Assign(const TClassePai& Source)
{
    TClassePai::Assign(Source);
    const auto& origem = ConferirTipo<TConfiguracoesApontamento>(Source, "TConfiguracoesApontamento");
    FSetorUnico = origem.FSetorUnico;
    FPostoUnico = origem.FPostoUnico;
    FFiltrarOpPorCodigo = origem.FFiltrarOpPorCodigo;
    FFiltrarOpPorLote = origem.FFiltrarOpPorLote;
    FFiltrarOpPorReferencia = origem.FFiltrarOpPorReferencia;
    FFiltrarOPPorTurno = origem.FFiltrarOPPorTurno;
    FTurnoUnicoOP = origem.FTurnoUnicoOP;
}

std::unique_ptr<TClassePai> TPerfilConexao::GetInstancia() const
{
    return std::make_unique<TPerfilConexao>();
}

void TPerfilConexao::Assign(const TClassePai& Source)
{
    TClassePai::Assign(Source);
    const auto& origem = ConferirTipo<TPerfilConexao>(Source, "TPerfilConexao");
    // Assigning a profile to itself stops here, after the base copy.
    if (&origem == this)
        return;
    FCodigo = origem.FCodigo;
    FDescricao = origem.FDescricao;
    FServidor = origem.FServidor;
    FPorta = origem.FPorta;
    FEmpresa = origem.FEmpresa;
    FUsuario = origem.FUsuario;
    FSenha = origem.FSenha;
    // The restrictions go into this profile's own object, created if needed, so two profiles never
    // share one.
    if (origem.FConfiguracoesApontamento)
        ConfiguracoesApontamento().Assign(*origem.FConfiguracoesApontamento);
    else
        FConfiguracoesApontamento.reset();
}

TConfiguracoesApontamento& TPerfilConexao::ConfiguracoesApontamento()
{
    if (!FConfiguracoesApontamento)
        FConfiguracoesApontamento = std::make_unique<TConfiguracoesApontamento>();
    return *FConfiguracoesApontamento;
}
