/*
 * Tests TDataPacket, the snapshot a client dataset exports through Data and loads through SetData.
 * It covers JSON text round trips, the JSON layout, strict parsing with located error messages,
 * transport inside a Variant, and how persistent and calculated fields meet a packet's columns.
 * Several tests start from TCycleClient, whose Load fills the master CDSCadastro and its nested
 * detail datasets. Dump turns a dataset and its nested rows into text so two datasets can be
 * compared.
 */
#include "CycleFixture.h"

#include <Exceptions.h>
#include <VariantJson.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Walks every row and field, recursing into each ftDataSet field's nested dataset inside braces.
// Fields end with "|" and rows with a newline. Each visited dataset is left at Eof.
QString Dump(TClientDataSet& ds)
{
    QString out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        for (TField* f : ds.FieldList()) {
            if (f->DataType() == ftDataSet) {
                TClientDataSet* n = static_cast<TDataSetField*>(f)->NestedDataSet();
                out += "{" + Dump(*n) + "}";
            } else {
                out += f->IsNull() ? QString("null") : f->Value().ToString();
            }
            out += "|";
        }
        out += "\n";
    }
    return out;
}

} // namespace

TEST(DataPackets, JsonRoundTripKeepsStructureRowsNestedRowsAndTheChangeLog)
{
    // Makes one edit, one delete and one append in the nested details. The round trip must then
    // reproduce the same text, change count and contents, and CancelUpdates must undo the same
    // changes on both sides.
    TCycleClient c;
    ASSERT_TRUE(c.Load(10));
    c.CDSItensProduzidos.First();
    c.CDSItensProduzidos.Edit();
    c.CDSItensProduzidos.FieldByName("QUANTIDADE_APONT")->SetAsCurrency(Currency::FromRaw(123456789));
    c.CDSItensProduzidos.FieldByName("DESCRICAO_ITEM")->SetAsString(QString::fromUtf8("Ação \"ç\" 'x'"));
    c.CDSItensProduzidos.Post();
    c.CDSNaoConformidades.Last();
    c.CDSNaoConformidades.Delete();
    c.CDSInterrupcoes.Append();
    c.CDSInterrupcoes.FieldByName("AUTOINC_APONT")->SetAsInteger(201);
    c.CDSInterrupcoes.FieldByName("HORAINICIO_APONT")->SetAsDateTime(EncodeTime(13, 45, 10, 999));
    c.CDSInterrupcoes.Post();

    // Data() here includes the change log, so the pending edit, delete and append travel with the
    // rows.
    const TDataPacket data = c.CDSCadastro.Data();
    const QByteArray text = data.ToJsonText();
    const TDataPacket back = TDataPacket::FromJsonText(text);
    // Comparing the serialized text is a byte-exact check of the round trip.
    EXPECT_EQ(back.ToJsonText(), text);
    EXPECT_EQ(back.Fields(), data.Fields());

    TClientDataSet copy("Copia");
    copy.SetData(back);
    EXPECT_EQ(copy.ChangeCount(), c.CDSCadastro.ChangeCount());
    EXPECT_EQ(Dump(copy), Dump(c.CDSCadastro));
    // Undoing on both sides must give equal results, which shows the copy also received the
    // original values.
    copy.CancelUpdates();
    c.CDSCadastro.CancelUpdates();
    EXPECT_EQ(Dump(copy), Dump(c.CDSCadastro));

    // the format, as docs/packets.md describes it
    const QJsonObject o = QJsonDocument::fromJson(text).object();
    EXPECT_TRUE(o["changeLog"].toBool());
    const QJsonObject key = o["fields"].toArray()[0].toObject();
    EXPECT_EQ(key["name"].toString(), "CODIGO_CICLOPCP");
    EXPECT_EQ(key["type"].toString(), "int32");
    EXPECT_EQ(key["flags"].toArray(), (QJsonArray{"inWhere", "inKey"}));
    // First master row. Its own status is unmodified because only nested rows changed.
    const QJsonObject row = o["rows"].toArray()[0].toObject();
    EXPECT_EQ(row["status"].toString(), "unmodified");
    // The nested item rows sit at index 7 of the master values. The edited row carries both its
    // new values and the originals.
    const QJsonArray items = row["values"].toArray()[7].toArray();
    const QJsonObject item = items[0].toObject();
    EXPECT_EQ(item["status"].toString(), "modified");
    // Currency is written as text with a dot: raw 123456789 becomes "12345.6789".
    EXPECT_EQ(item["values"].toArray()[7].toString(), "12345.6789");
    EXPECT_EQ(item["original"].toArray()[7].toString(), "10");
    const QJsonArray interr = row["values"].toArray()[8].toArray();
    // The appended interruption is the second nested row. A time with no day part is written with
    // the zero day's date.
    EXPECT_EQ(interr[1].toObject()["values"].toArray()[8].toString(), "1899-12-30T13:45:10.999");
}

