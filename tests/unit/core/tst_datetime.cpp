/*
 * Covers the date-time value type. It is a day count from 1899-12-30 whose fraction is the time of
 * day. The tests cover encoding and decoding, rounding to the millisecond, format patterns that
 * use the settings' separators, parsing of typed dates and the hours:minutes:seconds text of a
 * duration.
 */
#include "ClassFuncoesData.h"
#include "DateTime.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

TEST(DateTime, EncodeAndDecodeRoundTrip)
{
    const TDateTime d = EncodeDateTime(2023, 12, 31, 13, 5, 9, 250);
    EXPECT_DOUBLE_EQ(DateOf(d), 45291.0);
    const auto date = DecodeDate(d);
    const auto time = DecodeTime(d);
    EXPECT_EQ(date.Year, 2023);
    EXPECT_EQ(date.Month, 12);
    EXPECT_EQ(date.Day, 31);
    EXPECT_EQ(time.Hour, 13);
    EXPECT_EQ(time.Minute, 5);
    EXPECT_EQ(time.Second, 9);
    EXPECT_EQ(time.MilliSecond, 250);
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    // An impossible calendar date throws instead of rolling over into March.
    EXPECT_THROW((void)EncodeDate(2023, 2, 30), EConvertError);
}

TEST(DateTime, DecodingRoundsToTheNearestMillisecond)
{
    // A hair under 09:00 reads as 09:00:00.000, and a hair under midnight as the next day.
    const auto t = DecodeTime(9.0 / 24.0 - 1e-10);
    EXPECT_EQ(t.Hour, 9);
    EXPECT_EQ(t.Minute, 0);
    EXPECT_EQ(t.MilliSecond, 0);
    // 1e-10 of a day is under nine microseconds, so it rounds to the next midnight: 1 January
    // 2024.
    const auto d = DecodeDate(45291.0 + 1.0 - 1e-10);
    EXPECT_EQ(d.Day, 1);
    EXPECT_EQ(d.Year, 2024);
}

TEST(DateTime, FormatPatternsWithSettingsSeparators)
{
    const TDateTime d = EncodeDateTime(2023, 12, 31, 8, 5, 9, 7);
    TFormatSettings dots = TFormatSettings::PtBR();
    dots.DateSeparator = '.';
    // "/" in a pattern prints the settings' DateSeparator. "mm" is minutes when it follows an
    // hour, as in "hh:mm", and months otherwise. Single letters print without padding, and quoted
    // text is copied as is.
    struct Case
    {
        const char* pattern;
        TFormatSettings fs;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy", TFormatSettings::PtBR(), "31/12/2023"},
        {"mm/dd/yyyy", TFormatSettings::PtBR(), "12/31/2023"},
        {"dd/mm/yyyy", dots, "31.12.2023"},
        {"hh:nn", TFormatSettings::PtBR(), "08:05"},
        {"hh:nn:ss", TFormatSettings::PtBR(), "08:05:09"},
        {"hh:mm", TFormatSettings::PtBR(), "08:05"},
        {"zzz", TFormatSettings::PtBR(), "007"},
        {"yyyy", TFormatSettings::PtBR(), "2023"},
        {"d/m/yy \"às\" h:n", TFormatSettings::PtBR(), "31/12/23 às 8:5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.pattern, d, c.fs), QString::fromUtf8(c.expected)) << c.pattern;
}

TEST(DateTime, ParsesTypedDatesInTheSettingsOrder)
{
    TDateTime out;
    ASSERT_TRUE(TryStrToDateTime("31/12/2023 13:05", out, TFormatSettings::PtBR()));
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", out), "2023-12-31 13:05");
    ASSERT_TRUE(TryStrToDateTime("12/31/2023", out, TFormatSettings::EnUS()));
    EXPECT_DOUBLE_EQ(out, 45291.0);
    // The day-month order comes from the settings, so with pt-BR 13 lands in the month and is
    // rejected.
    EXPECT_FALSE(TryStrToDateTime("31/13/2023", out, TFormatSettings::PtBR()));
    EXPECT_FALSE(TryStrToDateTime("hoje", out, TFormatSettings::PtBR()));
}

TEST(DateTime, DateTimeParaHMS)
{
    // Hours are not wrapped at 24, so 1.5 days gives 36:00:00. A negative span keeps a leading
    // minus, and with ms set the milliseconds follow a comma.
    struct Case
    {
        double value;
        bool ms;
        const char* expected;
    } cases[] = {
        {0.0, false, "00:00:00"},
        {1.0 / 24 + 5.0 / 1440, false, "01:05:00"},
        {1.5, false, "36:00:00"},
        {-25.0 / 1440, false, "-00:25:00"},
        {-25.0 / 1440, true, "-00:25:00,000"},
        {100.0 / 24, false, "100:00:00"},
        {1.5 / 86400, true, "00:00:01,500"},
        {1.0 / 24 - 1e-10, false, "01:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFuncoesData::DateTimeParaHMS(c.value, c.ms), c.expected) << c.value;
}
