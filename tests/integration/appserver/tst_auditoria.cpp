// The audit trail on the real server: what one applied change leaves, who may read it, who may remove it.
#include "ClientDataSet.h"
#include "Database.h"
#include "FirebirdServer.h"
#include "TestAppServer.h"
#include "WireProvider.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {
// Every test in this suite shares one demo server, one session and one cycle. The tests change
// that cycle's items, so a test's rows stay in the trail the later tests read.
class AuditTrail : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new TestAppServer;
        server->Start({.demo = true, .extraArgs = {}});
        // A tablet of line 3 signs in as the demo operator.
        QString request = TestAppServer::AutenticarRequest("OPERADOR", "1234", 1);
        // The device line is changed so the trail can be checked for "Host=LINHA-3".
        request.replace("Host=TESTE", "Host=LINHA-3");
        token = server->Call("TSMConexao.Autenticar", {request}).token;
        // Takes the lowest company-1 cycle with at least two items of process 0.
        // AFailedApplyLeavesNoRow moves from the first item to a second one.
        cycle = server->Scalar("select min(CODIGO_CICLOPCP) from PCP_CICLO_PRODUTIVO c where EMPRESA_CICLOPCP = 1 and "
                               "(select count(*) from PCP_APONTAMENTO a where a.CICLOPRODUTIVO_APONT = c.CODIGO_CICLOPCP "
                               "and a.PROCESSO_APONT = 0) >= 2")
                    .ToInt();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    static inline TestAppServer* server = nullptr;
    static inline QString token;
    static inline int cycle = 0;

    // The cycle's trail as the method answers it, newest first; throws with the server's message.
    static QList<TestRow> Trail(const QString& session, int code)
    {
        // A failed call becomes std::runtime_error carrying the server's message, so a test can
        // compare the refusal text.
        const RawResponse r = server->Call("TSMCadPCP_CicloProdutivo.HistoricoCiclo", {code}, session);
        if (!r.ok())
            throw std::runtime_error(r.errorMessage().toStdString());
        return PacketRowsFromJson(r.result().toObject().value("v"));
    }

    // Items points into Cadastro's nested dataset, so it is valid only while this Cycle lives.
    struct Cycle
    {
        TClientDataSet Cadastro{"CDSCadastro"};
        TClientDataSet* Items = nullptr;
    };
    // A fresh dataset is opened on each call, so every case reads what the server holds at that
    // moment. The parameters are set after FetchParams creates them: company 1 first, then the
    // fixture's cycle.
    static std::unique_ptr<Cycle> Open(const QString& session = token)
    {
        auto c = std::make_unique<Cycle>();
        c->Cadastro.SetProvider(std::make_shared<WireProvider>(*server, session));
        c->Cadastro.FetchParams();
        c->Cadastro.Params()[0].SetValue(1);
        c->Cadastro.Params()[1].SetValue(cycle);
        c->Cadastro.Open();
        c->Items = dynamic_cast<TDataSetField*>(c->Cadastro.FieldByName("SQLDSItensProduzidos"))->NestedDataSet();
        c->Items->First();
        return c;
    }
};

// A new record with the current one's values and the key given, left in insert for the caller to
// change and post.
void AppendCopy(TClientDataSet& items, int key)
{
    // The current record's values are taken before Append moves to the new record.
    TVariantArray values;
    for (TField* f : items.FieldList())
        values.push_back(f->Value());
    items.Append();
    const std::vector<TField*> fields = items.FieldList();
    // Only non-dataset columns ending in _APONT get the copied values; AUTOINC_APONT is then
    // overwritten with the key given.
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i]->DataType() != ftDataSet && fields[i]->FieldName().endsWith("_APONT"))
            fields[i]->SetValue(values[i]);
    items.FieldByName("AUTOINC_APONT")->SetValue(key);
}

QString Changes(const TestRow& row)
{
    return row.value("ALTERACOES_AUDIT").ToString();
}

// Compact output has no whitespace, so the text can be compared with the stored change text.
QString Json(const QJsonArray& a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}
} // namespace

