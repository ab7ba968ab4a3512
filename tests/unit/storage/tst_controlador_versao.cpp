/*
 * Tests for TControladorVersaoApontamento, which brings the local database and the settings file
 * up to version 5.2, and for the LocalDatabase script helpers. Most cases first leave the database
 * in some earlier state: empty, at 5.1, half created, or holding tables but no version row. Others
 * leave a settings file at a given version. Each such case then runs Atualizar and checks the
 * columns, the rows of CONTROLE_VERSAO_DB and the loaded options. Further cases cover how versions
 * compare, the rollback of a failing script, the fallback to the user folder and the statement
 * splitter.
 */
#include "PastaDeTeste.h"

#include <ClassConfiguracoes.h>
#include <ClassControladorVersao.h>
#include <LocalDatabase.h>

class ControladorVersaoTest : public PastaDeTeste
{
protected:
    QStringList Colunas(LocalDatabase& db, const QString& tabela)
    {
        QStringList nomes;
        for (const QVariantList& row : db.Rows(QStringLiteral("select name from pragma_table_info(:T)"), {{"T", tabela}}))
            nomes.append(row[0].toString());
        return nomes;
    }
    // Lists every recorded version, so a test can require that exactly one row, the current
    // version, remains.
    QStringList Versoes(LocalDatabase& db)
    {
        QStringList versoes;
        for (const QVariantList& row : db.Rows(QStringLiteral("select VERSAO_CVDB from CONTROLE_VERSAO_DB")))
            versoes.append(row[0].toString());
        return versoes;
    }
};

TEST_F(ControladorVersaoTest, FirstStartOnAnEmptyFolderCreatesEverythingAtTheCurrentVersion)
{
    LocalDatabase db;
    // With no override, the database file is created in the executable folder that the fixture
    // sets up.
    EXPECT_EQ(db.FilePath(), QDir(pastaDoExecutavel).filePath(QStringLiteral("VIDAVA_MOBILE_DB")));
    // Running the upgrade twice must give the same schema and still one version row; a second
    // start that re-ran the creation scripts would break either check.
    for (int vez = 0; vez < 2; ++vez) { // the second start finds nothing to do
        TControladorVersaoApontamento controlador(db);
        controlador.Atualizar();
        // A fresh database gets all 13 PERFIL columns in exactly this order.
        EXPECT_EQ(Colunas(db, QStringLiteral("PERFIL")),
                  (QStringList{"CODIGO_PERF", "DESCRICAO_PERF", "IP_PERF", "PORTA_PERF", "EMPRESA_PERF",
                               "USUARIO_PADRAO_PERF", "SETOR_UNICO_APONTAMENTO_PERF", "POSTO_UNICO_APONTAMENTO_PERF",
                               "FILTRAR_OP_POR_CODIGO_PERF", "FILTRAR_OP_POR_LOTE_PERF",
                               "FILTRAR_OP_POR_REFERENCIA_PERF", "FILTRAR_OP_POR_TURNO_PERF",
                               "TURNO_UNICO_OP_APONTAMENTO_PERF"}));
        EXPECT_EQ(Colunas(db, QStringLiteral("PADROES_SISTEMA")), (QStringList{"ID_PDSIS", "SETORCICLO_PDSIS"}));
        EXPECT_EQ(Versoes(db), QStringList{QStringLiteral("5.2")});
        // After the upgrade, the settings file and the database both report the current version.
        EXPECT_EQ(TControladorVersao::GetVersaoIni(), QStringLiteral("5.2"));
        EXPECT_EQ(controlador.GetVersaoDB(), QStringLiteral("5.2"));
    }
    // A first start also writes option defaults. Both centre options come out true, unlike the
    // missing-file case in the configuration tests, while the cycle field stays hidden.
    TConfiguracoes::Carregar();
    EXPECT_FALSE(TConfiguracoes::CadastroDeCiclo().MostrarCampoPostoDeTrabalho);
    EXPECT_TRUE(TConfiguracoes::ConsultaCentroDeTrabalho().PermitirSetorComoCentroDeTrabalho);
    EXPECT_TRUE(TConfiguracoes::ConsultaCentroDeTrabalho().PermitirProcessoComoCentroDeTrabalho);
    // The last-profile code is written as the text "0" on a first start.
    EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("CodigoUltimoPerfil")), QStringLiteral("0"));
}

