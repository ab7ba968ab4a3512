#pragma once

#include "Variant.h"

#include <QString>

#include <functional>

class IDialogService;
class LocalDatabase;
class TClassConsulta_Pai;
class TClientDataSet;
class TDMConexao;
class TDMPerfilAcesso;
class TDMPrincipal;
class TFPai;
class TFPaiPrincipal;

// Positional parameters of a lookup query, and what the caller does with the rows it returns
// (positioned on the chosen row for Abrir, on the first for Executar).
using TArrayParametros = TVariantArray;
using TMetodoResultado = std::function<void(TClientDataSet& Resultado)>;

// The lookup service: every pick-from-a-list of the program. lookups/ implements it; the
// composition root (app/) creates it at start-up.
class IServicoConsultas
{
public:
    virtual ~IServicoConsultas() = default;
    // Shows the lookup screen over Origem; MetodoResultado runs when the operator picks a row.
    virtual void Abrir(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros, const QString& Condicionais,
                       const TMetodoResultado& MetodoResultado) = 0;
    // Runs the same query without a screen (fetch by a typed or scanned code).
    virtual void Executar(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros,
                          const QString& Condicionais, const TMetodoResultado& MetodoResultado) = 0;
};

// Destinations that cross screen folders (the login opens the home screen, the drawer the profile
// list, "Sair" the login); the main form in app/ knows every screen class and implements them.
class IDestinos
{
public:
    virtual ~IDestinos() = default;
    virtual void MostrarLogin(TFPai* Origem) = 0;
    virtual void MostrarHome() = 0;
    virtual void MostrarPerfis(TFPai* Origem) = 0;
};

// Everything a screen may use, handed by the main form to every screen it creates. The
// composition root fills it; a headless test fills only what its screens use.
class TServicos
{
public:
    explicit TServicos(TFPaiPrincipal& Navegacao) : FNavegacao(Navegacao) {}

    // Navigation between screens, the wait box and the drawer.
    [[nodiscard]] TFPaiPrincipal& Navegacao() const { return FNavegacao; }
    [[nodiscard]] IDestinos& Destinos() const { return Exigir(FDestinos, "Destinos"); }
    // The link to the application server and the session.
    [[nodiscard]] TDMConexao& DMConexao() const { return Exigir(FDMConexao, "DMConexao"); }
    // Connection profiles.
    [[nodiscard]] TDMPerfilAcesso& DMPerfilAcesso() const { return Exigir(FDMPerfilAcesso, "DMPerfilAcesso"); }
    // Stored configuration and system defaults.
    [[nodiscard]] TDMPrincipal& DMPrincipal() const { return Exigir(FDMPrincipal, "DMPrincipal"); }
    [[nodiscard]] LocalDatabase& conLocal() const { return Exigir(FConLocal, "conLocal"); }
    [[nodiscard]] IServicoConsultas& Consultas() const { return Exigir(FConsultas, "Consultas"); }
    // Message boxes (the program's dialog layer, or the scripted answers of a test).
    [[nodiscard]] IDialogService& Dialogos() const;

    IDestinos* FDestinos = nullptr;
    TDMConexao* FDMConexao = nullptr;
    TDMPerfilAcesso* FDMPerfilAcesso = nullptr;
    TDMPrincipal* FDMPrincipal = nullptr;
    LocalDatabase* FConLocal = nullptr;
    IServicoConsultas* FConsultas = nullptr;

private:
    template <class T>
    static T& Exigir(T* servico, const char* nome)
    {
        if (!servico)
            Ausente(nome);
        return *servico;
    }
    [[noreturn]] static void Ausente(const char* nome);

    TFPaiPrincipal& FNavegacao;
};