TEST_F(AuditTrail, AnInsertAChangeAndADeleteEachLeaveOneRowWithTheirValues)
{
    // One key serves two cases: the insert creates a record with it and the delete then removes
    // that record. The order of the cases matters.
    const int newKey = server->Call("TSMConexao.ProximoCodigo", {"PCP_APONTAMENTO", 0}, token).value().ToInt();
    struct Case
    {
        const char* name;
        std::function<void(TClientDataSet& items)> change;
        QString operation;
        std::function<int(TClientDataSet& items)> key; // the record changed, read before the change
        QString quantity;                               // the QUANTIDADE_APONT pair the row must hold
    };
    // Set by the change case and read when its expected pair is built.
    Currency first;
    const QList<Case> cases = {
        {"change", [&](TClientDataSet& items) {
             first = items.FieldByName("QUANTIDADE_APONT")->Value().ToCurrency();
             items.Edit();
             // For example, a quantity of 10 becomes 12, and the expected pair is
             // ["QUANTIDADE_APONT","10.0000","12.0000"].
             items.FieldByName("QUANTIDADE_APONT")->SetValue(first + Currency(2));
             items.Post();
         }, "A", [](TClientDataSet& items) { return items.FieldByName("AUTOINC_APONT")->Value().ToInt(); }, {}},
        {"insert", [&](TClientDataSet& items) {
             AppendCopy(items, newKey);
             items.FieldByName("QUANTIDADE_APONT")->SetValue(Currency(7));
             items.Post();
         }, "I", [&](TClientDataSet&) { return newKey; }, R"(["QUANTIDADE_APONT",null,"7.0000"])"},
        {"delete", [&](TClientDataSet& items) {
             // Finds the record the insert case just applied.
             ASSERT_TRUE(items.Locate("AUTOINC_APONT", newKey));
             items.Delete();
         }, "E", [&](TClientDataSet&) { return newKey; }, R"(["QUANTIDADE_APONT","7.0000",null])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so each apply must add exactly one row.
        const qsizetype before = Trail(token, cycle).size();
        auto open = Open();
        // Read before the change, because after a delete the cursor is no longer on that record.
        const int key = c.key(*open->Items);
        c.change(*open->Items);
        // ApplyUpdates returns the error count; on failure the server's messages are shown.
        ASSERT_EQ(open->Cadastro.ApplyUpdates(0), 0) << open->Cadastro.ApplyErrors().join("; ").toStdString();
        // The server's clock is used, so a clock difference between test and server doesn't
        // matter. Date-times are in days, so the difference is multiplied by 86400 to get seconds,
        // with a 60-second margin.
        const double now = server->Call("TSMConexao.DataHora", {}, token).value().ToDateTime();

        const QList<TestRow> trail = Trail(token, cycle);
        ASSERT_EQ(trail.size(), before + 1);
        // The trail comes newest first, so the front row is the one just written.
        const TestRow& row = trail.front();
        EXPECT_EQ(row.value("TABELA_AUDIT").ToString(), "PCP_APONTAMENTO");
        EXPECT_EQ(row.value("CHAVE_AUDIT").ToInt(), key);
        EXPECT_EQ(row.value("REGISTRO_AUDIT").ToInt(), key);
        EXPECT_EQ(row.value("TIPO_AUDIT").ToInt(), 0);
        EXPECT_EQ(row.value("OPERACAO_AUDIT").ToString(), c.operation);
        EXPECT_EQ(row.value("USUARIO_AUDIT").ToString(), "OPERADOR");
        EXPECT_TRUE(row.value("DISPOSITIVO_AUDIT").ToString().contains("Host=LINHA-3"));
        EXPECT_LT(std::abs(row.value("MOMENTO_AUDIT").ToDateTime() - now) * 86400.0, 60.0);
        if (c.operation == "A") {
            // Only the column that changed, with both values.
            const QString pair = Json({"QUANTIDADE_APONT", QString::number(first.ToDouble(), 'f', 4),
                                       QString::number(first.ToDouble() + 2, 'f', 4)});
            EXPECT_EQ(Changes(row), "[" + pair + "]");
        } else {
            // Inserts and deletes record more columns, so the test checks that the quantity pair
            // and the key column are present, not the exact text.
            EXPECT_TRUE(Changes(row).contains(c.quantity)) << Changes(row).toStdString();
            EXPECT_TRUE(Changes(row).contains("AUTOINC_APONT")) << Changes(row).toStdString();
        }
    }
    // Newest first.
    const QList<TestRow> trail = Trail(token, cycle);
    // The newest row has the larger CODIGO_AUDIT.
    EXPECT_GT(trail[0].value("CODIGO_AUDIT").ToInt64(), trail[1].value("CODIGO_AUDIT").ToInt64());
}

// Device lines are read once per apply; lines too long for that are still recorded whole, and a
// deleted record's text keeps its separators.
TEST_F(AuditTrail, LongDeviceLinesAndADeletedTextAreRecordedWhole)
{
    QString request = TestAppServer::AutenticarRequest("OPERADOR", "1234", 1);
    // A 400-character run of X makes a device line too long to read in one piece, and the test
    // checks that it is still recorded whole.
    const QString host = "Host=LINHA-3-" + QString(400, 'X');
    request.replace("Host=TESTE", host);
    const QString session = server->Call("TSMConexao.Autenticar", {request}).token;
    // A tab, a newline and a backslash, to check that separators survive inside a value.
    const QString note = "a\tb\nc\\";
    const int key = server->Call("TSMConexao.ProximoCodigo", {"PCP_APONTAMENTO", 0}, session).value().ToInt();
    for (const QString& operation : {QString("I"), QString("E")}) {
        SCOPED_TRACE(operation.toStdString());
        auto open = Open(session);
        if (operation == "I") {
            AppendCopy(*open->Items, key);
            open->Items->FieldByName("OBSERVACAO_APONT")->SetValue(note);
            open->Items->Post();
        } else {
            ASSERT_TRUE(open->Items->Locate("AUTOINC_APONT", key));
            open->Items->Delete();
        }
        ASSERT_EQ(open->Cadastro.ApplyUpdates(0), 0) << open->Cadastro.ApplyErrors().join("; ").toStdString();
        const TestRow row = Trail(session, cycle).front();
        EXPECT_EQ(row.value("OPERACAO_AUDIT").ToString(), operation);
        EXPECT_TRUE(row.value("DISPOSITIVO_AUDIT").ToString().contains(host));
        // Each pair is [column, old, new]: old is null on an insert and new is null on a delete.
        const QString pair = operation == "I" ? Json({"OBSERVACAO_APONT", QJsonValue::Null, note})
                                              : Json({"OBSERVACAO_APONT", note, QJsonValue::Null});
        EXPECT_TRUE(Changes(row).contains(pair)) << Changes(row).toStdString();
    }
}

TEST_F(AuditTrail, AFailedApplyLeavesNoRow)
{
    const qsizetype before = Trail(token, cycle).size();
    auto open = Open();
    // The first record's change is written before the second one's refusal rolls the whole apply back.
    open->Items->Edit();
    open->Items->FieldByName("QUANTIDADE_APONT")->SetValue(Currency(99));
    open->Items->Post();
    // Moves to the second item that the cycle query guarantees.
    open->Items->Next();
    open->Items->Edit();
    open->Items->FieldByName("LOTE_APONT")->SetValue(151); // a lot of company 2
    open->Items->Post();
    // One error means the whole apply was refused. The unchanged trail size then shows that the
    // first record's audit row was rolled back as well.
    ASSERT_EQ(open->Cadastro.ApplyUpdates(0), 1);
    EXPECT_EQ(Trail(token, cycle).size(), before);
}

TEST_F(AuditTrail, AnotherCompanysCycleTrailIsRefused)
{
    // A user of company 2 asks for a company-1 cycle.
    const QString other = server->SignIn("OPERADOR2", "1234", 2);
    try {
        (void)Trail(other, cycle);
        ADD_FAILURE() << "another company's trail was listed";
    } catch (const std::runtime_error& e) {
        // The refusal text must match exactly, including the cycle code.
        EXPECT_STREQ(e.what(), QString("O ciclo produtivo de código %1 não pertence à empresa 2.").arg(cycle).toUtf8().constData());
    }
}

TEST_F(AuditTrail, TheReadingChannelNeitherReadsNorWritesIt)
{
    // All four statements must fail on both channels. The reader takes (sql, -1, true) and the
    // scalar takes (sql, true).
    for (const QString& sql : {QString("select count(*) from AUDITORIA"), QString("select first 1 CAMPOS_AUDIT from AUDITORIA"),
                               QString("delete from AUDITORIA"), QString("update AUDITORIA set USUARIO_AUDIT = 'X'")}) {
        for (const QString& method : {QString("TSMConexao.ExecuteScalar"), QString("TSMConexao.ExecuteReader")}) {
            const RawResponse r = method.endsWith("Reader") ? server->Call(method, {sql, -1, true}, token)
                                                            : server->Call(method, {sql, true}, token);
            EXPECT_FALSE(r.ok()) << method.toStdString() << ": " << sql.toStdString();
        }
    }
}

// The server's own connection (the database owner) cannot change or delete the rows either; only the
// owner's purge command removes them.
TEST(AuditTrailPurge, RowsCannotBeChangedOrDeletedButByThePurge)
{
    // Uses its own server because the test stops it and purges the trail. Its fresh database means
    // the one row counted below is this test's change.
    TestAppServer server;
    server.Start({.demo = true, .extraArgs = {}});
    const QString token = server.SignIn();
    const int cycle = server.Scalar("select min(CODIGO_CICLOPCP) from PCP_CICLO_PRODUTIVO where EMPRESA_CICLOPCP = 1").ToInt();
    {
        TClientDataSet cadastro("CDSCadastro");
        cadastro.SetProvider(std::make_shared<WireProvider>(server, token));
        cadastro.FetchParams();
        cadastro.Params()[0].SetValue(1);
        cadastro.Params()[1].SetValue(cycle);
        cadastro.Open();
        cadastro.Edit();
        // Tab, newline and backslash in the stored text must come back unchanged from the trail.
        cadastro.FieldByName("OBSERVACOES_CICLOPCP")->SetValue("conferido\tpelo\nsupervisor \\ turno");
        cadastro.Post();
        ASSERT_EQ(cadastro.ApplyUpdates(0), 0);
    }
    const RawResponse listed = server.Call("TSMCadPCP_CicloProdutivo.HistoricoCiclo", {cycle}, token);
    ASSERT_TRUE(listed.ok()) << listed.errorMessage().toStdString();
    const QList<TestRow> rows = PacketRowsFromJson(listed.result().toObject().value("v"));
    ASSERT_EQ(rows.size(), 1);
    // Separators inside a value come back as they were typed.
    const QJsonArray changes = QJsonDocument::fromJson(rows[0].value("ALTERACOES_AUDIT").ToString().toUtf8()).array();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].toString(), "OBSERVACOES_CICLOPCP");
    EXPECT_EQ(changes[0][2].toString(), "conferido\tpelo\nsupervisor \\ turno");
    // The server is stopped before the database is opened directly as its owner.
    ASSERT_EQ(server.Stop(), 0);
    {
        DatabaseSettings settings;
        settings.Path = server.DatabasePath();
        Database db(settings);
        for (const char* sql : {"update AUDITORIA set USUARIO_AUDIT = 'OUTRO'", "delete from AUDITORIA"}) {
            try {
                // Each statement must throw with the trail's refusal message, even when it runs in
                // the owner's write transaction.
                db.WriteTransaction([&](QSqlDatabase& conn) { (void)Database::Exec(conn, sql); });
                ADD_FAILURE() << sql << " was accepted";
            } catch (const std::exception& e) {
                EXPECT_TRUE(QString(e.what()).contains("não pode ser alterado nem apagado")) << e.what();
            }
        }
        // The direct connection is closed before the purge tool runs against the same file.
        db.CloseThreadConnection();
    }
    // A cutoff in the past keeps the row written today, so 1 row remains. A cutoff of tomorrow
    // removes it, so 0 remain.
    EXPECT_EQ(server.RunTool({"--purge-audit-before", "2000-01-01"}), 0);
    EXPECT_EQ(server.OwnerScalar("select count(*) from AUDITORIA").ToInt(), 1);
    EXPECT_EQ(server.RunTool({"--purge-audit-before", QDate::currentDate().addDays(1).toString(Qt::ISODate)}), 0);
    EXPECT_EQ(server.OwnerScalar("select count(*) from AUDITORIA").ToInt(), 0);
}

