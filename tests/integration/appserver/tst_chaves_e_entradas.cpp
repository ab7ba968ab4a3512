// A hostile signed-in operator and an outsider against the real server: keys pushed or taken, sign-ins
// locked out, sessions and request ids outliving what they belong to, and the trail's gaps.
#include "ClientDataSet.h"
#include "Database.h"
#include "TestAppServer.h"
#include "VariantJson.h"
#include "WireProvider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

// Fixture whose tests all share one demo server, so what one test reserves, signs in or changes as
// owner is still there for the tests after it; each test therefore signs in afresh and reads the
// current key state rather than assuming fixed values.
class Attacks : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Started once for the whole suite, before any test's body runs; the tests reach it only
        // through this static pointer.
        server = new TestAppServer;
        server->Start({.demo = true, .extraArgs = {}});
    }
    static void TearDownTestSuite()
    {
        delete server;
        // Nulled after deletion so the static no longer points at the freed server.
        server = nullptr;
    }
    static inline TestAppServer* server = nullptr;

    // A cycle of the company with at least one produced item.
    static int CycleOf(int company)
    {
        // The lowest cycle code of the company that has at least one entry with PROCESSO_APONT =
        // 0; callers assert it is above 0 before using it.
        return server
            ->Scalar(QString("select min(CODIGO_CICLOPCP) from PCP_CICLO_PRODUTIVO where EMPRESA_CICLOPCP = %1 and "
                             "exists (select 1 from PCP_APONTAMENTO where CICLOPRODUTIVO_APONT = CODIGO_CICLOPCP and "
                             "PROCESSO_APONT = 0)")
                         .arg(company))
            .ToInt();
    }

    // Cadastro is the master dataset; Items is not owned here and points at the nested dataset of
    // Cadastro's SQLDSItensProduzidos field, filled in by Open().
    struct Opened
    {
        TClientDataSet Cadastro{"CDSCadastro"};
        TClientDataSet* Items = nullptr;
    };
    // The order matters: the provider before FetchParams, the parameters (0 the company, 1 the
    // cycle) before Open, and the nested dataset only after Open. The heap allocation keeps
    // Cadastro at one address, so the Items pointer taken from it stays usable after the return.
    static std::unique_ptr<Opened> Open(const QString& token, int company, int cycle)
    {
        auto o = std::make_unique<Opened>();
        o->Cadastro.SetProvider(std::make_shared<WireProvider>(*server, token));
        o->Cadastro.FetchParams();
        o->Cadastro.Params()[0].SetValue(company);
        o->Cadastro.Params()[1].SetValue(cycle);
        o->Cadastro.Open();
        o->Items = dynamic_cast<TDataSetField*>(o->Cadastro.FieldByName("SQLDSItensProduzidos"))->NestedDataSet();
        o->Items->First();
        return o;
    }

    // Appends a copy of the current item under the key given, with the quantity given; answers the
    // apply's errors ("" when stored).
    static QString StoreItemCopy(const QString& token, int company, int cycle, int64_t key, Currency quantity = Currency(3))
    {
        auto o = Open(token, company, cycle);
        // The current item's values are taken before Append, which moves to a new empty record.
        TVariantArray values;
        for (TField* f : o->Items->FieldList())
            values.push_back(f->Value());
        o->Items->Append();
        // Indexed alongside values, so this relies on FieldList listing the fields in the same
        // order both times; nested dataset fields and fields without the _APONT suffix keep the
        // new record's values.
        const std::vector<TField*> fields = o->Items->FieldList();
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i]->DataType() != ftDataSet && fields[i]->FieldName().endsWith("_APONT"))
                fields[i]->SetValue(values[i]);
        // The copied key is replaced by the one under test; the int cast narrows the 64-bit key.
        o->Items->FieldByName("AUTOINC_APONT")->SetValue(int(key));
        o->Items->FieldByName("QUANTIDADE_APONT")->SetValue(quantity);
        o->Items->Post();
        // ApplyUpdates(0) answers the number of errors; zero means the copy was stored.
        return o->Cadastro.ApplyUpdates(0) == 0 ? QString() : o->Cadastro.ApplyErrors().join("; ");
    }

    static int64_t Reserve(const QString& token, const QString& table, int count)
    {
        // The server's answer is the last key of the block just reserved: after the sequence
        // restarts at 2147480000, a block of 3000 answers 2147483000, and a block of 3 answered as
        // mine spans mine - 2 to mine.
        const RawResponse r = server->Call("TSMConexao.ProximoCodigoAcrescimo", {table, 0, count}, token);
        if (!r.ok())
            throw std::runtime_error(r.errorMessage().toStdString());
        return r.value().ToInt64();
    }

    // The answers of a batch: [success, result or message] per call.
    static TVariantArray Batch(const QString& token, const TVariantArray& calls, QString* error = nullptr)
    {
        // The whole list goes as a single parameter; element [1] of the answer holds one [success,
        // result or message] pair per call. A refused batch answers an empty list and, when asked
        // for, its message.
        const RawResponse r = server->Call("TSMConexao.ExecutarLote", {Variant(calls)}, token);
        if (error)
            *error = r.errorMessage();
        return r.ok() ? r.value().ToArray()[1].ToArray() : TVariantArray{};
    }
};

