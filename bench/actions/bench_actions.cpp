// Runs every registered operator action (AcoesDeOperador.h) against a real erp-appserver with the demo
// data: first with the client on loopback, then with the client reaching the server through a relay
// that holds every byte a set time each way (25 ms: a 50 ms round trip, a factory's Wi-Fi or site
// link). Prints one line per action and, as the baseline, one bare round trip of each kind.
//
// Last, with the server stopped, the server's own fetch of a 200-item cycle is timed in process against
// the bare selects of the same rows on the same connection.
//
//   bench_actions [--runs N] [--wan-runs N] [--delay-ms 25] [--only NAME[,NAME...]]
#include "AcoesDeOperador.h"

#include <TcpProxy.h>

#include <ClassSecaoAtual.h>
#include <UDMConexao.h>

#include <CicloProdutivoProvider.h>
#include <Database.h>
#include <VariantJson.h>

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Results of one action in one phase. Ms holds each measured run's milliseconds, IdasMax the most
// requests any measured run sent, and Falha the message that ended its runs.
struct TMedidas
{
    std::vector<double> Ms;
    int64_t IdasMax = 0;
    QString Falha;

    // Works on a copy, so Ms keeps its order. With an even count it takes the upper middle: {10,
    // 20, 30, 40} gives index 2, which is 30. An action with no runs or a failure gives 0.
    [[nodiscard]] double Mediana() const
    {
        if (Ms.empty())
            return 0;
        std::vector<double> v = Ms;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    }
};

// The connection whose request counter Rodar reads before and after the timed step.
TServerConnection& Conexao()
{
    return DMConexao()->conServer();
}

// Sets the port on the session's connection and signs in again. This is how the client is moved
// between the server and the relay. A failed sign-in throws.
void Conectar(int porta)
{
    SecaoAtual()->Conexao()->SetPorta(porta);
    const auto r = DMConexao()->ConectarServidorAplicacao(
        TCredenciais::DaSenha(TestAppServer::User, TestAppServer::Password));
    if (r.Tipo != TDMConexao::TTipoResultadoConexao::rconSucesso)
        throw Exception(QStringLiteral("sign-in failed: ") + r.Mensagem);
}

// One run: the preparation (plain), then the action (timed, its requests counted) with the delay on.
void Rodar(TBancada& bancada, const TAcaoRegistrada& acao, TcpProxy* proxy, std::chrono::microseconds atraso,
           TMedidas* medidas)
{
    // The delay is off while preparing, so setup work through the relay does not eat into the
    // bench's time. It is switched on just before the action.
    if (proxy)
        proxy->SetDelay(std::chrono::microseconds(0));
    TExecucaoDaAcao executar = acao.Preparo(bancada);
    if (proxy)
        proxy->SetDelay(atraso);
    // The counter difference counts only the timed step's requests, not the preparation's.
    const int64_t antes = Conexao().RequestsSent();
    const auto inicio = Clock::now();
    try {
        executar();
    } catch (...) {
        if (proxy)
            proxy->SetDelay(std::chrono::microseconds(0));
        throw;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - inicio).count();
    const int64_t idas = Conexao().RequestsSent() - antes;
    if (proxy)
        proxy->SetDelay(std::chrono::microseconds(0));
    // The warm-up run passes null: it is timed but not kept.
    if (medidas) {
        medidas->Ms.push_back(ms);
        medidas->IdasMax = std::max(medidas->IdasMax, idas);
    }
}

// Every selected action: one run to warm the connection (method metadata), then `vezes` measured runs.
void Fase(TBancada& bancada, const std::vector<const TAcaoRegistrada*>& acoes, TcpProxy* proxy,
          std::chrono::microseconds atraso, int vezes, std::map<QString, TMedidas>& saida)
{
    for (const TAcaoRegistrada* acao : acoes) {
        // The entry is created even if the action fails, so the report finds it. An exception ends
        // that action's remaining runs, and the loop moves on to the next action.
        TMedidas& m = saida[acao->Nome];
        try {
            // Unmeasured warm-up: its cost of first calls stays out of the measured runs.
            Rodar(bancada, *acao, proxy, atraso, nullptr);
            for (int i = 0; i < vezes; ++i)
                Rodar(bancada, *acao, proxy, atraso, &m);
        } catch (const std::exception& e) {
            m.Falha = ExceptionMessage(e);
        }
    }
}

// Median milliseconds of each function, run in turns so that a busy machine weighs on all alike.
std::vector<double> MedianasEmTurnos(int vezes, const std::vector<std::function<void()>>& funcoes)
{
    // Turn i runs every function once in order before turn i + 1, so all of them see the same
    // load. With 30 turns the median is element 15 of each sorted list.
    std::vector<std::vector<double>> ms(funcoes.size());
    for (int i = 0; i < vezes; ++i)
        for (size_t f = 0; f < funcoes.size(); ++f) {
            const auto inicio = Clock::now();
            funcoes[f]();
            ms[f].push_back(std::chrono::duration<double, std::milli>(Clock::now() - inicio).count());
        }
    std::vector<double> medianas;
    for (auto& v : ms) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        medianas.push_back(v[v.size() / 2]);
    }
    return medianas;
}

