// Prints the median round trip of a no-argument server method through TDMConexao (worker thread,
// wait loop, metadata cache, typed JSON) against a bare cpp-httplib GET on the same loopback, as a
// ratio (target: at most 2).
#include "TestAppServer.h"

#include "ClassArquivoINI.h"
#include "UDMConexao.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Median microseconds of each call, measured in turns (one of each, then again) so that the load of
// a shared machine weighs on all of them alike.
std::vector<double> InterleavedMedians(int rounds, const std::vector<std::function<void()>>& calls)
{
    // Warm-up: an untimed tenth of the rounds for every call (2000 rounds give 200 passes). With
    // fewer than 10 rounds there is none.
    for (int i = 0; i < rounds / 10; ++i)
        for (const auto& call : calls)
            call();
    std::vector<std::vector<double>> times(calls.size());
    for (auto& t : times)
        t.reserve(size_t(rounds));
    // Each round calls every function once, in order, so machine load is spread evenly over the
    // calls.
    for (int i = 0; i < rounds; ++i) {
        for (size_t c = 0; c < calls.size(); ++c) {
            const auto start = Clock::now();
            calls[c]();
            times[c].push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    std::vector<double> medians;
    for (auto& t : times) {
        // Puts the sample at index rounds/2 in its sorted place without sorting the rest. For 2000
        // samples that is the 1001st smallest. rounds must be positive for that index to exist.
        std::nth_element(t.begin(), t.begin() + rounds / 2, t.end());
        medians.push_back(t[size_t(rounds / 2)]);
    }
    return medians;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kRounds = 2000;

    TestAppServer server;
    server.Start();
    QTemporaryDir settings;
    // The settings file lives in a temporary folder that is removed when settings goes out of
    // scope. It is closed at the end of main.
    TArquivoINI::Abrir(settings.path(), "Varizo.ini");

    // The session that holds host, port and user is installed before TDMConexao signs in.
    auto secao = std::make_unique<TSecaoAtual>();
    secao->Conexao()->SetServidor(server.Host());
    secao->Conexao()->SetPorta(server.Port());
    secao->Usuario()->SetNome(TestAppServer::User);
    SetSecaoAtual(std::move(secao));
    TDMConexao dm;
    const auto r =
        dm.ConectarServidorAplicacao(TCredenciais::DaSenha(TestAppServer::User, TestAppServer::Password));
    // Any result other than success ends the run with code 1 and prints the server's message.
    if (r.Tipo != TDMConexao::TTipoResultadoConexao::rconSucesso) {
        std::fprintf(stderr, "sign-in failed: %s\n", r.Mensagem.toUtf8().constData());
        return 1;
    }

    // Keep-alive and TCP_NODELAY stop reconnects and delayed small writes from inflating the
    // baseline round trip.
    httplib::Client bare(server.Host().toStdString(), server.Port());
    bare.set_keep_alive(true);
    bare.set_tcp_nodelay(true);
    // The bare POST signs in on its own and sends that token in the X-Session-Token header.
    const std::string token = server.SignIn().toStdString();
    const httplib::Headers headers{{"X-Session-Token", token}};
    const std::string body = R"({"method":"TSMConexao.DataHora","params":[]})";
    // The medians come back in call order: GET baseline, bare POST, DataHoraServidor, then the
    // synchronous ExecuteMethods. A failed bare request aborts the whole process.
    const std::vector<double> medians = InterleavedMedians(
        kRounds,
        {[&] {
             auto res = bare.Get("/datasnap/ping");
             if (!res || res->status != 200)
                 std::abort();
         },
         [&] {
             auto res = bare.Post("/datasnap/call", headers, body, "application/json");
             if (!res || res->status != 200)
                 std::abort();
         },
         [&] { (void)dm.DataHoraServidor(); },
         [&] { (void)dm.ExecuteMethods("TSMConexao.DataHora", {}, nullptr, TExecucao::teSincrona); }});
    // For example, a 50 us baseline against a 90 us DataHoraServidor gives a ratio of 1.80, within
    // the target of 2.
    const double baseline = medians[0], barePost = medians[1], dataHora = medians[2], sync = medians[3];

    std::printf("bare GET /ping (baseline)                    median %8.1f us\n", baseline);
    std::printf("bare POST TSMConexao.DataHora                median %8.1f us  ratio %.2f (the server's own cost)\n",
                barePost, barePost / baseline);
    std::printf("TDMConexao.DataHoraServidor (worker thread)  median %8.1f us  ratio %.2f (target <= 2); "
                "%.2f against the bare POST of the same method\n",
                dataHora, dataHora / baseline, dataHora / barePost);
    std::printf("TSMConexao.DataHora, synchronous             median %8.1f us  ratio %.2f; %.2f against the bare POST\n",
                sync, sync / baseline, sync / barePost);
    TArquivoINI::Fechar();
    return 0;
}
