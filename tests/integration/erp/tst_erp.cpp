// The ERP module over a real embedded Firebird database with the demo data: the client's SQL texts,
// the cycle provider, the apportionment weights, the planned pieces and the key generators.
#include "CicloProdutivoProvider.h"
#include "ClientDataSet.h"
#include "Database.h"
#include "DateTime.h"
#include "DemoData.h"
#include "FormulaRateio.h"
#include "Schema.h"
#include "ServerModules.h"
#include "Sessions.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <stdexcept>
#include <memory>

namespace {

// The build's folders: from the environment when the runner sets it, else as configured.
QString SourceDir()
{
    // An unset or empty variable falls back to the folder fixed at build time through
    // ERP_TEST_SOURCE_DIR, so the test also runs when started by hand outside the runner.
    const QString dir = qEnvironmentVariable("VARIZO_SOURCE_DIR");
    return dir.isEmpty() ? QStringLiteral(ERP_TEST_SOURCE_DIR) : dir;
}
// Works the same way as SourceDir, for the build output folder; the demo database cache is kept
// under it.
QString BinaryDir()
{
    const QString dir = qEnvironmentVariable("VARIZO_BINARY_DIR");
    return dir.isEmpty() ? QStringLiteral(ERP_TEST_BINARY_DIR) : dir;
}

// Holds the state every test in the process shares. ErpEnvironment::SetUp creates it before the
// first test and TearDown deletes it after the last; the helpers reach it through g. Members are
// destroyed in reverse order, so sessions goes before db, which it refers to, and the temporary
// folder holding the database copy goes last.
struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    ServerModules modules;
    std::unique_ptr<SessionStore> sessions;
    // The two sessions differ only in the first string and the fifth value (1 and 2). Tests pass
    // company2 to check that rows made under company1 are neither shown nor changed from it.
    SessionInfo company1{"{TESTE}", 1, "TESTE", "TESTE", 1, 25, {}};
    SessionInfo company2{"{TESTE2}", 1, "TESTE", "TESTE", 2, 25, {}};
};
// Stays null outside SetUp and TearDown, and every helper below dereferences it, so the helpers
// may only run inside a test.
Fixture* g = nullptr;

// The demo database is built once per build of this test (each ctest entry is a process of its own)
// and copied for every process.
QString DemoDatabase()
{
    // A schema folder with no scripts is an error; otherwise the code would build and cache an
    // empty database.
    const QString schemaDir = SourceDir() + "/appserver/schema";
    const QList<SchemaScript> scripts = SchemaScriptsInFolder(schemaDir);
    if (scripts.isEmpty())
        throw std::runtime_error("no schema scripts in " + schemaDir.toStdString());
    // The cache key covers every script's text plus the test executable's modification time.
    // Editing a script or relinking the test therefore gives a new file name and a fresh build.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const SchemaScript& s : scripts)
        hash.addData(s.Text.toUtf8());
    hash.addData(QFileInfo(QCoreApplication::applicationFilePath()).lastModified().toString(Qt::ISODateWithMs).toUtf8());
    const QString cacheDir = BinaryDir() + "/erp-test-cache";
    QDir().mkpath(cacheDir);
    // The file is named after the first 16 hex characters (8 bytes) of the SHA-256, as in demo-<16
    // hex digits>.fdb. Files left under earlier keys stay in the folder.
    QString cached = cacheDir + "/demo-" + hash.result().toHex().left(16) + ".fdb";
    // ctest may start several of these processes at once. The lock lets one of them build while
    // the others block in lock() until it is released, which happens when lock is destroyed on
    // return. A lock older than 15 minutes (15 * 60 * 1000 = 900000 ms) counts as stale, so a
    // builder that died does not block later runs for ever.
    QLockFile lock(cacheDir + "/lock");
    lock.setStaleLockTime(15 * 60 * 1000);
    lock.lock();
    if (!QFileInfo::exists(cached)) {
        // The database is built under a ".building" name and only renamed once complete, so an
        // interrupted build never appears under the cached name. The remove clears such a leftover
        // before Create.
        const QString building = cached + ".building";
        QFile::remove(building);
        {
            Database db(DatabaseSettings{building, "SYSDBA", {}});
            db.Create();
            ApplySchema(db, scripts);
            QElapsedTimer t;
            t.start();
            GenerateErpDemo(db);
            std::printf("[ measure ] demo data: %lld ms\n", t.elapsed());
            db.CloseThreadConnection();
        }
        QFile::rename(building, cached);
    }
    return cached;
}

class ErpEnvironment : public ::testing::Environment
{
public:
    // Each process works on its own copy in a temporary folder, so tests can write freely without
    // touching the cache or the copies of other processes.
    void SetUp() override
    {
        g = new Fixture;
        const QString path = g->dir.filePath("erp.fdb");
        if (!QFile::copy(DemoDatabase(), path))
            throw std::runtime_error("cannot copy the demo database");
        // Gives the owner read and write rights on the copy, so the tests' writes can go through.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        g->db = std::make_unique<Database>(DatabaseSettings{path, "SYSDBA", {}});
        // A thread's first transaction being a read-only one breaks the scalar reads that follow it
        // (reported to the server core); the server's threads always sign in, which writes, first.
        g->db->WriteTransaction([](QSqlDatabase& db) { (void)Database::Exec(db, "select 1 from rdb$database"); });
        // Follows the order of dependency: the session store is built on the database, and the
        // core methods are registered with the session store.
        g->sessions = std::make_unique<SessionStore>(*g->db, 1800);
        RegisterCoreMethods(g->modules, *g->sessions);
        // Call later finds the methods of both registrations by name, for example
        // TSMConexao.ProximoCodigo and TSMCadPCP_CicloProdutivo.CalcularFatorRateioItens.
        RegisterErpModule(g->modules);
    }
    void TearDown() override
    {
        // Only the main thread's connection is closed here; the worker threads of the key test
        // close their own before they end.
        g->db->CloseThreadConnection();
        delete g;
        g = nullptr;
    }
};
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new ErpEnvironment);

