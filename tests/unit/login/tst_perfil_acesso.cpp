/*
 * Tests the access-profile data module and the connection-profile entity against a local database
 * in a test folder. The fixture brings the schema up to date before creating the module; tests add
 * rows through the QryCadastro buffer, save them with GravarCadastro and read them back as
 * TPerfilConexao objects with Buscar, which takes an optional raw SQL filter. Other tests check
 * how stored nulls and flags load, deletion through the buffer, the generated update statements
 * and TPerfilConexao::Assign.
 */
#include "../storage/PastaDeTeste.h"

#include <ClassCaixasDeDialogos.h>
#include <ClassControladorVersao.h>
#include <ClassPerfilConexao.h>
#include <UDMPerfilAcesso.h>

class PerfilAcessoTest : public PastaDeTeste
{
protected:
    // The version controller runs first so the database holds the current schema before the data
    // module is built on it.
    void SetUp() override
    {
        PastaDeTeste::SetUp();
        db = std::make_unique<LocalDatabase>();
        TControladorVersaoApontamento(*db).Atualizar();
        dm = std::make_unique<TDMPerfilAcesso>(*db);
    }
    // Reverse order of SetUp: the module goes before the database it was built with, and both
    // before the test folder is removed.
    void TearDown() override
    {
        dm.reset();
        db.reset();
        PastaDeTeste::TearDown();
    }
    // Appends and posts one row without saving; the code is left unset, and the tests show it
    // assigned on post as the highest code plus one.
    void NovoPerfil(const QString& descricao, const QString& servidor)
    {
        dm->QryCadastro.Append();
        dm->QryCadastro.FieldByName(QStringLiteral("DESCRICAO_PERF"))->SetAsString(descricao);
        dm->QryCadastro.FieldByName(QStringLiteral("IP_PERF"))->SetAsString(servidor);
        dm->QryCadastro.FieldByName(QStringLiteral("PORTA_PERF"))->SetAsInteger(211);
        dm->QryCadastro.Post();
    }

    std::unique_ptr<LocalDatabase> db;
    std::unique_ptr<TDMPerfilAcesso> dm;
};