TEST(DataPackets, PlainPacketsAreCompactAndTypedByTheirFields)
{
    TClientDataSet t("T");
    t.FieldDefs().Add("I", ftLargeint);
    t.FieldDefs().Add("D", ftDate);
    t.FieldDefs().Add("F", ftFloat);
    t.FieldDefs().Add("B", ftBytes);
    t.FieldDefs().Add("L", ftBoolean);
    t.CreateDataSet();
    t.Append();
    t.FieldByName("I")->SetAsLargeInt((int64_t(1) << 60) + 1);
    t.FieldByName("D")->SetAsDateTime(EncodeDate(1899, 12, 29));
    t.FieldByName("F")->SetAsFloat(std::nan(""));
    t.FieldByName("B")->SetAsBytes(QByteArray("\x00\x7f", 2));
    t.FieldByName("L")->SetAsBoolean(false);
    t.Post();
    // Data(false) leaves out the change log, so each row is a plain array of values.
    const QByteArray text = t.Data(false).ToJsonText();
    // The 64-bit value 2^60 + 1 is written as a string and NaN as the text "NaN", so readers that
    // hold numbers as doubles keep them exact. Bytes are written as base64.
    EXPECT_TRUE(text.contains(R"("rows":[["1152921504606846977","1899-12-29T00:00:00.000","NaN","AH8=",false]])"))
        << text.toStdString();
    // the direct reader and the document path read the same thing
    const QByteArray mixed = R"({"fields":[{"name":"T","type":"string"},{"name":"C","type":"currency"},)"
                             R"({"name":"N","type":"dataset","fields":[{"name":"X","type":"int32"}]}],)"
                             R"("rows":[["a\"\u00e7\n\ud83d\ude00 ação","-12.5",[[1],[null]]],[null,"7",null]]})";
    // The text parser and the QJsonDocument path must agree on both samples. The mixed sample has
    // escapes, a surrogate pair and a nested dataset column.
    for (const QByteArray& sample : {text, mixed}) {
        const QByteArray viaDocument =
            TDataPacket::FromJson(QJsonDocument::fromJson(sample).object()).ToJsonText();
        EXPECT_EQ(TDataPacket::FromJsonText(sample).ToJsonText(), viaDocument);
    }
    TClientDataSet m("M");
    m.SetData(TDataPacket::FromJsonText(mixed));
    EXPECT_EQ(m.FieldByName("T")->AsString(), QString::fromUtf8("a\"ç\n\U0001F600 ação"));
    // "-12.5" in a currency column is raw -125000 at four decimals.
    EXPECT_EQ(m.FieldByName("C")->AsCurrency(), Currency::FromRaw(-125000));

    TClientDataSet back("B");
    back.SetData(TDataPacket::FromJsonText(text));
    EXPECT_EQ(back.FieldByName("I")->AsLargeInt(), (int64_t(1) << 60) + 1);
    // The day before the zero day reads back as -1.0.
    EXPECT_EQ(back.FieldByName("D")->AsDateTime(), TDateTime(-1.0));
    EXPECT_TRUE(std::isnan(back.FieldByName("F")->AsFloat()));
    // A plain packet loads with no pending changes.
    EXPECT_EQ(back.ChangeCount(), 0);
}

