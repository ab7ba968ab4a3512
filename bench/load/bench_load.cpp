// Load: simulated devices (the client's cycle services, headless, each on a connection and session of
// its own) log cycles against one erp-appserver for a bounded time: open a cycle, start it, log items,
// an interruption and an adjustment, finish it. Prints the throughput, p50 and p99 per action and the
// cycle fetch's p99 under load against its idle time (target: at most 3x), then checks that nothing
// failed, that no key was handed out twice and that every cycle in the database equals what its
// device holds.
//
//   bench_load [--devices 50] [--seconds 60]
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
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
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
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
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

// One device's work until the deadline: whole cycles, each action timed.
void Trabalhar(const QString& host, int porta, int indice, Clock::time_point fim, int32_t referencia,
               TMedidas& medidas, TResultadoDoDispositivo& saida)
{
    try {
        auto servidor = std::make_shared<TDispositivo>(host, porta);
        TDM dm(servidor);
        // Another screen's module on the same device, fetching the reference cycle.
        std::unique_ptr<TDM> outro = referencia ? std::make_unique<TDM>(servidor) : nullptr;
        auto medir = [&](const char* acao, const std::function<void()>& f) {
            const auto inicio = Clock::now();
            f();
            medidas.Somar(QString::fromLatin1(acao), std::chrono::duration<double, std::milli>(Clock::now() - inicio).count());
            ++saida.Acoes;
        };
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int dispositivos = 50;
    int segundos = 60;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--devices"))
            dispositivos = args[++i].toInt();
        else if (args[i] == QLatin1String("--seconds"))
            segundos = args[++i].toInt();
    }
    RegisterDataPacketJson();
    try {
        TestAppServer servidor;
        TestAppServerOptions opcoes;
        opcoes.demo = true;
        // One server thread per keep-alive device, and some to spare.
        opcoes.extraArgs = {QStringLiteral("--threads"), QString::number(dispositivos + 16)};
        servidor.Start(opcoes);

        // The cycle fetch alone on an idle server: the reference for its p99 under load.
        TMedidas ocioso;
        int32_t cicloOcioso = 0;
        {
            TResultadoDoDispositivo r;
            Trabalhar(servidor.Host(), servidor.Port(), 0, Clock::now() + std::chrono::seconds(3), 0, ocioso, r);
            cicloOcioso = r.Ciclos.isEmpty() ? 0 : r.Ciclos.constBegin().key();
            if (r.Erros)
                throw Exception(QStringLiteral("idle run failed: ") + r.PrimeiroErro);
            auto d = std::make_shared<TDispositivo>(servidor.Host(), servidor.Port());
            TDM dm(d);
            for (int i = 0; i < 30; ++i) {
                const auto inicio = Clock::now();
                (void)dm.AbrirRegistro(cicloOcioso);
                ocioso.Somar(QStringLiteral("idle_fetch"),
                             std::chrono::duration<double, std::milli>(Clock::now() - inicio).count());
            }
        }

        TMedidas medidas;
        std::vector<TResultadoDoDispositivo> resultados(static_cast<size_t>(dispositivos));
        const auto inicio = Clock::now();
        const auto fim = inicio + std::chrono::seconds(segundos);
        std::vector<std::thread> threads;
        for (int i = 0; i < dispositivos; ++i)
            threads.emplace_back([&, i] {
                Trabalhar(servidor.Host(), servidor.Port(), i + 1, fim, cicloOcioso, medidas, resultados[size_t(i)]);
            });
        for (std::thread& t : threads)
            t.join();
        const double decorrido = std::chrono::duration<double>(Clock::now() - inicio).count();

        int erros = 0;
        int acoes = 0;
        QString primeiroErro;
        int repetidas = 0;
        int ciclos = 0;
        for (const TResultadoDoDispositivo& r : resultados) {
            erros += r.Erros;
            acoes += r.Acoes;
            if (primeiroErro.isEmpty())
                primeiroErro = r.PrimeiroErro;
            ciclos += int(r.Ciclos.size());
        }
        // Cycle codes and record keys come from two sequences: each is checked on its own.
        QSet<int64_t> codigosCiclo;
        QSet<int64_t> registros;
        for (const TResultadoDoDispositivo& r : resultados)
            for (auto it = r.Ciclos.constBegin(); it != r.Ciclos.constEnd(); ++it) {
                if (codigosCiclo.contains(it.key()))
                    ++repetidas;
                codigosCiclo.insert(it.key());
            }
        for (const TResultadoDoDispositivo& r : resultados)
            for (int64_t k : r.Chaves)
                if (!codigosCiclo.contains(k)) {
                    if (registros.contains(k))
                        ++repetidas;
                    registros.insert(k);
                }

        // Every cycle as the database has it, read by a fresh device, against what its device held.
        int diferentes = 0;
        QString primeiraDiferenca;
        {
            auto d = std::make_shared<TDispositivo>(servidor.Host(), servidor.Port());
            TDM dm(d);
            for (const TResultadoDoDispositivo& r : resultados)
                for (auto it = r.Ciclos.constBegin(); it != r.Ciclos.constEnd(); ++it) {
                    (void)dm.AbrirRegistro(it.key());
                    const TRetrato banco = Retratar(dm);
                    if (banco != it.value()) {
                        if (diferentes++ == 0) {
                            for (auto c = it.value().constBegin(); c != it.value().constEnd(); ++c)
                                if (banco.value(c.key()) != c.value()) {
                                    primeiraDiferenca = QStringLiteral("cycle %1 %2: device %3, database %4")
                                                            .arg(it.key())
                                                            .arg(c.key(), c.value(), banco.value(c.key()));
                                    break;
                                }
                        }
                    }
                }
        }

        std::printf("load: %d devices for %.1f s: %d actions, %.1f actions/s, %d cycles logged\n", dispositivos,
                    decorrido, acoes, acoes / decorrido, ciclos);
        for (const auto& [acao, ms] : medidas.Ms)
            std::printf("  %-20s n=%5zu p50_ms=%8.1f p99_ms=%8.1f\n", acao.toUtf8().constData(), ms.size(),
                        Percentil(ms, 0.5), Percentil(ms, 0.99));
        const double fetchOcioso = Percentil(ocioso.Ms[QStringLiteral("idle_fetch")], 0.5);
        const double fetchCarga = Percentil(medidas.Ms[QStringLiteral("fetch_cycle")], 0.99);
        std::printf("cycle fetch (a 10-item cycle): idle p50_ms=%.1f, under load p99_ms=%.1f, ratio=%.2f (target <= 3)\n", fetchOcioso,
                    fetchCarga, fetchOcioso > 0 ? fetchCarga / fetchOcioso : 0);
        std::printf("errors=%d%s%s\n", erros, primeiroErro.isEmpty() ? "" : " first: ",
                    primeiroErro.left(300).toUtf8().constData());
        std::printf("keys handed out twice=%d (%lld cycle codes, %lld record keys)\n", repetidas,
                    static_cast<long long>(codigosCiclo.size()), static_cast<long long>(registros.size()));
        std::printf("cycles differing from their device=%d of %d%s%s\n", diferentes, ciclos,
                    primeiraDiferenca.isEmpty() ? "" : ": ", primeiraDiferenca.toUtf8().constData());
        std::fflush(stdout);
        const bool ok = erros == 0 && repetidas == 0 && diferentes == 0 &&
                        (fetchOcioso <= 0 || fetchCarga <= 3 * fetchOcioso);
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_load: %s\n", ExceptionMessage(e).toUtf8().constData());
        return 1;
    }
}