// The same on a Firebird server, where the reading channel attaches as its own user.
TEST(AuditTrailOnAFirebirdServer, AChangeIsRecordedAndTheReadingUserCannotSeeTheTrail)
{
    if (!FirebirdServer::Available())
        GTEST_SKIP() << "the Firebird server is not installed (scripts/install-deps installs it)";
    FirebirdServer firebird;
    TestAppServerOptions options;
    options.serverDatabase = firebird.AddDemoDatabase();
    // The reading channel attaches as this user instead of the owner.
    options.readerUser = FirebirdServer::ReaderUser;
    TestAppServer server;
    server.Start(options);
    const QString token = server.SignIn("OPERADOR", "1234", 1);
    const int cycle = server.Scalar("select min(CODIGO_CICLOPCP) from PCP_CICLO_PRODUTIVO where EMPRESA_CICLOPCP = 1").ToInt();
    TClientDataSet cadastro("CDSCadastro");
    cadastro.SetProvider(std::make_shared<WireProvider>(server, token));
    cadastro.FetchParams();
    cadastro.Params()[0].SetValue(1);
    cadastro.Params()[1].SetValue(cycle);
    cadastro.Open();
    cadastro.Edit();
    // Adding 1 guarantees the value differs, so the apply produces exactly one audit row.
    cadastro.FieldByName("QTDEPESSOASEQUIPE_CICLOPCP")->SetValue(cadastro.FieldByName("QTDEPESSOASEQUIPE_CICLOPCP")->Value().ToInt() + 1);
    cadastro.Post();
    ASSERT_EQ(cadastro.ApplyUpdates(0), 0) << cadastro.ApplyErrors().join("; ").toStdString();

    const RawResponse listed = server.Call("TSMCadPCP_CicloProdutivo.HistoricoCiclo", {cycle}, token);
    ASSERT_TRUE(listed.ok()) << listed.errorMessage().toStdString();
    const QList<TestRow> rows = PacketRowsFromJson(listed.result().toObject().value("v"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("USUARIO_AUDIT").ToString(), "OPERADOR");
    EXPECT_TRUE(rows[0].value("ALTERACOES_AUDIT").ToString().contains("QTDEPESSOASEQUIPE_CICLOPCP"));
    // The reading channel is refused the trail even for a plain count.
    EXPECT_FALSE(server.Call("TSMConexao.ExecuteScalar", {"select count(*) from AUDITORIA", true}, token).ok());
}
