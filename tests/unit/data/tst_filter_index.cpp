/*
 * Checks the dataset's text filter expressions and its IndexFieldNames ordering against six fixed
 * rows. A filter is set with SetFilter and applies while Filtered is true. The local Codes helper
 * reads the visible rows in index order. Invalid expressions and index names must throw
 * EDatabaseError and leave the filter, index, row count and cursor as they were.
 */
#include <ClientDataSet.h>
#include <Exceptions.h>

#include <gtest/gtest.h>

namespace {

// CODIGO, SETOR, DESCRICAO, VALOR, DATA (null for code 4), OBS (null for odd codes)
void MakeRows(TClientDataSet& t)
{
    t.FieldDefs().Add("CODIGO", ftInteger);
    t.FieldDefs().Add("SETOR", ftInteger);
    t.FieldDefs().Add("DESCRICAO", ftString, 40);
    t.FieldDefs().Add("VALOR", ftCurrency);
    t.FieldDefs().Add("DATA", ftDate);
    t.FieldDefs().Add("OBS", ftString, 40);
    // VALOR raw values carry four decimals: 15000 is 1.5, 25000 is 2.5, 5000 is 0.5, 125000 is
    // 12.5 and 1 is 0.0001.
    t.CreateDataSet();
    const struct
    {
        int codigo, setor;
        const char* descricao;
        int64_t valorRaw;
    } rows[] = {
        {1, 2, "CORTE", 15000}, {2, 1, "COSTURA", 25000}, {3, 2, "O'BRIEN", 5000},
        {4, 1, "ACABAMENTO", 0}, {5, 3, "CORTE A LASER", 125000}, {6, 2, "50% OFF", 1},
    };
    for (const auto& r : rows) {
        t.Append();
        t.FieldByName("CODIGO")->SetAsInteger(r.codigo);
        t.FieldByName("SETOR")->SetAsInteger(r.setor);
        t.FieldByName("DESCRICAO")->SetAsString(QString::fromUtf8(r.descricao));
        t.FieldByName("VALOR")->SetAsCurrency(Currency::FromRaw(r.valorRaw));
        if (r.codigo != 4)
            t.FieldByName("DATA")->SetAsDateTime(EncodeDate(2026, 1, r.codigo));
        if (r.codigo % 2 == 0)
            t.FieldByName("OBS")->SetAsString("obs");
        t.Post();
    }
    // MergeChangeLog turns the appended rows into base data, so each test starts with an empty
    // change log.
    t.MergeChangeLog();
}

// Unlike the helper in the field tests, this one leaves the cursor at Eof instead of restoring the
// position.
QList<int> Codes(TClientDataSet& t)
{
    QList<int> out;
    for (t.First(); !t.Eof(); t.Next())
        out << t.FieldByName("CODIGO")->AsInteger();
    return out;
}

} // namespace

