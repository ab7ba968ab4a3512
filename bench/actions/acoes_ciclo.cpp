// The cycle services' actions: what the cycle screens ask of the data module when the operator taps.
#include "AcoesDeOperador.h"

#include <ERP.Item.h>
#include <ERP.PCP.MotivoAjusteDeMaquina.h>

namespace {

// Reason text sent with code 6 by both interruption actions, so they start the same kind of
// interruption.
const QString FaltaDeMaterial = QStringLiteral("FALTA DE MATERIAL");

// Starts a machine adjustment with item code 14, reason code 9 and a null third argument.
// start_adjustment times this call, and finish_adjustment runs it untimed so that it has an
// adjustment to finish. The item and reason are locals, so their addresses are only valid during
// the call.
void IniciarAjuste(TDMCiclo& dm)
{
    TItem item;
    item.SetCodigo(14);
    TMotivoAjusteDeMaquina motivo;
    motivo.SetCodigo(9);
    dm.IniciarAjusteDeMaquina(&item, &motivo, nullptr);
}

// A started cycle with 200 items, made once and shared by the runs of one action.
struct TCicloGrande
{
    // Null until the first Preparar; after that, the module that started the large cycle. Codigo
    // stays 0 until then.
    std::shared_ptr<TDMCiclo> Modulo;
    int32_t Codigo = 0;

    // Only the first call builds the 200-item cycle; later runs of the same action get the same
    // module back. The shared capture holds both for as long as the registration lives.
    TDMCiclo& Preparar(TBancada& b)
    {
        if (!Modulo) {
            Modulo = b.NovoModulo();
            Codigo = b.CicloIniciado(*Modulo, 200, 2);
        }
        return *Modulo;
    }
};

// The large cycle is made once, but each run opens it in a module of its own. So the timed
// AbrirRegistro fetches the whole record rather than finding it already loaded. A false result
// fails the run.
const bool abrir = RegistrarAcao(QStringLiteral("open_cycle_200_items"), {.IdasMax = 3, .Wan50MsMax = 300},
                                 [grande = std::make_shared<TCicloGrande>()](TBancada& b) {
                                     grande->Preparar(b);
                                     auto dm = b.NovoModulo();
                                     const int32_t codigo = grande->Codigo;
                                     // The shared_ptr is captured by value, so the module lives
                                     // until the run's execution is dropped.
                                     return TExecucaoDaAcao([dm, codigo] {
                                         if (!dm->AbrirRegistro(codigo))
                                             throw Exception(QStringLiteral("ciclo não encontrado"));
                                     });
                                 });

const bool iniciarInterrupcao =
    RegistrarAcao(QStringLiteral("start_interruption"), {.IdasMax = 2, .Wan50MsMax = 200}, [](TBancada& b) {
        auto dm = b.NovoModulo();
        // Each run starts a new cycle with 0 items, because starting an interruption changes the
        // cycle's state.
        b.CicloIniciado(*dm, 0);
        return TExecucaoDaAcao([dm] { dm->IniciarInterrupcao(6, FaltaDeMaterial, false); });
    });

const bool finalizarInterrupcao =
    RegistrarAcao(QStringLiteral("finish_interruption"), {.IdasMax = 2, .Wan50MsMax = 200}, [](TBancada& b) {
        auto dm = b.NovoModulo();
        b.CicloIniciado(*dm, 0);
        // The interruption is started during preparation, untimed, so the timed step is only the
        // finish.
        dm->IniciarInterrupcao(6, FaltaDeMaterial, false);
        return TExecucaoDaAcao([dm] { dm->FinalizarInterrupcao(); });
    });

const bool iniciarAjuste =
    RegistrarAcao(QStringLiteral("start_adjustment"), {.IdasMax = 2, .Wan50MsMax = 200}, [](TBancada& b) {
        auto dm = b.NovoModulo();
        b.CicloIniciado(*dm, 0);
        return TExecucaoDaAcao([dm] { IniciarAjuste(*dm); });
    });

const bool finalizarAjuste =
    RegistrarAcao(QStringLiteral("finish_adjustment"), {.IdasMax = 2, .Wan50MsMax = 200}, [](TBancada& b) {
        auto dm = b.NovoModulo();
        b.CicloIniciado(*dm, 0);
        IniciarAjuste(*dm);
        return TExecucaoDaAcao([dm] { dm->FinalizarAjusteDeMaquina(); });
    });

const bool finalizarCiclo =
    RegistrarAcao(QStringLiteral("finish_cycle_50_items"), {.IdasMax = 3, .Wan50MsMax = 200}, [](TBancada& b) {
        auto dm = b.NovoModulo();
        // The cycle is started with 50 items before the timed finish, so the finish works on a
        // filled cycle.
        b.CicloIniciado(*dm, 50, 2);
        // At the server's time, as the finish button does.
        return TExecucaoDaAcao([dm] { dm->FinalizarCiclo(0); });
    });

// The registration screen's save after the operator picked another sector: every item's and
// adjustment's forecast follows the new sector, and the cycle is sent.
const bool trocarSetor = RegistrarAcao(
    QStringLiteral("change_sector_200_items"), {.IdasMax = 2, .Wan50MsMax = 200},
    [grande = std::make_shared<TCicloGrande>(), setor = std::make_shared<int>(1)](TBancada& b) {
        TDMCiclo& dm = grande->Preparar(b);
        *setor = *setor % 13 + 1;
        // With the line above, the sector runs 2, 3, … 13 and then back to 2, because 13 % 13 + 1
        // = 1 is raised to 2. Two runs in a row never save the same value, so every save is a
        // change.
        if (*setor == 1)
            *setor = 2;
        // A raw pointer is enough here: the module is owned by `grande`, which the registration's
        // lambda keeps alive.
        TDMCiclo* modulo = &dm;
        const int novo = *setor;
        return TExecucaoDaAcao([modulo, novo] {
            // Edit, write the field, Post, then send. If ApplyUpdates(0) reports a non-zero count,
            // the run fails with the collected errors, one per line.
            TClientDataSet& c = modulo->CDSCadastro;
            c.Edit();
            c.FieldByName(QStringLiteral("SETOR_CICLOPCP"))->SetAsInteger(novo);
            c.Post();
            if (c.ApplyUpdates(0) != 0)
                throw Exception(c.ApplyErrors().join(QLatin1Char('\n')));
        });
    });

} // namespace
