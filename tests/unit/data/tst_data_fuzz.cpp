// Randomized inputs for the filter parser and the packet decoder, bounded in time, run under the
// sanitizers. Inputs that once broke them are kept in the regression lists.

#include <ClientDataSet.h>
#include <Exceptions.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <random>

namespace {

// Each randomized loop runs until this many milliseconds have passed. The run counts checked at
// the end make sure the loop ran enough times within it.
constexpr qint64 kBudgetMs = 2500;

// Creates twenty rows with nulls mixed in. DESCRICAO is null when i is a multiple of 3 (0, 3, …,
// 18), and DATA is null when i is a multiple of 4. The descriptions contain single quotes so
// quoting is exercised.
void MakeRows(TClientDataSet& t)
{
    t.FieldDefs().Add("CODIGO", ftInteger);
    t.FieldDefs().Add("DESCRICAO", ftString, 40);
    t.FieldDefs().Add("VALOR", ftCurrency);
    t.FieldDefs().Add("DATA", ftDateTime);
    t.FieldDefs().Add("ATIVO", ftBoolean);
    t.CreateDataSet();
    for (int i = 0; i < 20; ++i) {
        t.Append();
        t.FieldByName("CODIGO")->SetAsInteger(i);
        if (i % 3)
            t.FieldByName("DESCRICAO")->SetAsString(QString("ITEM %1 'X'").arg(i));
        t.FieldByName("VALOR")->SetAsCurrency(Currency::FromRaw(int64_t(i) * 12345));
        if (i % 4)
            t.FieldByName("DATA")->SetAsDateTime(TDateTime(46000 + i));
        t.FieldByName("ATIVO")->SetAsBoolean(i % 2);
        t.Post();
    }
}

// These run before the random loop, one after another without a reset. Each one therefore starts
// from the last expression that was accepted.
const QStringList kFilterRegressions = {
    "'",
    "''''",
    "DESCRICAO LIKE '%",
    "DESCRICAO LIKE '%%%%_%'",
    "((((",
    "NOT NOT NOT ATIVO",
    "ATIVO = TRUE and not ATIVO",
    "CODIGO = -",
    "CODIGO = 99999999999999999999",
    "VALOR = 1e400",
    "DATA = 'x'",
    "[",
    "UPPER(",
    "UPPER(DESCRICAO",
    "CODIGO IS",
    "CODIGO IS NOT",
    "CODIGO NOT",
    "CODIGO NOT LIKE",
    "null = null",
    "1 = 1",
    "'a' LIKE 'a'",
    "DESCRICAO LIKE UPPER(DESCRICAO)",
};

// Joins 1 to 12 tokens, each followed by a space. One token in ten is a single random code unit
// from 1 to 0x2FF rather than an atom, so non-ASCII and control characters appear. The atoms
// include an unknown field, unbalanced brackets and stray quotes.
QString RandomFilter(std::mt19937& rng)
{
    static const QStringList atoms = {
        "CODIGO", "descricao", "VALOR", "DATA", "ATIVO", "[CODIGO]", "NAOHA", "=", "<>", "<", ">", "<=", ">=",
        "LIKE", "NOT", "IS", "NULL", "AND", "OR", "(", ")", "'", "''", "'%IT%'", "'X'", "'_'", "12", "-3", "1.5",
        "'01/01/2026'", "UPPER(", "LOWER(", "TRIM(", "TRUE", "FALSE", ",", ";", "\"", "\r\n", "%", "é", "\t", ".",
    };
    QString out;
    const int n = std::uniform_int_distribution<int>(1, 12)(rng);
    for (int i = 0; i < n; ++i) {
        if (std::uniform_int_distribution<int>(0, 9)(rng) == 0)
            out += QChar(char16_t(std::uniform_int_distribution<int>(1, 0x2FF)(rng)));
        else
            out += atoms[std::uniform_int_distribution<int>(0, int(atoms.size()) - 1)(rng)];
        out += ' ';
    }
    return out;
}

// A filter must either apply fully or be refused. Applied fully, walking the cursor visits exactly
// RecordCount rows. Refused with EDatabaseError, it must leave the previous filter text and row
// count as they were. Any other exception escapes and fails the test.
void TryFilter(TClientDataSet& t, const QString& expression)
{
    const QString before = t.Filter();
    const int count = t.RecordCount();
    try {
        t.SetFilter(expression);
        int walked = 0;
        for (t.First(); !t.Eof(); t.Next())
            ++walked;
        ASSERT_EQ(walked, t.RecordCount()) << expression.toStdString();
    } catch (const EDatabaseError&) {
        ASSERT_EQ(t.Filter(), before) << expression.toStdString();
        ASSERT_EQ(t.RecordCount(), count) << expression.toStdString();
    }
}

} // namespace

