/*
 * Builds the session and system configuration with every part they own already created, and keeps
 * the program's single session behind a global getter and setter.
 */
#include "ClassSecaoAtual.h"

TSConfigSistema::TSConfigSistema()
    : FTrabalhaComDetalhamento(std::make_unique<TSTrabalhaComDetalhamento>()),
      FStatus(std::make_unique<TSStatus>()),
      FConfigApontamento(std::make_unique<TConfigApontamento>())
{
}

TSConfigSistema::~TSConfigSistema() = default;

TSecaoAtual::TSecaoAtual()
    : FConexao(std::make_unique<TSConexao>()),
      FUsuario(std::make_unique<TSUsuario>()),
      FConfigSistema(std::make_unique<TSConfigSistema>()),
      FEmpresa(std::make_unique<TSEmpresa>()),
      FParametro(std::make_unique<TSParametro>())
{
}

TSecaoAtual::~TSecaoAtual() = default;

namespace {
std::unique_ptr<TSecaoAtual>& GlobalSecao()
{
    static std::unique_ptr<TSecaoAtual> secao;
    return secao;
}
} // namespace

TSecaoAtual* SecaoAtual()
{
    // Returns null until SetSecaoAtual is first given a session. Unlike ConfigApp, it never
    // creates one.
    return GlobalSecao().get();
}

void SetSecaoAtual(std::unique_ptr<TSecaoAtual> secao)
{
    // Destroys the previous session and all its parts, which invalidates every part pointer handed
    // out earlier.
    GlobalSecao() = std::move(secao);
}
