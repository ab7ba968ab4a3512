// Speed as the database grows: the reads an operator waits for, timed on the demo database and on
// databases with years of a 50-station plant's history (erp-appserver --demo-years), each printed as
// a ratio to the same read on the demo database in the same run. Target: at most 1.5 at three years.
//
//   bench_growth [--years 1,3] [--seed 1] [--runs 15] [--dir build-bench/growth] [--server erp-appserver]
//
// The databases are made once in --dir (minutes for three years) and reused by later runs; a reused
// one gets the schema scripts added since (erp-appserver --init). Every read goes through the
// client's connection module, as the screens and the cycle services send it.
#include <ClassArquivoINI.h>
#include <ClassConsultaPCP_CicloProdutivo.h>
#include <ClassConsultaPCP_FormulaComposicao.h>
#include <ClassConsultaPCP_OrdemProducao.h>
#include <ClassConsultaPCP_PostoDeTrabalho.h>
#include <ClassConsulta_Item.h>
#include <ClassConsulta_Lote.h>
#include <ClassConsulta_Motivo.h>
#include <ClassConsulta_PessoaFuncionario.h>
#include <ClassConsulta_Setor.h>
#include <ClassSecaoAtual.h>
#include <DataPacket.h>
#include <DateTime.h>
#include <ERP.PCP.CicloDeProducao.h>
#include <ServidorCiclo.h>
#include <UDMConexao.h>
#include <UDMMobileCadPCP_CicloProdutivo.h>
#include <UFConsultaCiclosProdutivos.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using TDMCiclo = TDMMobileCadPCP_CicloProdutivo;
// --server picks another build of the server (a Release one beside a client built for debugging).
QString Executable = QString::fromUtf8(ERP_APPSERVER_EXECUTABLE);
// Company code used for sign-in, for every query parameter and for every new production record.
constexpr int Company = 1;
// The highest allowed ratio, compared with the demo database, for a read on the last database in
// the list. It decides the exit code.
constexpr double Target = 1.5;

// A database to measure: Label names it in the output and in the results, and Path is its file.
struct Dataset
{
    QString Label; // demo, 1y, 3y
    QString Path;
};

// Makes the database when missing (printing the generator's lines and its wall time), or brings a
// kept one up to the current schema.
void Prepare(const Dataset& d, int years, quint64 seed)
{
    // Checked before the run. --init always runs, so a kept database gets the newer schema
    // scripts. Only a missing file gets the demo flags, and the years and seed are added only when
    // years > 0, which is true for every set except demo.
    const bool exists = QFileInfo::exists(d.Path);
    QStringList args{"--init", "--database", d.Path};
    if (!exists) {
        args << "--demo" << "--no-forced-writes";
        if (years > 0)
            args << "--demo-years" << QString::number(years) << "--demo-seed" << QString::number(seed);
    }
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Executable, args);
    // No timeout, since making years of history can take minutes. On failure or a nonzero exit,
    // the merged output goes into the exception.
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        throw std::runtime_error("erp-appserver --init failed:\n" + p.readAll().toStdString());
    const QString out = QString::fromUtf8(p.readAll());
    // The generator's lines and its time are printed only when the file was made; a reused file
    // prints just its size below.
    if (!exists) {
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
            std::printf("  %s: %s\n", d.Label.toUtf8().constData(), line.toUtf8().constData());
        std::printf("  %s: made in %.1f s: %s\n", d.Label.toUtf8().constData(), double(t.elapsed()) / 1000.0,
                    args.join(' ').toUtf8().constData());
    }
    std::printf("database %s: %s, %.0f MB\n", d.Label.toUtf8().constData(), d.Path.toUtf8().constData(),
                double(QFileInfo(d.Path).size()) / 1e6);
    // Flushes so the database lines appear before the long measuring runs that follow.
    std::fflush(stdout);
}