// Calls a registered server method the way a remote client would. It finds the method by name (an
// unknown name throws), converts each argument to the type of the parameter at the same position,
// and runs the handler in a context for the given session, company1 by default. Each argument
// needs a declared parameter at its index.
Variant Call(const QString& method, const TVariantArray& args, const SessionInfo& session = g->company1)
{
    const MethodInfo* m = g->modules.Methods.Find(method);
    if (!m)
        throw Exception("no method " + method);
    TVariantArray converted;
    for (qsizetype i = 0; i < args.size(); ++i)
        converted << ConvertToParamType(args[i], m->Params[i].Type);
    return m->Handler(CallContext(*g->db, &session), converted);
}

// Runs one query in a read transaction and returns its first value. The binds fill the ?
// placeholders in order, as in the count of details for a deleted item further down.
Variant Scalar(const QString& sql, const TVariantArray& binds = {})
{
    return g->db->ReadTransaction([&](QSqlDatabase& db) { return Database::Scalar(db, sql, binds); });
}

// The cycle provider as the client's datasets reach it.
class LocalProvider : public IDataProvider
{
public:
    // The session is held by value, so the provider does not depend on the lifetime of the
    // caller's SessionInfo.
    explicit LocalProvider(const SessionInfo& session) : m_session(session) {}
    // Declares the two parameters the cycle fetch takes, company first and cycle code second.
    // GetRecords reads them by position in that order, and Cycle fills them the same way.
    TParams FetchParams() override
    {
        TParams p;
        p.Add("EMPRESA_CICLOPCP", ftInteger);
        p.Add("CODIGO_CICLOPCP", ftInteger);
        return p;
    }
    // The company goes to the server routine as a Variant and the code as an int. Code -1 gives an
    // empty master, which the tests use to append a new cycle.
    TDataPacket GetRecords(const TParams& params) override
    {
        return TDataPacket::FromVariant(FetchCicloProdutivo(CallContext(*g->db, &m_session), params[0].Value(),
                                                            params[1].Value().ToInt()));
    }
    // Sends the delta of the whole tree to the server's apply routine and turns its error count
    // and messages into the client's result. Cycle::Apply treats any count above zero as a
    // failure.
    TApplyResult ApplyUpdates(const TDataPacket& delta, int) override
    {
        const ProviderResult r = ApplyCicloProdutivo(CallContext(*g->db, &m_session), delta.ToVariant());
        return {r.ErrorCount, QStringList(r.Messages.begin(), r.Messages.end())};
    }

private:
    SessionInfo m_session;
};

// A cycle screen's dataset tree, opened on one cycle.
struct Cycle
{
    // Cadastro is the cycle master. The four pointers are the nested datasets of its dataset
    // fields (NaoConformidades is nested in Itens). The constructor sets them, so they refer into
    // Cadastro and only serve while it lives.
    TClientDataSet Cadastro{"CDSCadastro"};
    TClientDataSet* Itens = nullptr;
    TClientDataSet* NaoConformidades = nullptr;
    TClientDataSet* Interrupcoes = nullptr;
    TClientDataSet* Ajustes = nullptr;

    // Opening needs FetchParams first: the two parameters only exist once the provider has
    // declared them. Itens must be set before NaoConformidades, which is found inside it.
    explicit Cycle(int code, const SessionInfo& session = g->company1)
    {
        Cadastro.SetProvider(std::make_shared<LocalProvider>(session));
        Cadastro.FetchParams();
        Cadastro.Params()[0].SetValue(session.EmpresaCodigo);
        Cadastro.Params()[1].SetValue(code);
        Cadastro.Open();
        Itens = Nested(Cadastro, "SQLDSItensProduzidos");
        NaoConformidades = Nested(*Itens, "SQLDSNaoConformidades");
        Interrupcoes = Nested(Cadastro, "SQLDSInterrupcoes");
        Ajustes = Nested(Cadastro, "SQLDSAjustesMaq");
    }
    // The named field must be a dataset field of ds, as the names in the constructor are in the
    // provider's packet.
    static TClientDataSet* Nested(TClientDataSet& ds, const QString& name)
    {
        return dynamic_cast<TDataSetField*>(ds.FieldByName(name))->NestedDataSet();
    }
    // ApplyUpdates(0) sends all pending changes of the tree in one delta. Errors are reported as a
    // non-fatal failure, with the messages joined by "; ". The count is returned so callers can
    // ASSERT on it.
    int Apply()
    {
        const int errors = Cadastro.ApplyUpdates(0);
        if (errors)
            ADD_FAILURE() << Cadastro.ApplyErrors().join("; ").toStdString();
        return errors;
    }
};

// A count of 1 draws one key from the table's generator. A larger count reserves that many keys,
// and the server answers the highest of them, as the concurrency test checks.
int NextKey(const QString& table, int count = 1)
{
    return count == 1 ? Call("TSMConexao.ProximoCodigo", {table, 0}).ToInt()
                      : Call("TSMConexao.ProximoCodigoAcrescimo", {table, 0, count}).ToInt();
}

// Assigns the fields of the current record in list order. The dataset must already be in append or
// edit state.
void Set(TClientDataSet& ds, const QList<std::pair<QString, Variant>>& values)
{
    for (const auto& [name, value] : values)
        ds.FieldByName(name)->SetValue(value);
}

// Appends one produced-item record under the cycle's current master. It takes a fresh key and the
// given item, quantity and process; the other values are fixed demo ones: order 10, lot 3, sector
// 3, weight factor 1 and 20 minutes total. The date is a TDateTime serial whose .5 is noon. The
// record is only posted locally; nothing reaches the server until Apply.
void AddItem(Cycle& c, int item, double quantity, int process = 0)
{
    c.Itens->Append();
    Set(*c.Itens, {{"AUTOINC_APONT", NextKey("PCP_APONTAMENTO")}, {"EMPRESA_APONT", 1},
                   {"CICLOPRODUTIVO_APONT", c.Cadastro.FieldByName("CODIGO_CICLOPCP")->Value()},
                   {"ORDEMPRODUCAO_APONT", 10}, {"LOTE_APONT", 3}, {"SETOR_APONT", 3}, {"DATA_APONT", Variant(TDateTime(46083.5))},
                   {"PROCESSO_APONT", process}, {"ITEM_APONT", item}, {"VARIACAO_APONT", 0}, {"COR_APONT", 0},
                   {"ACABAMENTO_APONT", 0}, {"GRADE_APONT", 0}, {"QUANTIDADE_APONT", Currency::FromDouble(quantity)},
                   {"FLUXO_APONT", 0}, {"SETOR_NORMAL_APONT", 0}, {"FATORRATEIOTEMPO_APONT", Currency::FromDouble(1)},
                   {"TEMPOTOTAL_APONT", Variant(TDateTime(EncodeTime(0, 20, 0, 0)))}});
    c.Itens->Post();
}

