// Load: 50 clients at once against the demo database, each opening its own connection, signing in
// and then mixing the calls a shop-floor device makes, for a bounded time, while 48 silent TCP
// connections sit on the server. As on a shop floor, each client has an address of its own
// (127.0.1.x) and the silent connections share one (127.0.0.2), so the per-address cap meets only them. Prints the longest wait for a first answer, the throughput and the
// p50/p99 per method; the bare GET /ping of the same run is the baseline of the ratios.
//   bench_appserver_load [clients=50] [seconds=10] [silent=48]
#include "TestAppServer.h"
#include "VariantJson.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

// name keys the per-method statistics. weight is the entry's share of the random mix; the weights
// here add up to 100.
struct Work
{
    const char* name;
    QString method;
    QJsonArray params;
    int weight;
};

// A function-local static is initialized once, safely, even though all client threads call Mix()
// at the same time.
const std::vector<Work>& Mix()
{
    static const std::vector<Work> mix = {
        {"DataHora", "TSMConexao.DataHora", {}, 20},
        {"ExecuteScalar", "TSMConexao.ExecuteScalar", {"select count(*) from PCP_ORDEMPRODUCAO where EMPRESA_OP = 1", true}, 25},
        {"ExecuteReader small", "TSMConexao.ExecuteReader",
         {"select CODIGO_SETOR, DESCRICAO_SETOR from SETOR order by DESCRICAO_SETOR", -1, true}, 25},
        {"ExecuteReader cycles", "TSMConexao.ExecuteReader",
         {"select first 200 * from PCP_CICLO_PRODUTIVO where EMPRESA_CICLOPCP = 1 order by DTEXECUCAO_CICLOPCP desc", -1,
          true},
         10},
        {"ProximoCodigo", "TSMConexao.ProximoCodigo", {"PCP_APONTAMENTO", 0}, 10},
        {"SecaoAtualSerializada", "TSMConexao.SecaoAtualSerializada", {}, 10},
    };
    return mix;
}

std::string Body(const QString& method, const QJsonArray& params)
{
    return QJsonDocument(QJsonObject{{"method", method}, {"params", params}}).toJson(QJsonDocument::Compact).toStdString();
}

// Takes v by value and sorts the copy. The rank is lround(p*(n-1)); for 200 values at p=0.99 that
// is lround(197.01), index 197. An empty sample gives 0.
double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(std::lround(p * double(v.size() - 1))))];
}