TEST(DataPackets, MalformedPacketsAreRefusedNamingThePlace)
{
    const QByteArray fields = R"("fields":[{"name":"A","type":"int16"},{"name":"N","type":"dataset","fields":[{"name":"X","type":"string"}]}])";
    const struct
    {
        QByteArray text;
        const char* where;
    } cases[] = {
        {"", "invalid JSON"},
        {"[1,2]", "a data packet must be a JSON object"},
        {R"({"fields":{}})", "fields: the field list must be an array"},
        {R"({"fields":[{"type":"int32"}]})", "fields[0]: the field has no name"},
        {R"({"fields":[{"name":"A","type":"int99"}]})", "unknown type"},
        {R"({"fields":[{"name":"A","type":"int32"},{"name":"a","type":"int32"}]})", "duplicate field 'a'"},
        {R"({"fields":[{"name":"A","type":"int32"},{"name":"Ação","type":"int32"},{"name":"AÇÃO","type":"int32"}]})",
         "fields[2]: duplicate field 'AÇÃO'"},
        {R"({"fields":[{"name":"A","type":"int32","flags":["inEverything"]}]})", "unknown provider flag"},
        {"{" + fields + R"(,"rows":[[1,[]],[2]]})", "rows[1]: expected 2 values, found 1"},
        {"{" + fields + R"(,"rows":[["12a",[]]]})", "rows[0][0]: field 'A' expects an integer"},
        {"{" + fields + R"(,"rows":[[70000,[]]]})", "rows[0][0]: field 'A' expects an integer from"},
        {"{" + fields + R"(,"rows":[[1.5,[]]]})", "rows[0][0]"},
        {"{" + fields + R"(,"rows":[[1,[[5]]]]})", "rows[0][1][0][0]: field 'X' expects a text"},
        {"{" + fields + R"(,"rows":[[1,{"x":1}]]})", "rows[0][1]: rows must be an array"},
        {"{" + fields + R"(,"changeLog":true,"rows":[[1,[]]]})", "must be an object"},
        {"{" + fields + R"(,"changeLog":true,"rows":[{"status":"weird","values":[1,[]]}]})", "unknown row status"},
        {"{" + fields + R"(,"changeLog":true,"rows":[{"status":"modified","values":[1,[]]}]})", "needs its \"original\""},
        {"{" + fields + R"(,"changeLog":true,"rows":[{"status":"modified","values":[1,[]],"original":[1,null]},{"status":"deleted","values":[1,[]],"original":["x",null]}]})",
         "rows[1].original[0]: field 'A' expects an integer"},
        {R"({"fields":[{"name":"D","type":"datetime"}],"rows":[["2026-02-30T00:00:00.000"]]})", "expects a date"},
        {R"({"fields":[{"name":"C","type":"currency"}],"rows":[["1,5"]]})", "expects a currency"},
        {R"({"fields":[{"name":"B","type":"bytes"}],"rows":[["***"]]})", "expects base64"},
    };
    // Each malformed text must raise EConvertError whose message contains the fragment, usually a
    // path such as rows[0][1][0][0] naming where parsing stopped.
    TClientDataSet target("Alvo");
    target.SetData(TDataPacket::FromJsonText(R"({"fields":[{"name":"K","type":"int32"}],"rows":[[1],[2]]})"));
    // Cursor on the second of two rows. Every refused packet must leave both the rows and this
    // position unchanged.
    target.Last();
    for (const auto& c : cases) {
        try {
            target.SetData(TDataPacket::FromJsonText(c.text));
            ADD_FAILURE() << c.text.toStdString() << ": accepted";
        } catch (const EConvertError& e) {
            EXPECT_TRUE(e.Message().contains(c.where)) << e.Message().toStdString();
        }
        EXPECT_EQ(target.RecordCount(), 2);
        EXPECT_EQ(target.RecNo(), 2);
    }
}