// erp-appserver on one database, on a free loopback port.
class Server
{
public:
    // Port 0 lets the server pick a free port. Its stdout is read until "listening on host:port"
    // appears, and the port is taken from there. Output is accumulated because the line may arrive
    // in pieces. Each wait gives up after 60 s without data; the constructor then throws with the
    // server's stderr.
    explicit Server(const QString& path)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(Executable, {"--database", path, "--listen", "127.0.0.1:0"});
        QByteArray out;
        const QRegularExpression listening("listening on [^:]+:(\\d+)");
        while (m_process.waitForReadyRead(60000)) {
            out += m_process.readAllStandardOutput();
            const auto m = listening.match(QString::fromUtf8(out));
            if (m.hasMatch()) {
                Port = m.captured(1).toInt();
                return;
            }
        }
        throw std::runtime_error("erp-appserver did not start: " + m_process.readAllStandardError().toStdString());
    }
    // Asks the server to stop, waits up to 30 s, then kills it.
    ~Server()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
    }
    // Set by the constructor from the listening line.
    int Port = 0;

private:
    QProcess m_process;
};

// The client signed in to the server as the login screen leaves it.
class Session
{
public:
    // Writes a minimal [App] section when the ini file is missing or empty. It then builds the
    // current section with server, port, user and company, registers it, and signs in. A failed
    // sign-in throws with the returned message.
    explicit Session(int port)
    {
        QFile ini(TArquivoINI::ArquivoIni());
        if (!ini.exists() || ini.size() == 0)
            if (ini.open(QIODevice::WriteOnly))
                ini.write("[App]\r\nGUID=\r\n");
        auto secao = std::make_unique<TSecaoAtual>();
        secao->Conexao()->SetServidor("127.0.0.1");
        secao->Conexao()->SetPorta(port);
        secao->Usuario()->SetNome("ADMIN");
        secao->Empresa()->SetCodigo(Company);
        SetSecaoAtual(std::move(secao));
        m_conexao = std::make_unique<TDMConexao>();
        // The connection is registered before signing in; Measure reads it back through
        // DMConexao().
        SetDMConexao(m_conexao.get());
        const auto r = m_conexao->ConectarServidorAplicacao(TCredenciais::DaSenha("ADMIN", "ADMIN"));
        if (r.Tipo != TDMConexao::TTipoResultadoConexao::rconSucesso)
            throw std::runtime_error("sign-in failed: " + r.Mensagem.toStdString());
    }
    // Unregisters the connection before m_conexao is destroyed, so the registered pointer never
    // refers to a deleted object.
    ~Session() { SetDMConexao(nullptr); }

private:
    std::unique_ptr<TDMConexao> m_conexao;
};

// A started cycle of sector 1 with `itens` production records, as the production screen sends them.
int32_t CycleWithItems(TDMCiclo& dm, int itens)
{
    const TDateTime dia = EncodeDate(2026, 12, 20);
    TCicloProdutivo ciclo;
    ciclo.CentroDeTrabalho()->SetCodigo(1);
    ciclo.OrdemDeProducao()->SetCodigo(1);
    ciclo.Lote()->SetCodigo(1);
    ciclo.FormulaDeRateio()->SetCodigo(2);
    ciclo.SetDataDeExecucao(dia);
    ciclo.SetDataPrevista(dia);
    ciclo.SetQuantidadeDePessoas(2);
    ciclo.SetSequencial(dm.BuscarProximoSequencial(1, dia));
    const int32_t codigo = dm.Gravar(&ciclo);
    // Gravar returns the new cycle's code. Reopening the cycle by that code fills CDSCadastro,
    // whose fields the records copy below.
    if (!dm.AbrirRegistro(codigo))
        throw std::runtime_error("the new cycle was not found");
    dm.IniciarCiclo(dia + EncodeTime(0, 0, 0, 0));
    TClientDataSet& C = dm.CDSCadastro;
    TClientDataSet& I = dm.CDSItensProduzidos;
    for (int i = 1; i <= itens; ++i) {
        I.Append();
        // Each record takes its key from dm.Servidor().ProximoCodigo, one request per record.
        // Making the cycle happens before any timing in Measure.
        I.FieldByName("AUTOINC_APONT")->SetAsLargeInt(dm.Servidor().ProximoCodigo("PCP_APONTAMENTO"));
        I.FieldByName("EMPRESA_APONT")->SetAsInteger(Company);
        // Copies the four keys from the open cycle so every record belongs to it.
        for (const auto& [record, cycle] : {std::pair{"CICLOPRODUTIVO_APONT", "CODIGO_CICLOPCP"},
                                            std::pair{"ORDEMPRODUCAO_APONT", "ORDEMPRODUCAO_CICLOPCP"},
                                            std::pair{"LOTE_APONT", "LOTEPRODUCAO_CICLOPCP"},
                                            std::pair{"SETOR_APONT", "SETOR_CICLOPCP"}})
            I.FieldByName(record)->SetAsInteger(C.FieldByName(cycle)->AsInteger());
        I.FieldByName("DATA_APONT")->SetAsDateTime(C.FieldByName("DTEXECUCAO_CICLOPCP")->AsDateTime());
        I.FieldByName("PROCESSO_APONT")->SetAsInteger(TDMCiclo::pcsProducao);
        // Item codes are 1+(i*7)%2400. For i = 1..200 they run 8, 15, …, 1401, all distinct
        // because 7*200 stays below 2400. The forecast read builds the same list.
        I.FieldByName("ITEM_APONT")->SetAsInteger(1 + (i * 7) % 2400);
        for (const char* f : {"VARIACAO_APONT", "COR_APONT", "ACABAMENTO_APONT", "GRADE_APONT", "FLUXO_APONT",
                              "SETOR_NORMAL_APONT"})
            I.FieldByName(f)->SetAsInteger(0);
        // Quantities are i%9 + 1: 2 to 9, then 1, repeating.
        I.FieldByName("QUANTIDADE_APONT")->SetAsCurrency(Currency(1 + i % 9));
        I.Post();
    }
    // All 200 records are applied in one call after they are appended.
    dm.AplicarAlteracoesDetalhe(dm.CDSItensProduzidos);
    return codigo;
}