TEST_F(ControladorVersaoTest, A51DatabaseGetsOnlyTheMissingColumn)
{
    LocalDatabase db;
    // A hand-made 5.1 database: PERFIL has only three columns and one row, so the upgrade has to
    // add what 5.2 needs without touching the rest.
    db.ExecutaScriptLocal(QStringLiteral(
        "CREATE TABLE CONTROLE_VERSAO_DB (ID_CVDB INTEGER PRIMARY KEY AUTOINCREMENT, VERSAO_CVDB TEXT UNIQUE NOT NULL, "
        "OBSERVACOS_CVDB TEXT);"
        "CREATE TABLE PERFIL (CODIGO_PERF INTEGER PRIMARY KEY, DESCRICAO_PERF TEXT NOT NULL, "
        "FILTRAR_OP_POR_TURNO_PERF INTEGER NOT NULL DEFAULT 1);"
        "INSERT INTO PERFIL (DESCRICAO_PERF) VALUES ('antigo');"
        "INSERT INTO CONTROLE_VERSAO_DB (VERSAO_CVDB) VALUES ('5.1');"));
    TControladorVersaoApontamento(db).Atualizar();
    // Only TURNO_UNICO_OP_APONTAMENTO_PERF is appended. Columns of a fresh PERFIL that this table
    // lacks, such as IP_PERF, are not added, so the 5.1 to 5.2 step alters the table rather than
    // rebuilding it.
    EXPECT_EQ(Colunas(db, QStringLiteral("PERFIL")),
              (QStringList{"CODIGO_PERF", "DESCRICAO_PERF", "FILTRAR_OP_POR_TURNO_PERF", "TURNO_UNICO_OP_APONTAMENTO_PERF"}));
    EXPECT_EQ(db.Scalar(QStringLiteral("select FILTRAR_OP_POR_TURNO_PERF from PERFIL")).toInt(), 1);
    // The row that existed before the upgrade reads -1 in the new column, while its old value of 1
    // is kept.
    EXPECT_EQ(db.Scalar(QStringLiteral("select TURNO_UNICO_OP_APONTAMENTO_PERF from PERFIL")).toInt(), -1);
    // The 5.1 row does not stay beside the new one; the table ends with the single row 5.2.
    EXPECT_EQ(Versoes(db), QStringList{QStringLiteral("5.2")});
}

TEST_F(ControladorVersaoTest, ExistingTablesAreKeptAndAnEmptyVersionTableGetsItsRow)
{
    LocalDatabase db;
    // Tables already exist but no version is recorded. Creation must skip these tables and keep
    // row 3, while the two turn columns are still added.
    db.ExecutaScriptLocal(QStringLiteral(
        "CREATE TABLE CONTROLE_VERSAO_DB (ID_CVDB INTEGER PRIMARY KEY AUTOINCREMENT, VERSAO_CVDB TEXT UNIQUE NOT NULL, "
        "OBSERVACOS_CVDB TEXT);"
        "CREATE TABLE PADROES_SISTEMA (ID_PDSIS INTEGER PRIMARY KEY AUTOINCREMENT, SETORCICLO_PDSIS INTEGER);"
        "CREATE TABLE PERFIL (CODIGO_PERF INTEGER PRIMARY KEY, DESCRICAO_PERF TEXT NOT NULL, IP_PERF TEXT NOT NULL);"
        "INSERT INTO PERFIL VALUES (3, 'antigo', 'srv');"));
    TControladorVersaoApontamento(db).Atualizar();
    // Existing columns and data survive. The two turn columns are appended, but the other
    // fresh-PERFIL columns are not.
    EXPECT_EQ(Colunas(db, QStringLiteral("PERFIL")),
              (QStringList{"CODIGO_PERF", "DESCRICAO_PERF", "IP_PERF", "FILTRAR_OP_POR_TURNO_PERF",
                           "TURNO_UNICO_OP_APONTAMENTO_PERF"}));
    EXPECT_EQ(db.Scalar(QStringLiteral("select DESCRICAO_PERF from PERFIL where CODIGO_PERF = 3")).toString(),
              QStringLiteral("antigo"));
    // The empty version table receives the current version as its only row.
    EXPECT_EQ(Versoes(db), QStringList{QStringLiteral("5.2")});
}