TEST(DataPackets, APacketTravelsInsideAVariantThroughTheTypedJson)
{
    RegisterDataPacketJson(); // the wire's part: no connection in this test
    TCycleClient c;
    ASSERT_TRUE(c.Load(10));
    // Wraps the current packet in a Variant of type Packet.
    const Variant v = c.CDSItensProduzidos.DataAsVariant();
    EXPECT_EQ(v.Type(), TVarType::Packet);
    // The packet sits inside an array, so the JSON conversion must handle a packet nested in
    // another value.
    const QJsonValue json = VariantToJson(VarArrayOf({1, v}));
    const Variant back = VariantFromJson(json);
    TClientDataSet items("Itens");
    items.SetData(back.ToArray()[1]);
    EXPECT_EQ(items.RecordCount(), 2);
    EXPECT_EQ(items.FieldByName("DESCRICAO_ITEM")->AsString(), "CAMISA");
    // A plain integer is not a packet and is refused.
    EXPECT_THROW(items.SetData(Variant(5)), EConvertError);
}

TEST(DataPackets, PersistentFieldsMustFindTheirColumns)
{
    TClientDataSet t("T");
    // A is persistent and stored, while CALC is calculated and stored in no packet column. Opening
    // must match A by name and type.
    t.AddField("A", ftInteger);
    t.AddField("CALC", ftString, 10, fkCalculated);
    // Having no column A, or having A as text, are both refused, and the dataset stays closed.
    EXPECT_THROW(t.SetData(TDataPacket::FromJsonText(R"({"fields":[{"name":"B","type":"int32"}],"rows":[]})")),
                 EDatabaseError);
    EXPECT_THROW(t.SetData(TDataPacket::FromJsonText(R"({"fields":[{"name":"A","type":"string"}],"rows":[]})")),
                 EDatabaseError);
    EXPECT_FALSE(t.Active());
    // "a" matches A regardless of case, and an int16 column is accepted for the integer field. B
    // has no persistent field, so one is created from the packet.
    t.SetData(TDataPacket::FromJsonText(R"({"fields":[{"name":"a","type":"int16"},{"name":"B","type":"int32"}],"rows":[[1,2]]})"));
    EXPECT_EQ(t.FieldCount(), 3);
    EXPECT_EQ(t.FieldByName("A")->AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("B")->AsInteger(), 2);
    t.Close();
    EXPECT_EQ(t.FieldCount(), 2); // B was made from the packet
}

TEST(DataPackets, InternalCalculatedFieldsOfANestedDatasetTravelWithItsRows)
{
    TClientDataSet master("M");
    master.FieldDefs().Add("K", ftInteger);
    master.FieldDefs().Add("N", ftDataSet).AddChild("X", ftInteger);
    master.CreateDataSet();
    TClientDataSet detail("D");
    // Binds the detail to the nested field N, so its rows are those of the current master row.
    detail.SetDataSetField(master.FieldByName("N"));
    master.MakeFieldsPersistent();
    // Closing after MakeFieldsPersistent lets DOBRO be added to the detail before the next
    // CreateDataSet.
    master.Close();
    detail.AddField("DOBRO", ftInteger, 0, fkInternalCalc);
    detail.OnCalcFields = [](TClientDataSet& ds) {
        ds.FieldByName("DOBRO")->SetAsInteger(ds.FieldByName("X")->AsInteger() * 2);
    };
    master.CreateDataSet();
    master.Append();
    master.FieldByName("K")->SetAsInteger(1);
    detail.Append();
    detail.FieldByName("X")->SetAsInteger(21);
    detail.Post();
    master.Post();
    // 21 times 2, filled by the detail's OnCalcFields.
    EXPECT_EQ(detail.FieldByName("DOBRO")->AsInteger(), 42);

    const TDataPacket copy = TDataPacket::FromJsonText(master.Data().ToJsonText());
    const TFieldDef& nested = copy.Fields()[1];
    // Unlike fkCalculated, the internal calculated DOBRO belongs to the nested structure, and its
    // value 42 travels in the packet.
    ASSERT_EQ(nested.ChildDefs.size(), 2u);
    EXPECT_EQ(nested.ChildDefs[1].Kind, fkInternalCalc);
    EXPECT_EQ(copy.Detail(0, 1).Value(0, "DOBRO").ToInt(), 42);
    // Delta holds the pending changes, including the one appended detail row.
    EXPECT_EQ(master.Delta().Detail(0, 1).RowCount(), 1);
}
