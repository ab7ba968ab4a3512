/*
 * Builds and tears down the program's data modules and services, and routes the drawer items and
 * destinations to screens. The constructor creates the connection module first and registers it
 * globally, then opens the local database and builds the other modules on it. It updates the
 * database, loads settings and fills the shared services object. The destructor reverses this,
 * closing screens before the modules they use. Drawer clicks run through TGuardaEventos::Executar
 * and open screens with the home screen as origin.
 */
#include "UPrincipal.h"

#include "ClassCaixasDeDialogos.h"
#include "ClassConfigApp.h"
#include "ClassConfiguracoes.h"
#include "ClassControladorVersao.h"
#include "ClassSecaoAtual.h"
#include "ClassSenhaLembrada.h"
#include "Consultas.h"
#include "LocalDatabase.h"
#include "ModulosQml.h"
#include "UDMPerfilAcesso.h"
#include "UDMPrincipal.h"
#include "UHome.h"
#include "UListaPerfis.h"
#include "ULogin.h"

#include <QGuiApplication>

TFPrincipal::TFPrincipal(QObject* parent) : TFPaiPrincipal(parent)
{
    FDMConexao = std::make_unique<TDMConexao>();
    SetDMConexao(FDMConexao.get());
    FDMConexao->SetAguarde(this);
    FConLocal = std::make_unique<LocalDatabase>();
    FDMPerfilAcesso = std::make_unique<TDMPerfilAcesso>(*FConLocal);
    FDMPrincipal = std::make_unique<TDMPrincipal>(*FConLocal);

    TControladorVersaoApontamento(*FConLocal).Atualizar();
    TSenhaLembrada::MigrarSenhaDoArquivoIni();
    TConfiguracoes::Carregar();

    // The lookup service, in its place in the start-up order.
    FConsultas = CriarServicoConsultas(Servicos());

    // Filled only after every module exists, so no screen can find a null entry; FDestinos is this
    // form, through its IDestinos base.
    TServicos& s = Servicos();
    s.FDestinos = this;
    s.FDMConexao = FDMConexao.get();
    s.FConLocal = FConLocal.get();
    s.FDMPerfilAcesso = FDMPerfilAcesso.get();
    s.FDMPrincipal = FDMPrincipal.get();
    s.FConsultas = FConsultas.get();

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
    // Clears the global connection only if it still points at this form's module, so any other
    // registration is left alone.
    if (::DMConexao() == FDMConexao.get())
        SetDMConexao(nullptr);
}

void TFPrincipal::FormShow()
{
    TGuardaEventos::Executar([this] { MostrarLogin(nullptr); });
}

void TFPrincipal::MostrarLogin(TFPai* Origem)
{
    MostrarForm<TFLogin>(Referencia<TFLogin>(), Origem);
}

void TFPrincipal::MostrarHome()
{
    MostrarForm<TFHome>(Referencia<TFHome>(), nullptr);
}

void TFPrincipal::MostrarPerfis(TFPai* Origem)
{
    // Carregar runs on every call, after the list form is shown.
    auto* lista = MostrarForm<TFListaPerfis>(Referencia<TFListaPerfis>(), Origem);
    lista->Carregar();
}

void TFPrincipal::ItemMenuHomeClick()
{
    TGuardaEventos::Executar([this] {
        TFPai* home = Instancia<TFHome>();
        MostrarForm<TFHome>(Referencia<TFHome>(), home);
    });
}

void TFPrincipal::itemMenuPerfisAcessoClick()
{
    TGuardaEventos::Executar([this] { MostrarPerfis(Instancia<TFHome>()); });
}

void TFPrincipal::lbiSairClick()
{
    TGuardaEventos::Executar([this] { MostrarLogin(Instancia<TFHome>()); });
}
