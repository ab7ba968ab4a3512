/*
 * Exercises the client dataset's field and cursor layer: typed setters and getters, refused input,
 * validation and calculated-field events, navigation with insert, delete and bookmarks, Locate,
 * and observer batching. Each test builds its own TClientDataSet, adds field definitions before
 * CreateDataSet opens it, then writes through Append or Edit, field setters and Post. Reads go
 * through FieldByName on the current record. The anonymous-namespace helpers build a shared
 * nine-column schema, append a row with only key and description set, and list the codes in cursor
 * order.
 */
#include <ClientDataSet.h>
#include <Exceptions.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Defines the nine columns most tests here use. CODIGO is the only one passed the trailing true,
// which the required-field case relies on. Definitions must be added before CreateDataSet, which
// opens the dataset empty.
void MakeTable(TClientDataSet& t)
{
    t.FieldDefs().Add("CODIGO", ftInteger, 0, true);
    t.FieldDefs().Add("PEQUENO", ftSmallint);
    t.FieldDefs().Add("GRANDE", ftLargeint);
    t.FieldDefs().Add("VALOR", ftCurrency);
    t.FieldDefs().Add("FATOR", ftFloat);
    t.FieldDefs().Add("DESCRICAO", ftString, 40);
    t.FieldDefs().Add("DATA", ftDateTime);
    t.FieldDefs().Add("ATIVO", ftBoolean);
    t.FieldDefs().Add("FOTO", ftBytes);
    t.CreateDataSet();
}

// Appends and posts one row setting only CODIGO and DESCRICAO, so every other column of that row
// stays null.
void AddRow(TClientDataSet& t, int codigo, const QString& descricao)
{
    t.Append();
    t.FieldByName("CODIGO")->SetAsInteger(codigo);
    t.FieldByName("DESCRICAO")->SetAsString(descricao);
    t.Post();
}

// Walks from First to Eof collecting CODIGO, then returns to the record that was current on entry
// if its bookmark still resolves. If that record is gone, the cursor is left at Eof.
QList<int> Codes(TClientDataSet& t)
{
    QList<int> out;
    const TBookmark b = t.GetBookmark();
    for (t.First(); !t.Eof(); t.Next())
        out << t.FieldByName("CODIGO")->AsInteger();
    if (t.BookmarkValid(b))
        t.GotoBookmark(b);
    return out;
}

} // namespace

TEST(DataFields, TypedValuesRoundTripAndNullsReadAsZero)
{
    // The pt-BR settings supply the comma decimal separator that the AsString check of VALOR
    // expects.
    TFormatSettings::SetCurrent(TFormatSettings::PtBR());
    TClientDataSet t("T");
    MakeTable(t);
    t.Append();
    t.FieldByName("CODIGO")->SetAsInteger(-7);
    // PEQUENO is set from text, so the setter must parse "300" into the small integer.
    t.FieldByName("PEQUENO")->SetAsString("300");
    t.FieldByName("GRANDE")->SetAsLargeInt(int64_t(1) << 40);
    // Currency keeps four decimal places as a scaled integer: raw 12345678 is 1234.5678, shown
    // with the pt-BR comma as "1234,5678".
    t.FieldByName("VALOR")->SetAsCurrency(Currency::FromRaw(12345678));
    t.FieldByName("FATOR")->SetAsFloat(0.25);
    t.FieldByName("DESCRICAO")->SetAsString("Camisa 'polo'");
    t.FieldByName("DATA")->SetAsDateTime(EncodeDateTime(2026, 12, 13, 8, 59, 1, 5));
    t.FieldByName("ATIVO")->SetAsBoolean(true);
    t.FieldByName("FOTO")->SetAsBytes(QByteArray("\x00\x01\xff", 3));
    t.Post();
    t.Append();
    t.FieldByName("CODIGO")->SetAsInteger(8);
    t.Post();

    t.First();
    EXPECT_EQ(t.FieldByName("codigo")->AsInteger(), -7); // names in any case
    EXPECT_EQ(t.FieldByName("PEQUENO")->AsInteger(), 300);
    EXPECT_EQ(t.FieldByName("GRANDE")->AsLargeInt(), int64_t(1) << 40);
    EXPECT_EQ(t.FieldByName("VALOR")->AsCurrency().Raw(), 12345678);
    EXPECT_EQ(t.FieldByName("VALOR")->AsString(), "1234,5678");
    EXPECT_DOUBLE_EQ(t.FieldByName("FATOR")->AsFloat(), 0.25);
    EXPECT_EQ(t.FieldByName("DESCRICAO")->AsString(), "Camisa 'polo'");
    EXPECT_EQ(t.FieldByName("DATA")->AsDateTime(), EncodeDateTime(2026, 12, 13, 8, 59, 1, 5));
    EXPECT_TRUE(t.FieldByName("ATIVO")->AsBoolean());
    EXPECT_EQ(t.FieldByName("FOTO")->AsBytes(), QByteArray("\x00\x01\xff", 3));

    // The second row set only CODIGO, so every other field must report null while the typed
    // getters return 0 or empty text.
    t.Next();
    for (TField* f : t.FieldList()) {
        if (f->FieldName() == "CODIGO")
            continue;
        EXPECT_TRUE(f->IsNull()) << f->FieldName().toStdString();
    }
    EXPECT_EQ(t.FieldByName("VALOR")->AsCurrency(), Currency(0));
    EXPECT_EQ(t.FieldByName("DESCRICAO")->AsString(), "");
    EXPECT_EQ(t.FieldByName("PEQUENO")->AsInteger(), 0);

    // Setting a value and then calling Clear in the same edit must store null, not the interim
    // "x".
    t.Edit();
    t.FieldByName("DESCRICAO")->SetAsString("x");
    t.FieldByName("DESCRICAO")->Clear();
    t.Post();
    EXPECT_TRUE(t.FieldByName("DESCRICAO")->IsNull());
}