// Stores a new company-1 cycle with the given number of items and returns its code. Tests rely on
// its observations text "NOVO". Item codes follow 2 + 13 * (i % 180): i = 0, 1, 2 gives items 2,
// 15, 28 with quantities 10, 11, 12.
int NewCycle(int items)
{
    Cycle c(-1);
    const int code = NextKey("PCP_CICLO_PRODUTIVO");
    c.Cadastro.Append();
    Set(c.Cadastro, {{"CODIGO_CICLOPCP", code}, {"EMPRESA_CICLOPCP", 1}, {"ORDEMPRODUCAO_CICLOPCP", 10},
                     {"LOTEPRODUCAO_CICLOPCP", 3}, {"POSTODETRABALHO_CICLOPCP", 3}, {"SETOR_CICLOPCP", 3},
                     {"RESPONSAVEL_CICLOPCP", 12}, {"SEQUENCIAL_CICLOPCP", 7}, {"QTDEPESSOASEQUIPE_CICLOPCP", 2},
                     {"FORMULARATEIO_CICLOPCP", 2}, {"DTEXECUCAO_CICLOPCP", Variant(EncodeDate(2026, 12, 1))},
                     {"DTPREVISTA_CICLOPCP", Variant(EncodeDate(2026, 12, 1))}, {"OBSERVACOES_CICLOPCP", "NOVO"},
                     {"HORARIO_INICIO_CICLOPCP", Variant(TDateTime(EncodeTime(8, 0, 0, 0)))}});
    c.Cadastro.Post();
    for (int i = 0; i < items; ++i)
        AddItem(c, 2 + 13 * (i % 180), 10 + i);
    // EXPECT rather than ASSERT: the code is still returned after a failed store, and the caller's
    // own checks then fail too.
    EXPECT_EQ(c.Apply(), 0);
    return code;
}

// ---------------------------------------------------------------- the client's SQL texts

struct Fixture_SQL
{
    // name is the file name. kind is "reader" unless a header says "scalar". rows is empty (no
    // count check), "1" or "some". columns holds upper-cased names.
    QString name, kind, rows, text;
    QStringList columns;
};

// Reads every .sql file of the corpus in name order. Lines starting with "--@ kind:", "--@ rows:"
// or "--@ columns:" are headers; all other lines form the statement. section(':', 1) keeps only
// the text between the first and second colon, so "--@ columns: a, b" gives A and B.
QList<Fixture_SQL> SqlFixtures()
{
    QList<Fixture_SQL> list;
    const QDir dir(SourceDir() + "/tests/integration/erp/sql");
    for (const QString& file : dir.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        Fixture_SQL fx{file, "reader", "", "", {}};
        QStringList body;
        for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
            if (line.startsWith("--@ kind:"))
                fx.kind = line.section(':', 1).trimmed();
            else if (line.startsWith("--@ rows:"))
                fx.rows = line.section(':', 1).trimmed();
            else if (line.startsWith("--@ columns:"))
                for (const QString& c : line.section(':', 1).split(',', Qt::SkipEmptyParts))
                    fx.columns << c.trimmed().toUpper();
            else
                body << line;
        }
        // The statement lines are rejoined with CR LF before the text is sent to the server.
        fx.text = body.join("\r\n");
        list << fx;
    }
    return list;
}