Variant Entry(const QString& method, const TVariantArray& args)
{
    // One batch element: the method name followed by its arguments as one array.
    return VarArrayOf({method, Variant(args)});
}

// Runs one statement as the database's owner, the server stopped meanwhile.
void AsOwner(TestAppServer& server, const QString& sql)
{
    // The statement runs straight against the database file, so the server is stopped for it and
    // restarted only after the scope below has closed the connection and destroyed the Database.
    server.Stop();
    {
        DatabaseSettings settings;
        settings.Path = server.DatabasePath();
        Database db(settings);
        db.WriteTransaction([&](QSqlDatabase& conn) { (void)Database::Exec(conn, sql); });
        db.CloseThreadConnection();
    }
    server.Restart();
}

} // namespace

TEST_F(Attacks, KeysComeInSmallBatchesWithinASessionsBudgetAndNeverPastTheCodesRange)
{
    // Each test signs in on its own, since sessions of earlier tests may have ended.
    const QString token = server->SignIn("OPERADOR2", "1234", 2);
    const int64_t before = Reserve(token, "PCP_APONTAMENTO", 1);

    // A batch too large is refused whole: nothing in it runs.
    TVariantArray many(501, Entry("TSMConexao.ProximoCodigo", {"PCP_APONTAMENTO", 0}));
    // 501 entries, one past the 500 the server allows.
    QString error;
    EXPECT_TRUE(Batch(token, many, &error).isEmpty());
    EXPECT_EQ(error, "Chamada de lote inválida: no máximo 500 chamadas por lote.");
    // before + 1 shows that none of the 501 calls reserved a key.
    EXPECT_EQ(Reserve(token, "PCP_APONTAMENTO", 1), before + 1);

    // A session's keys within the hour: twenty blocks of the largest size fit (with the two above), the
    // next one does not; another session still reserves.
    const TVariantArray blocks(20, Entry("TSMConexao.ProximoCodigoAcrescimo", {"PCP_APONTAMENTO", 0, 5000}));
    // The session has already taken 2 keys; 2 + 19 × 5000 = 95002 fit its hourly budget, and the
    // twentieth block of 5000 would pass it.
    TVariantArray answers = Batch(token, blocks);
    ASSERT_EQ(answers.size(), 20);
    for (int i = 0; i < 19; ++i)
        EXPECT_TRUE(answers[i].ToArray()[0].ToBool()) << i << ": " << answers[i].ToArray()[1].ToString().toStdString();
    EXPECT_FALSE(answers[19].ToArray()[0].ToBool());
    EXPECT_EQ(answers[19].ToArray()[1].ToString(),
              "Esta conexão já reservou códigos demais na última hora. Tente novamente mais tarde.");
    const QString other = server->SignIn("OPERADOR2", "1234", 2);
    // A new session's key follows the 19 granted blocks, before + 2 + 95000, so the refused
    // twentieth block moved the sequence by nothing.
    EXPECT_EQ(Reserve(other, "PCP_APONTAMENTO", 1), before + 2 + 19 * 5000);

    // Near the end of the 32-bit range a block that would pass it is refused and moves nothing.
    AsOwner(*server, "alter sequence GEN_PCP_CICLO_PRODUTIVO restart with 2147480000");
    // A new session after the restart that AsOwner performs.
    const QString fresh = server->SignIn("OPERADOR2", "1234", 2);
    const RawResponse past = server->Call("TSMConexao.ProximoCodigoAcrescimo", {"PCP_CICLO_PRODUTIVO", 0, 5000}, fresh);
    EXPECT_EQ(past.errorMessage(), "Os códigos da tabela PCP_CICLO_PRODUTIVO chegaram ao limite.");
    // 3000 still fits and lands at 2147483000, which also shows the refused block took nothing.
    EXPECT_EQ(Reserve(fresh, "PCP_CICLO_PRODUTIVO", 3000), 2147483000);
    // 2147483000 + 648 = 2147483648 is one past the range; 647 ends exactly on 2147483647.
    EXPECT_EQ(server->Call("TSMConexao.ProximoCodigoAcrescimo", {"PCP_CICLO_PRODUTIVO", 0, 648}, fresh).errorMessage(),
              "Os códigos da tabela PCP_CICLO_PRODUTIVO chegaram ao limite.");
    EXPECT_EQ(Reserve(fresh, "PCP_CICLO_PRODUTIVO", 647), 2147483647);
}