// Each case performs one illegal action and must throw an Exception whose text contains the given
// fragment. Afterwards the row count, change count and codes must match the state before the cases
// ran.
TEST(DataFields, BadInputIsRefusedWithClearErrorsAndChangesNothing)
{
    TClientDataSet t("CDSTeste");
    MakeTable(t);
    AddRow(t, 1, "A");
    AddRow(t, 2, "B");
    // Saved so the end of the test can prove no failing case posted or logged a change.
    const int changes = t.ChangeCount();

    struct TCase
    {
        const char* name;
        std::function<void()> act;
        const char* message; // part of the error text
    };
    const std::vector<TCase> cases = {
        {"unknown field", [&] { (void)t.FieldByName("NAO_EXISTE"); }, "CDSTeste: Field 'NAO_EXISTE' not found"},
        {"text into integer", [&] { t.Edit(); t.FieldByName("CODIGO")->SetAsString("12a"); },
         "'12a' is not a valid integer value for field 'CODIGO'"},
        {"out of range", [&] { t.Edit(); t.FieldByName("PEQUENO")->SetAsInteger(70000); },
         "70000 is not a valid value for field 'PEQUENO'"},
        {"text into currency", [&] { t.Edit(); t.FieldByName("VALOR")->SetAsString("dez"); }, "field 'VALOR'"},
        {"write in browse", [&] { t.Cancel(); t.FieldByName("CODIGO")->SetAsInteger(3); },
         "Dataset not in edit or insert mode"},
        {"required missing", [&] { t.Append(); t.Post(); }, "Field 'CODIGO' must have a value"},
        {"locate values count", [&] { t.Cancel(); t.Locate("CODIGO;DESCRICAO", Variant(1)); }, "2 fields and 1 values"},
        {"bad bookmark", [&] { t.GotoBookmark(TBookmark{1, 999}); }, "Record not found"},
        {"text read as integer", [&] { (void)t.FieldByName("DESCRICAO")->AsInteger(); },
         "is not a valid integer value for field 'DESCRICAO'"},
    };
    for (const auto& c : cases) {
        try {
            c.act();
            // Reached only when the action did not throw.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(c.message)) << c.name << ": " << e.Message().toStdString();
        }
        // Cancel drops any edit or append a case left open, so the next case starts in browse
        // state. The "write in browse" and "locate values count" actions call it first for the
        // same reason.
        t.Cancel();
    }
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.ChangeCount(), changes);
    EXPECT_EQ(Codes(t), (QList<int>{1, 2}));

    // With field definitions but no CreateDataSet the dataset is closed: Post, Edit and Append
    // throw, while Eof and RecordCount answer as for an empty set.
    TClientDataSet closed("Fechado");
    closed.FieldDefs().Add("A", ftInteger);
    EXPECT_THROW(closed.Post(), EDatabaseError);
    EXPECT_THROW(closed.Edit(), EDatabaseError);
    EXPECT_THROW(closed.Append(), EDatabaseError);
    EXPECT_TRUE(closed.Eof());
    EXPECT_EQ(closed.RecordCount(), 0);

    // Opened but with no rows, so Edit and Delete have no current record to act on.
    TClientDataSet empty("Vazio");
    empty.FieldDefs().Add("A", ftInteger);
    empty.CreateDataSet();
    EXPECT_THROW(empty.Edit(), EDatabaseError);
    EXPECT_THROW(empty.Delete(), EDatabaseError);
}