// Two untimed warm-up calls, then runs timed calls. nth_element puts the middle time at runs/2,
// e.g. index 7 of 15. An exception from action leaves this function, and Measure's helper skips
// that read.
double MedianMs(const std::function<void()>& action, int runs)
{
    for (int i = 0; i < 2; ++i)
        action();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        action();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[size_t(runs / 2)];
}

using Measures = std::map<QString, double>;

// Decodes the reply into a packet, so each timed read includes decoding as well as the request.
int Rows(const Variant& packet)
{
    return TDataPacket::FromVariant(packet).RowCount();
}

// Every read, timed on the database the session is signed in to.
Measures Measure(int runs)
{
    Measures m;
    // Stores the median under name. A failing read is printed and leaves no entry, so main shows
    // no ratio for it.
    auto time = [&](const QString& name, const std::function<void()>& action) {
        try {
            m[name] = MedianMs(action, runs);
        }
        catch (const std::exception& e) {
            std::printf("  %s failed: %s\n", name.toUtf8().constData(), e.what());
        }
    };
    TDMConexao& conexao = *DMConexao();

    // The cycle list: the first page and the next one, with no criterion and with each one alone.
    constexpr int Page = 30;
    struct Criterion
    {
        const char* Name;
        TFiltrosConsultaCiclos Filter;
    };
    // One entry per criterion, each setting a single filter field; "none" leaves every field
    // empty.
    std::vector<Criterion> criteria{{"none", {}}, {"sector", {}}, {"station", {}}, {"date", {}}, {"sequential", {}}};
    criteria[1].Filter.CodigoSetor = 1;
    criteria[2].Filter.CodigoPostoDeTrabalho = 1;
    criteria[3].Filter.DataExecucao = EncodeDate(2026, 3, 2);
    criteria[4].Filter.Sequencia = 1;
    for (const Criterion& c : criteria) {
        auto def = std::make_shared<TClassConsultaPCP_CicloProdutivo>();
        def->SetLimite(Page + 1);
        const QString first = def->MontarConsulta({Variant(Company)}, c.Filter.Condicoes());
        // Fetched once, untimed, to find where the second page starts.
        const TDataPacket page = TDataPacket::FromVariant(conexao.ExecuteReader(first));
        time(QString("cycle_list_first_page[%1]").arg(c.Name), [&] { (void)Rows(conexao.ExecuteReader(first)); });
        // With fewer than 30 rows there is no second page, so load_more is not measured for that
        // criterion.
        if (page.RowCount() < Page)
            continue;
        // The second query is built from the CODIGO_CICLOPCP of the 30th row (index 29) of the
        // first page.
        def->SetLimite(Page + 1, page.Value(Page - 1, "CODIGO_CICLOPCP").ToInt64());
        const QString more = def->MontarConsulta({Variant(Company)}, c.Filter.Condicoes());
        time(QString("cycle_list_load_more[%1]").arg(c.Name), [&] { (void)Rows(conexao.ExecuteReader(more)); });
    }

    // Every lookup's first page (the rows its screen loads; a search filters them on the device).
    struct Lookup
    {
        const char* Name;
        std::shared_ptr<TClassConsulta_Pai> Def;
        TArrayParametros Params;
    };
    auto ordersBySector = std::make_shared<TClassConsultaPCP_OrdemProducao>();
    // Switches this definition to the alternative builder, which takes the four parameters given
    // below.
    ordersBySector->UtilizarMetodoMontarConsultaAlternativo(&TClassConsultaPCP_OrdemProducao::ConsultaAlt_OPsPorSetorEData);
    const std::vector<Lookup> lookups{
        {"item", std::make_shared<TClassConsulta_Item>(), {}},
        {"lot", std::make_shared<TClassConsulta_Lote>(), {}},
        {"order", std::make_shared<TClassConsultaPCP_OrdemProducao>(), {Variant(Company), Variant(0)}},
        {"order_by_sector_and_date", ordersBySector,
         {Variant(Company), Variant(0), Variant(1), Variant(EncodeDate(2025, 12, 1))}},
        {"sector", std::make_shared<TClassConsulta_Setor>(), {}},
        {"station", std::make_shared<TClassConsultaPCP_PostoDeTrabalho>(), {}},
        {"reason", std::make_shared<TClassConsulta_Motivo>(), {}},
        {"employee", std::make_shared<TClassConsulta_PessoaFuncionario>(), {}},
        {"formula", std::make_shared<TClassConsultaPCP_FormulaComposicao>(), {}},
    };
    for (const Lookup& l : lookups) {
        QString sql;
        // Building the SQL can throw. Such a lookup is reported and skipped, outside the timing.
        try {
            sql = l.Def->MontarConsulta(l.Params, QString());
        }
        catch (const std::exception& e) {
            std::printf("  lookup %s: %s\n", l.Name, e.what());
            continue;
        }
        time(QString("lookup[%1]").arg(l.Name), [&] { (void)Rows(conexao.ExecuteReader(sql)); });
    }

    // A 200-item cycle: opening it, its history, and the apportionment's forecast reads.
    auto servidor = ServidorDaSecao();
    // Kept alive for the rest of Measure, because the forecast and planned-pieces reads call it
    // after the cycle is made.
    auto made = std::make_shared<TDMCiclo>(servidor);
    // Made once, untimed, on the database being measured.
    const int32_t big = CycleWithItems(*made, 200);
    time("open_cycle_200_items", [&] {
        // A fresh module on each run, so no state from an earlier open is reused.
        TDMCiclo dm(servidor);
        if (!dm.AbrirRegistro(big))
            throw std::runtime_error("cycle not found");
    });
    time("cycle_history", [&] {
        (void)conexao.ExecuteMethods("TSMCadPCP_CicloProdutivo.HistoricoCiclo", {Variant(big)});
    });
    time("cycle_history_old_cycle", [&] {
        (void)conexao.ExecuteMethods("TSMCadPCP_CicloProdutivo.HistoricoCiclo", {Variant(1001)});
    });
    // The same item codes as the cycle's records, each paired with 0.
    QList<QPair<int32_t, int32_t>> itens;
    for (int i = 1; i <= 200; ++i)
        itens << qMakePair(int32_t(1 + (i * 7) % 2400), int32_t(0));
    // Filling the batch and running it are timed together.
    time("forecast_reads_200_items", [&] {
        TLoteDeChamadas lote;
        const QList<int> leitores = made->PedirPrevisoesDeProducao(lote, itens);
        (void)servidor->ExecutarLote(lote);
    });
    time("planned_pieces", [&] { made->CarregarItensPrevistos(); });
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object is created.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    QList<int> years{1, 3};
    quint64 seed = 1;
    int runs = 15;
    QString dir = QDir::current().filePath("build-bench/growth");
    const QStringList args = app.arguments();
    // Each flag takes the next argument, so the loop stops one short of the end and a flag in the
    // last position is ignored. --runs is raised to at least 3.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--years") {
            years.clear();
            for (const QString& y : args[++i].split(',', Qt::SkipEmptyParts))
                years << y.toInt();
        }
        else if (args[i] == "--seed")
            seed = args[++i].toULongLong();
        else if (args[i] == "--runs")
            runs = std::max(3, args[++i].toInt());
        else if (args[i] == "--dir")
            dir = args[++i];
        else if (args[i] == "--server")
            Executable = args[++i];
    }
    try {
        // --measure marks a child run: it starts a server on that one database, signs in, prints
        // "measured name ms" lines and exits. The parent passes runs and server to it.
        if (const qsizetype at = args.indexOf("--measure"); at > 0 && at + 1 < args.size()) {
            Server server(args[at + 1]);
            // Declared after server, so it is destroyed first and unregisters the connection
            // before the server is stopped.
            Session session(server.Port);
            for (const auto& [name, ms] : Measure(runs))
                std::printf("measured %s %.4f\n", name.toUtf8().constData(), ms);
            return 0;
        }
        QDir().mkpath(dir);
        // Demo always comes first. Each year count adds a file named by its years and seed, so
        // different seeds keep separate databases.
        std::vector<Dataset> sets{{"demo", QDir(dir).filePath("demo.fdb")}};
        for (int y : years)
            sets.push_back({QString("%1y").arg(y), QDir(dir).filePath(QString("demo-%1y-seed%2.fdb").arg(y).arg(seed))});
        for (size_t i = 0; i < sets.size(); ++i)
            Prepare(sets[i], i == 0 ? 0 : years[qsizetype(i - 1)], seed);

        // Each database is measured by a process of its own: the client keeps what it learnt of a
        // server (keys reserved, provider structures) for as long as it runs.
        std::vector<Measures> results;
        for (const Dataset& d : sets) {
            QProcess child;
            // The child's stderr goes straight to the terminal, while its stdout is parsed.
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {"--measure", d.Path, "--runs", QString::number(runs), "--server", Executable});
            child.waitForFinished(-1);
            Measures m;
            for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
                const QStringList parts = line.split(' ');
                // Only three-part lines starting with "measured" are counted. The names hold no
                // spaces, so they split cleanly; any other line is echoed with the label.
                if (parts.size() == 3 && parts[0] == "measured")
                    m[parts[1]] = parts[2].toDouble();
                else
                    std::printf("  %s: %s\n", d.Label.toUtf8().constData(), line.toUtf8().constData());
            }
            results.push_back(m);
        }
        QStringList over;
        // Goes over the demo's names in sorted order. A read missing on demo is not listed at all,
        // and one missing on a larger set just gets no ratio there.
        for (const auto& [name, base] : results.front()) {
            QString line = QString("growth %1: demo_ms=%2").arg(name).arg(base, 0, 'f', 2);
            for (size_t i = 1; i < sets.size(); ++i) {
                const auto it = results[i].find(name);
                if (it == results[i].end())
                    continue;
                const double ratio = it->second / base;
                line += QString(" %1=%2").arg(sets[i].Label).arg(ratio, 0, 'f', 2);
                // Only the last set is held to Target. For example, demo at 10 ms and 3y at 16 ms
                // give 1.60 > 1.5, so that name is listed.
                if (i + 1 == sets.size() && ratio > Target)
                    over << name;
            }
            std::printf("%s\n", line.toUtf8().constData());
        }
        if (!over.isEmpty())
            std::printf("over target (%s > %.1f): %s\n", sets.back().Label.toUtf8().constData(), Target,
                        over.join(", ").toUtf8().constData());
        // Exits with 1 when any read is over target and 0 otherwise; an exception gives 2.
        return over.isEmpty() ? 0 : 1;
    }
    catch (const std::exception& e) {
        std::fprintf(stderr, "bench_growth: %s\n", e.what());
        return 2;
    }
}