TEST_F(Attacks, NewRecordsAreStoredOnlyUnderKeysReservedInTheirCompany)
{
    const QString one = server->SignIn("OPERADOR", "1234", 1);
    const QString two = server->SignIn("OPERADOR2", "1234", 2);
    const int cycleOne = CycleOf(1);
    const int cycleTwo = CycleOf(2);
    ASSERT_GT(cycleOne, 0);
    ASSERT_GT(cycleTwo, 0);
    // A block of 3 for company 2, then one of 2 for company 1; mine - 1 is left unused.
    const int64_t mine = Reserve(two, "PCP_APONTAMENTO", 3);
    const int64_t theirs = Reserve(one, "PCP_APONTAMENTO", 2);
    struct Case
    {
        const char* name;
        int64_t key;
        bool stored;
    };
    const Case cases[] = {
        {"the last key of its block", mine, true},
        {"the first key of its block", mine - 2, true},
        {"another company's reserved key", theirs, false},
        {"a key nobody reserved yet", theirs + 1000, false},
    };
    for (const Case& c : cases) {
        // Every case is stored by company 2's operator into company 2's cycle; only the key
        // differs.
        const QString errors = StoreItemCopy(two, 2, cycleTwo, c.key);
        if (c.stored)
            EXPECT_EQ(errors, "") << c.name;
        else
            EXPECT_TRUE(errors.contains(QString("PCP_APONTAMENTO: o código %1 não foi reservado nesta empresa.").arg(c.key)))
                << c.name << ": " << errors.toStdString();
        // The row count confirms the outcome beyond the error text: refused keys leave no row.
        EXPECT_EQ(server->Scalar(QString("select count(*) from PCP_APONTAMENTO where AUTOINC_APONT = %1").arg(c.key)).ToInt(),
                  c.stored ? 1 : 0)
            << c.name;
    }
    // The other company's owner of the key still stores under it.
    EXPECT_EQ(StoreItemCopy(one, 1, cycleOne, theirs), "");
}