TEST(DataFields, ValidateRefusesAndKeepsThePreviousValueChangeAndCalcRun)
{
    TFormatSettings::SetCurrent(TFormatSettings::PtBR());
    TClientDataSet t("T");
    // AddField creates persistent fields before the dataset is opened. DOBRO (fkInternalCalc) and
    // ROTULO (fkCalculated) are filled only inside OnCalcFields.
    t.AddField("ITEM", ftInteger);
    t.AddField("QTDE", ftCurrency);
    TField* dobro = t.AddField("DOBRO", ftCurrency, 0, fkInternalCalc);
    TField* rotulo = t.AddField("ROTULO", ftString, 20, fkCalculated);
    // This format always shows two decimals and two more only when nonzero, so 1234.5670 displays
    // as "1.234,567" under pt-BR.
    dobro->SetDisplayFormat("#,###,##0.00##");
    int changes = 0, calcs = 0;
    // Throwing from OnValidate rejects the new value and the field keeps its previous one, which
    // the checks after the -1 rely on.
    t.FieldByName("ITEM")->OnValidate = [](TField& f) {
        if (f.AsInteger() < 0)
            throw Exception("Item inválido");
    };
    // Counts only accepted changes: the rejected -1 never reaches OnChange, hence the expected
    // count of 1.
    t.FieldByName("ITEM")->OnChange = [&](TField&) { ++changes; };
    t.OnCalcFields = [&](TClientDataSet& ds) {
        ++calcs;
        // QTDE raw 6172835 is 617.2835. Doubled, it gives raw 12345670, the value checked after
        // Post.
        ds.FieldByName("DOBRO")->SetAsCurrency(ds.FieldByName("QTDE")->AsCurrency() + ds.FieldByName("QTDE")->AsCurrency());
        ds.FieldByName("ROTULO")->SetAsString("[" + ds.FieldByName("ITEM")->AsString() + "]");
    };
    t.CreateDataSet();
    t.Append();
    t.FieldByName("ITEM")->SetAsInteger(5);
    EXPECT_THROW(t.FieldByName("ITEM")->SetAsInteger(-1), Exception);
    EXPECT_EQ(t.FieldByName("ITEM")->AsInteger(), 5);
    EXPECT_EQ(changes, 1);
    t.FieldByName("QTDE")->SetAsCurrency(Currency::FromRaw(6172835)); // 617,2835
    t.Post();
    // Only that OnCalcFields ran at least once is checked, not how many times.
    EXPECT_GT(calcs, 0);
    EXPECT_EQ(dobro->AsCurrency(), Currency::FromRaw(12345670));
    EXPECT_EQ(dobro->DisplayText(), "1.234,567");
    EXPECT_EQ(rotulo->AsString(), "[5]");
    // One appended and posted record is one logged change.
    EXPECT_EQ(t.ChangeCount(), 1);
    EXPECT_THROW(rotulo->SetAsString("x"), EDatabaseError); // only OnCalcFields writes it
    EXPECT_TRUE(t.Data().Fields().size() == 3u); // the calculated field is not stored
}

