/*
 * Checks the fixed-point Currency type and the Variant value type. Currency is parsed under given
 * format settings, with ties rounded to even, and its arithmetic is exact. Variant is checked for
 * its empty and null states and its conversions, and for a JSON form that keeps every type through
 * a round trip.
 */
#include "Currency.h"
#include "Variant.h"
#include "VariantJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

TEST(Currency, ParsesWithSettingsAndRoundsTiesToEven)
{
    const auto us = TFormatSettings::EnUS();
    const auto br = TFormatSettings::PtBR();
    // Raw is the value times 10000, so four decimals are kept: "1.23456" is 12345.6 raw and rounds
    // to 12346. "0.00005" is an exact tie at 0.5 and goes to the even 0, while "0.00015" goes from
    // 1.5 up to 2.
    struct Case
    {
        const char* text;
        TFormatSettings fs;
        int64_t raw;
    } cases[] = {
        {"1.23456", us, 12346},   {"1,23456", br, 12346},     {"0.00005", us, 0},
        {"0.00015", us, 2},       {"0.000051", us, 1},        {"-2.5", us, -25000},
        {"1.234,5", br, 12345000}, {"10", br, 100000},        {"-0,00005", br, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::Parse(c.text, c.fs).Raw(), c.raw) << c.text;
    // Empty text, letters, two decimal separators, a doubled sign and a lone separator all throw
    // rather than give zero.
    for (const char* bad : {"", "12a", "1,2,3", "--1", ","})
        EXPECT_THROW((void)Currency::Parse(bad, br), EConvertError) << bad;
}

// A typed "2.5" must never become 25: the thousands separator counts only between whole groups of three.
TEST(Currency, ThousandsSeparatorOnlyBetweenGroupsOfThree)
{
    const auto br = TFormatSettings::PtBR();
    const auto us = TFormatSettings::EnUS();
    struct Case
    {
        const char* text;
        TFormatSettings fs;
        int64_t raw;
    } cases[] = {
        {"1.234", br, 12340000},        {"1.234.567,5", br, 12345675000}, {"-12.345,25", br, -123452500},
        {"2,5", br, 25000},             {"999.000", br, 9990000000},      {"1,234.5", us, 12345000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::Parse(c.text, c.fs).Raw(), c.raw) << c.text;
    // Each of these puts the separator somewhere other than between complete three-digit groups.
    // "12.34" and "1.2345" have the wrong group width, "1234.567" has a first group wider than
    // three, and "1.23,5" has a short group before the decimal part.
    for (const char* bad : {"2.5", "1.5.3", "12.34", "1234.567", ".5", "1.", "1..234", "1.234.5", "1.2345",
                            "1.23,5", "1,5.000", "1.234,5.6"})
        EXPECT_THROW((void)Currency::Parse(bad, br), EConvertError) << bad;
    // Under en-US the comma is the thousands separator, and "5" is not a full group of three, so
    // this fails instead of reading 25.
    EXPECT_THROW((void)Currency::Parse("2,5", us), EConvertError);
}

TEST(Currency, ExactArithmeticAndFormatting)
{
    const auto br = TFormatSettings::PtBR();
    const Currency a = Currency::Parse("0,1", br);
    const Currency b = Currency::Parse("0,2", br);
    EXPECT_EQ(a + b, Currency::Parse("0,3", br)); // no binary fraction drift
    EXPECT_EQ((Currency::Parse("1,5", br) * Currency::Parse("0,0001", br)).Raw(), 2); // 0.00015 -> 0.0002
    EXPECT_EQ((Currency::Parse("2,5", br) * Currency::Parse("0,0001", br)).Raw(), 2); // 0.00025 -> 0.0002
    // Whole numbers divide to the four kept decimals: 10/3 shows as 3,3333.
    EXPECT_EQ((Currency(10) / Currency(3)).ToString(br), "3,3333");
    // Format takes a decimal count and a grouping flag. 1234567,891 cut to two places is
    // 1.234.567,89.
    EXPECT_EQ(Currency::Parse("1234567,891", br).Format(2, true, br), "1.234.567,89");
    // ToString drops the trailing zeros of the four decimals and keeps the sign on values under
    // one.
    EXPECT_EQ(Currency::Parse("-0,5", br).ToString(br), "-0,5");
    // Round to a whole number also sends ties to even: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(Currency::FromDouble(2.5).Round(), 2);
    EXPECT_EQ(Currency::FromDouble(3.5).Round(), 4);
    EXPECT_THROW((void)(Currency(1) / Currency(0)), EConvertError);
}

TEST(Variant, EmptyIsNotNullAndConversionsFailClearly)
{
    EXPECT_TRUE(Variant().IsEmpty());
    EXPECT_FALSE(Variant().IsNull());
    EXPECT_TRUE(Variant::Null().IsNull());
    // Null and Empty are distinct states and never compare equal.
    EXPECT_FALSE(Variant::Null() == Variant());
    EXPECT_EQ(Variant("42").ToInt(), 42);
    try {
        (void)Variant("12a").ToInt();
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12a' is not a valid integer value");
    }
    EXPECT_THROW((void)Variant("x").ToDouble(), EConvertError);
    EXPECT_THROW((void)Variant("talvez").ToBool(), EConvertError);
    EXPECT_THROW((void)VarArrayOf({1}).ToInt(), EConvertError);
    EXPECT_EQ(Variant(int64_t(5)), Variant(5)); // integer widths compare by value
    EXPECT_EQ(Variant::Compare(Variant::Null(), Variant(0)), -1);
    // The string "10" is compared as the number 10, since as text it would sort before "9".
    EXPECT_EQ(Variant::Compare(Variant("10"), Variant(9)), 1);
}

TEST(VariantJson, EveryTypeRoundTripsExactly)
{
    // The int64 value is one above 2^53, so it would change if it were read back as a JSON double.
    const Variant values[] = {
        Variant(),
        Variant::Null(),
        Variant(true),
        Variant::Int8(-8),
        Variant::Int16(300),
        Variant(123),
        Variant(int64_t(9007199254740993LL)),
        Variant(2.0),
        Variant(Currency::Parse("1.2346", TFormatSettings::EnUS())),
        Variant(TDateTime(EncodeDateTime(2026, 12, 13, 8, 59, 0, 1))),
        Variant(TDateTime(-25.0 / 1440)),
        Variant(QString::fromUtf8("Conexão \"expirada\"")),
        Variant(QByteArray("\x00\x01\xff", 3)),
        VarArrayOf({1, "a", Variant::Null(), VarArrayOf({2.5})}),
    };
    for (const Variant& v : values) {
        // The value is wrapped in an array because QJsonDocument needs an array or object at its
        // top level.
        const QByteArray text = QJsonDocument(QJsonArray{VariantToJson(v)}).toJson(QJsonDocument::Compact);
        const Variant back = VariantFromJson(QJsonDocument::fromJson(text).array().at(0));
        // The type is checked as well as equality, so an Int8 or Int16 must not come back as a
        // plain int.
        EXPECT_EQ(back.Type(), v.Type()) << text.constData();
        EXPECT_TRUE(back == v) << text.constData();
    }
}

TEST(VariantJson, RefusesUntypedShapes)
{
    // These are a bare array, a plain object, a currency tag written with a comma decimal, an
    // unknown "$" tag and an empty packet. Each must be refused rather than guessed.
    for (const char* bad : {R"([[1,2]])", R"([{"a":1}])", R"([{"$":"currency","v":"1,2"}])", R"([{"$":"nope"}])",
                            R"([{"$":"packet","v":{}}])"}) {
        const QJsonValue v = QJsonDocument::fromJson(bad).array().at(0);
        EXPECT_THROW((void)VariantFromJson(v), EConvertError) << bad;
    }
}