int Silent(int port)
{
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7F000002); // 127.0.0.2
    (void)::bind(sock, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    (void)::connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    return sock;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // atoi and atof turn a non-numeric argument into 0.
    const int clients = argc > 1 ? std::atoi(argv[1]) : 50;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    const int silentCount = argc > 3 ? std::atoi(argv[3]) : 48;

    TestAppServer server;
    // The server's default pool of first workers (the test fixture asks for fewer).
    server.Start({.demo = true, .extraArgs = {"--threads", "48"}});
    const std::string signIn =
        Body("TSMConexao.Autenticar", {TestAppServer::AutenticarRequest(TestAppServer::User, TestAppServer::Password, 1)});

    std::vector<int> silent;
    silent.reserve(size_t(silentCount));
    // Silent connections are opened before any client starts, so they are held for the whole run.
    for (int i = 0; i < silentCount; ++i)
        silent.push_back(Silent(server.Port()));

    std::mutex mutex;
    // Keyed by Work name plus "Autenticar". Every client thread writes here, so all access goes
    // through mutex.
    std::map<std::string, std::vector<double>> times; // ms per method
    std::map<std::string, long> failures;
    std::vector<double> firstAnswer;
    std::atomic<bool> stop{false};
    // start is taken before the threads are spawned, so elapsed also covers thread startup and
    // sign-in.
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    threads.reserve(size_t(clients));
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            // The seed is fixed per client and distinct: c=0 gives 1, c=1 gives 7920. Each run
            // therefore replays the same sequence of picks.
            std::mt19937 random(unsigned(c) * 7919u + 1u);
            int total = 0;
            for (const Work& w : Mix())
                total += w.weight;
            httplib::Client client("127.0.0.1", server.Port());
            // The source address is 127.0.1.(c%250+1). Clients 0 to 249 each get their own
            // address; client 250 shares one with client 0.
            client.set_interface("127.0.1." + std::to_string(c % 250 + 1));
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            // A 60 s read timeout lets a sign-in queued behind busy workers be answered late
            // instead of failing.
            client.set_read_timeout(60, 0);
            const auto begin = Clock::now();
            auto res = client.Post("/datasnap/call", signIn, "application/json");
            const double first = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            std::string token = res && res->has_header("X-Session-Token") ? res->get_header_value("X-Session-Token") : "";
            {
                std::lock_guard lock(mutex);
                // A sign-in with no response at all is recorded as 1e9 ms. That value dominates
                // the max and counts as a wait over one second.
                firstAnswer.push_back(res ? first : 1e9);
                times["Autenticar"].push_back(first);
                if (token.empty())
                    ++failures["Autenticar"];
            }
            // A client without a token stops here; it contributes only its Autenticar sample.
            if (token.empty())
                return;
            const httplib::Headers headers{{"X-Session-Token", token}};
            while (!stop) {
                // Weighted pick: subtract weights until pick falls below one. For example, pick=47
                // becomes 27 after DataHora, then 2 after ExecuteScalar, and 2 < 25 selects
                // "ExecuteReader small".
                int pick = int(random() % unsigned(total));
                const Work* work = &Mix()[0];
                for (const Work& w : Mix()) {
                    if (pick < w.weight) {
                        work = &w;
                        break;
                    }
                    pick -= w.weight;
                }
                const auto t0 = Clock::now();
                auto r = client.Post("/datasnap/call", headers, Body(work->method, work->params), "application/json");
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                const bool ok = r && r->status == 200 && r->body.find("\"result\"") != std::string::npos;
                // The lock is taken only to record the result; the calls themselves run unlocked.
                std::lock_guard lock(mutex);
                times[work->name].push_back(ms);
                if (!ok)
                    ++failures[work->name];
            }
        });
    }
    // Threads finish their in-flight call after stop is set, so the last calls can run past the
    // window. elapsed is measured after the joins to include them.
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    // Baseline: one client's bare ping round trip on the same loopback, after the load.
    httplib::Client ping("127.0.0.1", server.Port());
    ping.set_keep_alive(true);
    std::vector<double> pings;
    // The baseline is the median of 500 pings on one fresh connection, with the silent sockets
    // still open.
    for (int i = 0; i < 500; ++i) {
        const auto t0 = Clock::now();
        (void)ping.Get("/datasnap/ping");
        pings.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const double pingMs = Percentile(pings, 0.5);
    for (int s : silent)
        ::close(s);
    server.Stop();

    // The count includes sign-ins and failed calls, since every recorded sample counts.
    long calls = 0;
    for (const auto& [name, v] : times)
        calls += long(v.size());
    std::printf("%d clients, %d silent connections, %.1f s, %u cores\n", clients, silentCount, elapsed,
                std::thread::hardware_concurrency());
    std::printf("  first answer (sign-in): max %.0f ms, p99 %.0f ms; clients waiting > 1 s: %ld\n",
                *std::max_element(firstAnswer.begin(), firstAnswer.end()), Percentile(firstAnswer, 0.99),
                long(std::count_if(firstAnswer.begin(), firstAnswer.end(), [](double ms) { return ms > 1000; })));
    std::printf("  throughput %.0f calls/s; GET /ping median %.3f ms (baseline)\n", double(calls) / elapsed, pingMs);
    std::printf("  %-22s %7s %8s %9s %9s %8s\n", "method", "calls", "failed", "p50 ms", "p99 ms", "p50/ping");
    // failures[name] inserts a zero for methods with no failures. The last column is each method's
    // p50 divided by the ping median.
    for (const auto& [name, v] : times)
        std::printf("  %-22s %7zu %8ld %9.2f %9.2f %8.1f\n", name.c_str(), v.size(), failures[name], Percentile(v, 0.5),
                    Percentile(v, 0.99), Percentile(v, 0.5) / pingMs);
    return 0;
}