// Traces a five-row table with codes 10 to 50 through First, Last, positioning by record number,
// insert, delete and bookmarks, checking RecNo, Bof and Eof on the way.
TEST(DataCursor, NavigationInsertDeleteAndBookmarks)
{
    TClientDataSet t("T");
    MakeTable(t);
    // On an open but empty dataset the cursor is at both ends and RecNo is 0.
    EXPECT_TRUE(t.Bof());
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecNo(), 0);
    for (int i = 1; i <= 5; ++i)
        AddRow(t, i * 10, QString("R%1").arg(i));
    t.First();
    EXPECT_TRUE(t.Bof());
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(t.RecNo(), 1);
    t.Last();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecNo(), 5);
    // Next past the last record keeps the cursor on it, so RecNo stays 5.
    t.Next();
    EXPECT_EQ(t.RecNo(), 5);
    t.SetRecNo(3);
    EXPECT_EQ(t.FieldByName("CODIGO")->AsInteger(), 30);
    // Marks the record with code 30. The mark must survive the insert and the deletes of other
    // records.
    const TBookmark mark = t.GetBookmark();

    t.Insert(); // before the current record
    t.FieldByName("CODIGO")->SetAsInteger(25);
    EXPECT_EQ(t.State(), dsInsert);
    EXPECT_EQ(t.RecordCount(), 5); // not posted yet
    t.Post();
    EXPECT_EQ(Codes(t), (QList<int>{10, 20, 25, 30, 40, 50}));

    t.SetRecNo(2);
    // Deleting code 20 makes the following record, 25, current.
    t.Delete();
    EXPECT_EQ(t.FieldByName("CODIGO")->AsInteger(), 25);
    t.Last();
    // Deleting the last record, 50, moves the cursor back to the new last one, 40.
    t.Delete();
    EXPECT_EQ(t.FieldByName("CODIGO")->AsInteger(), 40);
    EXPECT_EQ(Codes(t), (QList<int>{10, 25, 30, 40}));

    t.First();
    ASSERT_TRUE(t.BookmarkValid(mark));
    t.GotoBookmark(mark);
    EXPECT_EQ(t.FieldByName("CODIGO")->AsInteger(), 30);
    t.Delete();
    EXPECT_FALSE(t.BookmarkValid(mark));
    EXPECT_THROW(t.GotoBookmark(mark), EDatabaseError); // a deleted record cannot be reached or edited

    t.Append(); // navigation posts an open record; one never touched is dropped
    t.First();
    // The untouched appended row was dropped, so 10, 25 and 40 remain.
    EXPECT_EQ(t.RecordCount(), 3);
    t.Edit();
    t.FieldByName("DESCRICAO")->SetAsString("novo");
    // Moving with an open edit posts it, returning the dataset to browse state.
    t.Next();
    EXPECT_EQ(t.State(), dsBrowse);
    t.First();
    EXPECT_EQ(t.FieldByName("DESCRICAO")->AsString(), "novo");
}

TEST(DataCursor, LocateOnOneOrSeveralFields)
{
    TClientDataSet t("T");
    MakeTable(t);
    // Four rows where CODIGO alternates 1, 0, 1, 0 and PEQUENO equals the row number. Only row 3
    // holds "Camisa"; the others hold "CALCA".
    for (int i = 1; i <= 4; ++i) {
        t.Append();
        t.FieldByName("CODIGO")->SetAsInteger(i % 2);
        t.FieldByName("PEQUENO")->SetAsInteger(i);
        t.FieldByName("DESCRICAO")->SetAsString(i == 3 ? "Camisa" : "CALCA");
        t.Post();
    }
    struct TCase
    {
        QString fields;
        Variant values;
        TLocateOptions options;
        int expected; // PEQUENO of the row found, 0 = none
    };
    const std::vector<TCase> cases = {
        {"CODIGO", Variant(0), {}, 2},
        {"CODIGO;PEQUENO", VarArrayOf({1, 3}), {}, 3},
        {"codigo;pequeno", VarArrayOf({"1", "3"}), {}, 3},
        {"DESCRICAO", Variant("camisa"), {}, 0},
        {"DESCRICAO", Variant("camisa"), loCaseInsensitive, 3},
        {"DESCRICAO", Variant("CAM"), loCaseInsensitive | loPartialKey, 3},
        {"CODIGO;PEQUENO", VarArrayOf({1, 2}), {}, 0},
        {"VALOR", Variant::Null(), {}, 1},
    };
    // Each search starts from record 4. A hit must land on the first match in order (CODIGO 0
    // finds row 2, not row 4), and a miss must leave the cursor on record 4.
    for (const auto& c : cases) {
        t.SetRecNo(4);
        const bool found = t.Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expected != 0) << c.fields.toStdString();
        EXPECT_EQ(t.FieldByName("PEQUENO")->AsInteger(), found ? c.expected : 4) << c.fields.toStdString();
    }
    // A value that cannot be converted to the field's type raises instead of counting as a miss.
    EXPECT_THROW(t.Locate("PEQUENO", Variant("x1")), EConvertError);
}

TEST(DataCursor, ObserversAreToldOnceAfterNestedDisableControls)
{
    TClientDataSet t("T");
    MakeTable(t);
    int events = 0;
    // Subscribe returns an id that Unsubscribe later uses to stop the callback.
    const int id = t.Subscribe([&](TDataEvent) { ++events; });
    t.DisableControls();
    t.DisableControls();
    // Ten appends and posts run while controls are disabled twice. Notifications are held until
    // the nesting count returns to zero.
    for (int i = 0; i < 10; ++i)
        AddRow(t, i, "x");
    t.EnableControls();
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(t.ControlsDisabled());
    t.EnableControls();
    // The whole held batch is reported as a single event.
    EXPECT_EQ(events, 1);
    t.EnableControls(); // unbalanced: ignored
    t.First();
    // With controls enabled again, each cursor move notifies directly.
    EXPECT_GT(events, 1);
    t.Unsubscribe(id);
    const int before = events;
    t.Next();
    EXPECT_EQ(events, before);
}
