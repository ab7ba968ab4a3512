// Load: simulated devices (the client's cycle services, headless, each on a connection and session of
// its own) log cycles for a bounded time: open a cycle, start it, log items, an interruption and an
// adjustment, finish it, and fetch a reference cycle another device logged. Three runs:
//   saturated  every device acts again as soon as it is answered, on one erp-appserver over the
//              embedded engine: the throughput, p50 and p99 per action;
//   paced      every device waits like an operator between actions (--pace-ms, drawn from 0.5x to
//              1.5x; the devices start spread over one pause and end the cycle they are in at the same
//              pace): the cycle fetch's p99 against its idle time, the same fetch after the same pauses
//              by one device alone (target: at most 3x);
//   scaleout   as saturated, on two erp-appserver instances over one Firebird server database (the
//              server started in a folder of its own and stopped at the end), the devices spread over
//              both: the throughput against the saturated run's (skipped when the Firebird server
//              package is not installed).
// After each run: nothing failed, no key was handed out twice, and every cycle in the database (read
// through another instance than the one that wrote it, when there are two) equals what its device holds.
//
//   bench_load [--devices 50] [--seconds 60] [--pace-ms 1000] [--runs saturated,paced,scaleout]
#include <FirebirdServer.h>
#include <TestAppServer.h>

#include <ERP.Item.h>
#include <ERP.PCP.CicloDeProducao.h>
#include <ERP.PCP.MotivoAjusteDeMaquina.h>
#include <FuncoesDataSnap.h>
#include <ServerConnection.h>
#include <ServidorCiclo.h>
#include <UDMMobileCadPCP_CicloProdutivo.h>

#include <ClassFuncoesData.h>
#include <DataPacket.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using TDM = TDMMobileCadPCP_CicloProdutivo;

// One device's link: its own connection and session, calls made synchronously on the device's thread.
class TDispositivo : public TServidorCicloRemoto
{
public:
    TDispositivo(const QString& host, int porta)
    {
        m_conexao.SetParam(QStringLiteral("HostName"), host);
        m_conexao.SetParam(QStringLiteral("Port"), QString::number(porta));
        m_conexao.Open();
        Entrar(m_conexao);
    }
    ~TDispositivo() override { m_conexao.Close(); }

    void VerificarConexao() override {}
    Variant ExecuteScalar(const QString& sql) override
    {
        return ExecuteMethods(QStringLiteral("TSMConexao.ExecuteScalar"), {sql, true});
    }
    Variant ExecuteReader(const QString& sql) override
    {
        return ExecuteMethods(QStringLiteral("TSMConexao.ExecuteReader"), {sql, -1, true});
    }
    Variant ExecuteMethods(const QString& metodo, const TVariantArray& parametros) override
    {
        return TFuncoesDataSnap::ExecuteMethods(&m_conexao, metodo, parametros, TExecucao::teSincrona, true,
                                                [](TServerConnection& c) { Entrar(c); });
    }
    int32_t EmpresaAtual() override { return TestAppServer::Company; }
    int32_t StatusInativo() override { return 2; }

private:
    static void Entrar(TServerConnection& c)
    {
        (void)TFuncoesDataSnap::ExecuteMethods(
            &c, QStringLiteral("TSMConexao.Autenticar"),
            {TestAppServer::AutenticarRequest(TestAppServer::User, TestAppServer::Password, TestAppServer::Company)},
            TExecucao::teSincrona, false);
    }
    TServerConnection m_conexao;
};

struct TMedidas
{
    std::mutex Mutex;
    std::map<QString, std::vector<double>> Ms;
    void Somar(const QString& acao, double ms)
    {
        std::lock_guard lock(Mutex);
        Ms[acao].push_back(ms);
    }
};

double Percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(std::lround(p * double(v.size() - 1))))];
}

// What a device holds of one cycle: the table's own columns of the cycle and of its records.
using TRetrato = QMap<QString, QString>;

