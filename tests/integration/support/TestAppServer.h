#pragma once

#include "Variant.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

struct TestAppServerOptions
{
    bool demo = false;              // run the ERP demo generators at --init
    int sessionIdleSeconds = 1800;  // --session-idle
    QStringList extraArgs;          // more server options (e.g. "--max-body", "4096")
    bool detectLeaks = false;       // leave LeakSanitizer on in the server process
    // A database on a Firebird server ("host/port:/path"), used as it is instead of a fresh copy, with
    // the reading channel's user; the passwords come from ISC_PASSWORD and ISC_READER_PASSWORD.
    QString serverDatabase{};
    QString readerUser{};
};

// One HTTP answer of the server, read raw.
struct RawResponse
{
    int status = 0;      // 0: no answer (connection failed)
    QJsonObject body;    // the parsed body ({} when it was not JSON)
    QString token;       // the X-Session-Token header, when present

    [[nodiscard]] bool ok() const { return status == 200 && body.contains("result"); }
    [[nodiscard]] QJsonValue result() const { return body.value("result"); }
    [[nodiscard]] Variant value() const; // result decoded with VariantFromJson
    [[nodiscard]] QString errorMessage() const;
};

// Rows of a data packet answered by the server, by column name.
using TestRow = QMap<QString, Variant>;

// A real erp-appserver on a free 127.0.0.1 port over a fresh embedded Firebird file in a temp folder:
//   TestAppServer server;
//   server.Start({.demo = true});
//   const QString token = server.SignIn();
//   server.Call("TSMConexao.DataHora", {}, token);
// Stopped (SIGTERM) by Stop() or the destructor. --init runs once per process and demo flag; each
// Start copies that database, so every server starts from the same fresh state. Start the server from
// a thread that outlives it (the main thread): the server is stopped when the starting thread ends.
class TestAppServer
{
public:
    static inline const QString User = "TESTE";
    static inline const QString Password = "TESTE123";
    static constexpr int Company = 1;

    TestAppServer();
    ~TestAppServer();
    TestAppServer(const TestAppServer&) = delete;
    TestAppServer& operator=(const TestAppServer&) = delete;

    // Throws std::runtime_error with the server's output when it does not come up.
    void Start(const TestAppServerOptions& options = {});
    // SIGTERM, waits for the process to end; returns its exit code (-1 when it had to be killed).
    int Stop();
    // Stops and starts again on the same port and database (a restarted server).
    void Restart();
    [[nodiscard]] bool IsRunning() const;
    // The server process's id (0 when none runs), to stop it abruptly (SIGKILL) from any thread.
    [[nodiscard]] qint64 ProcessId() const;

    [[nodiscard]] QString Host() const { return "127.0.0.1"; }
    [[nodiscard]] int Port() const;
    [[nodiscard]] QString Context() const { return "datasnap/"; }
    [[nodiscard]] QString DatabasePath() const;
    [[nodiscard]] QString Folder() const;
    [[nodiscard]] QString ServerLog() const; // the server's standard error so far

    // Raw HTTP to the running server.
    [[nodiscard]] RawResponse Post(const QString& path, const QByteArray& body, const QString& token = {}) const;
    [[nodiscard]] RawResponse Call(const QString& method, const TVariantArray& params, const QString& token = {}) const;

    // The name=value request the client sends to TSMConexao.Autenticar.
    [[nodiscard]] static QString AutenticarRequest(const QString& user, const QString& password, int company);
    // Signs in and returns the session token; throws std::runtime_error with the server's message.
    [[nodiscard]] QString SignIn(const QString& user = User, const QString& password = Password,
                                 int company = Company) const;

    // Queries the running server's database through its own reader (a session is opened on first use).
    [[nodiscard]] QList<TestRow> Rows(const QString& sql) const;
    [[nodiscard]] Variant Scalar(const QString& sql) const;

    // Queries the database as its owner, for what the reading channel may not see (sessions, users,
    // sign-in failures): the server is stopped for the query and started again on the same port.
    [[nodiscard]] QList<TestRow> OwnerRows(const QString& sql);
    [[nodiscard]] Variant OwnerScalar(const QString& sql);

    // The initialised database (with or without the demo data) every Start copies; made once a process.
    [[nodiscard]] static QString TemplateDatabase(bool demo);

    // Runs erp-appserver with these arguments on this database (server stopped), e.g. --add-user.
    int RunTool(const QStringList& args, const QByteArray& input = {}) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The rows of a data packet's JSON (as found under {"$":"packet","v":...}).
[[nodiscard]] QList<TestRow> PacketRowsFromJson(const QJsonValue& packet);