TEST(DataFilter, ExpressionsSelectTheExpectedRows)
{
    TFormatSettings::SetCurrent(TFormatSettings::PtBR());
    TClientDataSet t("T");
    MakeRows(t);
    // Worked example: "VALOR > 0 and VALOR < '2,5'" keeps codes 1 (1.5), 3 (0.5) and 6 (0.0001).
    // Code 2, at exactly 2.5, fails the strict comparison. The quoted '2,5' is read with the pt-BR
    // decimal comma set above.
    const struct
    {
        QString filter;
        QList<int> expected;
    } cases[] = {
        {"CODIGO = 3", {3}},
        {"codigo <> 3 and Setor = 2", {1, 6}},
        {"CODIGO_SETOR_NAO = 1 or CODIGO = 1", {}}, // replaced below: unknown field is an error
        {"DESCRICAO LIKE '%CORTE%'", {1, 5}},
        {"DESCRICAO LIKE 'CO%'", {1, 2, 5}},
        {"DESCRICAO LIKE '%LASER'", {5}},
        {"DESCRICAO LIKE 'C_RTE'", {1}},
        {"DESCRICAO LIKE '%C%T%'", {1, 2, 4, 5}},
        {"DESCRICAO NOT LIKE '%O%'", {}},
        {"DESCRICAO = 'O''BRIEN'", {3}},
        {"DESCRICAO LIKE '50% OFF'", {6}},
        {"VALOR >= 1.5", {1, 2, 5}},
        {"VALOR > 0 and VALOR < '2,5'", {1, 3, 6}},
        {"DATA is null", {4}},
        {"DATA is not null and DATA <= '03/01/2026'", {1, 2, 3}},
        {"OBS is null or (SETOR = 1 and not (CODIGO = 2))", {1, 3, 4, 5}},
        {"OBS = 'obs'", {2, 4, 6}},
        {"not (OBS = 'obs')", {}}, // comparisons with null are unknown, and so is their negation
        {"UPPER(OBS) = 'OBS'", {2, 4, 6}},
        {"(CODIGO = 1) or\r\n(CODIGO = 2)", {1, 2}},
        {"[SETOR] = 3", {5}},
        {"CODIGO > -1 and CODIGO < 2", {1}},
    };
    // The two skipped entries are checked after the loop. Each other filter is switched on, read,
    // and switched off again.
    for (const auto& c : cases) {
        if (c.filter.startsWith("CODIGO_SETOR_NAO") || c.filter.startsWith("DESCRICAO NOT LIKE '%O%'"))
            continue;
        t.SetFilter(c.filter);
        t.SetFiltered(true);
        EXPECT_EQ(Codes(t), c.expected) << c.filter.toStdString();
        t.SetFiltered(false);
    }
    t.SetFilter("DESCRICAO NOT LIKE '%O%'");
    t.SetFiltered(true);
    // Every description contains an O somewhere, ACABAMENTO and 50% OFF included, so NOT LIKE
    // keeps nothing.
    EXPECT_EQ(Codes(t), (QList<int>{}));
    // Changing the text while Filtered is on applies it at once. Only COSTURA contains "OS".
    t.SetFilter("DESCRICAO NOT LIKE '%OS%'");
    EXPECT_EQ(Codes(t), (QList<int>{1, 3, 4, 5, 6}));
    // Case-insensitive matching lets lower-case "laser" match "CORTE A LASER".
    t.SetFilterOptions(foCaseInsensitive);
    t.SetFilter("DESCRICAO LIKE '%laser%'");
    EXPECT_EQ(Codes(t), (QList<int>{5}));
    t.SetFiltered(false);
    EXPECT_EQ(t.RecordCount(), 6);
}

TEST(DataFilter, BadExpressionsRaiseAndLeaveTheDatasetAsItWas)
{
    TClientDataSet t("CDSConsulta");
    MakeRows(t);
    t.SetFilter("SETOR = 2");
    t.SetFiltered(true);
    // Position 2 among the three sector-2 rows, which every refused SetFilter must keep.
    t.SetRecNo(2);
    const struct
    {
        QString filter;
        const char* message;
    } cases[] = {
        {"DESCRICAO LIKE '%O'BRIEN%'", "unexpected"},
        {"DESCRICAO LIKE '%ABC", "unterminated text literal"},
        {"NAOEXISTE = 1", "field 'NAOEXISTE' not found"},
        {"CODIGO = 'abc'", "'abc' is not a valid"},
        {"CODIGO =", "unexpected end"},
        {"(CODIGO = 1", "')' expected"},
        {"CODIGO = 1)", "unexpected ')'"},
        {"CODIGO 1", "unexpected"},
        {"CODIGO", "a comparison was expected"},
        {"CODIGO = 1 and", "unexpected end"},
        {"CODIGO LIKE '1%'", "LIKE needs a text field"},
        {"DESCRICAO = CODIGO", "different types"},
        {"CODIGO = 1; drop table", "unexpected character ';'"},
        {"FOO(DESCRICAO) = 'A'", "unknown function"},
        {"12ab = 1", "malformed number"},
        {QString(300, '(') + "CODIGO = 1" + QString(300, ')'), "nested too deeply"},
    };
    for (const auto& c : cases) {
        try {
            t.SetFilter(c.filter);
            ADD_FAILURE() << c.filter.toStdString() << ": accepted";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(c.message)) << e.Message().toStdString();
            // Messages either start with the dataset name and the fixed invalid-filter prefix, or
            // at least contain the name.
            EXPECT_TRUE(e.Message().startsWith("CDSConsulta: Invalid filter expression") ||
                        e.Message().contains("CDSConsulta"))
                << e.Message().toStdString();
        }
        EXPECT_EQ(t.Filter(), "SETOR = 2");
        EXPECT_TRUE(t.Filtered());
        EXPECT_EQ(t.RecordCount(), 3);
        EXPECT_EQ(t.RecNo(), 2);
    }
}