TRetrato Retratar(TDM& dm)
{
    TRetrato r;
    auto proprias = [&r](TClientDataSet& ds, const QString& sufixo, const QString& prefixo) {
        TField* codigo = ds.FieldByName(sufixo == QLatin1String("_CICLOPCP") ? QStringLiteral("CODIGO_CICLOPCP")
                                                                             : QStringLiteral("AUTOINC_APONT"));
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const QString chave = prefixo + codigo->AsString() + QLatin1Char('.');
            for (TField* f : ds.FieldList())
                // The link to the cycle is the nesting itself: the server fills it in from there.
                if (f->FieldName().endsWith(sufixo) && f->DataType() != ftDataSet &&
                    f->FieldName() != QLatin1String("CICLOPRODUTIVO_APONT"))
                    r.insert(chave + f->FieldName(), f->AsString());
        }
    };
    proprias(dm.CDSCadastro, QStringLiteral("_CICLOPCP"), QStringLiteral("C"));
    proprias(dm.CDSItensProduzidos, QStringLiteral("_APONT"), QStringLiteral("I"));
    proprias(dm.CDSInterrupcoes, QStringLiteral("_APONT"), QStringLiteral("P"));
    proprias(dm.CDSAjustesMaq, QStringLiteral("_APONT"), QStringLiteral("A"));
    return r;
}

struct TResultadoDoDispositivo
{
    int Erros = 0;
    QString PrimeiroErro;
    int Acoes = 0;
    QList<int64_t> Chaves; // every key the device put in a record or cycle
    QHash<int32_t, TRetrato> Ciclos;
};

struct TInstancia
{
    QString Host;
    int Porta = 0;
};