TEST_F(Attacks, QuantitiesAreCountsWithinTheClientsOwnLimit)
{
    const QString token = server->SignIn("OPERADOR2", "1234", 2);
    const int cycle = CycleOf(2);
    // Five keys from last - 4 to last; only the cases that store take one of them.
    const int64_t last = Reserve(token, "PCP_APONTAMENTO", 5);
    struct Case
    {
        Currency quantity;
        bool stored;
    };
    const Case cases[] = {
        {Currency(-1000), false},
        {Currency::FromRaw(-1), false},
        {Currency::FromInt64(99999999999999LL), false},
        {Currency::FromInt64(10000000000LL), false},
        {Currency(), true},
        {Currency::FromInt64(9999999999LL), true},
    };
    int64_t key = last - 4;
    for (const Case& c : cases) {
        const QString errors = StoreItemCopy(token, 2, cycle, key, c.quantity);
        if (c.stored) {
            EXPECT_EQ(errors, "") << c.quantity.ToString().toStdString();
            // Advanced only after a stored row, so a refused quantity leaves its key for the next
            // case.
            ++key;
        }
        else {
            EXPECT_TRUE(errors.contains("A quantidade do campo QUANTIDADE_APONT deve estar entre 0 e 9999999999"))
                << c.quantity.ToString().toStdString() << ": " << errors.toStdString();
        }
    }
    // No row of the cycle holds a quantity outside 0 to 9999999999, whatever the error texts said.
    EXPECT_EQ(server->Scalar(QString("select count(*) from PCP_APONTAMENTO where CICLOPRODUTIVO_APONT = %1 and "
                                     "(QUANTIDADE_APONT < 0 or QUANTIDADE_APONT > 9999999999)")
                                 .arg(cycle))
                  .ToInt(),
              0);
}

TEST_F(Attacks, ARequestIdIsTheSameRequestOnlyForTheSameUserAndCompany)
{
    // One user who may enter both companies: the same id in each is two requests, each stored.
    AsOwner(*server, "insert into USUARIO_EMPRESA (USUARIO_USUEMP, EMPRESA_USUEMP) select CODIGO_USUARIO, 2 from USUARIO "
                     "where NOME_USUARIO = 'TESTE'");
    const QString one = server->SignIn(TestAppServer::User, TestAppServer::Password, 1);
    const QString two = server->SignIn(TestAppServer::User, TestAppServer::Password, 2);
    // The third argument only numbers the observation text, so each company's row can be found
    // afterwards.
    auto apply = [&](const QString& token, int company, int64_t key) {
        auto o = Open(token, company, CycleOf(company));
        o->Items->Edit();
        o->Items->FieldByName("OBSERVACAO_APONT")->SetValue(QString("pedido %1").arg(key));
        o->Items->Post();
        // Sent as raw JSON so that both requests carry the same fixed id.
        const QJsonObject body{{"method", "TSMCadPCP_CicloProdutivo.DSPCadastro.ApplyUpdates"},
                               {"params", QJsonArray{VariantToJson(o->Cadastro.Delta().ToVariant()), 0}},
                               {"id", "pedido-42"}};
        return server->Post("call", QJsonDocument(body).toJson(QJsonDocument::Compact), token);
    };
    for (const auto& [token, company] : {std::pair(one, 1), std::pair(two, 2)}) {
        const RawResponse r = apply(token, company, company);
        ASSERT_TRUE(r.ok()) << r.errorMessage().toStdString();
        // Each company's edit is found exactly once, so neither request was taken for the other.
        EXPECT_EQ(server->Scalar(QString("select count(*) from PCP_APONTAMENTO where OBSERVACAO_APONT = 'pedido %1'")
                                     .arg(company))
                      .ToInt(),
                  1)
            << "company " << company;
    }
}

