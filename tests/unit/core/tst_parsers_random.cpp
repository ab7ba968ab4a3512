/*
 * Feeds bounded random text, drawn from small fixed alphabets, into the currency, date-time and
 * code-extraction parsers. It also feeds random tagged JSON objects into the typed variant
 * decoder. Each parser may accept or refuse an input. A parsed currency must survive being
 * formatted and parsed again with the same settings. Only the listed exception types are caught,
 * so any other type escapes and fails the test.
 */
#include "ClassUtil_UI.h"
#include "Currency.h"
#include "DateTime.h"
#include "VariantJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <gtest/gtest.h>

// Bounded random input into every text parser of the core: under the sanitizers any memory fault,
// overflow or unexpected exception type fails the test. A fixed seed keeps runs repeatable.
namespace {
// The length is drawn from 0 to maxLen inclusive, so empty strings occur. The alphabet must not be
// empty, because each character index is drawn with bounded(alphabet.size()).
QString RandomText(QRandomGenerator& rng, const QString& alphabet, int maxLen)
{
    QString s;
    const int n = rng.bounded(maxLen + 1);
    for (int i = 0; i < n; ++i)
        s += alphabet[rng.bounded(int(alphabet.size()))];
    return s;
}
} // namespace

TEST(RandomInput, TextParsersNeverMisbehave)
{
    QRandomGenerator rng(20261213);
    const QString numeric = "0123456789.,-+ e";
    const QString dates = "0123456789/: .-";
    const QString codes = "[]0123456789 aZ\n\r";
    for (int i = 0; i < 20000; ++i) {
        Currency c;
        const QString n = RandomText(rng, numeric, 30);
        // A successful parse must round-trip: formatting with the same settings and parsing again
        // has to succeed and give an equal value.
        if (Currency::TryParse(n, c, TFormatSettings::PtBR())) {
            Currency back;
            EXPECT_TRUE(Currency::TryParse(c.ToString(TFormatSettings::PtBR()), back, TFormatSettings::PtBR()))
                << n.toStdString();
            EXPECT_EQ(back, c) << n.toStdString();
        }
        TDateTime dt;
        (void)TryStrToDateTime(RandomText(rng, dates, 25), dt, TFormatSettings::PtBR());
        const QString code = RandomText(rng, codes, 12);
        // Only Exception is tolerated from code extraction; any other type leaves the loop and
        // fails the test.
        try {
            (void)TUtilUI::ExtrairCod(code);
        } catch (const Exception&) {
        }
    }
}

TEST(RandomInput, TypedJsonDecoderRefusesOrDecodes)
{
    QRandomGenerator rng(7);
    const QStringList tags = {"empty", "int8", "int16", "int64", "double", "currency", "datetime",
                              "bytes", "array", "packet", "??"};
    const QList<QJsonValue> payloads = {QJsonValue(), QJsonValue(1), QJsonValue(1.5), QJsonValue("x"),
                                        QJsonValue("99999999999999999999999"), QJsonValue(QJsonArray{1, "a"}),
                                        QJsonValue(true), QJsonValue(QJsonValue::Null)};
    for (int i = 0; i < 5000; ++i) {
        // Every object carries a "$" tag, and the last tag is unknown. "v" is added three times in
        // four and "days" once in three, so missing, extra and mistyped members are all drawn.
        QJsonObject o{{"$", tags[rng.bounded(int(tags.size()))]}};
        if (rng.bounded(4) != 0)
            o.insert("v", payloads[rng.bounded(int(payloads.size()))]);
        if (rng.bounded(3) == 0)
            o.insert("days", payloads[rng.bounded(int(payloads.size()))]);
        // A decoded value must also encode again, and EConvertError is the only refusal accepted.
        try {
            const Variant v = VariantFromJson(o);
            (void)VariantToJson(v);
        } catch (const EConvertError&) {
        }
    }
}
