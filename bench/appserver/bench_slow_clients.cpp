// Slow and idle clients: a few devices call the server without pause, first alone, then while
// hostile connections from five addresses (60 each) hold the server's door: a third send a request
// head a byte at a time, a third a body a byte at a time, a third keep alive with a GET /ping every
// 5 s; those the server closes reconnect at once. Prints the devices' call p50/p99 in both phases
// and the loaded p99 against the idle p99 of the same run (the target is 3 at most).
//   bench_slow_clients [devices=8] [seconds=8] [slow=300]
#include "TestAppServer.h"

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
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

std::string Body(const QString& method, const QJsonArray& params)
{
    return QJsonDocument(QJsonObject{{"method", method}, {"params", params}}).toJson(QJsonDocument::Compact).toStdString();
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(std::lround(p * double(v.size() - 1))))];
}

int ConnectFrom(uint32_t source, int port)
{
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(source);
    (void)::bind(sock, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

const std::string Ping = "GET /datasnap/ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
const std::string SlowHead = "POST /datasnap/call HTTP/1.1\r\nHost: 127.0.0.1\r\n";
const std::string SlowBody =
    "POST /datasnap/call HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: 4000\r\n\r\n{";

struct Hostile
{
    uint32_t source = 0;
    int kind = 0; // 0: slow head, 1: slow body, 2: a ping every 5 s
    int sock = -1;
    Clock::time_point last;
    long reconnects = 0; // after the server closed it

    void Open(int port)
    {
        sock = ConnectFrom(source, port);
        last = Clock::now();
        if (sock >= 0) {
            const std::string& start = kind == 0 ? SlowHead : kind == 1 ? SlowBody : Ping;
            (void)::send(sock, start.data(), start.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    }
    // Called about every 100 ms: reconnects when the server closed it, otherwise sends its next piece.
    void Step(int port)
    {
        if (sock >= 0) {
            pollfd p{sock, POLLIN, 0};
            char drop[4096];
            if (::poll(&p, 1, 0) > 0 && ::recv(sock, drop, sizeof drop, MSG_DONTWAIT) <= 0) {
                ::close(sock);
                sock = -1;
            }
        }
        if (sock < 0) {
            ++reconnects;
            Open(port);
            return;
        }
        const auto now = Clock::now();
        if (kind == 2 && now - last >= std::chrono::seconds(5)) {
            (void)::send(sock, Ping.data(), Ping.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            last = now;
        }
        else if (kind != 2 && now - last >= std::chrono::seconds(1)) {
            (void)::send(sock, kind == 0 ? "a" : " ", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            last = now;
        }
    }
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int devices = argc > 1 ? std::atoi(argv[1]) : 8;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 8.0;
    const int slowCount = argc > 3 ? std::atoi(argv[3]) : 300;

    TestAppServer server;
    // The server's own defaults (the test fixture asks for fewer first workers).
    server.Start({.extraArgs = {"--threads", "48"}});
    const int port = server.Port();
    const std::string signIn =
        Body("TSMConexao.Autenticar", {TestAppServer::AutenticarRequest(TestAppServer::User, TestAppServer::Password, 1)});
    const std::string call = Body("TSMConexao.DataHora", {});

    // The devices' calls over a phase of the run, each device on an address of its own.
    auto phase = [&](std::vector<double>& times, long& failed) {
        std::mutex mutex;
        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        for (int c = 0; c < devices; ++c)
            threads.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", port);
                client.set_interface("127.0.1." + std::to_string(c % 250 + 1));
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                client.set_read_timeout(20, 0);
                const auto res = client.Post("/datasnap/call", signIn, "application/json");
                const std::string token =
                    res && res->has_header("X-Session-Token") ? res->get_header_value("X-Session-Token") : "";
                if (token.empty()) {
                    std::lock_guard lock(mutex);
                    ++failed; // the sign-in went unanswered (or was refused)
                    return;
                }
                const httplib::Headers headers{{"X-Session-Token", token}};
                while (!stop) {
                    const auto t0 = Clock::now();
                    const auto r = client.Post("/datasnap/call", headers, call, "application/json");
                    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                    std::lock_guard lock(mutex);
                    times.push_back(ms);
                    if (!r || r->status != 200 || r->body.find("\"result\"") == std::string::npos)
                        ++failed;
                }
            });
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        stop = true;
        for (auto& t : threads)
            t.join();
    };

    std::vector<double> idle;
    long idleFailed = 0;
    phase(idle, idleFailed);

    std::vector<Hostile> hostile;
    for (int i = 0; i < slowCount; ++i) {
        Hostile h;
        h.source = 0x7F000002u + uint32_t(i % 5);
        h.kind = (i / 5) % 3;
        hostile.push_back(h);
    }
    for (Hostile& h : hostile)
        h.Open(port);
    std::atomic<bool> stopHostile{false};
    std::thread driver([&] {
        while (!stopHostile) {
            for (Hostile& h : hostile)
                h.Step(port);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::vector<double> loaded;
    long loadedFailed = 0;
    phase(loaded, loadedFailed);
    stopHostile = true;
    driver.join();
    long open = 0, reconnects = 0;
    for (Hostile& h : hostile) {
        open += h.sock >= 0;
        reconnects += h.reconnects;
        if (h.sock >= 0)
            ::close(h.sock);
    }
    server.Stop();

    std::printf("%d devices calling TSMConexao.DataHora, %.1f s a phase, %u cores\n", devices, seconds,
                std::thread::hardware_concurrency());
    std::printf("  %-28s %7s %7s %9s %9s\n", "phase", "calls", "failed", "p50 ms", "p99 ms");
    std::printf("  %-28s %7zu %7ld %9.2f %9.2f\n", "idle (baseline)", idle.size(), idleFailed, Percentile(idle, 0.5),
                Percentile(idle, 0.99));
    std::printf("  %-28s %7zu %7ld %9.2f %9.2f\n", (std::to_string(slowCount) + " slow connections held").c_str(),
                loaded.size(), loadedFailed, Percentile(loaded, 0.5), Percentile(loaded, 0.99));
    std::printf("  slow connections open at the end: %ld, reconnections after the server closed one: %ld\n", open,
                reconnects);
    if (loaded.empty())
        std::printf("  p99 with slow connections / idle p99: no call answered (target <= 3)\n");
    else
        std::printf("  p99 with slow connections / idle p99: %.2f (target <= 3)\n",
                    Percentile(loaded, 0.99) / std::max(0.001, Percentile(idle, 0.99)));
    return 0;
}