TEST_F(Attacks, ADeletedCyclesTrailKeepsItsDetailsAndTheAddressTheServerSaw)
{
    // A device that claims a name long enough to push everything after it out of the stored lines.
    QString request = TestAppServer::AutenticarRequest("OPERADOR", "1234", 1);
    // The claimed host name grows past a thousand characters.
    request.replace("Host=TESTE", "Host=SUPERVISOR-PC" + QString(1000, 'X'));
    // A raw Autenticar call, so the long request is sent as built.
    const QString token = server->Call("TSMConexao.Autenticar", {request}).token;
    ASSERT_FALSE(token.isEmpty());
    const int cycle = server->Scalar("select max(CODIGO_CICLOPCP) from PCP_CICLO_PRODUTIVO c where EMPRESA_CICLOPCP = 1 "
                                     "and exists (select 1 from PCP_APONTAMENTO a where a.CICLOPRODUTIVO_APONT = "
                                     "c.CODIGO_CICLOPCP and a.PROCESSO_APONT = 0)")
                          .ToInt();
    ASSERT_GT(cycle, 0);
    {
        // A non-conformity on the cycle's first item.
        auto o = Open(token, 1, cycle);
        // The non-conformities nested under the cycle's first item.
        TClientDataSet* nc =
            dynamic_cast<TDataSetField*>(o->Items->FieldByName("SQLDSNaoConformidades"))->NestedDataSet();
        nc->Append();
        // The detail's key is reserved for PCP_APONTAMENTO_DET within this session, then narrowed
        // to int.
        nc->FieldByName("AUTOINC_APTDET")->SetValue(int(Reserve(token, "PCP_APONTAMENTO_DET", 1)));
        nc->FieldByName("MOTIVO_FALHA_APTDET")->SetValue(server->Scalar("select min(CODIGO_MOTIVO) from MOTIVO").ToInt());
        nc->FieldByName("QUANTIDADE_APTDET")->SetValue(Currency(1));
        nc->FieldByName("TIPO_APTDET")->SetValue(0);
        nc->Post();
        ASSERT_EQ(o->Cadastro.ApplyUpdates(0), 0) << o->Cadastro.ApplyErrors().join("; ").toStdString();
    }
    // Details of every item of the cycle, the one added above included.
    const int details = server->Scalar(QString("select count(*) from PCP_APONTAMENTO_DET D join PCP_APONTAMENTO A on "
                                               "A.AUTOINC_APONT = D.APONTAMENTO_APTDET where A.CICLOPRODUTIVO_APONT = %1")
                                           .arg(cycle))
                            .ToInt();
    ASSERT_GT(details, 0);
    auto o = Open(token, 1, cycle);
    // Deleting the master and applying removes the cycle with its items and details.
    o->Cadastro.Delete();
    ASSERT_EQ(o->Cadastro.ApplyUpdates(0), 0) << o->Cadastro.ApplyErrors().join("; ").toStdString();

    const RawResponse r = server->Call("TSMCadPCP_CicloProdutivo.HistoricoCiclo", {cycle}, token);
    ASSERT_TRUE(r.ok()) << r.errorMessage().toStdString();
    int deletedDetails = 0;
    for (const TestRow& row : PacketRowsFromJson(r.result().toObject().value("v"))) {
        // Only the trail's deletion rows are checked.
        if (row.value("OPERACAO_AUDIT").ToString() != "E")
            continue;
        deletedDetails += row.value("TABELA_AUDIT").ToString() == "PCP_APONTAMENTO_DET" ? 1 : 0;
        // The address the server saw comes first in the stored device text, ahead of the long
        // claimed name.
        EXPECT_TRUE(row.value("DISPOSITIVO_AUDIT").ToString().startsWith("Peer=127.0.0.1\n"))
            << row.value("DISPOSITIVO_AUDIT").ToString().left(80).toStdString();
    }
    // One deletion row per detail counted before the delete.
    EXPECT_EQ(deletedDetails, details);
}