TEST_F(PerfilAcessoTest, NewProfilesAreNumberedFromOneAndStored)
{
    TListaPerfis perfis;
    dm->Buscar(perfis);
    EXPECT_TRUE(perfis.empty());

    // Opening with 0 on an empty table gives a highest code of 0, so the first new profile gets 1.
    dm->AbrirCadastro(0);
    EXPECT_EQ(dm->MaiorCodigo(), 0);
    NovoPerfil(QStringLiteral("Fábrica"), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(dm->QryCadastro.FieldByName(QStringLiteral("CODIGO_PERF"))->AsInteger(), 1);
    // Quotes, a semicolon and comment marks in a description are stored as plain text; the read
    // below returns it unchanged and both rows exist.
    NovoPerfil(QStringLiteral("D'Ávila; drop table PERFIL; --"), QStringLiteral("srv"));
    dm->GravarCadastro();
    // After saving, the buffer holds no pending changes.
    EXPECT_EQ(dm->QryCadastro.ChangeCount(), 0);

    dm->Buscar(perfis);
    ASSERT_EQ(perfis.size(), 2u);
    EXPECT_EQ(perfis[0]->Codigo(), 1);
    EXPECT_EQ(perfis[0]->Descricao(), QStringLiteral("Fábrica"));
    EXPECT_EQ(perfis[0]->Porta(), 211);
    EXPECT_EQ(perfis[1]->Codigo(), 2);
    EXPECT_EQ(perfis[1]->Descricao(), QStringLiteral("D'Ávila; drop table PERFIL; --"));
    // Profiles saved without explicit restrictions load the defaults: filter by code on, filter by
    // shift off, single shift -1.
    const TConfiguracoesApontamento& config = perfis[0]->ConfiguracoesApontamento();
    EXPECT_TRUE(config.FiltrarOpPorCodigo());
    EXPECT_FALSE(config.FiltrarOpPorTurno());
    EXPECT_EQ(config.TurnoUnicoOp(), -1);
    EXPECT_TRUE(perfis[0]->Usuario().isEmpty());

    // The filter is placed as raw SQL after the query's where clause, as SqlBuscar shows below.
    dm->Buscar(perfis, QStringLiteral("CODIGO_PERF = 2"));
    ASSERT_EQ(perfis.size(), 1u);
    EXPECT_EQ(perfis[0]->Codigo(), 2);
}

TEST_F(PerfilAcessoTest, StoredValuesLoadByTheirRules)
{
    // Without the NOT NULL constraints, as a hand-made or damaged file may hold them.
    db->ExecutaScriptLocal(QStringLiteral(
        "DROP TABLE PERFIL;"
        "CREATE TABLE PERFIL (CODIGO_PERF INTEGER PRIMARY KEY, DESCRICAO_PERF TEXT, IP_PERF TEXT, PORTA_PERF INTEGER, "
        "EMPRESA_PERF INTEGER, SETOR_UNICO_APONTAMENTO_PERF INTEGER, POSTO_UNICO_APONTAMENTO_PERF INTEGER, "
        "FILTRAR_OP_POR_CODIGO_PERF INTEGER, FILTRAR_OP_POR_LOTE_PERF INTEGER, FILTRAR_OP_POR_REFERENCIA_PERF INTEGER, "
        "FILTRAR_OP_POR_TURNO_PERF INTEGER, TURNO_UNICO_OP_APONTAMENTO_PERF INTEGER);"
        "INSERT INTO PERFIL VALUES (7, 'A', 'h', null, 5, null, 4, 0, 2, 1, 1, 3);"
        "INSERT INTO PERFIL VALUES (8, 'B', 'h', 211, 0, 6, null, 1, 1, 0, 0, -1);"));

    // Row 7 stores a null port and sector and a 2 in a flag column: nulls load as 0, and a flag is
    // true only when it is 1.
    TListaPerfis perfis;
    dm->Buscar(perfis);
    ASSERT_EQ(perfis.size(), 2u);
    TPerfilConexao& p = *perfis[0];
    EXPECT_EQ(p.Porta(), 0);
    EXPECT_EQ(p.Empresa(), 5);
    TConfiguracoesApontamento& c = p.ConfiguracoesApontamento();
    EXPECT_EQ(c.SetorUnico(), 0) << "a null single sector loads as 0";
    EXPECT_EQ(c.PostoUnico(), 4);
    EXPECT_FALSE(c.FiltrarOpPorCodigo());
    EXPECT_FALSE(c.FiltrarOpPorLote()) << "only 1 is true";
    EXPECT_TRUE(c.FiltrarOpPorReferencia());
    EXPECT_TRUE(c.FiltrarOpPorTurno());
    EXPECT_EQ(c.TurnoUnicoOp(), 3);
    TConfiguracoesApontamento& d = perfis[1]->ConfiguracoesApontamento();
    EXPECT_EQ(d.SetorUnico(), 6);
    EXPECT_EQ(d.PostoUnico(), 0);
    EXPECT_TRUE(d.FiltrarOpPorLote());
    EXPECT_EQ(d.TurnoUnicoOp(), -1) << "no single shift";
}

TEST_F(PerfilAcessoTest, EditAndDeleteThroughTheBuffer)
{
    dm->AbrirCadastro(0);
    NovoPerfil(QStringLiteral("A"), QStringLiteral("h1"));
    NovoPerfil(QStringLiteral("B"), QStringLiteral("h2"));
    dm->GravarCadastro();
    // Reopening reloads the buffer from the table, so Locate finds the saved codes.
    dm->AbrirCadastro(0);
    ASSERT_TRUE(dm->QryCadastro.Locate(QStringLiteral("CODIGO_PERF"), 2));
    dm->QryCadastro.Edit();
    dm->QryCadastro.FieldByName(QStringLiteral("TURNO_UNICO_OP_APONTAMENTO_PERF"))->SetAsInteger(2);
    dm->GravarCadastro();
    EXPECT_EQ(db->Scalar(QStringLiteral("select TURNO_UNICO_OP_APONTAMENTO_PERF from PERFIL where CODIGO_PERF = 2")).toInt(), 2);

    ASSERT_TRUE(dm->QryCadastro.Locate(QStringLiteral("CODIGO_PERF"), 1));
    // Removes the located row from both the table and the buffer; the highest remaining code is
    // still 2.
    dm->ApagarRegistroSelecionado();
    EXPECT_EQ(db->Scalar(QStringLiteral("select count(*) from PERFIL")).toInt(), 1);
    EXPECT_EQ(dm->QryCadastro.RecordCount(), 1);
    EXPECT_EQ(dm->MaiorCodigo(), 2);

    // Someone else removed the row: the deletion is reported and the buffer follows the table.
    db->Execute(QStringLiteral("delete from PERFIL"));
    try {
        // The failure arrives as the module's own exception, with a message starting with the
        // error count.
        dm->ApagarRegistroSelecionado();
        FAIL() << "no failure";
    } catch (const EDozEvuridException& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("1 erro(s) na tentativa de apagar registo de perfil de acesso")));
    }
}

