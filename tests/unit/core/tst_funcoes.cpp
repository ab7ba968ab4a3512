/*
 * Covers number, string, SQL-literal and code-description helpers. Each test runs fixed inputs
 * against exact expected outputs, including the edge cases the helpers must keep.
 */
#include "ClassFuncoesNumero.h"
#include "ClassFuncoesString.h"
#include "ClassUtil_SQL.h"
#include "ClassUtil_UI.h"

#include <gtest/gtest.h>

TEST(FuncoesNumero, ArredondarTiesToEven)
{
    // Ties go to the even digit: 2.25 gives 2.2 and 158.5 gives 158, while 159.5 gives 160 and
    // -0.5 gives 0. The third argument is kept at 0.00001 throughout.
    struct Case
    {
        double value;
        int digits;
        double expected;
    } cases[] = {{2.25, 1, 2.2}, {2.75, 1, 2.8}, {159.5, 0, 160}, {158.5, 0, 158}, {-0.5, 0, 0}, {33.333, 1, 33.3}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TFuncoesNumero::Arredondar(c.value, c.digits, 0.00001), c.expected) << c.value;
}

TEST(FuncoesString, ApenasNumeroAndCuts)
{
    EXPECT_TRUE(TFuncoesString::ApenasNumero(""));
    EXPECT_TRUE(TFuncoesString::ApenasNumero("0123"));
    // Any Unicode numeric character counts, such as a superscript, a Roman numeral or an
    // Arabic-Indic digit. A minus sign does not.
    EXPECT_TRUE(TFuncoesString::ApenasNumero(QString::fromUtf8("²Ⅻ٣")));
    EXPECT_FALSE(TFuncoesString::ApenasNumero("12a"));
    EXPECT_FALSE(TFuncoesString::ApenasNumero("-1"));
    // Only length mod 256 characters are looked at: 256 characters are not examined at all.
    EXPECT_TRUE(TFuncoesString::ApenasNumero(QString(256, 'x')));
    EXPECT_FALSE(TFuncoesString::ApenasNumero(QString(257, 'x')));

    EXPECT_EQ(TFuncoesString::CorteEntre("[28] SERRA", "[", "]"), "28");
    EXPECT_EQ(TFuncoesString::CorteAte("a-b-c", "-", false, false, 2), "a-b");
    EXPECT_EQ(TFuncoesString::CorteAte("abc", "x"), "abc");
    EXPECT_EQ(TFuncoesString::CorteApos("Setor X fim", "x"), " fim");
    // By default the lowercase "x" matches the capital X. With the flag set it does not match, and
    // the text comes back whole.
    EXPECT_EQ(TFuncoesString::CorteApos("Setor X fim", "x", true), "Setor X fim");
}

TEST(UtilSQL, DateLiteralsAlwaysMonthDayYearWithSlashes)
{
    TFormatSettings german = TFormatSettings::PtBR();
    german.DateSeparator = '.';
    german.TimeSeparator = '.';
    TFormatSettings::SetCurrent(german); // a device whose locale would break the literal
    const TDateTime d = EncodeDateTime(2023, 12, 31, 13, 5, 9, 42);
    struct Case
    {
        int form;
        const char* expected;
    } cases[] = {{0, "'12/31/2023'"},
                 {1, "'12/31/2023 00:00:00'"},
                 {2, "'12/31/2023 23:59:59 999'"},
                 {3, "'12/31/2023 13:05:09'"},
                 {4, "'12/31/2023 13:05:09 042'"},
                 {5, ""}};
    // Even with dots set as the current separators, every form writes month/day/year with slashes.
    // Form 1 is the start of the day, 2 the end of the day with milliseconds, 3 the time and 4 the
    // time with milliseconds. Form 5 is not a known form and gives an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(TUtilSQL::DataSQL(d, c.form, true), c.expected) << c.form;
    EXPECT_EQ(TUtilSQL::DataSQL(0.0, 0, true), "null");
    // With the third argument false, a zero date is written as the day-zero literal instead of
    // null.
    EXPECT_EQ(TUtilSQL::DataSQL(0.0, 0, false), "'12/30/1899'");
    EXPECT_EQ(TUtilSQL::DataSQL(Variant::Null(), 0), "null");
    EXPECT_EQ(TUtilSQL::DataSQL(Variant(0), 0), "null");
    // FiltrarData uses a zero date to mean an open bound. With only a start it writes ">=" from
    // 00:00:00, with both it writes "between", and with only an end it writes "<=" up to 23:59:59
    // 999.
    EXPECT_EQ(TUtilSQL::FiltrarData("C.DT", d, 0.0, "and"), "\r and (C.DT >= '12/31/2023 00:00:00') ");
    EXPECT_EQ(TUtilSQL::FiltrarData("C.DT", d, d, "and"),
              "\r and (C.DT between '12/31/2023 00:00:00' and '12/31/2023 23:59:59 999') ");
    EXPECT_EQ(TUtilSQL::FiltrarData("C.DT", 0.0, d, "and"), "\r and (C.DT <= '12/31/2023 23:59:59 999') ");
    EXPECT_EQ(TUtilSQL::BooleanParaString(true), "S");
    EXPECT_EQ(TUtilSQL::BooleanParaString(false, "Sim", "Nao"), "Nao");
    EXPECT_EQ(TUtilSQL::QuotedStr("O'Brien"), "'O''Brien'");
    // Restores the current settings so that later tests do not format with dots.
    TFormatSettings::SetCurrent(TFormatSettings::PtBR());
}

TEST(UtilUI, CodeAndDescriptionMask)
{
    EXPECT_EQ(TUtilUI::FormatarCodDesc(28, "SERRA"), "[28] SERRA");
    EXPECT_EQ(TUtilUI::ExtrairCod("[28] SERRA"), 28);
    EXPECT_EQ(TUtilUI::ExtrairDesc("[28] SERRA"), "SERRA");
    EXPECT_EQ(TUtilUI::ExtrairCod("[0] INDEFINIDO"), 0);
    // Only the first "]" closes the code, so later brackets stay in the description.
    EXPECT_EQ(TUtilUI::ExtrairDesc("[7] a ] b"), "a ] b");
    // The rejected inputs have no space after the bracket, an empty description, a leading space,
    // a non-numeric code or a line break. Both extractors throw on each, and the description error
    // always has the same text.
    for (const char* bad : {"", "[12]ABC", "[12] ", " [12] ABC", "[a] X", "[12] linha\nquebra"}) {
        EXPECT_THROW((void)TUtilUI::ExtrairCod(bad), Exception) << bad;
        try {
            (void)TUtilUI::ExtrairDesc(bad);
            ADD_FAILURE() << bad;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(),
                      QString::fromUtf8(
                          "Não foi possível extrair uma descrição, pois o valor recebido não satisfaz a máscara"));
        }
    }
}