// One device's work until the deadline: whole cycles, each action timed, and a pause drawn around
// pausaMs after each action.
void Trabalhar(const TInstancia& instancia, int indice, Clock::time_point fim, int32_t referencia, int pausaMs,
               TMedidas& medidas, TResultadoDoDispositivo& saida)
{
    try {
        auto servidor = std::make_shared<TDispositivo>(instancia.Host, instancia.Porta);
        TDM dm(servidor);
        // Another screen's module on the same device, fetching the reference cycle.
        std::unique_ptr<TDM> outro = referencia ? std::make_unique<TDM>(servidor) : nullptr;
        std::mt19937 sorteio(unsigned(indice) * 7919u + 17u);
        std::uniform_int_distribution<int> pausa(pausaMs / 2, pausaMs * 3 / 2);
        auto medir = [&](const char* acao, const std::function<void()>& f) {
            const auto inicio = Clock::now();
            f();
            medidas.Somar(QString::fromLatin1(acao), std::chrono::duration<double, std::milli>(Clock::now() - inicio).count());
            ++saida.Acoes;
            // The pause is kept whole after the deadline too: cut short, every device would run the rest of
            // its cycle at once in the last second, a burst no floor of operators makes.
            if (pausaMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pausa(sorteio)));
        };
        // Operators do not all press at the same instant: paced devices start spread over one pause.
        if (pausaMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(sorteio() % unsigned(pausaMs)));
        const int setor = indice % 13 + 1;
        const TDateTime dia = EncodeDate(2027, 1, 1 + indice % 28);
        while (Clock::now() < fim) {
            try {
                int32_t codigo = 0;
                medir("create_cycle", [&] {
                    TCicloProdutivo ciclo;
                    ciclo.CentroDeTrabalho()->SetCodigo(setor);
                    ciclo.OrdemDeProducao()->SetCodigo(1 + indice * 7 % 500);
                    ciclo.Lote()->SetCodigo(1);
                    ciclo.FormulaDeRateio()->SetCodigo(1);
                    ciclo.SetDataDeExecucao(dia);
                    ciclo.SetDataPrevista(dia);
                    ciclo.SetQuantidadeDePessoas(1);
                    ciclo.SetSequencial(dm.BuscarProximoSequencial(setor, dia));
                    codigo = dm.Gravar(&ciclo);
                });
                saida.Chaves << codigo;
                medir("open_cycle", [&] { (void)dm.AbrirRegistro(codigo); });
                medir("start_cycle", [&] { dm.IniciarCiclo(dia); });
                medir("log_items", [&] {
                    TClientDataSet& C = dm.CDSCadastro;
                    TClientDataSet& I = dm.CDSItensProduzidos;
                    TLoteDeChamadas lote;
                    servidor->ReservarCodigos(lote, QStringLiteral("PCP_APONTAMENTO"), 10);
                    (void)servidor->ExecutarLote(lote);
                    for (int i = 0; i < 10; ++i) {
                        I.Append();
                        I.FieldByName("AUTOINC_APONT")->SetAsLargeInt(servidor->ProximoCodigo("PCP_APONTAMENTO"));
                        I.FieldByName("EMPRESA_APONT")->SetAsInteger(TestAppServer::Company);
                        I.FieldByName("CICLOPRODUTIVO_APONT")->SetAsInteger(codigo);
                        I.FieldByName("ORDEMPRODUCAO_APONT")->SetAsInteger(C.FieldByName("ORDEMPRODUCAO_CICLOPCP")->AsInteger());
                        I.FieldByName("LOTE_APONT")->SetAsInteger(C.FieldByName("LOTEPRODUCAO_CICLOPCP")->AsInteger());
                        I.FieldByName("SETOR_APONT")->SetAsInteger(setor);
                        I.FieldByName("DATA_APONT")->SetAsDateTime(dia);
                        I.FieldByName("PROCESSO_APONT")->SetAsInteger(TDM::pcsProducao);
                        I.FieldByName("ITEM_APONT")->SetAsInteger(1 + (indice * 31 + i * 7) % 2400);
                        for (const char* f : {"VARIACAO_APONT", "COR_APONT", "ACABAMENTO_APONT", "GRADE_APONT",
                                              "FLUXO_APONT", "SETOR_NORMAL_APONT"})
                            I.FieldByName(f)->SetAsInteger(0);
                        I.FieldByName("QUANTIDADE_APONT")->SetAsCurrency(Currency(1 + i));
                        I.Post();
                    }
                    dm.AplicarAlteracoesDetalhe(I);
                });
                medir("start_interruption", [&] { dm.IniciarInterrupcao(6, QStringLiteral("FALTA DE MATERIAL"), false); });
                medir("finish_interruption", [&] { dm.FinalizarInterrupcao(); });
                medir("start_adjustment", [&] {
                    TItem item;
                    item.SetCodigo(14);
                    TMotivoAjusteDeMaquina motivo;
                    motivo.SetCodigo(9);
                    dm.IniciarAjusteDeMaquina(&item, &motivo, nullptr);
                });
                medir("finish_adjustment", [&] { dm.FinalizarAjusteDeMaquina(); });
                medir("finish_cycle", [&] { (void)dm.FinalizarCiclo(0); });
                if (outro)
                    medir("fetch_cycle", [&] { (void)outro->AbrirRegistro(referencia); });
                for (TClientDataSet* ds : {&dm.CDSItensProduzidos, &dm.CDSInterrupcoes, &dm.CDSAjustesMaq})
                    for (ds->First(); !ds->Eof(); ds->Next())
                        saida.Chaves << ds->FieldByName("AUTOINC_APONT")->AsLargeInt();
                saida.Ciclos.insert(codigo, Retratar(dm));
            } catch (const std::exception& e) {
                if (saida.Erros++ == 0)
                    saida.PrimeiroErro = ExceptionMessage(e);
            }
        }
    } catch (const std::exception& e) {
        if (saida.Erros++ == 0)
            saida.PrimeiroErro = ExceptionMessage(e);
    }
}

