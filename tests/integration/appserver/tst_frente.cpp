// The HTTP front itself: routes added by other parts of the server, and what it does with slow,
// idle, oversized and ambiguous requests.
#include "TestAppServer.h"

#include <AppServer.h>
#include <Database.h>
#include <ServerModules.h>
#include <Sessions.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <httplib.h>

#include <openssl/ssl.h>

#include <atomic>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// An AppServer in this process, on a free port, with no database behind it: enough for routes that
// need none.
struct InProcessFront
{
    Database db{DatabaseSettings{}};
    SessionStore sessions{db, 60};
    ServerModules modules;
    AppServer server;
    int port = 0;
    std::thread runner;

    explicit InProcessFront(AppServerOptions options = LocalOptions()) : server(modules, db, sessions, options) {}
    static AppServerOptions LocalOptions()
    {
        AppServerOptions o;
        o.Port = 0;
        o.Threads = 2;
        return o;
    }
    void Start()
    {
        port = server.Bind();
        runner = std::thread([this] { server.Run(); });
    }
    ~InProcessFront()
    {
        server.Stop();
        if (runner.joinable())
            runner.join();
    }
};

// A TCP connection to the server from another loopback address than the probes' 127.0.0.1.
int ConnectFrom(const char* source, int port)
{
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(sock, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

bool Send(int sock, const QByteArray& bytes)
{
    return ::send(sock, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

// What the server sends until it closes the connection or timeoutMs pass; closed tells which.
QByteArray ReadUntilClosed(int sock, int timeoutMs, bool* closed = nullptr)
{
    QByteArray in;
    QElapsedTimer timer;
    timer.start();
    if (closed)
        *closed = false;
    for (;;) {
        const int left = timeoutMs - int(timer.elapsed());
        pollfd p{sock, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, left) <= 0)
            return in;
        char buffer[4096];
        const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
        if (n <= 0) {
            if (closed)
                *closed = true;
            return in;
        }
        in.append(buffer, n);
    }
}

// A self-signed certificate for 127.0.0.1 in dir; empty when openssl is missing.
QPair<QString, QString> MakeCertificate(const QTemporaryDir& dir)
{
    const QString openssl = QStandardPaths::findExecutable("openssl");
    if (openssl.isEmpty())
        return {};
    const QString cert = dir.filePath("server.pem"), key = dir.filePath("server.key");
    QProcess make;
    make.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                         "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
    if (!make.waitForFinished(60000) || make.exitCode() != 0)
        return {};
    return {cert, key};
}

TEST(FrontRoutes, AnAddedRouteSeesTheWholeRequestAndShapesTheAnswer)
{
    InProcessFront front;
    FrontRequest seen;
    front.server.AddRoute("POST", "/painel/", [&seen](const FrontRequest& r) {
        seen = r;
        return FrontResponse{201, "<p>ok</p>", {{"Content-Type", "text/html"}, {"Set-Cookie", "a=1; HttpOnly\nb=2"}}};
    });
    front.server.AddRoute("GET", "/quebrada", [](const FrontRequest&) -> FrontResponse { throw std::runtime_error("down"); });
    front.server.AddRoute("DELETE", "/painel/", [](const FrontRequest&) { return FrontResponse{403, {}, {}}; });
    front.Start();

    httplib::Client client("127.0.0.1", front.port);
    const httplib::Headers headers{{"Cookie", "s=1"}, {"cookie", "t=2"}, {"X-Name", "v"}};
    const auto res = client.Post("/painel/a%20b?x=1&y=2", headers, "corpo", "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 201);
    EXPECT_EQ(res->body, "<p>ok</p>");
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html");
    EXPECT_EQ(res->get_header_value_count("Set-Cookie"), 2u);
    EXPECT_EQ(seen.Method, "POST");
    EXPECT_EQ(seen.Path, "/painel/a b");
    EXPECT_EQ(seen.Query, "x=1&y=2");
    EXPECT_EQ(seen.Headers.value("cookie"), "s=1; t=2");
    EXPECT_EQ(seen.Headers.value("x-name"), "v");
    EXPECT_EQ(seen.Body, "corpo");
    EXPECT_EQ(seen.Peer, "127.0.0.1");

    // A route's failure is a 500 with an error body; other paths and methods stay unknown; the
    // context's own paths are still served.
    const auto failed = client.Get("/quebrada");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    EXPECT_NE(failed->body.find("\"error\""), std::string::npos);
    // A route's own error answer is left as it made it.
    const auto refused = client.Delete("/painel/x");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_EQ(refused->body, "");
    EXPECT_EQ(client.Get("/painel/x")->status, 404);
    EXPECT_EQ(client.Get("/outro")->status, 404);
    EXPECT_EQ(client.Get("/datasnap/ping")->status, 200);
    EXPECT_THROW(front.server.AddRoute("TRACE", "/x", {}), std::exception);
}

// Connections from one address that start a request and never finish it, or stay kept alive after
// one, while a client at another address calls. The server takes four workers at most, two of them
// for one address, and gives a request a second to arrive whole; the hostile ones send a byte every
// 300 ms, so only the whole request's deadline ends them.
TEST(FrontHostileClients, SlowAndIdleConnectionsOfOneAddressDoNotStopOthersAndAreClosedInTime)
{
    QTemporaryDir dir;
    const auto [cert, key] = MakeCertificate(dir);
    const QByteArray head = "POST /datasnap/call HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    struct Case
    {
        const char* name;
        bool tls;
        QByteArray start; // sent at once
        QByteArray drip;  // then one byte of it every 300 ms (none: silent after the start)
        bool closedSoon;  // the server ends it within the request time (a kept-alive one may stay)
    };
    const Case cases[] = {
        {"slow head", false, head, QByteArray(64, 'a'), true},
        {"slow body", false, head + "Content-Length: 1000\r\n\r\n{", QByteArray(64, ' '), true},
        {"partial TLS hello", true, QByteArray("\x16\x03\x01\x02\x00", 5), QByteArray(64, '\0'), true},
        {"idle after a ping", false, "GET /datasnap/ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tls && cert.isEmpty()) {
            ADD_FAILURE() << "openssl is needed to make a test certificate";
            continue;
        }
        QStringList args{"--threads", "2", "--max-connections", "4", "--max-workers-per-address", "2",
                         "--request-timeout", "1"};
        if (c.tls)
            args << "--tls-cert" << cert << "--tls-key" << key;
        TestAppServer server;
        server.Start({.extraArgs = args});

        std::vector<int> hostile;
        for (int i = 0; i < 6; ++i) {
            hostile.push_back(ConnectFrom("127.0.0.2", server.Port()));
            ASSERT_GE(hostile.back(), 0);
            ASSERT_TRUE(Send(hostile.back(), c.start));
        }
        std::atomic<bool> done{false};
        std::thread drip([&] {
            for (qsizetype i = 0; i < c.drip.size() && !done; ++i) {
                for (int s : hostile)
                    (void)::send(s, c.drip.constData() + i, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                QThread::msleep(300);
            }
        });
        QThread::msleep(300);

        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<httplib::ClientImpl> probe;
        if (c.tls) {
            auto tls = std::make_unique<httplib::SSLClient>("127.0.0.1", server.Port());
            tls->enable_server_certificate_verification(false);
            probe = std::move(tls);
        }
        else
            probe = std::make_unique<httplib::ClientImpl>("127.0.0.1", server.Port());
        probe->set_read_timeout(5, 0);
        const auto pong = probe->Get("/datasnap/ping");
        EXPECT_TRUE(pong && pong->status == 200);
        EXPECT_LT(timer.elapsed(), 1000);

        // Two at a time, a second each: the six are gone within three seconds and a little.
        if (c.closedSoon)
            for (int s : hostile) {
                bool closed = false;
                (void)ReadUntilClosed(s, 5000 - int(timer.elapsed()), &closed);
                EXPECT_TRUE(closed);
            }
        done = true;
        drip.join();
        for (int s : hostile)
            ::close(s);
    }
}

// Requests whose length the server will not take or cannot tell for sure: answered at once, before
// any body is read, and nothing after them on the connection is read as a request.
TEST(FrontHostileClients, OversizedAndAmbiguousRequestsAreRefusedAtOnceAndTheConnectionCloses)
{
    TestAppServer server;
    server.Start({.extraArgs = {"--max-body", "4096"}});
    const QByteArray head = "POST /datasnap/call HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    const QByteArray smuggled = "GET /datasnap/ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const struct
    {
        const char* name;
        QByteArray request;
        int status;
    } cases[] = {
        {"length over the limit", head + "Content-Length: 100000000\r\n\r\n{\"method\":", 413},
        {"length and chunked", head + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + smuggled, 400},
        {"chunked and length", head + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n" + smuggled, 400},
        {"two lengths", head + "Content-Length: 0\r\nContent-Length: 47\r\n\r\n" + smuggled, 400},
        {"a coding other than chunked", head + "Transfer-Encoding: gzip\r\n\r\n" + smuggled, 501},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int sock = ConnectFrom("127.0.0.1", server.Port());
        ASSERT_GE(sock, 0);
        ASSERT_TRUE(Send(sock, c.request));
        QElapsedTimer timer;
        timer.start();
        bool closed = false;
        const QByteArray answer = ReadUntilClosed(sock, 3000, &closed);
        EXPECT_TRUE(closed);
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + QByteArray::number(c.status))) << answer.left(200).toStdString();
        EXPECT_TRUE(answer.contains("\"error\""));
        EXPECT_EQ(answer.count("HTTP/1.1 "), 1) << answer.toStdString();
        ::close(sock);
    }
    EXPECT_TRUE(server.Call("TSMConexao.DataHora", {}, server.SignIn()).ok());
}

// TLS 1.2 is offered only with forward-secret authenticated-encryption suites; 1.3 as it is; older
// versions not at all.
TEST(FrontHostileClients, TlsOffersOnlyForwardSecretAeadSuites)
{
    QTemporaryDir dir;
    const auto [cert, key] = MakeCertificate(dir);
    if (cert.isEmpty())
        GTEST_SKIP() << "openssl is needed to make a test certificate";
    TestAppServer server;
    server.Start({.extraArgs = {"--tls-cert", cert, "--tls-key", key}});
    const struct
    {
        int version;
        const char* ciphers;
        bool accepted;
    } cases[] = {
        {TLS1_2_VERSION, "AES128-SHA", false},
        {TLS1_2_VERSION, "ECDHE-RSA-AES128-SHA", false},
        {TLS1_2_VERSION, "ECDHE-RSA-AES128-SHA256", false},
        {TLS1_2_VERSION, "AES128-GCM-SHA256", false},
        {TLS1_2_VERSION, "ECDHE-RSA-AES128-GCM-SHA256", true},
        {TLS1_2_VERSION, "ECDHE-RSA-AES256-GCM-SHA384", true},
        {TLS1_2_VERSION, "ECDHE-RSA-CHACHA20-POLY1305", true},
        {TLS1_3_VERSION, nullptr, true},
        {TLS1_1_VERSION, "ALL:@SECLEVEL=0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ciphers ? c.ciphers : "TLS 1.3");
        SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_security_level(ctx, 0);
        SSL_CTX_set_min_proto_version(ctx, c.version);
        SSL_CTX_set_max_proto_version(ctx, c.version);
        if (c.ciphers) {
            ASSERT_EQ(SSL_CTX_set_cipher_list(ctx, c.ciphers), 1);
        }
        const int sock = ConnectFrom("127.0.0.1", server.Port());
        SSL* ssl = SSL_new(ctx);
        SSL_set_fd(ssl, sock);
        EXPECT_EQ(SSL_connect(ssl) == 1, c.accepted);
        SSL_free(ssl);
        SSL_CTX_free(ctx);
        ::close(sock);
    }
}

} // namespace