namespace {
// One sign-in request from a loopback address of the caller's choice (127.0.0.0/8 all reaches the
// server), sent on a connection of its own; the socket, to read the answer from with Answer().
int SendSignIn(int port, const char* from, const QString& user, const QString& password)
{
    const QByteArray body = QJsonDocument(QJsonObject{{"method", "TSMConexao.Autenticar"},
                                                      {"params", QJsonArray{TestAppServer::AutenticarRequest(user, password, 1)}}})
                                .toJson(QJsonDocument::Compact);
    // Connection: close makes the server end the connection after answering, which is what
    // Answer() reads until; Content-Length is the byte size of the compact JSON.
    const QByteArray http = "POST /datasnap/call HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                            "Connection: close\r\nContent-Length: " +
                            QByteArray::number(body.size()) + "\r\n\r\n" + body;
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    // Binding before connect makes the server see this address as the peer.
    EXPECT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local), 0) << from;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The request is expected to go out whole in one send.
    EXPECT_EQ(::send(sock, http.constData(), size_t(http.size()), 0), http.size());
    // Nothing is read here, so a caller can send many requests before reading any answer.
    return sock;
}

// The error message of the answer ("" for a session).
QString Answer(int sock)
{
    QByteArray reply;
    char buffer[4096];
    // Each wait lasts at most 60 seconds; reading stops on a timeout, a close (recv answering 0)
    // or an error.
    pollfd p{sock, POLLIN, 0};
    while (poll(&p, 1, 60000) > 0) {
        const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        reply.append(buffer, n);
    }
    ::close(sock);
    // The JSON body starts after the blank line that ends the headers.
    const QJsonObject body = QJsonDocument::fromJson(reply.mid(reply.indexOf("\r\n\r\n") + 4)).object();
    // An answer with "result" is a session, reported as an empty string.
    return body.contains("result") ? QString() : body["error"].toObject()["message"].toString();
}

QString SignInFrom(int port, const char* from, const QString& password, const QString& user = TestAppServer::User)
{
    // Always company 1, as SendSignIn builds it.
    return Answer(SendSignIn(port, from, user, password));
}
} // namespace

TEST(SignInLockouts, AnOutsiderLocksOnlyItselfOutAndParallelGuessesMeetTheAddressLimit)
{
    TestAppServer server;
    // Its own server, so that an address may have 8 failures and a lock lasts 60 seconds.
    server.Start({.extraArgs = {"--signin-address-failures", "8", "--signin-lock-seconds", "60"}});
    const int port = server.Port();
    const QString right = TestAppServer::Password;
    const QString wrong = "ERRADA";
    const QString invalid = "Usuário ou senha inválidos.";
    auto locked = [](const QString& answer) { return answer.startsWith("Muitas tentativas de acesso sem sucesso."); };

    ASSERT_EQ(SignInFrom(port, "127.0.0.2", right), ""); // the operator's own tablet
    // Five guesses from one address lock the name there only.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SignInFrom(port, "127.0.0.3", wrong), invalid) << i;
    // Even the right password is refused from the address that guessed.
    EXPECT_TRUE(locked(SignInFrom(port, "127.0.0.3", right)));
    EXPECT_EQ(SignInFrom(port, "127.0.0.2", right), "");
    EXPECT_EQ(SignInFrom(port, "127.0.0.4", right), "");
    // Guesses spread over addresses lock the name for the addresses it has not signed in from lately.
    for (const char* from : {"127.0.0.5", "127.0.0.6", "127.0.0.7"})
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(SignInFrom(port, from, wrong), invalid) << from;
    // 15 failures over three addresses lock the name for an address never used before.
    EXPECT_TRUE(locked(SignInFrom(port, "127.0.0.9", right)));
    EXPECT_EQ(SignInFrom(port, "127.0.0.2", right), "");
    EXPECT_EQ(SignInFrom(port, "127.0.0.4", right), "");

    // Thirty guesses on as many names sent at once from one address: no more are checked than its
    // limit allows, the others meet the lock.
    std::vector<int> socks;
    // All 30 are in flight before any answer is read, so they reach the server together.
    for (int i = 0; i < 30; ++i)
        socks.push_back(SendSignIn(port, "127.0.0.10", QString("NINGUEM%1").arg(i), wrong));
    int checked = 0;
    for (const int sock : socks) {
        const QString answer = Answer(sock);
        checked += answer == invalid ? 1 : 0;
        EXPECT_TRUE(answer == invalid || locked(answer)) << answer.toStdString();
    }
    // Exactly the 8 the address limit allows were checked; the other 22 met the lock.
    EXPECT_EQ(checked, 8);
    // The stored failures for the address match the checked count.
    EXPECT_EQ(server.OwnerScalar("select count(*) from APPSERVER_FALHA_LOGIN where ENDERECO_FALHA = '127.0.0.10'").ToInt(), 8);
}

