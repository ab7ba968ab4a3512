// Wall time and server round trips of the cycle operations an operator waits for. The baseline is
// one bare round trip (the server's clock) measured in the same run.
#include "CicloNoServidor.h"

#include <QCoreApplication>

#include <chrono>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using TDM = TDMMobileCadPCP_CicloProdutivo;

// The environment is created on first use and never deleted, so every benchmark in the run shares
// one server and one counted connection.
CicloNoServidor& Ambiente()
{
    static auto* ambiente = new CicloNoServidor;
    return *ambiente;
}

const TDateTime Dia = EncodeDate(2026, 12, 15);

// Milliseconds of one bare round trip, measured first; the other figures are also given as its multiples.
double RoundTripMs = 0;

// Adds up milliseconds only between Iniciar and Parar, so setup and paused work never enter the
// average; each Parar must follow its own Iniciar.
class TCronometro
{
public:
    void Iniciar() { m_inicio = std::chrono::steady_clock::now(); }
    void Parar()
    {
        m_total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_inicio).count();
        ++m_vezes;
    }
    void Relatar(benchmark::State& state, int idas) const
    {
        // The average of the timed runs, or 0 when none ran, which avoids a division by zero. For
        // example, 3 runs totalling 30 ms give 10 ms, and against a 2 ms round trip the multiple
        // is 5.
        const double ms = m_vezes ? m_total / m_vezes : 0;
        state.counters["idas_e_voltas"] = idas;
        state.counters["ms_medidos"] = ms;
        // The multiple is reported only once BM_IdaEVoltaAoServidor has set RoundTripMs, so that
        // benchmark has to run earlier in the same process.
        if (RoundTripMs > 0)
            state.counters["x_ida_e_volta"] = ms / RoundTripMs;
    }
    [[nodiscard]] double Media() const { return m_vezes ? m_total / m_vezes : 0; }

private:
    std::chrono::steady_clock::time_point m_inicio;
    double m_total = 0;
    int m_vezes = 0;
};

// Creates a cycle on Dia, opens it, starts it at 08:00 and adds itens production items with
// quantities 10 to 16 by i % 7 (item 7 gets 10, item 8 gets 11). The items reach the server in one
// apply, made only when there is at least one.
int32_t CicloIniciadoComItens(TDM& dm, int itens)
{
    CicloNoServidor& a = Ambiente();
    const int32_t codigo = a.NovoCiclo(dm, Dia, 1);
    (void)dm.AbrirRegistro(codigo);
    dm.IniciarCiclo(Dia + EncodeTime(8, 0, 0, 0));
    for (int i = 1; i <= itens; ++i)
        a.InserirItem(dm, TDM::pcsProducao, i, 10 + i % 7);
    if (itens > 0)
        dm.AplicarAlteracoesDetalhe(dm.CDSItensProduzidos);
    return codigo;
}

void BM_IdaEVoltaAoServidor(benchmark::State& state)
{
    TServidorCicloContado& s = *Ambiente().Contado;
    TCronometro c;
    for (auto _ : state) {
        c.Iniciar();
        benchmark::DoNotOptimize(s.DataHoraServidor());
        c.Parar();
    }
    // Published for the benchmarks that run after this one, which give their times as multiples of
    // it.
    RoundTripMs = c.Media();
    c.Relatar(state, 1);
}
BENCHMARK(BM_IdaEVoltaAoServidor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

// Times one operation on a freshly started cycle with the given number of items and reports the
// server round trips it took.
void MedirOperacaoNoCiclo(benchmark::State& state, int itens, const std::function<void(TDM&)>& operacao)
{
    CicloNoServidor& a = Ambiente();
    // A new TDM on the counting connection, so Chamadas counts only this benchmark's server calls.
    TDM dm(a.Contado);
    int idas = 0;
    TCronometro c;
    for (auto _ : state) {
        // Building a new cycle and zeroing the counter happen with timing paused, so each
        // iteration times only the operation, and the count read afterwards holds that operation's
        // round trips alone.
        state.PauseTiming();
        CicloIniciadoComItens(dm, itens);
        a.Contado->Zerar();
        state.ResumeTiming();
        c.Iniciar();
        operacao(dm);
        c.Parar();
        state.PauseTiming();
        // Each iteration overwrites this, so only the last iteration's count is reported.
        idas = a.Contado->Chamadas;
        state.ResumeTiming();
    }
    c.Relatar(state, idas);
}

void BM_IniciarInterrupcao(benchmark::State& state)
{
    MedirOperacaoNoCiclo(state, 0,
                         [](TDM& dm) { dm.IniciarInterrupcao(6, QStringLiteral("FALTA DE MATERIAL"), false); });
}
BENCHMARK(BM_IniciarInterrupcao)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_FinalizarCicloCom50Itens(benchmark::State& state)
{
    // 10:00, two hours after the 08:00 start set in CicloIniciadoComItens.
    MedirOperacaoNoCiclo(state, 50, [](TDM& dm) { dm.FinalizarCiclo(Dia + EncodeTime(10, 0, 0, 0)); });
}
BENCHMARK(BM_FinalizarCicloCom50Itens)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_TrocaDeSetorCom200Itens(benchmark::State& state)
{
    CicloNoServidor& a = Ambiente();
    TDM dm(a.Contado);
    // The 200-item cycle is built once, before the loop, and every iteration edits the same cycle
    // record.
    CicloIniciadoComItens(dm, 200);
    int idas = 0;
    TCronometro c;
    int setor = 1;
    for (auto _ : state) {
        a.Contado->Zerar();
        // Steps through 2 to 13 and then back to 1 (1 gives 2, 12 gives 13, 13 gives 1), so each
        // post sets a value that differs from the one before it.
        setor = setor % 13 + 1;
        c.Iniciar();
        dm.CDSCadastro.Edit();
        dm.CDSCadastro.FieldByName(QStringLiteral("SETOR_CICLOPCP"))->SetAsInteger(setor);
        dm.CDSCadastro.Post();
        c.Parar();
        state.PauseTiming();
        idas = a.Contado->Chamadas;
        // Runs while timing is paused, after the count is read, so that each edit starts from the
        // same record.
        dm.CDSCadastro.CancelUpdates();
        state.ResumeTiming();
    }
    c.Relatar(state, idas);
}
BENCHMARK(BM_TrocaDeSetorCom200Itens)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object is created, so that the run needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
