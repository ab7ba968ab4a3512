/*
 * Checks that SplitSqlScript cuts a database script into statements only at real terminators.
 * Semicolons inside quoted text, doubled quotes or quoted identifiers do not split, and comments
 * are dropped. A set term line changes the terminator until it is set back. isql-only commands
 * such as SET SQL DIALECT, SET NAMES and COMMIT are skipped, and a last statement with no
 * terminator is still kept.
 */
#include "Schema.h"

#include <gtest/gtest.h>

TEST(SchemaScript, SplitsStatementsOutsideQuotesCommentsAndTerminatorChanges)
{
    struct Case
    {
        const char* name;
        QString script;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"plain", "create table A (X integer);\ninsert into A values (1);", {"create table A (X integer)", "insert into A values (1)"}},
        {"semicolon in text", "insert into A values ('x;y');", {"insert into A values ('x;y')"}},
        {"doubled quote", "insert into A values ('it''s; ok');", {"insert into A values ('it''s; ok')"}},
        {"comments dropped", "-- one; two\ncreate table B (Y integer); /* a; b */", {"create table B (Y integer)"}},
        {"quoted identifier", "create table \"C;D\" (Z integer);", {"create table \"C;D\" (Z integer)"}},
        {"set term",
         "set term ^ ;\ncreate trigger T for A before insert as begin new.X = 1; end^\nset term ; ^\ncommit;\nselect 1 from rdb$database;",
         {"create trigger T for A before insert as begin new.X = 1; end", "select 1 from rdb$database"}},
        {"isql commands skipped", "SET SQL DIALECT 3;\nSET NAMES UTF8;\nCOMMIT WORK;", {}},
        {"last statement without terminator", "select 1 from rdb$database", {"select 1 from rdb$database"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitSqlScript(c.script), c.expected) << c.name;

    // Unclosed quoted text or an unclosed block comment must throw, not return part of a list.
    for (const char* broken : {"insert into A values ('open;", "/* never closed; "})
        EXPECT_THROW((void)SplitSqlScript(broken), std::exception) << broken;
}
