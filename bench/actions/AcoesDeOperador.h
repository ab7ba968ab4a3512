#pragma once
// The operator-actions benchmark (`bench/run actions`): every action an operator waits for, timed and
// its server round trips counted (HTTP requests the client sends), on loopback and through a relay
// that holds every byte 25 ms each way. One line per action:
//
//   action <name>: round_trips=<n> loopback_ms=<x> wan50_ms=<y>
//
// Adding an action: put a .cpp in bench/actions (the folder's sources all join the benchmark) with
//
//   static const bool registrada = RegistrarAcao("start_interruption", {.IdasMax = 2}, [](TBancada& b) {
//       auto dm = b.NovoModulo();                 // everything here is set-up: not timed, not counted
//       b.CicloIniciado(*dm, 0);
//       return TExecucaoDaAcao([dm] { dm->IniciarInterrupcao(6, "FALTA DE MATERIAL", false); });
//   });
//
// The preparation runs before every measured run and returns what is measured: only that function is
// timed and counted. A preparation may keep state between runs in variables its lambda captures.
// A screen's presenter is driven the same way: build it in the preparation, act on it in the run.

#include <CicloNoServidor.h>
#include <UDMMobileCadPCP_CicloProdutivo.h>

#include <DateTime.h>

#include <QString>

#include <functional>
#include <memory>

using TDMCiclo = TDMMobileCadPCP_CicloProdutivo;
using TExecucaoDaAcao = std::function<void()>;

// What an action finds ready: a real erp-appserver with the demo data and the program's connection
// module signed in to it (the session's server: TDMConexao, ServidorDaSecao(), SecaoAtual()).
class TBancada
{
public:
    explicit TBancada(CicloNoServidor& ambiente) : Ambiente(ambiente) {}

    CicloNoServidor& Ambiente;
    // The day of the benchmark's cycles.
    const TDateTime Dia = EncodeDate(2026, 12, 20);

    // A cycle module on the session's server, as a screen holds it.
    [[nodiscard]] std::shared_ptr<TDMCiclo> NovoModulo() const;
    // A new cycle (sector 1, order 1) with `itens` production records sent, started at 00:00 and
    // loaded in dm; returns its code.
    int32_t CicloIniciado(TDMCiclo& dm, int itens, int32_t formula = 0) const;
};

// Limits an action is held to; 0: none. Over a limit the benchmark says so (and exits with 1).
struct TLimitesDaAcao
{
    int IdasMax = 0;
    double Wan50MsMax = 0;
    // Another action of the run taken as this one's baseline: its times' ratio is printed too, and
    // held to RazaoMax when that is set.
    const char* Base = nullptr;
    double RazaoMax = 0;
};

using TPreparoDaAcao = std::function<TExecucaoDaAcao(TBancada&)>;

// Adds an action to the benchmark; returns true so that it can initialise a static.
bool RegistrarAcao(const QString& nome, TLimitesDaAcao limites, TPreparoDaAcao preparo);

struct TAcaoRegistrada
{
    QString Nome;
    TLimitesDaAcao Limites;
    TPreparoDaAcao Preparo;
};
[[nodiscard]] const std::vector<TAcaoRegistrada>& AcoesRegistradas();
// Lets go of the actions and what their preparations hold (screens, local databases) while the
// application still runs; main calls it before it returns.
void EsquecerAcoes();