// Runs every corpus text against the demo database, at least 35 of them. A text's exception is
// caught and recorded so the rest still run, and SCOPED_TRACE names the file in each failure.
// Scalar texts go through ExecuteScalar first, and every text then goes through ExecuteReader.
TEST(ErpSqlCorpus, EveryClientTextRunsOnTheDemoDatabaseAndGivesTheColumnsTheClientReads)
{
    const QList<Fixture_SQL> fixtures = SqlFixtures();
    ASSERT_GE(fixtures.size(), 35);
    for (const Fixture_SQL& fx : fixtures) {
        SCOPED_TRACE(fx.name.toStdString());
        try {
            if (fx.kind == "scalar") {
                const Variant v = Call("TSMConexao.ExecuteScalar", {fx.text, true});
                if (fx.rows == "1") {
                    EXPECT_FALSE(v.IsNullOrEmpty());
                }
            }
            // Scalar texts also run as readers so that their column names are checked.
            TClientDataSet ds;
            ds.SetData(Call("TSMConexao.ExecuteReader", {fx.text, -1, true}));
            for (const QString& column : fx.columns) {
                // A COUNT column listed for a scalar text is not looked up among the reader's
                // fields; every other listed column must be there.
                if (!(fx.kind == "scalar" && column == "COUNT")) {
                    EXPECT_NE(ds.FindField(column), nullptr) << column.toStdString();
                }
            }
            if (fx.rows == "1") {
                EXPECT_EQ(ds.RecordCount(), 1);
            } else if (fx.rows == "some") {
                EXPECT_GT(ds.RecordCount(), 0);
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << ExceptionMessage(e).toStdString();
        }
    }
}

// Sets lower bounds on the demo data that the other tests assume, such as cycles of company 2,
// interruptions (process 2) and adjustments (process 3). Each failure prints its query.
TEST(ErpDemoData, IsLargeEnoughAndScopedByCompany)
{
    const QList<std::pair<QString, int>> atLeast{
        {"select count(*) from ITEM", ErpDemo::Items},
        {"select count(*) from PCP_ORDEMPRODUCAO where AUTOINC_OP > 0", ErpDemo::Orders},
        {"select count(*) from PCP_CICLO_PRODUTIVO", 5000},
        {"select count(*) from PCP_CICLO_PRODUTIVO where EMPRESA_CICLOPCP = 2", 100},
        {"select count(*) from PCP_APONTAMENTO where PROCESSO_APONT = 2", 1000},
        {"select count(*) from PCP_APONTAMENTO where PROCESSO_APONT = 3", 1000},
        {"select count(*) from PCP_APONTAMENTO_DET where TIPO_APTDET is not null", 500},
        {"select count(*) from SETOR where TIPO_SETOR = 1 and STATUS_SETOR = 2", 1},
        {"select count(*) from PESSOA where FUNCIONARIO_PESSOA = 'S' and STATUS_PESSOA = 2", 1},
        {"select count(*) from MOTIVO where TIPO_MOTIVO = 3 and INTERRUPCAOPREVISTA_MOTIVO = 'S'", 1},
        {"select count(*) from MOTIVO where TIPO_MOTIVO = 7", 5},
        {"select count(*) from PCP_FORMULA_COMPOSICAO where TIPO_FORMULACOMP = 3", 3},
        {"select count(*) from ITEM where DIFERENCIAVARIACAO_ITEM = 'N' and DIFERENCIACOR_ITEM = 'N'", 1},
    };
    for (const auto& [sql, minimum] : atLeast)
        EXPECT_GE(Scalar(sql).ToInt(), minimum) << sql.toStdString();
    // The generators continue after the demo keys.
    for (const QString table : {"PCP_CICLO_PRODUTIVO", "PCP_APONTAMENTO"}) {
        const int max = Scalar(table == "PCP_APONTAMENTO" ? "select max(AUTOINC_APONT) from PCP_APONTAMENTO"
                                                         : "select max(CODIGO_CICLOPCP) from PCP_CICLO_PRODUTIVO").ToInt();
        EXPECT_GT(NextKey(table), max) << table.toStdString();
    }
}

// ---------------------------------------------------------------- the cycle provider

TEST(ErpCycleProvider, ACycleWithAllItsRecordsStoredThroughADeltaReloadsEqual)
{
    // Code -1 opens an empty tree, and the new cycle is appended to it with a freshly drawn code.
    Cycle c(-1);
    EXPECT_EQ(c.Cadastro.RecordCount(), 0);
    const int code = NextKey("PCP_CICLO_PRODUTIVO");
    c.Cadastro.Append();
    // The accented letter and single quotes in the observations check that text is stored and read
    // back unchanged; compare covers this field.
    Set(c.Cadastro, {{"CODIGO_CICLOPCP", code}, {"EMPRESA_CICLOPCP", 1}, {"ORDEMPRODUCAO_CICLOPCP", 10},
                     {"LOTEPRODUCAO_CICLOPCP", 3}, {"POSTODETRABALHO_CICLOPCP", 3}, {"SETOR_CICLOPCP", 3},
                     {"RESPONSAVEL_CICLOPCP", 12}, {"SEQUENCIAL_CICLOPCP", 4}, {"QTDEPESSOASEQUIPE_CICLOPCP", 3},
                     {"FORMULARATEIO_CICLOPCP", 1}, {"DTEXECUCAO_CICLOPCP", Variant(EncodeDate(2026, 12, 2))},
                     {"DTPREVISTA_CICLOPCP", Variant(EncodeDate(2026, 12, 3))}, {"OBSERVACOES_CICLOPCP", "ÁGUA 'quoted'"},
                     {"HORARIO_INICIO_CICLOPCP", Variant(TDateTime(EncodeTime(8, 0, 0, 0)))},
                     {"HORARIO_TERMINO_CICLOPCP", Variant(TDateTime(EncodeTime(10, 0, 0, 0)))},
                     {"TEMPO_TOTAL_CICLOPCP", Variant(TDateTime(EncodeTime(2, 0, 0, 0)))},
                     {"TEMPOPRODUZINDO_CICLOPCP", Variant(TDateTime(EncodeTime(1, 15, 0, 0)))}});
    c.Cadastro.Post();
    AddItem(c, 16, 30);
    // The non-conformity is appended while the item 16 record is current, so it nests under that
    // item. Its link to the parent is left for the server to set.
    c.NaoConformidades->Append();
    Set(*c.NaoConformidades, {{"AUTOINC_APTDET", NextKey("PCP_APONTAMENTO_DET")}, {"MOTIVO_FALHA_APTDET", 31},
                              {"QUANTIDADE_APTDET", Currency::FromDouble(2)}, {"TIPO_APTDET", 2},
                              {"SETOR_OCOR_APTDET", 3}, {"OBSERVACAO_APTDET", "RISCO"}, {"VALOR_APTDET", Currency()}});
    c.NaoConformidades->Post();
    AddItem(c, 29, 10, 1);
    c.Interrupcoes->Append();
    // The interruption is process 2, planned ("S"), running from 8:30 to 9:00 for 30 minutes. The
    // adjustment below is process 3 with no end time, which the reload checks is still null.
    Set(*c.Interrupcoes, {{"AUTOINC_APONT", NextKey("PCP_APONTAMENTO")}, {"EMPRESA_APONT", 1}, {"ORDEMPRODUCAO_APONT", 10},
                          {"LOTE_APONT", 3}, {"SETOR_APONT", 3}, {"PROCESSO_APONT", 2}, {"MOTIVO_FALHA_APTDET", 2},
                          {"DESCRICAO_MOTIVO", "ALMOCO"}, {"PREVISTA_APONT", "S"}, {"VALOR_APTDET", Currency()},
                          {"TIPOINTERRUPCAO_MOTIVO", 1},
                          {"HORAINICIO_APONT", Variant(TDateTime(EncodeTime(8, 30, 0, 0)))},
                          {"HORAFIM_APONT", Variant(TDateTime(EncodeTime(9, 0, 0, 0)))},
                          {"TEMPOTOTAL_APONT", Variant(TDateTime(EncodeTime(0, 30, 0, 0)))}});
    c.Interrupcoes->Post();
    c.Ajustes->Append();
    Set(*c.Ajustes, {{"AUTOINC_APONT", NextKey("PCP_APONTAMENTO")}, {"EMPRESA_APONT", 1}, {"ORDEMPRODUCAO_APONT", 10},
                     {"LOTE_APONT", 3}, {"SETOR_APONT", 3}, {"PROCESSO_APONT", 3}, {"MOTIVO_FALHA_APTDET", 9},
                     {"VALOR_APTDET", Currency()}, {"ITEM_APONT", 16}, {"VARIACAO_APONT", 0}, {"COR_APONT", 0},
                     {"ACABAMENTO_APONT", 0}, {"GRADE_APONT", 0}, {"FLUXO_APONT", 1}, {"SETOR_NORMAL_APONT", 4},
                     {"HORAINICIO_APONT", Variant(TDateTime(EncodeTime(9, 10, 0, 0)))}});
    c.Ajustes->Post();
    // The packet is taken before Apply, so the comparison uses exactly the values that were sent.
    const TDataPacket sent = c.Cadastro.Data(false);
    ASSERT_EQ(c.Apply(), 0);

    Cycle r(code);
    ASSERT_EQ(r.Cadastro.RecordCount(), 1);
    // Every field the client wrote comes back with the value it sent (the reasons included).
    auto compare = [](TClientDataSet& got, const TDataPacket& expected, int row) {
        for (const TFieldDef& def : expected.Fields()) {
            if (def.DataType == ftDataSet || !(def.ProviderFlags & pfInUpdate))
                continue;
            const Variant want = expected.Value(row, def.Name);
            const Variant have = got.FieldByName(def.Name)->Value();
            if (def.Name == "CICLOPRODUTIVO_APONT" || def.Name == "APONTAMENTO_APTDET")
                continue; // the server links records to their parents
            EXPECT_EQ(want.IsNullOrEmpty() ? QString() : want.ToString(), have.IsNullOrEmpty() ? QString() : have.ToString())
                << def.Name.toStdString();
        }
    };
    compare(r.Cadastro, sent, 0);
    // Detail(0, index) is the nested packet of master row 0, here its two items in the order they
    // were appended.
    const TDataPacket items = sent.Detail(0, sent.FieldIndex("SQLDSItensProduzidos"));
    ASSERT_EQ(r.Itens->RecordCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // SetRecNo is 1-based; row i + 1 of the reload is compared with row i of the sent packet,
        // so the fetch must return the items in the order they were sent.
        r.Itens->SetRecNo(i + 1);
        compare(*r.Itens, items, i);
        EXPECT_EQ(r.Itens->FieldByName("CICLOPRODUTIVO_APONT")->AsInteger(), code);
    }
    // Making item 16 current again shows its details in NaoConformidades.
    r.Itens->First();
    ASSERT_EQ(r.NaoConformidades->RecordCount(), 1);
    compare(*r.NaoConformidades, items.Detail(0, items.FieldIndex("SQLDSNaoConformidades")), 0);
    // The description was never sent. It comes back from the server's join on reason 31, like the
    // adjustment's description for reason 9 below.
    EXPECT_EQ(r.NaoConformidades->FieldByName("DESCRICAO_MOTIVO")->AsString(), "RISCO NA PECA");
    ASSERT_EQ(r.Interrupcoes->RecordCount(), 1);
    compare(*r.Interrupcoes, sent.Detail(0, sent.FieldIndex("SQLDSInterrupcoes")), 0);
    EXPECT_EQ(r.Interrupcoes->FieldByName("MOTIVO_FALHA_APTDET")->AsInteger(), 2);
    EXPECT_EQ(r.Interrupcoes->FieldByName("PREVISTA_APONT")->AsString(), "S");
    EXPECT_EQ(r.Interrupcoes->FieldByName("CICLOPRODUTIVO_APONT")->AsInteger(), code);
    ASSERT_EQ(r.Ajustes->RecordCount(), 1);
    EXPECT_EQ(r.Ajustes->FieldByName("MOTIVO_FALHA_APTDET")->AsInteger(), 9);
    EXPECT_EQ(r.Ajustes->FieldByName("DESCRICAO_MOTIVO")->AsString(), "TROCA DE FERRAMENTA");
    EXPECT_TRUE(r.Ajustes->FieldByName("HORAFIM_APONT")->IsNull());
    // The sector and lot descriptions also come from server joins, on sector 3 and lot 3.
    EXPECT_EQ(r.Cadastro.FieldByName("DESCRICAO_SETOR")->AsString(), "MONTAGEM");
    EXPECT_EQ(r.Cadastro.FieldByName("DESCRICAO_LOTE")->AsString(), "LOTE 003/2026");

    // Ending the adjustment changes its reason too; deleting the item takes its non-conformity along.
    r.Ajustes->Edit();
    Set(*r.Ajustes, {{"HORAFIM_APONT", Variant(TDateTime(EncodeTime(9, 20, 0, 0)))}, {"MOTIVO_FALHA_APTDET", 5}});
    r.Ajustes->Post();
    // Deletes item 16, the item carrying the non-conformity. Its key is kept so the check below
    // can confirm the server also removed the detail row.
    r.Itens->First();
    const int deleted = r.Itens->FieldByName("AUTOINC_APONT")->AsInteger();
    r.Itens->Delete();
    ASSERT_EQ(r.Apply(), 0);
    Cycle again(code);
    EXPECT_EQ(again.Itens->RecordCount(), 1);
    EXPECT_EQ(again.Ajustes->FieldByName("MOTIVO_FALHA_APTDET")->AsInteger(), 5);
    EXPECT_EQ(Scalar("select count(*) from PCP_APONTAMENTO_DET where APONTAMENTO_APTDET = ?", {deleted}).ToInt(), 0);
}

TEST(ErpCycleProvider, ADeltaFailingHalfWayLeavesTheDatabaseUnchanged)
{
    // The new cycle has three items and "NOVO" as observations. The master edit, the item edit and
    // the good new item all go into the same delta as the bad item.
    const int code = NewCycle(3);
    Cycle c(code);
    const QString before = c.Cadastro.FieldByName("OBSERVACOES_CICLOPCP")->AsString();
    c.Cadastro.Edit();
    c.Cadastro.FieldByName("OBSERVACOES_CICLOPCP")->SetAsString("ALTERADO");
    c.Cadastro.Post();
    c.Itens->First();
    c.Itens->Edit();
    c.Itens->FieldByName("QUANTIDADE_APONT")->SetAsCurrency(Currency::FromDouble(999));
    c.Itens->Post();
    AddItem(c, 42, 5);
    AddItem(c, 9999999, 5); // no such item: the database refuses this row after the others were written
    // Exactly one error is expected. The checks below then require that none of the delta's other
    // changes were stored: the old text, three items and no quantity 999.
    EXPECT_EQ(c.Cadastro.ApplyUpdates(0), 1);
    EXPECT_FALSE(c.Cadastro.ApplyErrors().isEmpty());

    Cycle r(code);
    EXPECT_EQ(r.Cadastro.FieldByName("OBSERVACOES_CICLOPCP")->AsString(), before);
    EXPECT_EQ(r.Itens->RecordCount(), 3);
    EXPECT_EQ(Scalar("select count(*) from PCP_APONTAMENTO where CICLOPRODUTIVO_APONT = ? and QUANTIDADE_APONT = 999",
                     {code}).ToInt(), 0);
}

TEST(ErpCycleProvider, TwoDevicesEditingDifferentRecordsOfOneCycleBothLand)
{
    // Both trees are opened on the same stored state. b's delta does not write the quantity a
    // changed, so a's change survives b's apply, and b's master change lands as well.
    const int code = NewCycle(2);
    Cycle a(code), b(code);
    a.Itens->First();
    a.Itens->Edit();
    a.Itens->FieldByName("QUANTIDADE_APONT")->SetAsCurrency(Currency::FromDouble(111));
    a.Itens->Post();
    b.Itens->Last();
    b.Itens->Edit();
    b.Itens->FieldByName("OBSERVACAO_APONT")->SetAsString("DEVICE B");
    b.Itens->Post();
    b.Cadastro.Edit();
    b.Cadastro.FieldByName("QTDEPESSOASEQUIPE_CICLOPCP")->SetAsInteger(5);
    b.Cadastro.Post();
    ASSERT_EQ(a.Apply(), 0);
    ASSERT_EQ(b.Apply(), 0);
    Cycle r(code);
    r.Itens->First();
    EXPECT_EQ(r.Itens->FieldByName("QUANTIDADE_APONT")->AsCurrency(), Currency::FromDouble(111));
    r.Itens->Last();
    EXPECT_EQ(r.Itens->FieldByName("OBSERVACAO_APONT")->AsString(), "DEVICE B");
    EXPECT_EQ(r.Cadastro.FieldByName("QTDEPESSOASEQUIPE_CICLOPCP")->AsInteger(), 5);
}

TEST(ErpCycleProvider, ACycleOfAnotherCompanyIsNeitherShownNorChanged)
{
    // The cycle is stored under company 1. Opening it with company2 sends company 2 as the first
    // parameter and finds nothing.
    const int code = NewCycle(1);
    Cycle other(code, g->company2);
    EXPECT_EQ(other.Cadastro.RecordCount(), 0);
    // Asking directly for company 1 from a company-2 session throws instead of returning the rows.
    EXPECT_THROW((void)FetchCicloProdutivo(CallContext(*g->db, &g->company2), 1, code), Exception);

    // A delta made in company 1 sent in a session of company 2.
    Cycle c(code);
    c.Cadastro.Edit();
    c.Cadastro.FieldByName("OBSERVACOES_CICLOPCP")->SetAsString("INVASAO");
    c.Cadastro.Post();
    // The delta's master row names company 1, but the context is company 2. The server must refuse
    // it with one error and leave the text "NOVO" written by NewCycle.
    const ProviderResult r = ApplyCicloProdutivo(CallContext(*g->db, &g->company2), c.Cadastro.Delta().ToVariant());
    EXPECT_EQ(r.ErrorCount, 1);
    EXPECT_EQ(Scalar("select OBSERVACOES_CICLOPCP from PCP_CICLO_PRODUTIVO where CODIGO_CICLOPCP = ?", {code}).ToString(),
              "NOVO");
}

// A cycle's fetch reaches its rows through indexes: what it reads row by row does not grow with the
// thousands of other cycles and details in the database (a join that started from the details read
// every one of them on every fetch, most of the fetch's time on a busy server).
TEST(ErpCycleProvider, FetchingACycleReadsNoTableWhole)
{
    // The number of records this attachment has read sequentially, as counted in Firebird's
    // monitoring tables.
    const QString seqReads = "select r.MON$RECORD_SEQ_READS from MON$ATTACHMENTS a "
                             "join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID "
                             "where a.MON$ATTACHMENT_ID = current_connection";
    // With more than 2000 detail rows, one full read of that table alone would exceed the limit of
    // 50 checked below.
    ASSERT_GT(Scalar("select count(*) from PCP_APONTAMENTO_DET").ToInt(), 2000);
    // Picks a company-1 cycle that has typed details, so the fetch has to reach the detail table.
    const int code = Scalar("select first 1 A.CICLOPRODUTIVO_APONT from PCP_APONTAMENTO A "
                            "join PCP_APONTAMENTO_DET D on D.APONTAMENTO_APTDET = A.AUTOINC_APONT "
                            "join PCP_CICLO_PRODUTIVO C on C.CODIGO_CICLOPCP = A.CICLOPRODUTIVO_APONT "
                            "where D.TIPO_APTDET is not null and C.EMPRESA_CICLOPCP = 1")
                         .ToInt();
    ASSERT_GT(code, 0);
    const CallContext ctx(*g->db, &g->company1);
    // What asking the monitoring tables costs by itself is taken off.
    const int64_t a = Scalar(seqReads).ToInt64();
    const int64_t b = Scalar(seqReads).ToInt64();
    const int rows = SelecionarCicloProdutivo(ctx, 1, code);
    (void)FetchCicloProdutivo(ctx, 1, code);
    const int64_t c = Scalar(seqReads).ToInt64();
    // More than one row shows that the fetch did read data, so a small difference is not a sign of
    // an empty fetch.
    EXPECT_GT(rows, 1);
    EXPECT_LT((c - b) - (b - a), 50) << "rows read in sequence by two fetches of cycle " << code;
}

TEST(ErpKeys, SequencesNeverGiveAKeyTwiceUnderConcurrentCalls)
{
    // Six threads each make 40 calls: single keys for even i and reservations of three for odd i.
    // Each thread writes only its own list, so the lists need no lock.
    constexpr int threads = 6, calls = 40;
    QList<QList<qint64>> keys(threads);
    QList<QThread*> workers;
    for (int t = 0; t < threads; ++t)
        workers << QThread::create([t, &keys] {
            for (int i = 0; i < calls; ++i)
                keys[t] << (i % 2 ? NextKey("PCP_APONTAMENTO", 3) : NextKey("PCP_APONTAMENTO"));
            // Each worker closes its own thread's connection before it ends.
            g->db->CloseThreadConnection();
        });
    for (QThread* w : workers)
        w->start();
    QSet<qint64> seen;
    for (int t = 0; t < threads; ++t) {
        // The wait comes before reading keys[t], so the list is complete and no longer written to.
        workers[t]->wait();
        delete workers[t];
        for (int i = 0; i < keys[t].size(); ++i) {
            // A reservation of 3 answers its highest key; the two below it are the caller's too.
            const int span = i % 2 ? 3 : 1;
            for (int k = 0; k < span; ++k)
                EXPECT_TRUE(!seen.contains(keys[t][i] - k)) << keys[t][i] - k;
            for (int k = 0; k < span; ++k)
                seen.insert(keys[t][i] - k);
        }
    }
    // Per thread, 20 single keys plus 20 reservations of 3 make 80 keys, 6 * 80 = 480 in all,
    // which equals threads * calls * 2. A duplicate would leave the set smaller.
    EXPECT_EQ(seen.size(), threads * calls * 2);
}

// ---------------------------------------------------------------- weights and planned pieces

TEST(ErpApportionment, OneWeightPerItemRecordInPacketOrder)
{
    // The cycle's items are 2, 15, 28 and 41. After the first is deleted, three records remain
    // while the packet still carries four rows.
    const int code = NewCycle(4);
    Cycle c(code);
    c.Itens->First();
    c.Itens->Delete(); // deleted rows travel in the packet but are no record of the client's walk
    const Variant packet = c.Itens->DataAsVariant();
    const int records = c.Itens->RecordCount();
    ASSERT_EQ(records, 3);
    // Formulas 0 and 1 give 1 per record. Formula 2 gives the item's time in sector 3 in seconds,
    // so 00:01:30 gives 90000 ms / 1000 = 90. Formula 3 gives the item's weight. Formula 4 is only
    // checked to be positive.
    for (const int formula : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(formula);
        const TVariantArray weights = Call("TSMCadPCP_CicloProdutivo.CalcularFatorRateioItens", {packet, formula}).ToArray();
        ASSERT_EQ(weights.size(), records);
        // The weights are checked against the client's walk from First, so the server must answer
        // them in the order of the records that are not deleted.
        c.Itens->First();
        for (const Variant& w : weights) {
            const int item = c.Itens->FieldByName("ITEM_APONT")->AsInteger();
            double expected = 1.0;
            if (formula == 2)
                expected = Scalar("select datediff(millisecond from cast('00:00' as time) to TEMPO_ITEM_SETOR) / 1000.0 "
                                  "from ITEM_SETOR where ITEM_ITEM_SETOR = ? and SETOR_ITEM_SETOR = 3", {item}).ToDouble();
            else if (formula == 3)
                expected = Scalar("select PESO_ITEM from ITEM where CODIGO_ITEM = ?", {item}).ToDouble();
            if (formula != 4) {
                EXPECT_NEAR(w.ToCurrency().ToDouble(), expected, 0.0001) << item;
            } else {
                EXPECT_GT(w.ToCurrency().ToDouble(), 0.0);
            }
            c.Itens->Next();
        }
    }
    EXPECT_THROW((void)Call("TSMCadPCP_CicloProdutivo.CalcularFatorRateioItens", {packet, 5}), Exception); // type 1
    // A formula number the server does not know also throws instead of giving weights.
    EXPECT_THROW((void)Call("TSMCadPCP_CicloProdutivo.CalcularFatorRateioItens", {packet, 77}), Exception);
}

TEST(ErpApportionment, FormulaLanguage)
{
    // Resolves variables for the evaluator: A is 2 and B is 0, and any other name throws, which
    // makes "C" an error below.
    const auto value = [](const QString& name) -> double {
        if (name == "A")
            return 2;
        if (name == "B")
            return 0;
        throw Exception("unknown " + name);
    };
    // Worked values: A * 3 + 1 = 7 and (A + 1) * 2 = 6. A / B divides by zero and gives 0. min(a,
    // 5) gives 2, so a lower-case name still reaches the callback as "A". se(B, 1, 4) gives 4
    // because a zero condition picks the third argument.
    const QList<std::pair<QString, double>> cases{
        {"1", 1}, {"A * 3 + 1", 7}, {"(A + 1) * 2", 6}, {"-A + 5", 3}, {"A / B", 0}, {"max(A, 5)", 5},
        {"min(a, 5)", 2}, {"se(B, 1, 4)", 4}, {" 2.5*A ", 5},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(AvaliarExpressaoRateio(text, value), expected) << text.toStdString();
    // Each text must be refused: empty input, a dangling operator, an unclosed bracket, two
    // operands with no operator, an unknown function, an unknown variable, and text after a
    // complete expression.
    for (const QString bad : {"", "A +", "(A", "A B", "foo(1)", "C", "1 ; drop table ITEM"})
        EXPECT_THROW((void)AvaliarExpressaoRateio(bad, value), Exception) << bad.toStdString();
}

TEST(ErpPlannedPieces, PlannedAndLoggedQuantitiesPerSectorOrderAndLot)
{
    // Finds a company-1 sector, order and lot whose planned item in that sector has an alternative
    // sector. Sectors are limited to 13 and below, and rows are sorted by order and then sector,
    // with the first one taken.
    const auto [sector, order, lot] = g->db->ReadTransaction([](QSqlDatabase& db) {
        QSqlQuery q = Database::Exec(db, "select first 1 P.SETOR_OPPECASETOR, P.OP_OPPECASETOR, P.LOTE_OPPECASETOR "
                                         "from PCP_ORDEMPRODUCAO_PECA_SETOR P join PCP_ORDEMPRODUCAO O on "
                                         "O.AUTOINC_OP = P.OP_OPPECASETOR join ITEM_SETOR N on N.ITEM_ITEM_SETOR = "
                                         "P.ITEM_OPPECASETOR and N.SETOR_ITEM_SETOR = P.SETOR_OPPECASETOR join "
                                         "ITEM_SETOR_ALTERNATIVO X on X.PRINCIPAL_ITEM_SETOR_ALT = N.AUTOINC_ITEM_SETOR "
                                         "where O.EMPRESA_OP = 1 and P.SETOR_OPPECASETOR <= 13 order by 2, 1");
        EXPECT_TRUE(q.next());
        return std::tuple{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
    });
    TClientDataSet planned;
    // With the last argument false, QtdeApontada carries the logged quantities. With it true,
    // every row has zero there, while the row count stays the same.
    planned.SetData(Call("TSMCadPCP_OrdemProducaoPecaSetor.GetPecasPrevistasParaSetor", {sector, order, lot, false}));
    ASSERT_GT(planned.RecordCount(), 0);
    for (const QString f : {"Item", "Variacao", "Cor", "Acabamento", "DESCRICAO_ITEM", "DESCRICAO_VARIACAO",
                             "DESCRICAO_COR", "DESCRICAO_ACABAMENTO", "QtdePrevista", "QtdeApontada"})
        EXPECT_NE(planned.FindField(f), nullptr) << f.toStdString();
    // The planned dataset is on its first row after SetData. This sums the process-0 records of
    // that row's item, variation, colour and finish for the order and sector.
    const double logged = Scalar("select coalesce(sum(QUANTIDADE_APONT), 0) from PCP_APONTAMENTO where "
                                 "ORDEMPRODUCAO_APONT = ? and SETOR_APONT = ? and PROCESSO_APONT = 0 and ITEM_APONT = ? "
                                 "and VARIACAO_APONT = ? and COR_APONT = ? and ACABAMENTO_APONT = ? and EMPRESA_APONT = 1",
                                 {order, sector, planned.FieldByName("Item")->Value(), planned.FieldByName("Variacao")->Value(),
                                  planned.FieldByName("Cor")->Value(), planned.FieldByName("Acabamento")->Value()})
                              .ToDouble();
    EXPECT_NEAR(planned.FieldByName("QtdeApontada")->AsFloat(), logged, 0.0001);

    TClientDataSet only;
    only.SetData(Call("TSMCadPCP_OrdemProducaoPecaSetor.GetPecasPrevistasParaSetor", {sector, order, lot, true}));
    EXPECT_EQ(only.RecordCount(), planned.RecordCount());
    for (only.First(); !only.Eof(); only.Next())
        EXPECT_EQ(only.FieldByName("QtdeApontada")->AsFloat(), 0.0);

    // The same arguments in a company-2 session give no rows, since the order belongs to company
    // 1.
    TClientDataSet otherCompany;
    otherCompany.SetData(
        Call("TSMCadPCP_OrdemProducaoPecaSetor.GetPecasPrevistasParaSetor", {sector, order, lot, false}, g->company2));
    EXPECT_EQ(otherCompany.RecordCount(), 0);

    // The items planned for this sector that another sector may make as its alternative.
    const int alternative = Scalar("select first 1 X.SETOR_ITEM_SETOR_ALT from PCP_ORDEMPRODUCAO_PECA_SETOR P "
                                   "join ITEM_SETOR N on N.ITEM_ITEM_SETOR = P.ITEM_OPPECASETOR and N.SETOR_ITEM_SETOR = "
                                   "P.SETOR_OPPECASETOR join ITEM_SETOR_ALTERNATIVO X on X.PRINCIPAL_ITEM_SETOR_ALT = "
                                   "N.AUTOINC_ITEM_SETOR where P.OP_OPPECASETOR = ? and P.SETOR_OPPECASETOR = ?",
                                   {order, sector}).ToInt();
    TClientDataSet alt;
    alt.SetData(Call("TSMCadPCP_OrdemProducaoPecaSetor.GetPecasPrevistasAlternativasParaSetor", {alternative, order, lot}));
    ASSERT_GT(alt.RecordCount(), 0);
    EXPECT_TRUE(alt.Locate("CODIGO_SETOR", sector));
    EXPECT_FALSE(alt.FieldByName("DESCRICAO_SETOR")->AsString().isEmpty());
}

// ---------------------------------------------------------------- measurements

TEST(ErpMeasure, FetchOfACycleWith200ItemsAndApplyOfA200RowDelta)
{
    // The timer is restarted between steps, so build, apply, fetch and open are each timed alone.
    // Only the row counts are checked; the times are just printed.
    QElapsedTimer t;
    t.start();
    Cycle c(-1);
    const int code = NextKey("PCP_CICLO_PRODUTIVO");
    c.Cadastro.Append();
    Set(c.Cadastro, {{"CODIGO_CICLOPCP", code}, {"EMPRESA_CICLOPCP", 1}, {"ORDEMPRODUCAO_CICLOPCP", 10},
                     {"LOTEPRODUCAO_CICLOPCP", 3}, {"SETOR_CICLOPCP", 3}, {"FORMULARATEIO_CICLOPCP", 1}});
    c.Cadastro.Post();
    // Item codes repeat after 180 values: i = 180 gives item 2 again, with quantity 181.
    for (int i = 0; i < 200; ++i)
        AddItem(c, 2 + 13 * (i % 180), 1 + i);
    const qint64 build = t.restart();
    ASSERT_EQ(c.Apply(), 0);
    const qint64 apply = t.restart();
    const Variant packet = FetchCicloProdutivo(CallContext(*g->db, &g->company1), 1, code);
    const qint64 fetch = t.restart();
    Cycle r(code);
    const qint64 open = t.restart();
    EXPECT_EQ(r.Itens->RecordCount(), 200);
    const TDataPacket fetched = TDataPacket::FromVariant(packet);
    EXPECT_EQ(fetched.Detail(0, fetched.FieldIndex("SQLDSItensProduzidos")).RowCount(), 200);
    // The JSON is made before the timer restarts, so the decode time below does not include the
    // encoding.
    const QJsonValue json = TDataPacket::FromVariant(packet).ToJson();
    t.restart();
    (void)TDataPacket::FromJson(json);
    const qint64 decode = t.restart();
    std::printf("[ measure ] decoding that packet from its JSON alone: %lld ms\n", decode);
    // The delta has 201 rows: the master plus its 200 items.
    std::printf("[ measure ] apply of a 201-row delta (cycle + 200 items): %lld ms (building it: %lld ms)\n", apply, build);
    std::printf("[ measure ] provider fetch of a cycle with 200 items: %lld ms (a client dataset opening it: %lld ms)\n",
                fetch, open);
}

} // namespace