TEST_F(ControladorVersaoTest, AFirstStartInterruptedBetweenTheScriptsIsCompletedNextTime)
{
    LocalDatabase db;
    // Only the version table exists, as if a first start had stopped after its first script; the
    // next Atualizar must still create the other tables in full.
    db.ExecutaScriptLocal(QStringLiteral(
        "CREATE TABLE CONTROLE_VERSAO_DB (ID_CVDB INTEGER PRIMARY KEY AUTOINCREMENT, VERSAO_CVDB TEXT UNIQUE NOT NULL, "
        "OBSERVACOS_CVDB TEXT)"));
    TControladorVersaoApontamento(db).Atualizar();
    EXPECT_EQ(Colunas(db, QStringLiteral("PERFIL")).size(), 13);
    EXPECT_EQ(Colunas(db, QStringLiteral("PADROES_SISTEMA")).size(), 2);
    EXPECT_EQ(Versoes(db), QStringList{QStringLiteral("5.2")});
}

TEST_F(ControladorVersaoTest, ASettingsFileAt52KeepsTheUsersValues)
{
    // A settings file already at 5.2, with CRLF line ends. Its values must load as written, and
    // keys the upgrade does not own must be left alone.
    EscreverIni("[App]\r\nVersaoIni=5.2\r\nCodigoUltimoPerfil=4\r\nUltimoUsuario=MARIA\r\n"
                "[Config.ConsultaCentroDeTrabalho]\r\nPermitirSetorComoCentroDeDrabalho=N\r\n"
                "CodigoDoUnicoCentroDisponivel=9\r\n"
                "[Config.ConsultaDeOP]\r\nTipoDeConsultaDeOP=fopReferenciaDoLote\r\n");
    LocalDatabase db;
    TControladorVersaoApontamento(db).Atualizar();
    TConfiguracoes::Carregar();
    EXPECT_FALSE(TConfiguracoes::ConsultaCentroDeTrabalho().PermitirSetorComoCentroDeTrabalho);
    // This option is absent from the file and no defaults are written for a 5.2 file, so it loads
    // as false.
    EXPECT_FALSE(TConfiguracoes::ConsultaCentroDeTrabalho().PermitirProcessoComoCentroDeTrabalho);
    EXPECT_EQ(TConfiguracoes::ConsultaCentroDeTrabalho().CodigoDoUnicoCentroDisponivel, 9);
    EXPECT_EQ(TConfiguracoes::ConsultaOP().TipoDeFiltragem, TConfiguracoes::fopReferenciaDoLote);
    // Ler_Integer takes 0 as its fallback, so reading 4 shows the stored value survived the
    // upgrade.
    EXPECT_EQ(TArquivoINI::Ler_Integer(QStringLiteral("App"), QStringLiteral("CodigoUltimoPerfil"), 0), 4);
    EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("UltimoUsuario")), QStringLiteral("MARIA"));
}

