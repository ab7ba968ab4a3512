// The HTTP front itself: routes added by other parts of the server, and what it does with slow,
// idle, oversized and ambiguous requests.
#include "TestAppServer.h"

#include <AppServer.h>
#include <Database.h>
#include <ServerModules.h>
#include <Sessions.h>

#include <gtest/gtest.h>

#include <httplib.h>

#include <thread>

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

TEST(FrontRoutes, AnAddedRouteSeesTheWholeRequestAndShapesTheAnswer)
{
    InProcessFront front;
    FrontRequest seen;
    front.server.AddRoute("POST", "/painel/", [&seen](const FrontRequest& r) {
        seen = r;
        return FrontResponse{201, "<p>ok</p>", {{"Content-Type", "text/html"}, {"Set-Cookie", "a=1; HttpOnly\nb=2"}}};
    });
    front.server.AddRoute("GET", "/saude", [](const FrontRequest&) -> FrontResponse { throw std::runtime_error("down"); });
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
    const auto failed = client.Get("/saude");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    EXPECT_NE(failed->body.find("\"error\""), std::string::npos);
    EXPECT_EQ(client.Get("/painel/x")->status, 404);
    EXPECT_EQ(client.Get("/outro")->status, 404);
    EXPECT_EQ(client.Get("/datasnap/ping")->status, 200);
    EXPECT_THROW(front.server.AddRoute("TRACE", "/x", {}), std::exception);
}

} // namespace