TEST(DataFuzz, FilterParserNeverCrashesAndNeverHalfApplies)
{
    // Date and number literals in filters are read with these settings, which apply to the whole
    // process.
    TFormatSettings::SetCurrent(TFormatSettings::PtBR());
    TClientDataSet t("T");
    MakeRows(t);
    // Filtering is switched on before any expression is set, so each SetFilter takes effect at
    // once.
    t.SetFiltered(true);
    for (const QString& e : kFilterRegressions)
        TryFilter(t, e);
    std::mt19937 rng(20261213);
    QElapsedTimer clock;
    clock.start();
    int runs = 0;
    while (clock.elapsed() < kBudgetMs) {
        TryFilter(t, RandomFilter(rng));
        // Reset after each random run so every random expression starts from no filter.
        t.SetFilter("");
        ++runs;
    }
    EXPECT_GT(runs, 100);
}

TEST(DataFuzz, PacketDecoderRefusesBrokenInputCleanly)
{
    TClientDataSet source("S");
    MakeRows(source);
    // The source gets a modified row and a deleted row, so its change-log packet carries both
    // statuses.
    source.First();
    source.Edit();
    source.FieldByName("DESCRICAO")->SetAsString("mudou");
    source.Post();
    source.Last();
    source.Delete();
    TClientDataSet tree("Arvore");
    tree.FieldDefs().Add("K", ftInteger);
    TFieldDef& nested = tree.FieldDefs().Add("N", ftDataSet);
    nested.AddChild("X", ftString);
    nested.AddChild("V", ftCurrency);
    nested.AddChild("D", ftDate);
    tree.CreateDataSet();
    auto* detail = static_cast<TDataSetField*>(tree.FieldByName("N"))->NestedDataSet();
    // Each parent row gets one nested row, posted right after it, with quotes and non-ASCII text
    // in X.
    for (int i = 0; i < 3; ++i) {
        tree.Append();
        tree.FieldByName("K")->SetAsInteger(i);
        tree.Post();
        detail->Append();
        detail->FieldByName("X")->SetAsString(QString::fromUtf8("ação \"%1\"").arg(i));
        detail->FieldByName("V")->SetAsCurrency(Currency::FromRaw(int64_t(i) * 12345));
        detail->FieldByName("D")->SetAsDateTime(EncodeDate(2026, 1, i + 1));
        detail->Post();
    }
    // the change-log form goes through the document reader, the plain forms through the direct one
    const QList<QByteArray> seeds = {source.Data().ToJsonText(), source.Data(false).ToJsonText(),
                                     tree.Data(false).ToJsonText(), tree.Data().ToJsonText()};

    const QList<QByteArray> regressions = {
        "{}",
        R"({"fields":[],"rows":[[]]})",
        R"({"fields":[{"name":"N","type":"dataset"}],"rows":[[null]]})",
        R"({"fields":[{"name":"N","type":"dataset","fields":[]}],"rows":[[[[]]]]})",
        R"({"fields":[{"name":"A","type":"int32","size":-1}]})",
        R"({"fields":[{"name":"A","type":"int64"}],"rows":[["-"]]})",
        R"({"fields":[{"name":"A","type":"time"}],"rows":[["9999-12-31T23:59:59.999"],[1e300]]})",
        R"({"fields":[{"name":"A","type":"currency"}],"rows":[["922337203685477.5808"],[1e300]]})",
    };
    TClientDataSet target("Alvo");
    // The target is reused, so each attempt loads over whatever the last one left, and
    // CancelUpdates drops any log a packet brought. Only EConvertError and EDatabaseError count as
    // accepted refusals.
    auto attempt = [&](const QByteArray& text) {
        try {
            const TDataPacket p = TDataPacket::FromJsonText(text);
            target.SetData(p);
            (void)target.Data().ToJsonText();
            target.CancelUpdates();
        } catch (const EConvertError&) {
        } catch (const EDatabaseError&) {
        }
    };
    for (const QByteArray& r : regressions)
        attempt(r);

    std::mt19937 rng(4242);
    static const QByteArray inserts[] = {"[", "]", "{", "}", ",", "\"", "null", "1e99", "-1", "\"x\"", "[[]]",
                                         "\"deleted\"", "\"dataset\"", "true"};
    QElapsedTimer clock;
    clock.start();
    int runs = 0;
    while (clock.elapsed() < kBudgetMs) {
        // The seeds take turns by run number, and each is changed 1 to 4 times.
        QByteArray text = seeds[runs % seeds.size()];
        const int edits = std::uniform_int_distribution<int>(1, 4)(rng);
        // Stops once the text is empty, because a position must be drawn from 0 to size minus 1.
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            const qsizetype at = std::uniform_int_distribution<qsizetype>(0, text.size() - 1)(rng);
            // Four kinds of change: replace a byte with printable ASCII, remove 1 to 8 bytes (cut
            // short at the end), insert one of the 14 tokens, or truncate at the position.
            switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
            case 0: text[at] = char(std::uniform_int_distribution<int>(32, 126)(rng)); break;
            case 1: text.remove(at, std::uniform_int_distribution<int>(1, 8)(rng)); break;
            case 2: text.insert(at, inserts[std::uniform_int_distribution<int>(0, 13)(rng)]); break;
            case 3: text.truncate(at); break;
            }
        }
        attempt(text);
        ++runs;
    }
    EXPECT_GT(runs, 50);
}
