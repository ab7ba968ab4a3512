/*
 * Declares the plain value holders that make up the signed-in session. SECAO_CAMPO generates each
 * field together with its getter and setter. A field holds its declared default until its setter
 * runs. TSConfigSistema and TSecaoAtual own their parts through unique_ptr and hand out raw
 * pointers. Those pointers are never null, because each constructor creates every part, and they
 * stay valid only while the owning object lives.
 */
#pragma once

#include "DateTime.h"

#include <QString>

#include <memory>

// A field F<Name> with its read property <Name>() and its setter Set<Name>().
#define SECAO_CAMPO(Tipo, Nome, Padrao)                                                                               \
public:                                                                                                               \
    [[nodiscard]] Tipo Nome() const { return F##Nome; }                                                               \
    void Set##Nome(const Tipo& valor) { F##Nome = valor; }                                                            \
                                                                                                                      \
private:                                                                                                              \
    Tipo F##Nome = Padrao;

enum class TSTipoConexao
{
    OFFLINE,
    // A new session starts as ONLINE.
    ONLINE,
};

class TSConexao
{
    SECAO_CAMPO(QString, Servidor, {})
    SECAO_CAMPO(int, Porta, 0)
    SECAO_CAMPO(QString, GUID, {})
    SECAO_CAMPO(TSTipoConexao, TipoConexao, TSTipoConexao::ONLINE)
};

class TSUsuario
{
    // Perfil and Codigo hold -1 until they are set, unlike the company Codigo, which starts at 0.
    SECAO_CAMPO(int, Perfil, -1)
    SECAO_CAMPO(int, Codigo, -1)
    SECAO_CAMPO(QString, Nome, {})
    SECAO_CAMPO(QString, NomeCompleto, {})
    SECAO_CAMPO(QString, Setores, {})
    SECAO_CAMPO(TDateTime, DataProducao, 0.0)
};

class TSEmpresa
{
    SECAO_CAMPO(int, Codigo, 0)
    SECAO_CAMPO(QString, NomeEmpresa, {})
    SECAO_CAMPO(QString, Razaosocial, {})
    SECAO_CAMPO(QString, NomeFantasia, {})
    SECAO_CAMPO(QString, CNPJ, {})
};

class TSTrabalhaComDetalhamento
{
    SECAO_CAMPO(bool, Variacao, false)
    SECAO_CAMPO(bool, Cor, false)
    SECAO_CAMPO(bool, Acabamento, false)
    SECAO_CAMPO(bool, Grade, false)
};

// The ERP's status codes; the odd spellings are the names the rest of the program uses.
class TSStatus
{
    // Every status code holds -1 until it is set. The names must stay spelled exactly as they are,
    // because the generated getters and setters are called by these names.
    SECAO_CAMPO(int, Inaivo, -1)
    SECAO_CAMPO(int, Listanegra, -1)
    SECAO_CAMPO(int, ClieneEncerrado, -1)
    SECAO_CAMPO(int, PedidoPendente, -1)
    SECAO_CAMPO(int, PedidoRecepcao, -1)
    SECAO_CAMPO(int, PedidoCanceladoParcialmente, -1)
    SECAO_CAMPO(int, PedidoCancelado, -1)
    SECAO_CAMPO(int, PedidoLiberaDeBloqueio, -1)
    SECAO_CAMPO(int, PedidoEmCarga, -1)
    SECAO_CAMPO(int, PedidoFaturadoParcialmente, -1)
    SECAO_CAMPO(int, PedidoFaturado, -1)
    SECAO_CAMPO(int, PedidoLiberadoParaTransporte, -1)
    SECAO_CAMPO(int, PedidoEntregue, -1)
    SECAO_CAMPO(int, PedidoEncaminhadoParaProducao, -1)
    SECAO_CAMPO(int, PedidoNFECompatilhadaComOrgao, -1)
    SECAO_CAMPO(int, FaturamentoSolicitado, -1)
    SECAO_CAMPO(int, FaturamentoPendente, -1)
};

class TConfigApontamento
{
    SECAO_CAMPO(bool, UtilizaSetorUnico, false)
    SECAO_CAMPO(bool, UtilizaPostoUnico, false)
    SECAO_CAMPO(int, CodigoSetorUnico, 0)
    SECAO_CAMPO(int, CodigoPostoUnico, 0)
    SECAO_CAMPO(bool, AvisaDetIncompativel, true)
    SECAO_CAMPO(bool, FiltrarTurno, false)
    SECAO_CAMPO(int, TurnoUnico, 0)
};

class TSConfigSistema
{
public:
    TSConfigSistema();
    ~TSConfigSistema();
    // These return non-owning pointers. Callers must not delete them or keep them beyond the life
    // of this object.
    [[nodiscard]] TSTrabalhaComDetalhamento* TrabalhaComDetalhamento() const { return FTrabalhaComDetalhamento.get(); }
    [[nodiscard]] TSStatus* Status() const { return FStatus.get(); }
    [[nodiscard]] TConfigApontamento* ConfigApontamento() const { return FConfigApontamento.get(); }

    // The macro leaves access at private, so any public member added after a SECAO_CAMPO line must
    // restate public.
    SECAO_CAMPO(int, EmpresaUnicaApp, 0)

private:
    std::unique_ptr<TSTrabalhaComDetalhamento> FTrabalhaComDetalhamento;
    std::unique_ptr<TSStatus> FStatus;
    std::unique_ptr<TConfigApontamento> FConfigApontamento;
};

class TSParametro
{
    SECAO_CAMPO(int, QualificacaoExtra, 0)
};

// The session of the signed-in user: what the login screen filled and, after sign-in, what the
// server described. It owns its parts. It never holds the password: sign-in takes the credentials
// as arguments (TDMConexao::ConectarServidorAplicacao).
class TSecaoAtual
{
public:
    TSecaoAtual();
    ~TSecaoAtual();
    // Not copyable: each part belongs to exactly one session.
    TSecaoAtual(const TSecaoAtual&) = delete;
    TSecaoAtual& operator=(const TSecaoAtual&) = delete;

    // Each part pointer dies with the session, which SetSecaoAtual destroys on replacement. Fetch
    // it again after a new sign-in rather than keeping it.
    [[nodiscard]] TSConexao* Conexao() const { return FConexao.get(); }
    [[nodiscard]] TSUsuario* Usuario() const { return FUsuario.get(); }
    [[nodiscard]] TSConfigSistema* ConfigSistema() const { return FConfigSistema.get(); }
    [[nodiscard]] TSEmpresa* Empresa() const { return FEmpresa.get(); }
    [[nodiscard]] TSParametro* Parametro() const { return FParametro.get(); }

    // Sistema holds -1 until it is set.
    SECAO_CAMPO(int, Sistema, -1)
    SECAO_CAMPO(QString, Companhia, {})

private:
    std::unique_ptr<TSConexao> FConexao;
    std::unique_ptr<TSUsuario> FUsuario;
    std::unique_ptr<TSConfigSistema> FConfigSistema;
    std::unique_ptr<TSEmpresa> FEmpresa;
    std::unique_ptr<TSParametro> FParametro;
};

#undef SECAO_CAMPO

// The one session of the program (UI thread only); null before the first sign-in attempt.
[[nodiscard]] TSecaoAtual* SecaoAtual();
// Replaces the session, freeing the previous one.
void SetSecaoAtual(std::unique_ptr<TSecaoAtual> secao);