// A fixed piece of arithmetic, timed beside the devices in the paced run: on a machine shared with
// other work its p99 shows how much of an action's p99 is the machine's, not the server's.
struct TControle
{
    uint64_t Passos = 1;
    double MsOcioso = 0;
    static uint64_t Trabalho(uint64_t passos)
    {
        uint64_t x = 88172645463325252ull;
        for (uint64_t i = 0; i < passos; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
        }
        return x;
    }
    static double Medir(uint64_t passos)
    {
        const auto inicio = Clock::now();
        volatile uint64_t r = Trabalho(passos);
        (void)r;
        return std::chrono::duration<double, std::milli>(Clock::now() - inicio).count();
    }
    // Sized to take about as long as ms on this machine at its least busy of a few tries.
    void Calibrar(double ms)
    {
        Passos = 1 << 16;
        while (Medir(Passos) < ms / 4 && Passos < (uint64_t(1) << 40))
            Passos *= 2;
        double melhor = 1e18;
        for (int i = 0; i < 7; ++i)
            melhor = std::min(melhor, Medir(Passos));
        Passos = std::max<uint64_t>(1, uint64_t(double(Passos) * ms / melhor));
        MsOcioso = 1e18;
        for (int i = 0; i < 7; ++i)
            MsOcioso = std::min(MsOcioso, Medir(Passos));
    }
};

struct TRodada
{
    TMedidas Medidas;
    std::vector<TResultadoDoDispositivo> Resultados;
    double Segundos = 0;
    int Acoes = 0;
};

// dispositivos devices, device i on instance i modulo their number, until the time is up.
void Rodar(TRodada& rodada, const std::vector<TInstancia>& instancias, int dispositivos, int segundos,
           int32_t referencia, int pausaMs, const TControle* controle = nullptr)
{
    rodada.Resultados.assign(size_t(dispositivos), {});
    const auto inicio = Clock::now();
    const auto fim = inicio + std::chrono::seconds(segundos);
    std::vector<std::thread> threads;
    threads.reserve(size_t(dispositivos));
    for (int i = 0; i < dispositivos; ++i)
        threads.emplace_back([&, i] {
            Trabalhar(instancias[size_t(i) % instancias.size()], i + 1, fim, referencia, pausaMs, rodada.Medidas,
                      rodada.Resultados[size_t(i)]);
        });
    if (controle)
        threads.emplace_back([&] {
            std::mt19937 sorteio(4242u);
            std::uniform_int_distribution<int> pausa(pausaMs / 2, pausaMs * 3 / 2);
            while (Clock::now() < fim) {
                rodada.Medidas.Somar(QStringLiteral("cpu_control"), TControle::Medir(controle->Passos));
                std::this_thread::sleep_until(std::min(fim, Clock::now() + std::chrono::milliseconds(pausa(sorteio))));
            }
        });
    for (std::thread& t : threads)
        t.join();
    rodada.Segundos = std::chrono::duration<double>(Clock::now() - inicio).count();
    for (const TResultadoDoDispositivo& r : rodada.Resultados)
        rodada.Acoes += r.Acoes;
}

// The p50 of n fetches of the reference cycle by one device alone, each after a pause drawn as the
// paced devices draw theirs (the first fetch, which prepares the connection's statements, not counted).
double FetchAposPausa(const TestAppServer& servidor, int32_t referencia, int pausaMs, int n)
{
    TDM dm(std::make_shared<TDispositivo>(servidor.Host(), servidor.Port()));
    (void)dm.AbrirRegistro(referencia);
    std::mt19937 sorteio(2718u);
    std::uniform_int_distribution<int> pausa(pausaMs / 2, pausaMs * 3 / 2);
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pausa(sorteio)));
        const auto inicio = Clock::now();
        (void)dm.AbrirRegistro(referencia);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - inicio).count());
    }
    return Percentil(ms, 0.5);
}

