/*
 * Builds the main form's data modules and runs the start-up steps: version update, password
 * migration, settings load, lookup registration, then app configuration. The destructor undoes
 * this in reverse, freeing screens before the modules they use. Drawer handlers wrap their
 * navigation in TGuardaEventos::Executar.
 */
#include "UPrincipal.h"

#include "ClassCaixasDeDialogos.h"
#include "ClassConfigApp.h"
#include "ClassConfiguracoes.h"
#include "ClassControladorVersao.h"
#include "ClassSecaoAtual.h"
#include "ClassSenhaLembrada.h"
#include "LocalDatabase.h"
#include "UDMPerfilAcesso.h"
#include "UDMPrincipal.h"
#include "UHome.h"
#include "UListaPerfis.h"
#include "ULogin.h"

#include <QGuiApplication>

namespace {

// A function-local static is built on first use, so a SetRegistroConsultas call made before this
// form exists still has an object to fill.
TFPrincipal::TRegistroConsultas& RegistroConsultas()
{
    static TFPrincipal::TRegistroConsultas registro;
    return registro;
}

} // namespace

void TFPrincipal::SetRegistroConsultas(TRegistroConsultas registro)
{
    RegistroConsultas() = std::move(registro);
}

TFPrincipal::TFPrincipal(QObject* parent) : TFPaiPrincipal(parent)
{
    FDMConexao = std::make_unique<TDMConexao>();
    SetDMConexao(FDMConexao.get());
    FDMConexao->SetAguarde(this);
    FConLocal = std::make_unique<LocalDatabase>();
    // Both modules take the local database by reference, so FConLocal must be created before them.
    // Member order also destroys them before it.
    FDMPerfilAcesso = std::make_unique<TDMPerfilAcesso>(*FConLocal);
    FDMPrincipal = std::make_unique<TDMPrincipal>(*FConLocal);

    TControladorVersaoApontamento(*FConLocal).Atualizar();
    TSenhaLembrada::MigrarSenhaDoArquivoIni();
    TConfiguracoes::Carregar();

    // Registration is optional; an empty function is skipped.
    if (RegistroConsultas())
        RegistroConsultas()(*this);

    auto config = std::make_unique<TConfigApp>();
    config->SetHabilitaApontPorPeca(false);
    config->SetHabilitaApontPotCiclo(true);
    config->SetPreencheQtdePrevAoAltItem(true);
    SetConfigApp(std::move(config));
}

TFPrincipal::~TFPrincipal()
{
    // Screens go first: they use the modules below.
    DestruirForms();
    SetSecaoAtual(nullptr);
    SetConfigApp(nullptr);
    FDMConexao->SetAguarde(nullptr);
    // The global connection is cleared only while it still points at this form's module.
    if (::DMConexao() == FDMConexao.get())
        SetDMConexao(nullptr);
}

void TFPrincipal::FormShow()
{
    TGuardaEventos::Executar([this] { MostrarForm<TFLogin>(Referencia<TFLogin>(), nullptr); });
}

void TFPrincipal::ItemMenuHomeClick()
{
    TGuardaEventos::Executar([this] {
        // The current home instance, or null when none exists, is the origin of the navigation.
        TFPai* home = Instancia<TFHome>();
        MostrarForm<TFHome>(Referencia<TFHome>(), home);
    });
}

void TFPrincipal::itemMenuPerfisAcessoClick()
{
    TGuardaEventos::Executar([this] {
        // The list comes back as the shown instance, whether it was newly created or reused, and
        // is loaded after it is shown.
        TFListaPerfis* lista = MostrarForm<TFListaPerfis>(Referencia<TFListaPerfis>(), Instancia<TFHome>());
        lista->Carregar();
    });
}

void TFPrincipal::lbiSairClick()
{
    TGuardaEventos::Executar([this] { MostrarForm<TFLogin>(Referencia<TFLogin>(), Instancia<TFHome>()); });
}