// The provider's fetch of a cycle in process, against the same selects with nothing built.
void MedirBuscaNoServidor(const QString& banco, int32_t codigo)
{
    // Opens the database file directly in this process; the server has been stopped before this is
    // called.
    Database db(DatabaseSettings{banco, QStringLiteral("SYSDBA"), {}});
    const SessionInfo sessao{QStringLiteral("{BENCH}"), 1, TestAppServer::User, TestAppServer::User,
                             TestAppServer::Company, 25, {}};
    const CallContext ctx(db, &sessao);
    int linhas = 0;
    int itens = 0;
    // Three turns are compared: the bare selects, which return the row count; the fetch decoded
    // into a packet, with its SQLDSItensProduzidos detail counted; and the fetch turned into JSON.
    // The printed ratio is fetch over bare selects.
    const std::vector<double> m = MedianasEmTurnos(
        30, {[&] { linhas = SelecionarCicloProdutivo(ctx, TestAppServer::Company, codigo); },
             [&] {
                 const TDataPacket p = TDataPacket::FromVariant(FetchCicloProdutivo(ctx, TestAppServer::Company, codigo));
                 itens = p.Detail(0, p.FieldIndex(QStringLiteral("SQLDSItensProduzidos"))).RowCount();
             },
             [&] { (void)VariantToJson(FetchCicloProdutivo(ctx, TestAppServer::Company, codigo)); }});
    std::printf("server fetch of a %d-item cycle (%d rows): bare_selects_ms=%.2f fetch_ms=%.2f ratio=%.2f "
                "(target <= 2); with its JSON answer %.2f ms\n",
                itens, linhas, m[0], m[1], m[1] / m[0], m[2]);
    // Closes this thread's connection before the program goes on to exit.
    db.CloseThreadConnection();
}

