// tests/engine/text/FormatTest.cpp
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/text/Format.h"

using namespace engine;

namespace {

// A text that does not parse throws std::bad_optional_access. The rows below call this inside
// their lambdas, so it would surface while a test runs and not during static initialisation.
Decimal D(std::string_view text) {
    return Decimal::Parse(text).value();
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row per pattern and value, with the text in en-US and in de-DE.
struct Row {
    // Expected texts are UTF-8 and compared byte for byte, including the sign and trailing zeros.
    std::string enUS;
    std::string deDE;
    // A plain function pointer, so a row's lambda must not capture anything. Its value and digit
    // count are written into the lambda, and the culture is its one input.
    std::string (*format)(const Culture&);
};

// Decimal and double rows differ on purpose. Decimal -0.001 gives 0.00, but the double gives
// -0.00. The double 2.675 lies slightly below the tie in binary, yet gives 2.68 because its
// shortest digits, 2.675, are what is rounded. 999.995 carries into a new digit and so gains a
// separator. In FormatGeneral the switch to an exponent depends on the digits as well as the size:
// 1e7f prints as 1E+07, while 12345678.0f, with eight significant digits, is written out. On the
// small side 1e-4f is plain and 1e-5f is not.
const Row kRows[] = {
    // N2 on money: grouping, midpoints away from zero, rounded-away sign dropped.
    {"1,234,567.89", "1.234.567,89",
     [](const Culture& c) { return FormatN(D("1234567.891"), 2, c); }},
    {"0.13", "0,13", [](const Culture& c) { return FormatN(D("0.125"), 2, c); }},
    {"-1,234.50", "-1.234,50", [](const Culture& c) { return FormatN(D("-1234.5"), 2, c); }},
    {"1,000.00", "1.000,00", [](const Culture& c) { return FormatN(D("999.995"), 2, c); }},
    {"0.00", "0,00", [](const Culture& c) { return FormatN(D("-0.001"), 2, c); }},
    {"100.00", "100,00", [](const Culture& c) { return FormatN(D("100"), 2, c); }},
    {"3", "3", [](const Culture& c) { return FormatN(D("2.5"), 0, c); }},
    {"0.05", "0,05", [](const Culture& c) { return FormatN(D("0.049"), 2, c); }},
    {"0.01", "0,01", [](const Culture& c) { return FormatN(D("0.009"), 2, c); }},
    {"0.00", "0,00", [](const Culture& c) { return FormatN(D("0.0049"), 2, c); }},
    {"79,228,162,514,264,337,593,543,950,335.0", "79.228.162.514.264.337.593.543.950.335,0",
     [](const Culture& c) { return FormatN(Decimal::MaxValue(), 1, c); }},
    {"1,200", "1.200", [](const Culture& c) { return FormatN(1200, 0, c); }},
    // N2 on binary floats, rounded from their shortest digits; a double keeps its sign.
    {"1,234.50", "1.234,50", [](const Culture& c) { return FormatN(1234.5, 2, c); }},
    {"0.13", "0,13", [](const Culture& c) { return FormatN(0.125, 2, c); }},
    {"2.68", "2,68", [](const Culture& c) { return FormatN(2.675, 2, c); }},
    {"-0.00", "-0,00", [](const Culture& c) { return FormatN(-0.001, 2, c); }},
    {"-0.00", "-0,00", [](const Culture& c) { return FormatN(-0.0, 2, c); }},
    {"1,000,000,000,000,000,000,000", "1.000.000.000.000.000.000.000",
     [](const Culture& c) { return FormatN(1e21, 0, c); }},
    {"0.10", "0,10", [](const Culture& c) { return FormatN(0.1f, 2, c); }},
    {"1.01", "1,01", [](const Culture& c) { return FormatN(1.005f, 2, c); }},
    {"NaN", "NaN", [](const Culture& c) { return FormatN(kNaN, 2, c); }},
    {"-Infinity", "-Infinity", [](const Culture& c) { return FormatN(-kInf, 2, c); }},
    // F2: no grouping.
    {"1234.57", "1234,57", [](const Culture& c) { return FormatF(D("1234.567"), 2, c); }},
    {"-0.50", "-0,50", [](const Culture& c) { return FormatF(D("-0.5"), 2, c); }},
    {"1", "1", [](const Culture& c) { return FormatF(0.5, 0, c); }},
    {"12345678.90", "12345678,90", [](const Culture& c) { return FormatF(12345678.9, 2, c); }},
    {"0.333", "0,333", [](const Culture& c) { return FormatF(1.0f / 3.0f, 3, c); }},
    // D3 and {0:00}.
    {"007", "007", [](const Culture& c) { return FormatD(7, 3, c); }},
    {"-007", "-007", [](const Culture& c) { return FormatD(-7, 3, c); }},
    {"1234", "1234", [](const Culture& c) { return FormatD(1234, 2, c); }},
    {"0", "0", [](const Culture& c) { return FormatD(0, 0, c); }},
    {"-9223372036854775808", "-9223372036854775808",
     [](const Culture& c) { return FormatD(INT64_MIN, 3, c); }},
    {"05", "05", [](const Culture& c) { return FormatPadded(5, 2, c); }},
    {"123", "123", [](const Culture& c) { return FormatPadded(123, 2, c); }},
    // hh:mm tt
    {"08:05 AM", "08:05 AM", [](const Culture& c) { return FormatTime12(8, 5, c); }},
    {"12:00 PM", "12:00 PM", [](const Culture& c) { return FormatTime12(12, 0, c); }},
    {"12:30 AM", "12:30 AM", [](const Culture& c) { return FormatTime12(0, 30, c); }},
    {"01:00 PM", "01:00 PM", [](const Culture& c) { return FormatTime12(13, 0, c); }},
    {"11:59 PM", "11:59 PM", [](const Culture& c) { return FormatTime12(23, 59, c); }},
    // Plain ToString of float, double and decimal.
    {"0.1", "0,1", [](const Culture& c) { return FormatGeneral(0.1f, c); }},
    {"1E-05", "1E-05", [](const Culture& c) { return FormatGeneral(1e-5f, c); }},
    {"0.0001", "0,0001", [](const Culture& c) { return FormatGeneral(1e-4f, c); }},
    {"0.00012345", "0,00012345", [](const Culture& c) { return FormatGeneral(0.00012345f, c); }},
    {"1234567", "1234567", [](const Culture& c) { return FormatGeneral(1234567.0f, c); }},
    {"1E+07", "1E+07", [](const Culture& c) { return FormatGeneral(1e7f, c); }},
    {"12345678", "12345678", [](const Culture& c) { return FormatGeneral(12345678.0f, c); }},
    {"1.5E+07", "1,5E+07", [](const Culture& c) { return FormatGeneral(1.5e7f, c); }},
    {"3.4028235E+38", "3,4028235E+38",
     [](const Culture& c) { return FormatGeneral(std::numeric_limits<float>::max(), c); }},
    {"1E-45", "1E-45",
     [](const Culture& c) { return FormatGeneral(std::numeric_limits<float>::denorm_min(), c); }},
    {"-1.5", "-1,5", [](const Culture& c) { return FormatGeneral(-1.5f, c); }},
    {"100", "100", [](const Culture& c) { return FormatGeneral(100.0f, c); }},
    {"0", "0", [](const Culture& c) { return FormatGeneral(0.0f, c); }},
    {"-0", "-0", [](const Culture& c) { return FormatGeneral(-0.0f, c); }},
    {"NaN", "NaN", [](const Culture& c) { return FormatGeneral(std::nanf(""), c); }},
    {"Infinity", "Infinity",
     [](const Culture& c) { return FormatGeneral(std::numeric_limits<float>::infinity(), c); }},
    {"0.1", "0,1", [](const Culture& c) { return FormatGeneral(0.1, c); }},
    {"0.30000000000000004", "0,30000000000000004",
     [](const Culture& c) { return FormatGeneral(0.1 + 0.2, c); }},
    {"100000000000000", "100000000000000", [](const Culture& c) { return FormatGeneral(1e14, c); }},
    {"1E+15", "1E+15", [](const Culture& c) { return FormatGeneral(1e15, c); }},
    {"1.2345678901234568E+17", "1,2345678901234568E+17",
     [](const Culture& c) { return FormatGeneral(123456789012345678.0, c); }},
    {"1E-300", "1E-300", [](const Culture& c) { return FormatGeneral(1e-300, c); }},
    {"1.7976931348623157E+308", "1,7976931348623157E+308",
     [](const Culture& c) { return FormatGeneral(std::numeric_limits<double>::max(), c); }},
    {"-12.50", "-12,50", [](const Culture& c) { return FormatGeneral(D("-12.50"), c); }},
    {"0.00", "0,00", [](const Culture& c) { return FormatGeneral(-D("0.00"), c); }},
};

} // namespace

TEST(Format, EveryPatternInEnglishAndGerman) {
    for (const Row& row : kRows) {
        // The culture is handed in explicitly, so these rows do not depend on which culture is
        // current. EXPECT lets the loop go on after a mismatch and report further rows in the same
        // run.
        EXPECT_EQ(row.format(Culture::EnUS()), row.enUS);
        EXPECT_EQ(row.format(Culture::DeDE()), row.deDE);
    }
}

TEST(Format, FrenchGroupsWithNarrowNoBreakSpace) {
    // U+202F takes three bytes in UTF-8, so a separator has to be handled as a string and not as a
    // single char.
    EXPECT_EQ(FormatN(D("1234567.891"), 2, Culture::FrFR()), "1\u202F234\u202F567,89");
    EXPECT_EQ(FormatN(-1234.5, 1, Culture::FrFR()), "-1\u202F234,5");
    EXPECT_EQ(FormatGeneral(0.5f, Culture::FrFR()), "0,5");
    // The invariant culture groups and points numbers as en-US does.
    EXPECT_EQ(FormatN(D("1234.5"), 2, Culture::Invariant()), "1,234.50");
}

TEST(Format, TimeSpanMinutesAndSeconds) {
    // The result is the minutes and seconds parts of the span, not its total. 3725 s is 1 h 2 min
    // 5 s and gives 02:05, so whole hours and days vanish, and the sign is dropped too. Fractions
    // are cut, not rounded: 59.99999999 s stays at 00:59 where rounding to the nearest tick would
    // give 01:00.
    const std::pair<double, const char*> cases[] = {
        {0.0, "00:00"},       {65.5, "01:05"},        {3599.999, "59:59"},
        {3600.0, "00:00"},    {3725.0, "02:05"},      {-65.0, "01:05"},
        {0.9999999, "00:00"}, {59.99999999, "00:59"}, {86400.0 + 61, "01:01"},
    };
    for (const auto& [seconds, expected] : cases) {
        EXPECT_EQ(FormatMinutesSeconds(seconds), expected) << seconds;
    }
    // Unlike the text form above, this is the whole span in minutes, with its fraction.
    EXPECT_EQ(TotalMinutes(90.0), 1.5);
    EXPECT_EQ(TotalMinutes(1e-8), 0.0); // below one tick
    // One second is 10,000,000 ticks, so a tick is 100 ns.
    EXPECT_EQ(TicksFromSeconds(1.5), 15000000);
    // This is -10000000.5 ticks, cut toward zero. Rounding down would give -10000001.
    EXPECT_EQ(TicksFromSeconds(-1.00000005), -10000000);
    EXPECT_THROW(FormatMinutesSeconds(kNaN), std::domain_error);
    // 1e13 s would be 1e20 ticks, beyond the roughly 9.22e18 an int64 can hold. NaN has a
    // different exception type because it is no number at all, not one that is too large.
    EXPECT_THROW(FormatMinutesSeconds(1e13), std::overflow_error);
}

TEST(Format, RejectsOutOfRangeArguments) {
    // Hours run from 0 to 23 and minutes from 0 to 59. Hour 24 is refused and not wrapped to
    // midnight, which is written as hour 0.
    EXPECT_THROW(FormatTime12(24, 0), std::out_of_range);
    EXPECT_THROW(FormatTime12(-1, 0), std::out_of_range);
    EXPECT_THROW(FormatTime12(10, 60), std::out_of_range);
    EXPECT_THROW(FormatN(D("1"), -1), std::out_of_range);
    // The digit count has an upper limit as well as a lower one: 100 is already too many.
    EXPECT_THROW(FormatF(1.0, 100), std::out_of_range);
}

class CurrentCultureTest : public ::testing::Test {
protected:
    // The current culture is shared state that outlives a test. Resetting it here, and not at the
    // end of the test body, also covers a body that stops early, so later tests that omit the
    // culture still see en-US.
    void TearDown() override { Culture::SetCurrent(Culture::EnUS()); }
};

TEST_F(CurrentCultureTest, DefaultsToEnglishAndFollowsTheSetting) {
    // This holds only if no earlier test in the same process has left another culture set, which
    // is why tests that change it belong in this fixture.
    EXPECT_EQ(Culture::Current().name, "en-US");
    EXPECT_EQ(FormatN(D("1234.5"), 2), "1,234.50");
    // Find returns a pointer that is null for an unknown name, as the last check shows, so it may
    // be dereferenced here only because de-DE is known to exist.
    Culture::SetCurrent(*Culture::Find("de-DE"));
    // The same call as before the switch now gives German text, so the current culture is looked
    // up on each call and not fixed at the first one.
    EXPECT_EQ(FormatN(D("1234.5"), 2), "1.234,50");
    EXPECT_EQ(FormatGeneral(2.5), "2,5");
    EXPECT_EQ(Culture::Find("fr-FR")->groupSeparator, "\u202F");
    EXPECT_EQ(Culture::Find("")->name, "");
    EXPECT_EQ(Culture::Find("xx-XX"), nullptr);
}