TEST(SessionEnds, WithSignOutInABatchAPasswordChangeOrTheUsersDeactivation)
{
    TestAppServer server;
    server.Start();
    server.Stop();
    // Adds user OUTRO for company 1, the password read from standard input; it needs the server
    // stopped.
    ASSERT_EQ(server.RunTool({"--add-user", "OUTRO", "--company", "1"}, "SENHA1\n"), 0);
    server.Restart();
    // A cheap call that only an authenticated session may make, used as a probe.
    auto dataHora = [&](const QString& token) { return server.Call("TSMConexao.DataHora", {}, token); };

    // Calls after the sign-out in the same batch run no more.
    const QString token = server.SignIn();
    const RawResponse batch = server.Call(
        "TSMConexao.ExecutarLote",
        {Variant(TVariantArray{Entry("TSMConexao.Encerrar", {}), Entry("TSMConexao.ProximoCodigo", {"EMPRESA", 0})})}, token);
    ASSERT_TRUE(batch.ok()) << batch.errorMessage().toStdString();
    const TVariantArray answers = batch.value().ToArray()[1].ToArray();
    EXPECT_TRUE(answers[0].ToArray()[0].ToBool());
    // The call after Encerrar in the same batch is answered as unauthenticated.
    EXPECT_FALSE(answers[1].ToArray()[0].ToBool());
    EXPECT_EQ(answers[1].ToArray()[1].ToString(), "Conexão não autenticada");
    // The next code is still 2 in a new session, so the refused call reserved nothing.
    EXPECT_EQ(server.Call("TSMConexao.ProximoCodigo", {"EMPRESA", 0}, server.SignIn()).value().ToInt64(), 2);

    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"password changed",
         [&] {
             server.Stop();
             // Running --add-user again for an existing name gives it the new password.
             ASSERT_EQ(server.RunTool({"--add-user", "OUTRO", "--company", "1"}, "SENHA2\n"), 0);
             server.Restart();
         }},
        {"user deactivated", [&] { AsOwner(server, "update USUARIO set ATIVO_USUARIO = 'N' where NOME_USUARIO = 'OUTRO'"); }},
    };
    // The user's current password: SENHA1 for the first case, SENHA2 once it has changed.
    QString password = "SENHA1";
    for (const Case& c : cases) {
        const QString session = server.SignIn("OUTRO", password, 1);
        // A session of the default user, which neither change touches.
        const QString untouched = server.SignIn();
        ASSERT_TRUE(dataHora(session).ok()) << c.name;
        c.change();
        const RawResponse after = dataHora(session);
        EXPECT_EQ(after.status, 401) << c.name;
        EXPECT_EQ(after.errorMessage(), "Conexão não autenticada") << c.name;
        // The other user's session survives, the restart in each change included.
        EXPECT_TRUE(dataHora(untouched).ok()) << c.name;
        password = "SENHA2";
    }
    // No stored session of OUTRO remains after both changes.
    EXPECT_EQ(server.OwnerScalar("select count(*) from APPSERVER_SESSAO s join USUARIO u on u.CODIGO_USUARIO = "
                                 "s.USUARIO_SESSAO where u.NOME_USUARIO = 'OUTRO'")
                  .ToInt(),
              0);
}