TEST_F(ControladorVersaoTest, ASettingsFileFromBefore52GetsTheOptionDefaults)
{
    // An older file with LF line ends. The upgrade writes the 5.2 option defaults over the stored
    // N, keeps unrelated keys and raises VersaoIni to 5.2.
    EscreverIni("[App]\nVersaoIni=5.0\nUltimoUsuario=MARIA\n[Config.ConsultaCentroDeTrabalho]\n"
                "PermitirSetorComoCentroDeDrabalho=N\n");
    LocalDatabase db;
    TControladorVersaoApontamento(db).Atualizar();
    TConfiguracoes::Carregar();
    EXPECT_TRUE(TConfiguracoes::ConsultaCentroDeTrabalho().PermitirSetorComoCentroDeTrabalho);
    EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("UltimoUsuario")), QStringLiteral("MARIA"));
    EXPECT_EQ(TControladorVersao::GetVersaoIni(), QStringLiteral("5.2"));
}

TEST_F(ControladorVersaoTest, VersionsCompareByMajorAndMinorAsADecimal)
{
    struct Caso
    {
        const char* a;
        const char* b;
        int esperado;
    };
    // Only major and minor count, read as one decimal number: 5.10 equals 5.1 and is below 5.2,
    // 5.2.7 equals 5.2, and 10.0 is above 9.9. Empty text, nan and 1e300 count as no version,
    // which compares equal to "0" as the abc case shows. By contrast, -1 is still read as a number
    // below 0.
    const Caso casos[] = {
        {"5.10", "5.1", 0}, {"5.10", "5.2", -1}, {"5.2.7", "5.2", 0}, {"0", "1.0", -1},
        {"5.2", "5.1", 1},  {"", "1.0", -1},     {"1.0", "1", 0},      {"10.0", "9.9", 1},
        // Edited by hand: what is not a version counts as none.
        {"nan", "1.0", -1}, {"1e300", "1.0", -1}, {"abc", "0", 0},     {"-1", "0", -1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TControladorVersao::CompararVersoes(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.esperado)
            << c.a << " vs " << c.b;
}

TEST_F(ControladorVersaoTest, AFailingScriptRollsBackAndSaysSo)
{
    LocalDatabase db;
    try {
        // The first statement succeeds and the second fails, so the empty table list below proves
        // that A was rolled back with the whole script.
        db.ExecutaScriptLocal(QStringLiteral("CREATE TABLE A (X INTEGER); INSERT INTO NAO_EXISTE VALUES (1);"));
        FAIL() << "no failure";
    } catch (const Exception& e) {
        // The exception carries this fixed text, not the SQLite error.
        EXPECT_EQ(e.Message(), QStringLiteral("Falha ao executar Script"));
    }
    EXPECT_TRUE(db.Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'")).empty());
    // With no version table, the schema version reads as an empty string.
    EXPECT_EQ(db.GetVersaoSchemaDBLocal(), QString());
}

TEST_F(ControladorVersaoTest, TheLocalDatabaseFallsBackToTheUserFolder)
{
    // Pointing the executable folder at /proc/self makes it unusable, so both the database and the
    // settings file must appear in the user folder.
    AppFolders::SetExecutableFolder(QStringLiteral("/proc/self"));
    LocalDatabase db;
    TControladorVersaoApontamento(db).Atualizar();
    EXPECT_TRUE(QFile::exists(QDir(pastaDoUsuario).filePath(QStringLiteral("VIDAVA_MOBILE_DB"))));
    EXPECT_TRUE(QFile::exists(QDir(pastaDoUsuario).filePath(QStringLiteral("Varizo.ini"))));
}

TEST(SplitStatements, KeepsQuotedSemicolonsAndComments)
{
    // Semicolons inside single or double quotes and inside line or block comments do not split
    // statements. A comment stays with the statement that follows it, each piece is trimmed, and
    // the empty statement left by ";;" is dropped.
    EXPECT_EQ(LocalDatabase::SplitStatements(QStringLiteral("a ';' ; -- x;y\n b \"c;\" ; /* ; */ c;;")),
              (QStringList{"a ';'", "-- x;y\n b \"c;\"", "/* ; */ c"}));
}
