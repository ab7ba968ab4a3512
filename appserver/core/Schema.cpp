/*
 * Reads SQL scripts from a folder or from the built-in resources and splits each into statements
 * at its current terminator. It then applies, in name order, those not yet listed in
 * SCHEMA_SCRIPT. ApplySchema creates that tracking table on first use and records a script only
 * after all its statements ran. Afterwards it refreshes the reader grants. SplitSqlScript follows
 * quotes, comments and SET TERM itself, and drops the commands that IsSkippedCommand matches.
 */
#include "Schema.h"

#include "Database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>

namespace {
bool IsSkippedCommand(const QString& statement)
{
    // The pattern is anchored at both ends, so only a statement that is nothing but one of these
    // commands is skipped.
    static const QRegularExpression skipped(
        R"(^(COMMIT(\s+WORK)?|SET\s+SQL\s+DIALECT\s+\d+|SET\s+NAMES\s+\S+|SET\s+AUTODDL(\s+\S+)?)$)",
        QRegularExpression::CaseInsensitiveOption);
    return skipped.match(statement).hasMatch();
}

QList<SchemaScript> ReadFolder(const QString& folder)
{
    QList<SchemaScript> scripts;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        // Any *.sql file that cannot be read stops the whole read with an exception naming it.
        if (!f.open(QIODevice::ReadOnly))
            throw Exception("Não foi possível ler o script " + f.fileName());
        scripts.append({name, QString::fromUtf8(f.readAll())});
    }
    // QString's operator< compares UTF-16 code units, so e.g. "010_x.sql" runs before "020_y.sql",
    // and capitals sort before lower case.
    std::sort(scripts.begin(), scripts.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
    return scripts;
}
} // namespace

QStringList SplitSqlScript(const QString& text)
{
    static const QRegularExpression setTerm(R"(^SET\s+TERM\s+(\S+)$)", QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = ";";
    QString current;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto finish = [&] {
        const QString statement = current.trimmed();
        current.clear();
        // Empty pieces, such as those between two terminators in a row, are dropped.
        if (statement.isEmpty() || IsSkippedCommand(statement))
            return;
        const auto m = setTerm.match(statement);
        // E.g. "SET TERM ^ ;" ends at ";" as "SET TERM ^", so later statements end at "^" until
        // "SET TERM ; ^" switches back.
        if (m.hasMatch())
            terminator = m.captured(1);
        else
            statements.append(statement);
    };
    while (i < n) {
        const QChar c = text[i];
        if (c == '\'' || c == '"') {
            const qsizetype end = text.indexOf(c, i + 1);
            // A doubled quote inside a literal continues it.
            qsizetype close = end;
            // E.g. in 'it''s' the search first stops at the quote after "it"; the next character
            // is a quote too, so the search resumes two places on and closes at the final quote.
            while (close >= 0 && close + 1 < n && text[close + 1] == c)
                close = text.indexOf(c, close + 2);
            if (close < 0)
                throw Exception("Texto entre aspas sem fim no script SQL");
            // Literals are copied whole, so a terminator inside one never splits the statement.
            current += text.mid(i, close - i + 1);
            i = close + 1;
        }
        else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            const qsizetype end = text.indexOf('\n', i);
            // The newline is kept and then added as an ordinary character, so the line break
            // survives.
            i = end < 0 ? n : end;
        }
        else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const qsizetype end = text.indexOf("*/", i + 2);
            if (end < 0)
                throw Exception("Comentário sem fim no script SQL");
            // The space keeps the words on either side of the comment apart.
            current += ' ';
            i = end + 2;
        }
        else if (text.mid(i, terminator.size()) == terminator) {
            finish();
            i += terminator.size();
        }
        else {
            current += c;
            ++i;
        }
    }
    // Keeps a last statement that has no terminator after it.
    finish();
    return statements;
}

QList<SchemaScript> BuiltInSchemaScripts()
{
    return ReadFolder(":/appserver/schema");
}

QList<SchemaScript> SchemaScriptsInFolder(const QString& folder)
{
    return ReadFolder(folder);
}

QStringList ApplySchema(Database& database, const QList<SchemaScript>& scripts)
{
    QSqlDatabase db = database.Connection();
    const Variant exists = Database::Scalar(
        db, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'SCHEMA_SCRIPT'");
    // RDB$RELATIONS lists the database's tables; the tracking table is created the first time it
    // is missing.
    if (exists.ToInt() == 0)
        (void)Database::Exec(db, "create table SCHEMA_SCRIPT (NOME_SCRIPT varchar(200) not null primary key, "
                                 "APLICADO_SCRIPT timestamp default current_timestamp not null)");
    QStringList applied;
    for (const SchemaScript& script : scripts) {
        // A script already recorded is skipped by its name alone, whatever its text is now.
        if (Database::Scalar(db, "select count(*) from SCHEMA_SCRIPT where NOME_SCRIPT = ?", {script.Name}).ToInt() > 0)
            continue;
        const QStringList statements = SplitSqlScript(script.Text);
        for (qsizetype k = 0; k < statements.size(); ++k) {
            try {
                (void)Database::Exec(db, statements[k]);
            }
            catch (const std::exception& e) {
                // Statements are numbered from 1 and quoted up to 300 characters; the ones before
                // the failing one stay applied, while the script stays unrecorded.
                throw Exception(QString("Script %1, instrução %2: %3\n%4")
                                    .arg(script.Name)
                                    .arg(k + 1)
                                    .arg(ExceptionMessage(e), statements[k].left(300)));
            }
        }
        (void)Database::Exec(db, "insert into SCHEMA_SCRIPT (NOME_SCRIPT) values (?)", {script.Name});
        applied.append(script.Name);
    }
    // Tables the scripts added become readable by the reading channel.
    database.EnsureReaderGrants();
    return applied;
}