TEST_F(PerfilAcessoTest, GeneratedStatements)
{
    // Insert leaves out CODIGO_PERF; modify sets it from NEW and matches on OLD, so a changed code
    // still finds its row; delete and fetch both key on the code.
    const TUpdateStatements s = TDMPerfilAcesso::ComandosDeAtualizacao();
    EXPECT_TRUE(s.InsertSQL.startsWith(QStringLiteral("insert into PERFIL(\n  DESCRICAO_PERF,\n  IP_PERF,\n")));
    EXPECT_TRUE(s.InsertSQL.endsWith(
        QStringLiteral("  TURNO_UNICO_OP_APONTAMENTO_PERF\n)\nvalues (\n  :NEW_DESCRICAO_PERF,\n  :NEW_IP_PERF,\n  "
                       ":NEW_PORTA_PERF,\n  :NEW_EMPRESA_PERF,\n  :NEW_USUARIO_PADRAO_PERF,\n  "
                       ":NEW_SETOR_UNICO_APONTAMENTO_PERF,\n  :NEW_POSTO_UNICO_APONTAMENTO_PERF,\n  "
                       ":NEW_FILTRAR_OP_POR_CODIGO_PERF,\n  :NEW_FILTRAR_OP_POR_LOTE_PERF,\n  "
                       ":NEW_FILTRAR_OP_POR_REFERENCIA_PERF,\n  :NEW_FILTRAR_OP_POR_TURNO_PERF,\n  "
                       ":NEW_TURNO_UNICO_OP_APONTAMENTO_PERF\n)")));
    EXPECT_FALSE(s.InsertSQL.contains(QStringLiteral("  CODIGO_PERF")));
    EXPECT_TRUE(s.ModifySQL.startsWith(
        QStringLiteral("update PERFIL\nset\n  CODIGO_PERF                  = :NEW_CODIGO_PERF, \nDESCRICAO_PERF = :NEW_DESCRICAO_PERF,\n")));
    EXPECT_TRUE(s.ModifySQL.endsWith(QStringLiteral(
        "TURNO_UNICO_OP_APONTAMENTO_PERF = :NEW_TURNO_UNICO_OP_APONTAMENTO_PERF\nwhere CODIGO_PERF = :OLD_CODIGO_PERF")));
    EXPECT_EQ(s.DeleteSQL, QStringLiteral("DELETE FROM PERFIL\nWHERE CODIGO_PERF = :OLD_CODIGO_PERF"));
    EXPECT_TRUE(s.FetchRowSQL.startsWith(QStringLiteral("select\n  CODIGO_PERF,\n  DESCRICAO_PERF,\n")));
    EXPECT_TRUE(s.FetchRowSQL.endsWith(QStringLiteral("\nfrom PERFIL\nwhere CODIGO_PERF = :CODIGO_PERF")));
    // SqlBuscar appends the filter unchanged after a marker comment and a where clause.
    EXPECT_TRUE(TDMPerfilAcesso::SqlBuscar(QStringLiteral("CODIGO_PERF = 1"))
                    .endsWith(QStringLiteral("from\n  PERFIL\n-- filtro personalizado\nwhere\nCODIGO_PERF = 1")));
}

