// The registration screen's actions: the presenter driven headless, as the operator's taps reach it.
#include "AcoesDeOperador.h"

#include <ClassConfiguracoes.h>
#include <ClassControladorVersao.h>
#include <ERP.PCP.CicloDeProducao.h>
#include <LocalDatabase.h>
#include <ServicoConsultas.h>
#include <Servicos.h>
#include <UDMPrincipal.h>
#include <UFCad_CicloProdutivo.h>
#include <UHome.h>
#include <UPaiPrincipal.h>

#include <QPointer>
#include <QTemporaryDir>

namespace {

// A main form with the home screen, from which registrations are opened, and the services the
// registration uses: the lookup service and the device's stored defaults (in a scratch folder).
struct TTelas
{
    // Scratch folder for the device's local database, removed when TTelas is destroyed.
    QTemporaryDir Pasta;
    // Members are destroyed in reverse order: Consultas, Principal and DMPrincipal go before the
    // local database is closed, and that closes before the folder is removed.
    std::unique_ptr<LocalDatabase> Local;
    std::unique_ptr<TDMPrincipal> DMPrincipal;
    std::unique_ptr<TFPaiPrincipal> Principal;
    std::unique_ptr<TServicoConsultas> Consultas;
    // Not owned here; the main form shows and holds it.
    TFHome* Home = nullptr;

    // The first call builds the main form and its services once; later calls reuse them.
    TFCad_CicloProdutivo* NovoCadastro()
    {
        if (!Principal) {
            // These settings are made before any screen is created, so the registration is built
            // with them.
            TConfiguracoes::CadastroDeCiclo().MostrarCampoPostoDeTrabalho = false;
            TConfiguracoes::ConsultaCentroDeTrabalho().PermitirSetorComoCentroDeTrabalho = true;
            TConfiguracoes::ConsultaCentroDeTrabalho().PermitirProcessoComoCentroDeTrabalho = true;
            Local = std::make_unique<LocalDatabase>(Pasta.filePath(QString::fromLatin1(LocalDatabase::FileName)));
            // The local database is brought up to date before the main data module opens it.
            TControladorVersaoApontamento(*Local).Atualizar();
            DMPrincipal = std::make_unique<TDMPrincipal>(*Local);
            Principal = std::make_unique<TFPaiPrincipal>();
            Consultas = std::make_unique<TServicoConsultas>(Principal->Servicos());
            Principal->Servicos().FConLocal = Local.get();
            Principal->Servicos().FDMPrincipal = DMPrincipal.get();
            Principal->Servicos().FConsultas = Consultas.get();
            Home = Principal->MostrarForm<TFHome>(Principal->Referencia<TFHome>(), nullptr);
        }
        // Home is shown again on every call, so each registration is opened from home with Home as
        // its parent.
        Principal->MostrarForm<TFHome>(Principal->Referencia<TFHome>(), nullptr);
        return Principal->MostrarForm<TFCad_CicloProdutivo>(Home->FCad_CicloProdutivo, Home);
    }
};

// The captures are shared_ptrs, so every copy of the preparation shares one set of screens and one
// run counter across runs.
const bool sairDoSetor = RegistrarAcao(
    QStringLiteral("leave_sector_field"), {.IdasMax = 2},
    [telas = std::make_shared<TTelas>(), vez = std::make_shared<int>(0)](TBancada&) {
        // The registration still held by Home is reused; otherwise a new one is opened.
        TFCad_CicloProdutivo* t = telas->Home && telas->Home->FCad_CicloProdutivo
                                      ? static_cast<TFCad_CicloProdutivo*>(telas->Home->FCad_CicloProdutivo.data())
                                      : telas->NovoCadastro();
        // A code other than the one shown, so the sector, its defaults and the sequence are all asked.
        const int setor = (*vez)++ % 13 + 1;
        // Entering the field and typing the code are set-up and are not timed. Only leaving the
        // field is measured.
        t->EventoGenericoEditEnter(t->EdtSetorProcesso);
        t->EdtSetorProcesso->SetText(QString::number(setor));
        return TExecucaoDaAcao([t, setor] {
            t->EventoGenericoEditExit(t->EdtSetorProcesso);
            // A sector that was not applied fails the run instead of giving a misleading time.
            if (t->CicloProdutivo()->CentroDeTrabalho()->Codigo() != setor)
                throw Exception(QStringLiteral("o setor não foi aplicado"));
        });
    });

// Each preparation opens a registration and fills sector, order, lot, dates and two people. The
// timed part is only the advance tap, which must leave the cycle with a code other than 0.
const bool iniciarCiclo = RegistrarAcao(
    QStringLiteral("start_cycle"), {.IdasMax = 3}, [telas = std::make_shared<TTelas>()](TBancada& b) {
        TFCad_CicloProdutivo* t = telas->NovoCadastro();
        TCicloProdutivo* c = t->CicloProdutivo();
        c->CentroDeTrabalho()->SetCodigo(1);
        c->OrdemDeProducao()->SetCodigo(1);
        c->Lote()->SetCodigo(1);
        c->SetDataDeExecucao(b.Dia);
        c->SetDataPrevista(b.Dia);
        c->SetQuantidadeDePessoas(2);
        return TExecucaoDaAcao([t, c] {
            t->BarraNavegacaoCadParte1sbtnAvancarClick();
            if (c->Codigo() == 0)
                throw Exception(QStringLiteral("o ciclo não foi gravado"));
        });
    });

} // namespace