// The machine's load average (1, 5, 15 min), to read the figures by.
QByteArray MediaDeCarga()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    return f.readAll().split(' ').mid(0, 3).join(' ');
}

// Prints the run's figures and checks it; false when something failed, a key was handed out twice or
// a cycle in the database differs from its device. Each device's cycles are read back through the
// instance after its own.
bool Relatar(const char* titulo, TRodada& rodada, const std::vector<TInstancia>& instancias)
{
    int erros = 0;
    QString primeiroErro;
    int repetidas = 0;
    int ciclos = 0;
    for (const TResultadoDoDispositivo& r : rodada.Resultados) {
        erros += r.Erros;
        if (primeiroErro.isEmpty())
            primeiroErro = r.PrimeiroErro;
        ciclos += int(r.Ciclos.size());
    }
    // Cycle codes and record keys come from two sequences: each is checked on its own.
    QSet<int64_t> codigosCiclo;
    QSet<int64_t> registros;
    for (const TResultadoDoDispositivo& r : rodada.Resultados)
        for (auto it = r.Ciclos.constBegin(); it != r.Ciclos.constEnd(); ++it) {
            if (codigosCiclo.contains(it.key()))
                ++repetidas;
            codigosCiclo.insert(it.key());
        }
    for (const TResultadoDoDispositivo& r : rodada.Resultados)
        for (int64_t k : r.Chaves)
            if (!codigosCiclo.contains(k)) {
                if (registros.contains(k))
                    ++repetidas;
                registros.insert(k);
            }

    int diferentes = 0;
    QString primeiraDiferenca;
    std::vector<std::unique_ptr<TDM>> leitores;
    leitores.reserve(instancias.size());
    for (const TInstancia& instancia : instancias)
        leitores.push_back(std::make_unique<TDM>(std::make_shared<TDispositivo>(instancia.Host, instancia.Porta)));
    for (size_t i = 0; i < rodada.Resultados.size(); ++i) {
        TDM& dm = *leitores[(i + 1) % leitores.size()];
        const TResultadoDoDispositivo& r = rodada.Resultados[i];
        for (auto it = r.Ciclos.constBegin(); it != r.Ciclos.constEnd(); ++it) {
            (void)dm.AbrirRegistro(it.key());
            const TRetrato banco = Retratar(dm);
            if (banco == it.value() || diferentes++ > 0)
                continue;
            for (auto c = it.value().constBegin(); c != it.value().constEnd(); ++c)
                if (banco.value(c.key()) != c.value()) {
                    primeiraDiferenca = QStringLiteral("cycle %1 %2: device %3, database %4")
                                            .arg(it.key())
                                            .arg(c.key(), c.value(), banco.value(c.key()));
                    break;
                }
        }
    }

    std::printf("%s: %zu devices for %.1f s: %d actions, %.1f actions/s, %d cycles logged (load average %s)\n",
                titulo, rodada.Resultados.size(), rodada.Segundos, rodada.Acoes, rodada.Acoes / rodada.Segundos, ciclos,
                MediaDeCarga().constData());
    for (const auto& [acao, ms] : rodada.Medidas.Ms)
        std::printf("  %-20s n=%5zu p50_ms=%8.1f p99_ms=%8.1f\n", acao.toUtf8().constData(), ms.size(),
                    Percentil(ms, 0.5), Percentil(ms, 0.99));
    std::printf("  errors=%d%s%s\n", erros, primeiroErro.isEmpty() ? "" : " first: ",
                primeiroErro.left(300).toUtf8().constData());
    std::printf("  keys handed out twice=%d (%lld cycle codes, %lld record keys)\n", repetidas,
                static_cast<long long>(codigosCiclo.size()), static_cast<long long>(registros.size()));
    std::printf("  cycles differing from their device=%d of %d%s%s\n", diferentes, ciclos,
                primeiraDiferenca.isEmpty() ? "" : ": ", primeiraDiferenca.toUtf8().constData());
    std::fflush(stdout);
    return erros == 0 && repetidas == 0 && diferentes == 0;
}

