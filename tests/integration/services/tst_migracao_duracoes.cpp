// An existing database, made by the schema before spans became seconds, keeps every stored value
// when the new script migrates it.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <Database.h>
#include <Schema.h>
#include <stdexcept>

namespace {

// Script names are compared as text against this one: those below it make up the schema before the
// migration, and those up to and including it make up the migration itself.
const QString ScriptDasDuracoes = QStringLiteral("200_erp_duracoes.sql");
const QStringList Duracoes{"TEMPO_TOTAL_CICLOPCP",
                           "TEMPOPRODUZINDO_CICLOPCP",
                           "TEMPORETRABALHANDO_CICLOPCP",
                           "TEMPOAJUSTESMAQ_CICLOPCP",
                           "TEMPOINTERRUPCOES_CICLOPCP",
                           "TEMPOINTERRUPCAO_P_CICLOPCP",
                           "TEMPOINTERRUPCAO_T_CICLOPCP",
                           "TEMPOPREVISTOPRODUCAO_CICLOPCP",
                           "TEMPOPREVISTOAJUSTE_CICLOPCP",
                           "TEMPOPREVISTOINTERRUP_CICLOPCP",
                           "TEMPOTOTAL_APONT"};

using Linhas = QList<QMap<QString, QString>>;

// HighPrecision makes numeric values come back as decimal text, not doubles, so a value compared
// before and after loses no digits. A failing statement throws with the SQL as its message, which
// ends the test.
QSqlQuery Exata(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql))
        throw std::runtime_error(sql.toStdString());
    return q;
}

// Every row of a table, every column as text (exact: numerics come as decimal text); the columns in
// their order when asked.
Linhas Tabela(Database& banco, const QString& tabela, const QString& chave, QStringList* colunas = nullptr)
{
    Linhas linhas;
    banco.WriteTransaction([&](QSqlDatabase& db) {
        // The rows are ordered by the key so that row l before the migration lines up with row l
        // after it.
        QSqlQuery q = Exata(db, "select * from " + tabela + " order by " + chave);
        if (colunas)
            for (int i = 0; i < q.record().count(); ++i)
                *colunas << q.record().fieldName(i);
        while (q.next()) {
            QMap<QString, QString> linha;
            for (int i = 0; i < q.record().count(); ++i)
                linha.insert(q.record().fieldName(i), q.value(i).isNull() ? "null" : q.value(i).toString());
            linhas << linha;
        }
    });
    return linhas;
}

// The seconds a span column holds, as exact decimal text worked out by the database; before the
// migration the column is a TIME and the seconds are counted from midnight.
QStringList Segundos(Database& banco, const QString& tabela, const QString& coluna, const QString& chave,
                     bool antes)
{
    // Subtracting time '00:00:00' from a TIME gives the seconds since midnight. Either way the
    // result is cast to numeric(18,4) and then to text, so both sides compare as, for example,
    // "36000.5000".
    const QString valor = antes ? coluna + " - time '00:00:00'" : coluna;
    QStringList valores;
    banco.WriteTransaction([&](QSqlDatabase& db) {
        QSqlQuery q = Exata(db, "select cast(cast(" + valor + " as numeric(18,4)) as varchar(30)) from " +
                                    tabela + " order by " + chave);
        while (q.next())
            valores << (q.value(0).isNull() ? "null" : q.value(0).toString());
    });
    return valores;
}

