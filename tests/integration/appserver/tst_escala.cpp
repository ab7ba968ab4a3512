// Two erp-appserver instances on one database of a Firebird server (a private one, started in a
// folder of its own), as several instances behind a load balancer would run.
#include "FirebirdServer.h"
#include "TestAppServer.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {
TEST(EscalaComServidorFirebird, DuasInstanciasNoMesmoBanco)
{
    if (!FirebirdServer::Available())
        GTEST_SKIP() << "the Firebird server is not installed (scripts/install-deps installs it)";
    FirebirdServer firebird;
    TestAppServerOptions options;
    options.serverDatabase = firebird.AddDemoDatabase();
    options.readerUser = FirebirdServer::ReaderUser;
    TestAppServer a;
    TestAppServer b;
    a.Start(options);
    b.Start(options);

    // A session made on one instance answers on the other, both ways.
    for (auto [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        const RawResponse r = to->Call("TSMConexao.DataHora", {}, from->SignIn());
        EXPECT_TRUE(r.ok()) << r.errorMessage().toStdString();
    }

    // Keys come from the database's sequences: never the same one from both instances.
    const QString token = a.SignIn();
    QSet<qint64> keys;
    for (int i = 0; i < 10; ++i)
        for (TestAppServer* s : {&a, &b}) {
            const RawResponse r = s->Call("TSMConexao.ProximoCodigo", {QString("PCP_APONTAMENTO"), 0}, token);
            ASSERT_TRUE(r.ok()) << r.errorMessage().toStdString();
            keys.insert(r.value().ToInt64());
        }
    EXPECT_EQ(keys.size(), 20);

    // The reading channel attaches as the reading user; only it holds the reading role (the demo
    // database was made on the embedded engine, which grants the role to every name).
    EXPECT_EQ(a.Scalar("select trim(current_user) || '/' || trim(current_role) from RDB$DATABASE").ToString(),
              "VARIZO_LEITOR/VARIZO_LEITURA");
    EXPECT_EQ(a.Scalar("select count(*) from RDB$USER_PRIVILEGES where RDB$RELATION_NAME = 'VARIZO_LEITURA' "
                       "and RDB$PRIVILEGE = 'M' and RDB$USER = 'PUBLIC'")
                  .ToInt(),
              0);
    for (const QString& sql : {QString("select count(*) from USUARIO"),
                               QString("select gen_id(GEN_PCP_APONTAMENTO, 1) from RDB$DATABASE")}) {
        const RawResponse r = b.Call("TSMConexao.ExecuteScalar", {sql, true}, token);
        EXPECT_FALSE(r.ok()) << sql.toStdString();
    }

    // A new database is set up on the server itself: --init creates it and applies the scripts once.
    QString out;
    ASSERT_EQ(firebird.InitDatabase("novo.fdb", &out), 0) << out.toStdString();
    EXPECT_FALSE(out.contains(" 0 script(s) applied")) << out.toStdString();
    ASSERT_EQ(firebird.InitDatabase("novo.fdb", &out), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(" 0 script(s) applied")) << out.toStdString();
}
TEST(EscalaComServidorFirebird, UmaSenhaNovaValeLogoEmTodasAsInstancias)
{
    if (!FirebirdServer::Available())
        GTEST_SKIP() << "the Firebird server is not installed (scripts/install-deps installs it)";
    FirebirdServer firebird;
    TestAppServerOptions options;
    options.serverDatabase = firebird.AddDemoDatabase();
    options.readerUser = FirebirdServer::ReaderUser;
    TestAppServer a;
    TestAppServer b;
    a.Start(options);
    b.Start(options);
    auto signIn = [](const TestAppServer& s, const QString& password) {
        return s.Call("TSMConexao.Autenticar", {TestAppServer::AutenticarRequest("OPERADOR", password, 1)});
    };
    // Both instances remember the operator's password; then it is changed while they run.
    for (TestAppServer* s : {&a, &b})
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(signIn(*s, "1234").ok());
    ASSERT_EQ(a.RunTool({"--add-user", "OPERADOR", "--full-name", "OPERADOR DA PRODUCAO", "--db-reader-user",
                         FirebirdServer::ReaderUser},
                        "5678\n"),
              0);
    for (TestAppServer* s : {&a, &b}) {
        EXPECT_EQ(signIn(*s, "1234").errorMessage(), "Usuário ou senha inválidos.");
        EXPECT_TRUE(signIn(*s, "5678").ok());
    }
}
} // namespace