// A session made on one instance answers on the other.
bool SessaoValeNasDuas(const TestAppServer& a, const TestAppServer& b)
{
    const QString token = a.SignIn();
    const RawResponse r = b.Call(QStringLiteral("TSMConexao.DataHora"), {}, token);
    return r.ok();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int dispositivos = 50;
    int segundos = 60;
    int pausaMs = 1000;
    QStringList rodadas{QStringLiteral("saturated"), QStringLiteral("paced"), QStringLiteral("scaleout")};
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--devices"))
            dispositivos = args[++i].toInt();
        else if (args[i] == QLatin1String("--seconds"))
            segundos = args[++i].toInt();
        else if (args[i] == QLatin1String("--pace-ms"))
            pausaMs = args[++i].toInt();
        else if (args[i] == QLatin1String("--runs"))
            rodadas = args[++i].split(QLatin1Char(','));
    }
    RegisterDataPacketJson();
    bool ok = true;
    try {
        TestAppServer servidor;
        TestAppServerOptions opcoes;
        opcoes.demo = true;
        // One server thread per keep-alive device, and some to spare.
        opcoes.extraArgs = {QStringLiteral("--threads"), QString::number(dispositivos + 16)};
        servidor.Start(opcoes);
        const std::vector<TInstancia> embutido{{servidor.Host(), servidor.Port()}};

        // The reference cycle, then one device alone: the cycle fetch's time between the device's own
        // actions (no pauses) and back to back, printed beside the paced run's own idle baseline.
        int32_t referencia = 0;
        double fetchOcioso = 0;
        double fetchSeguido = 0;
        {
            TRodada r;
            Rodar(r, embutido, 1, 2, 0, 0);
            if (r.Resultados[0].Erros || r.Resultados[0].Ciclos.isEmpty())
                throw Exception(QStringLiteral("idle run failed: ") + r.Resultados[0].PrimeiroErro);
            referencia = r.Resultados[0].Ciclos.constBegin().key();
            TRodada ocioso;
            Rodar(ocioso, embutido, 1, 5, referencia, 0);
            fetchOcioso = Percentil(ocioso.Medidas.Ms[QStringLiteral("fetch_cycle")], 0.5);
            TMedidas seguidas;
            TDM dm(std::make_shared<TDispositivo>(servidor.Host(), servidor.Port()));
            for (int i = 0; i < 30; ++i) {
                const auto inicio = Clock::now();
                (void)dm.AbrirRegistro(referencia);
                seguidas.Somar(QStringLiteral("f"), std::chrono::duration<double, std::milli>(Clock::now() - inicio).count());
            }
            fetchSeguido = Percentil(seguidas.Ms[QStringLiteral("f")], 0.5);
            std::printf("idle cycle fetch (a 10-item cycle): p50_ms=%.1f between one device's actions, p50_ms=%.1f "
                        "back to back\n",
                        fetchOcioso, fetchSeguido);
        }

        double vazaoEmbutido = 0;
        if (rodadas.contains(QLatin1String("saturated"))) {
            TRodada r;
            Rodar(r, embutido, dispositivos, segundos, referencia, 0);
            ok = Relatar("saturated (1 instance, embedded engine, no pause)", r, embutido) && ok;
            vazaoEmbutido = r.Acoes / r.Segundos;
        }
        if (rodadas.contains(QLatin1String("paced"))) {
            // The idle time the paced fetches are held to: the same fetch made the same way, after an
            // operator's pause, with no other device working. Measured just before the run, as the
            // machine's speed drifts; a fetch after a pause costs more than one in a tight loop (caches
            // gone cold, an idle processor waking), and that is not load.
            const double fetchPausado = FetchAposPausa(servidor, referencia, pausaMs, 30);
            std::printf("idle cycle fetch after an operator's pause (%d..%d ms), alone: p50_ms=%.1f (30 fetches)\n",
                        pausaMs / 2, pausaMs * 3 / 2, fetchPausado);
            TControle controle;
            controle.Calibrar(std::max(1.0, fetchPausado));
            TRodada r;
            Rodar(r, embutido, dispositivos, segundos, referencia, pausaMs, &controle);
            std::vector<double>& cpu = r.Medidas.Ms[QStringLiteral("cpu_control")];
            const double controleP99 = Percentil(cpu, 0.99);
            r.Medidas.Ms.erase(QStringLiteral("cpu_control"));
            const QByteArray titulo = QStringLiteral("paced (1 instance, embedded engine, %1 ms between actions)")
                                          .arg(pausaMs)
                                          .toUtf8();
            ok = Relatar(titulo.constData(), r, embutido) && ok;
            const double fetchCarga = Percentil(r.Medidas.Ms[QStringLiteral("fetch_cycle")], 0.99);
            const double razao = fetchPausado > 0 ? fetchCarga / fetchPausado : 0;
            std::printf("  cycle fetch: idle p50_ms=%.1f (alone, after a pause), under load p99_ms=%.1f, ratio=%.2f "
                        "(target <= 3); against the idle fetch between one device's actions ratio=%.2f, back to back "
                        "ratio=%.2f\n",
                        fetchPausado, fetchCarga, razao, fetchOcioso > 0 ? fetchCarga / fetchOcioso : 0,
                        fetchSeguido > 0 ? fetchCarga / fetchSeguido : 0);
            std::printf("  machine control (arithmetic only, no server): alone %.1f ms, p99 beside the devices %.1f ms, "
                        "ratio=%.2f; load average %s\n",
                        controle.MsOcioso, controleP99, controle.MsOcioso > 0 ? controleP99 / controle.MsOcioso : 0,
                        MediaDeCarga().constData());
            ok = ok && razao <= 3;
        }
        servidor.Stop();

        if (rodadas.contains(QLatin1String("scaleout"))) {
            if (!FirebirdServer::Available()) {
                std::printf("scaleout: skipped (the Firebird server is not installed; scripts/install-deps installs it)\n");
            }
            else {
                FirebirdServer firebird;
                TestAppServerOptions noServidor;
                noServidor.serverDatabase = firebird.AddDemoDatabase();
                noServidor.readerUser = FirebirdServer::ReaderUser;
                noServidor.extraArgs = opcoes.extraArgs;
                TestAppServer a;
                TestAppServer b;
                a.Start(noServidor);
                b.Start(noServidor);
                const std::vector<TInstancia> duas{{a.Host(), a.Port()}, {b.Host(), b.Port()}};
                const bool sessoes = SessaoValeNasDuas(a, b) && SessaoValeNasDuas(b, a);
                TRodada preparo;
                Rodar(preparo, duas, 1, 2, 0, 0);
                const int32_t ref = preparo.Resultados[0].Ciclos.isEmpty() ? 0 : preparo.Resultados[0].Ciclos.constBegin().key();
                TRodada r;
                Rodar(r, duas, dispositivos, segundos, ref, 0);
                ok = Relatar("scaleout (2 instances, one Firebird server, no pause)", r, duas) && ok;
                const double vazao = r.Acoes / r.Segundos;
                std::printf("  sessions valid on either instance: %s\n", sessoes ? "yes" : "NO");
                if (vazaoEmbutido > 0)
                    std::printf("  throughput %.1f actions/s against %.1f on 1 instance over the embedded engine: "
                                "ratio=%.2f\n",
                                vazao, vazaoEmbutido, vazao / vazaoEmbutido);
                ok = ok && sessoes;
                a.Stop();
                b.Stop();
            }
        }
        std::fflush(stdout);
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_load: %s\n", ExceptionMessage(e).toUtf8().constData());
        return 1;
    }
}