// Median time of `vezes` one-row scalar queries on the current connection; main calls it with 50
// and 10.
double IdaEVolta(int vezes)
{
    std::vector<double> ms;
    for (int i = 0; i < vezes; ++i) {
        const auto inicio = Clock::now();
        (void)DMConexao()->ExecuteScalar(QStringLiteral("select 0 from CONFIG_SISTEMA"));
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - inicio).count());
    }
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object is made, so the screens can be built without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    // Left to the exit handlers, the actions' captures would close their databases after Qt's own
    // statics are gone.
    struct Esquecer
    {
        // Declared before the try, so it also runs when main returns from the catch.
        ~Esquecer() { EsquecerAcoes(); }
    } esquecer;
    int vezes = 5;
    int vezesWan = 3;
    int atrasoMs = 25;
    QStringList somente;
    const QStringList args = app.arguments();
    // A flag is read only when a value follows it; a trailing flag and any unknown argument are
    // ignored. A value that is not a number reads as 0: --runs x gives no measured runs and
    // medians of 0.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs"))
            vezes = args[++i].toInt();
        else if (args[i] == QLatin1String("--wan-runs"))
            vezesWan = args[++i].toInt();
        else if (args[i] == QLatin1String("--delay-ms"))
            atrasoMs = args[++i].toInt();
        else if (args[i] == QLatin1String("--only"))
            somente = args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    // --only matches exact names; a name that is not registered selects nothing and is not
    // reported.
    std::vector<const TAcaoRegistrada*> acoes;
    for (const TAcaoRegistrada& a : AcoesRegistradas())
        if (somente.isEmpty() || somente.contains(a.Nome))
            acoes.push_back(&a);

    try {
        CicloNoServidor ambiente;
        TBancada bancada(ambiente);
        const int portaServidor = ambiente.Servidor.Port();
        // The delay applies each way: 25 ms gives 25000 µs and the label wan50_ms.
        const auto atraso = std::chrono::microseconds(atrasoMs * 1000);
        const QString rotuloWan = QStringLiteral("wan%1_ms").arg(2 * atrasoMs);

        std::map<QString, TMedidas> loopback;
        std::map<QString, TMedidas> wan;
        // The loopback baseline is measured on the first connection, straight to the server,
        // before any action runs.
        const double idaLocal = IdaEVolta(50);
        // With no relay, the delay passed here is never applied.
        Fase(bancada, acoes, nullptr, atraso, vezes, loopback);

        TcpProxy proxy(portaServidor);
        // Sign-in goes through the relay with no delay. The delay is then switched on only to time
        // the baseline round trip; Fase switches it per run.
        proxy.SetDelay(std::chrono::microseconds(0));
        Conectar(proxy.Port());
        proxy.SetDelay(atraso);
        const double idaWan = IdaEVolta(10);
        proxy.SetDelay(std::chrono::microseconds(0));
        Fase(bancada, acoes, &proxy, atraso, vezesWan, wan);
        // Back on the direct port, so the server-side cycle made below does not go through the
        // relay.
        Conectar(portaServidor);

        std::printf("baseline: one bare round trip (ExecuteScalar) loopback_ms=%.2f %s=%.2f\n", idaLocal,
                    rotuloWan.toUtf8().constData(), idaWan);
        int status = 0;
        QStringList acima;
        for (const TAcaoRegistrada* acao : acoes) {
            const TMedidas& l = loopback[acao->Nome];
            const TMedidas& w = wan[acao->Nome];
            // A failure in either phase skips the action's numbers; the loopback message is shown
            // when both failed.
            if (!l.Falha.isEmpty() || !w.Falha.isEmpty()) {
                std::printf("action %s: failed: %s\n", acao->Nome.toUtf8().constData(),
                            (l.Falha.isEmpty() ? w.Falha : l.Falha).toUtf8().constData());
                status = 1;
                continue;
            }
            // The round-trip count checked against the limit is the larger of the two phases'.
            const int64_t idas = std::max(l.IdasMax, w.IdasMax);
            std::printf("action %s: round_trips=%lld loopback_ms=%.1f %s=%.1f\n", acao->Nome.toUtf8().constData(),
                        static_cast<long long>(idas), l.Mediana(), rotuloWan.toUtf8().constData(), w.Mediana());
            if (acao->Limites.IdasMax > 0 && idas > acao->Limites.IdasMax)
                acima << QStringLiteral("%1 round_trips %2 > %3").arg(acao->Nome).arg(idas).arg(acao->Limites.IdasMax);
            // Network targets are stated for a 50 ms round trip, so they are checked only when the
            // delay is 25.
            if (atrasoMs == 25 && acao->Limites.Wan50MsMax > 0 && w.Mediana() > acao->Limites.Wan50MsMax)
                acima << QStringLiteral("%1 wan50_ms %2 > %3")
                             .arg(acao->Nome)
                             .arg(w.Mediana(), 0, 'f', 1)
                             .arg(acao->Limites.Wan50MsMax);
        }
        for (const TAcaoRegistrada* acao : acoes) {
            const QString base = QString::fromLatin1(acao->Limites.Base);
            // No ratio when the action has no base or the base was not run (for example left out
            // by --only), or when either one failed in either phase.
            if (base.isEmpty() || !loopback.count(base) || !loopback[acao->Nome].Falha.isEmpty() ||
                !loopback[base].Falha.isEmpty() || !wan[acao->Nome].Falha.isEmpty() || !wan[base].Falha.isEmpty())
                continue;
            const double razaoLocal = loopback[acao->Nome].Mediana() / loopback[base].Mediana();
            const double razaoWan = wan[acao->Nome].Mediana() / wan[base].Mediana();
            std::printf("ratio %s / %s: loopback=%.2f wan%d=%.2f", acao->Nome.toUtf8().constData(),
                        base.toUtf8().constData(), razaoLocal, 2 * atrasoMs, razaoWan);
            // A ratio target is checked only if RazaoMax is positive, against the worse of the two
            // ratios.
            if (acao->Limites.RazaoMax > 0)
                std::printf(" (target <= %.2f)", acao->Limites.RazaoMax);
            std::printf("\n");
            if (acao->Limites.RazaoMax > 0 && std::max(razaoLocal, razaoWan) > acao->Limites.RazaoMax)
                acima << QStringLiteral("%1 ratio %2 > %3")
                             .arg(acao->Nome)
                             .arg(std::max(razaoLocal, razaoWan), 0, 'f', 2)
                             .arg(acao->Limites.RazaoMax);
        }
        // Only in a full run: a 200-item cycle is made through the server, its module is released,
        // and the server is stopped. The fetch is then timed in process on the server's database
        // file.
        if (somente.isEmpty()) {
            auto dm = bancada.NovoModulo();
            const int32_t codigo = bancada.CicloIniciado(*dm, 200, 2);
            dm.reset();
            ambiente.Servidor.Stop();
            MedirBuscaNoServidor(ambiente.Servidor.DatabasePath(), codigo);
        }
        for (const QString& a : acima)
            std::printf("over target: %s\n", a.toUtf8().constData());
        std::fflush(stdout);
        // Exits with 1 if any action failed or any target was exceeded.
        return status != 0 || !acima.isEmpty() ? 1 : 0;
    } catch (const std::exception& e) {
        // Exceptions outside the phases, such as from starting the environment or from a sign-in,
        // end the program with 1.
        std::fprintf(stderr, "bench_actions: %s\n", ExceptionMessage(e).toUtf8().constData());
        return 1;
    }
}