TEST(PerfilConexao, AssignCopiesAndFollowsTheSourcesRestrictions)
{
    TPerfilConexao origem;
    origem.SetCodigo(4);
    origem.SetDescricao(QStringLiteral("Linha 2"));
    origem.SetServidor(QStringLiteral("srv"));
    origem.SetPorta(211);
    origem.SetEmpresa(5);
    origem.SetUsuario(QStringLiteral("ANA"));
    origem.SetSenha(QStringLiteral("X"));
    origem.TagInteiro = 9;

    TPerfilConexao destino;
    // The target starts with its own restriction set so the test can see Assign remove it.
    destino.ConfiguracoesApontamento().SetSetorUnico(8);
    destino.Assign(origem);
    EXPECT_EQ(destino.Codigo(), 4);
    EXPECT_EQ(destino.Descricao(), QStringLiteral("Linha 2"));
    EXPECT_EQ(destino.Servidor(), QStringLiteral("srv"));
    EXPECT_EQ(destino.Porta(), 211);
    EXPECT_EQ(destino.Empresa(), 5);
    EXPECT_EQ(destino.Usuario(), QStringLiteral("ANA"));
    EXPECT_EQ(destino.Senha(), QStringLiteral("X"));
    EXPECT_EQ(destino.TagInteiro, 9);
    EXPECT_FALSE(destino.TemConfiguracoesApontamento()) << "a source without restrictions leaves none";

    // Setting values on the source's ConfiguracoesApontamento gives it restrictions; Assign then
    // copies them into a separate object owned by the target.
    origem.ConfiguracoesApontamento().SetTurnoUnicoOp(2);
    origem.ConfiguracoesApontamento().SetFiltrarOpPorCodigo(false);
    destino.Assign(origem);
    ASSERT_TRUE(destino.TemConfiguracoesApontamento());
    EXPECT_EQ(destino.ConfiguracoesApontamento().TurnoUnicoOp(), 2);
    EXPECT_FALSE(destino.ConfiguracoesApontamento().FiltrarOpPorCodigo());
    EXPECT_NE(&destino.ConfiguracoesApontamento(), &origem.ConfiguracoesApontamento());

    // A new profile's defaults, and GetInstancia returning a blank object of the same class.
    TPerfilConexao novo;
    EXPECT_EQ(novo.Descricao(), QStringLiteral("INDEFINIDO"));
    EXPECT_EQ(novo.ConfiguracoesApontamento().TurnoUnicoOp(), -1);
    EXPECT_TRUE(novo.ConfiguracoesApontamento().FiltrarOpPorCodigo());
    EXPECT_NE(dynamic_cast<TPerfilConexao*>(novo.GetInstancia().get()), nullptr);
}

TEST(PerfilConexao, AssignRefusesAnotherClass)
{
    TPerfilConexao perfil;
    TConfiguracoesApontamento config;
    try {
        // Assigning from an unrelated TClassePai type throws with both class names in the message.
        perfil.Assign(config);
        FAIL() << "no failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Um objeto do tipo TPerfilConexao não pode ser asssinado por um objeto do "
                                              "tipo TConfiguracoesApontamento"));
    }
}
