// Prints the server's figures with ratios against a bare HTTP round trip on the same loopback:
//   - median latency of one ExecuteScalar("select 0 from CONFIG_SISTEMA") vs GET /ping (one client);
//   - throughput of 32 concurrent keep-alive clients calling ExecuteScalar vs GET /ping.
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
#include <cstdio>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Target holds the server port and a JSON body built once, so the timed calls don't include
// serialization. Caller keeps a reference to it, so it must outlive every Caller; main's local
// does.
struct Target
{
    int port = 0;
    std::string scalarBody;
};

// The positional params are the SQL text and a flag. The body is built once here and reused by
// every scalar call.
std::string ScalarBody()
{
    const QJsonObject body{{"method", "TSMConexao.ExecuteScalar"},
                           {"params", QJsonArray{"select 0 from CONFIG_SISTEMA", true}}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
}

// One keep-alive client doing one kind of call; false when the call failed.
class Caller
{
public:
    // Keep-alive plus TCP_NODELAY means every call reuses one connection, and small writes are not
    // held back by Nagle coalescing. The session header goes only with the POST; the ping GET
    // sends none.
    Caller(const Target& target, const std::string& token, bool scalar)
        : m_client("127.0.0.1", target.port), m_target(target), m_scalar(scalar)
    {
        m_client.set_keep_alive(true);
        m_client.set_tcp_nodelay(true);
        m_headers.emplace("X-Session-Token", token);
    }
    bool Call()
    {
        if (m_scalar) {
            auto res = m_client.Post("/datasnap/call", m_headers, m_target.scalarBody, "application/json");
            // A call succeeds only on status 200 with a "result" key in the body, so a 200 reply
            // that carries an error payload counts as a failure.
            return res && res->status == 200 && res->body.find("\"result\"") != std::string::npos;
        }
        auto res = m_client.Get("/datasnap/ping");
        return res && res->status == 200;
    }

private:
    httplib::Client m_client;
    // This is a reference, not a copy, so the Target must stay alive as long as the Caller.
    const Target& m_target;
    httplib::Headers m_headers;
    bool m_scalar;
};

// Fifty untimed warm-up calls open the connection first. After that each call is timed on its own.
// A failed call is logged, but its time stays in the sample.
double MedianMicros(const Target& target, const std::string& token, bool scalar, int calls)
{
    Caller caller(target, token, scalar);
    for (int i = 0; i < 50; ++i)
        (void)caller.Call();
    std::vector<double> times;
    times.reserve(size_t(calls));
    for (int i = 0; i < calls; ++i) {
        const auto start = Clock::now();
        if (!caller.Call())
            std::fprintf(stderr, "call failed\n");
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // nth_element puts the element of rank calls/2 in place without a full sort. With 2000 calls
    // that is index 1000, the upper of the two middle values.
    std::nth_element(times.begin(), times.begin() + calls / 2, times.end());
    return times[size_t(calls / 2)];
}

// Each thread builds its Caller and makes one uncounted call to open its connection, then spins
// until go. The 500 ms sleep gives all threads time to reach that point before timing starts.
double Throughput(const Target& target, const std::vector<std::string>& tokens, bool scalar, double seconds)
{
    std::atomic<bool> go{false}, stop{false};
    std::atomic<long> done{0}, failed{0};
    std::vector<std::thread> threads;
    threads.reserve(tokens.size());
    for (const std::string& token : tokens) {
        // The token is captured by value. The flags, counters and target are captured by
        // reference, which is valid because every thread is joined before return.
        threads.emplace_back([&, token] {
            Caller caller(target, token, scalar);
            (void)caller.Call();
            while (!go)
                std::this_thread::yield();
            while (!stop) {
                if (caller.Call())
                    ++done;
                else
                    ++failed;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto start = Clock::now();
    go = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // done is read before stop is set, so only calls finished inside the window count. For
    // example, 12000 calls in 4.0 s gives 3000 calls/s.
    const long count = done.load();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    stop = true;
    for (auto& t : threads)
        t.join();
    if (failed)
        std::fprintf(stderr, "%ld calls failed\n", failed.load());
    return double(count) / elapsed;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Unbuffered stdout makes each line appear as soon as its phase ends.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    TestAppServer server;
    server.Start({.extraArgs = {"--threads", "48"}});
    Target target{server.Port(), ScalarBody()};
    // This one session serves both median runs. The throughput run signs in 32 times, so each
    // client has a session of its own.
    const std::string token = server.SignIn().toStdString();

    const double pingMedian = MedianMicros(target, token, false, 2000);
    const double scalarMedian = MedianMicros(target, token, true, 2000);
    std::printf("one client, median round trip:\n");
    std::printf("  GET /ping (bare cpp-httplib)                      %8.1f us  (baseline)\n", pingMedian);
    std::printf("  ExecuteScalar(\"select 0 from CONFIG_SISTEMA\")     %8.1f us  ratio %.2f\n", scalarMedian,
                scalarMedian / pingMedian);

    constexpr int clients = 32;
    std::vector<std::string> tokens;
    tokens.reserve(clients);
    for (int i = 0; i < clients; ++i)
        tokens.push_back(server.SignIn().toStdString());
    const double pingRate = Throughput(target, tokens, false, 4.0);
    const double scalarRate = Throughput(target, tokens, true, 4.0);
    std::printf("%d concurrent keep-alive clients, %u cores:\n", clients, std::thread::hardware_concurrency());
    std::printf("  GET /ping                                         %8.0f calls/s  (baseline)\n", pingRate);
    std::printf("  ExecuteScalar                                     %8.0f calls/s  ratio %.2f  target >= 3000: %s\n",
                scalarRate, scalarRate / pingRate, scalarRate >= 3000 ? "met" : "NOT met");
    server.Stop();
    return 0;
}