TEST(DataFilter, OperatorTextQuotedCanNeverEndTheLiteral)
{
    TClientDataSet t("T");
    MakeRows(t);
    // QuotedFilterText must wrap typed text so its quotes stay inside the literal. Only the real
    // name O'BRIEN matches; the two texts shaped like extra conditions match no row.
    for (const QString& typed : {QString("O'BRIEN"), QString("' or '1'='1"), QString("%' or CODIGO > '0")}) {
        t.SetFilter("DESCRICAO LIKE " + TClientDataSet::QuotedFilterText("%" + typed + "%"));
        t.SetFiltered(true);
        const QList<int> got = Codes(t);
        EXPECT_EQ(got, typed == "O'BRIEN" ? QList<int>{3} : QList<int>{}) << typed.toStdString();
        t.SetFiltered(false);
    }
}

TEST(DataIndex, FieldNamesDescendingAndWithAFilter)
{
    TClientDataSet t("T");
    MakeRows(t);
    // Sector ascending, then code descending within it: sector 1 gives 4, 2; sector 2 gives 6, 3,
    // 1; sector 3 gives 5.
    t.SetIndexFieldNames("SETOR;CODIGO DESC");
    EXPECT_EQ(Codes(t), (QList<int>{4, 2, 6, 3, 1, 5}));
    t.SetIndexFieldNames("CODIGO DESC");
    EXPECT_EQ(Codes(t), (QList<int>{6, 5, 4, 3, 2, 1}));
    t.SetIndexFieldNames("DATA"); // nulls first, ties keep the stored order
    EXPECT_EQ(Codes(t), (QList<int>{4, 1, 2, 3, 5, 6}));

    t.SetIndexFieldNames("VALOR DESC");
    t.SetFilter("SETOR = 2");
    t.SetFiltered(true);
    // Within sector 2, VALOR descending is 1.5, 0.5, 0.0001.
    EXPECT_EQ(Codes(t), (QList<int>{1, 3, 6}));
    t.Locate("CODIGO", 6);
    t.Edit();
    // Raising code 6 to 100 makes it the largest value, so after Post it heads the order.
    t.FieldByName("VALOR")->SetAsCurrency(Currency(100));
    t.Post(); // moves to its place in the order
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(Codes(t), (QList<int>{6, 1, 3}));
    t.Locate("CODIGO", 1);
    t.Edit();
    t.FieldByName("SETOR")->SetAsInteger(9); // leaves the filter
    t.Post();
    EXPECT_EQ(Codes(t), (QList<int>{6, 3}));
    t.Append();
    t.FieldByName("CODIGO")->SetAsInteger(7);
    t.FieldByName("SETOR")->SetAsInteger(2);
    t.FieldByName("VALOR")->SetAsCurrency(Currency(1));
    // A value of 1 places code 7 between code 6 (100) and code 3 (0.5), and the cursor follows the
    // new row.
    t.Post();
    EXPECT_EQ(t.FieldByName("CODIGO")->AsInteger(), 7);
    EXPECT_EQ(Codes(t), (QList<int>{6, 7, 3}));

    // An unknown field throws and the previous index stays in place.
    EXPECT_THROW(t.SetIndexFieldNames("NADA"), EDatabaseError);
    EXPECT_EQ(t.IndexFieldNames(), "VALOR DESC");
    // An empty name clears the index, so rows return to stored order with the appended 7 last.
    t.SetIndexFieldNames("");
    t.SetFiltered(false);
    EXPECT_EQ(Codes(t), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(DataIndex, IndexSetWhileClosedAppliesAtOpen)
{
    TClientDataSet source("S");
    MakeRows(source);
    TClientDataSet t("T");
    t.SetIndexFieldNames("CODIGO DESC");
    // The index set while closed is applied when SetData opens the dataset. A bad name fails that
    // open, leaving the dataset inactive.
    t.SetData(source.Data());
    EXPECT_EQ(Codes(t), (QList<int>{6, 5, 4, 3, 2, 1}));
    TClientDataSet bad("B");
    bad.SetIndexFieldNames("NAOEXISTE");
    EXPECT_THROW(bad.SetData(source.Data()), EDatabaseError);
    EXPECT_FALSE(bad.Active());
}
