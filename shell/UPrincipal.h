#pragma once

#include "UDMConexao.h"
#include "UPaiPrincipal.h"

#include <functional>
#include <memory>

class LocalDatabase;
class TDMPerfilAcesso;
class TDMPrincipal;

// The main form: owns the data modules for the whole run, runs the start-up sequence and
// gives the drawer items their destinations.
class TFPrincipal : public TFPaiPrincipal, public IAguarde
{
    Q_OBJECT

public:
    // Lookup screens, built later, register the main form and their screen class through this.
    using TRegistroConsultas = std::function<void(TFPrincipal&)>;
    static void SetRegistroConsultas(TRegistroConsultas registro);

    // Start-up; a failure propagates and the program ends with its message.
    explicit TFPrincipal(QObject* parent = nullptr);
    ~TFPrincipal() override;

    // First show of the window: the login screen.
    void FormShow();

    [[nodiscard]] TDMConexao& DMConexao() const { return *FDMConexao; }
    [[nodiscard]] TDMPerfilAcesso& DMPerfilAcesso() const { return *FDMPerfilAcesso; }
    [[nodiscard]] TDMPrincipal& DMPrincipal() const { return *FDMPrincipal; }
    [[nodiscard]] LocalDatabase& conLocal() const { return *FConLocal; }

    using TFPaiPrincipal::AbrirAguarde;
    void AbrirAguarde() override { TFPaiPrincipal::AbrirAguarde(); }
    void FecharAguarde() override { TFPaiPrincipal::FecharAguarde(); }

    void ItemMenuHomeClick() override;
    void itemMenuPerfisAcessoClick() override;
    void lbiSairClick() override;

private:
    std::unique_ptr<TDMConexao> FDMConexao;
    std::unique_ptr<LocalDatabase> FConLocal;
    std::unique_ptr<TDMPerfilAcesso> FDMPerfilAcesso;
    std::unique_ptr<TDMPrincipal> FDMPrincipal;
};