TEST(MigracaoDasDuracoes, BancoDoEsquemaAnteriorGuardaCadaValor)
{
    // The database file lives in the temporary folder and goes away with it at the end of the
    // test.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    Database banco(DatabaseSettings{pasta.filePath("anterior.fdb"), "SYSDBA", {}});
    banco.Create();
    const QList<SchemaScript> todos = SchemaScriptsInFolder(QStringLiteral(VARIZO_SCHEMA_DIR));
    // The scripts before the migration, and those up to it (later scripts change other things).
    QList<SchemaScript> anteriores, ateAMigracao;
    for (const SchemaScript& s : todos) {
        if (s.Name < ScriptDasDuracoes)
            anteriores << s;
        if (s.Name <= ScriptDasDuracoes)
            ateAMigracao << s;
    }
    // At least one script, the migration or a later one, must be left out of anteriores; otherwise
    // there would be nothing to migrate.
    ASSERT_LT(anteriores.size(), todos.size());
    (void)ApplySchema(banco, anteriores);

    // Spans at the edges of what a TIME holds, at ten-thousandths of a second, zero and null.
    const QStringList horas{
        "'23:59:59.9999'", "'00:00:00'",      "'12:34:56.789'", "'00:00:00.0001'", "null",
        "'08:00:00'",      "'01:02:03.4567'", "'16:40:00'",     "'00:15:00'",      "'10:00:00.5'"};
    banco.WriteTransaction([&](QSqlDatabase& db) {
        // Each cycle shifts the ten sample times by its own number. All three cycles hold
        // different values, and the null lands in a different column each time.
        for (int ciclo = 1; ciclo <= 3; ++ciclo) {
            QStringList valores;
            for (int i = 0; i < 10; ++i)
                valores << horas[(i + ciclo) % horas.size()];
            (void)Database::Exec(
                db,
                QString(
                    "insert into PCP_CICLO_PRODUTIVO (CODIGO_CICLOPCP, EMPRESA_CICLOPCP, "
                    "SEQUENCIAL_CICLOPCP, "
                    "DTEXECUCAO_CICLOPCP, OBSERVACOES_CICLOPCP, HORARIO_INICIO_CICLOPCP, "
                    "HORARIO_TERMINO_CICLOPCP, %1) values (%2, 1, %2, '12/13/2026', 'CICLO %2', '08:00:00', "
                    "'23:59:59.9999', %3)")
                    .arg(Duracoes.mid(0, 10).join(", "))
                    .arg(ciclo)
                    .arg(valores.join(", ")));
            // Four records per cycle, keyed ciclo * 10 + r (10 to 13, 20 to 23, 30 to 33). They
            // take sample (r * 3 + ciclo) % 10, so TEMPOTOTAL_APONT ends up with 12 values.
            for (int r = 0; r < 4; ++r)
                (void)Database::Exec(
                    db,
                    QString(
                        "insert into PCP_APONTAMENTO (AUTOINC_APONT, EMPRESA_APONT, CICLOPRODUTIVO_APONT, "
                        "PROCESSO_APONT, QUANTIDADE_APONT, HORAINICIO_APONT, HORAFIM_APONT, "
                        "TEMPOTOTAL_APONT, "
                        "FATORRATEIOTEMPO_APONT, PREVISTA_APONT) values (%1, 1, %2, 2, 1.2345, '23:50:00', "
                        "'00:10:00.1234', %3, 0.5, 'S')")
                        .arg(ciclo * 10 + r)
                        .arg(ciclo)
                        .arg(horas[(r * 3 + ciclo) % horas.size()]));
        }
    });

    QStringList colunasAntes, colunasDepois;
    const Linhas ciclosAntes = Tabela(banco, "PCP_CICLO_PRODUTIVO", "CODIGO_CICLOPCP", &colunasAntes);
    const Linhas registrosAntes = Tabela(banco, "PCP_APONTAMENTO", "AUTOINC_APONT");
    auto segundosDe = [&](const QString& coluna, bool antes) {
        return coluna.endsWith("_APONT")
                   ? Segundos(banco, "PCP_APONTAMENTO", coluna, "AUTOINC_APONT", antes)
                   : Segundos(banco, "PCP_CICLO_PRODUTIVO", coluna, "CODIGO_CICLOPCP", antes);
    };
    QMap<QString, QStringList> segundos;
    for (const QString& coluna : Duracoes)
        segundos[coluna] = segundosDe(coluna, true);

    // The migration must be the only script applied by this call; the earlier ones are already in
    // the database.
    EXPECT_EQ(ApplySchema(banco, ateAMigracao), QStringList{ScriptDasDuracoes});

    const Linhas ciclosDepois = Tabela(banco, "PCP_CICLO_PRODUTIVO", "CODIGO_CICLOPCP", &colunasDepois);
    const Linhas registrosDepois = Tabela(banco, "PCP_APONTAMENTO", "AUTOINC_APONT");
    ASSERT_EQ(ciclosDepois.size(), ciclosAntes.size());
    ASSERT_EQ(registrosDepois.size(), registrosAntes.size());
    // The same row-by-row check runs over both tables. chave only labels a failure message.
    for (const auto& [antes, depois, chave] :
         {std::tuple{&ciclosAntes, &ciclosDepois, "CODIGO_CICLOPCP"},
          std::tuple{&registrosAntes, &registrosDepois, "AUTOINC_APONT"}}) {
        for (qsizetype l = 0; l < antes->size(); ++l) {
            const auto& a = (*antes)[l];
            const auto& d = (*depois)[l];
            // Only the old columns are walked, so the column added by the migration is not
            // compared here. A column missing after the migration stops the test.
            for (auto c = a.cbegin(); c != a.cend(); ++c) {
                ASSERT_TRUE(d.contains(c.key())) << c.key().toStdString();
                if (!Duracoes.contains(c.key())) {
                    EXPECT_EQ(d.value(c.key()), c.value())
                        << chave << " " << a.value(chave).toStdString() << ", " << c.key().toStdString();
                }
            }
        }
    }
    for (const QString& coluna : Duracoes)
        EXPECT_EQ(segundosDe(coluna, false).join(" ").toStdString(), segundos[coluna].join(" ").toStdString())
            << coluna.toStdString();
    // The columns keep their places; the start's date and time comes last, empty for the old cycles.
    EXPECT_EQ((colunasDepois).join(", ").toStdString(),
              (QStringList(colunasAntes) << "DATAHORAINICIO_CICLOPCP").join(", ").toStdString());
    // Cycles inserted before the migration get no value in the new column.
    EXPECT_EQ(ciclosDepois.first().value("DATAHORAINICIO_CICLOPCP"), "null");
    EXPECT_EQ(segundos["TEMPOTOTAL_APONT"].size(), 12);
    // TEMPOPREVISTOPRODUCAO_CICLOPCP is the eighth column (i = 7), so cycles 1, 2 and 3 take
    // samples 8, 9 and 0. These are '00:15:00', '10:00:00.5' and '23:59:59.9999', giving 900,
    // 36000.5 and 86399.9999 seconds.
    EXPECT_EQ(segundos["TEMPOPREVISTOPRODUCAO_CICLOPCP"].join(" ").toStdString(),
              "900.0000 36000.5000 86399.9999");
    // This thread's connection is closed while banco and the folder still exist.
    banco.CloseThreadConnection();
}

} // namespace
