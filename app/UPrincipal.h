#pragma once

#include "UDMConexao.h"
#include "UPaiPrincipal.h"

#include <memory>

class LocalDatabase;
class TDMPerfilAcesso;
class TDMPrincipal;

// The main form and composition root: owns the data modules and the services for the whole run,
// runs the start-up sequence, hands every screen the services object and gives the drawer items
// and the cross-folder destinations their screens.
class TFPrincipal : public TFPaiPrincipal, public IAguarde, public IDestinos
{
    Q_OBJECT

public:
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

    void MostrarLogin(TFPai* Origem) override;
    void MostrarHome() override;
    void MostrarPerfis(TFPai* Origem) override;

    void ItemMenuHomeClick() override;
    void itemMenuPerfisAcessoClick() override;
    void lbiSairClick() override;

private:
    std::unique_ptr<TDMConexao> FDMConexao;
    std::unique_ptr<LocalDatabase> FConLocal;
    std::unique_ptr<TDMPerfilAcesso> FDMPerfilAcesso;
    std::unique_ptr<TDMPrincipal> FDMPrincipal;
    std::unique_ptr<IServicoConsultas> FConsultas;
};
