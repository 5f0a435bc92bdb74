// tests/engine/text/DecimalConversionTest.cpp
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

#include "engine/text/Decimal.h"

using engine::Decimal;

namespace {

// A failed parse is reported with EXPECT_TRUE, which lets the test go on, so the fallback to a
// default Decimal keeps an empty optional from being read. The failure shows up as a message
// naming the text instead of an exception.
Decimal D(std::string_view text) {
    const std::optional<Decimal> value = Decimal::Parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Decimal());
}

} // namespace

TEST(DecimalParse, AcceptsPlainNumbersAndKeepsTheirScale) {
    // A tie goes to the even digit: the dropped 5 in ...56785 leaves 8 as it is, while in ...56775
    // it lifts 7 to 8, and ...567851 is past half and goes up to 9. Rounding can also cost a
    // decimal. 7.92281625142643375935439503355 would become ...0336 at 28 decimals, which is 2^96
    // as an integer and no longer fits, so 27 decimals are kept and the text ends in 034. The row
    // of nines likewise carries to 10 with 27 decimals.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"1.50", "1.50"},
        {"+3", "3"},
        {"-12.345", "-12.345"},
        {".5", "0.5"},
        {"1.", "1"},
        {"0.00", "0.00"},
        {"007.10", "7.10"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"-79228162514264337593543950335", "-79228162514264337593543950335"},
        {"0.1234567890123456789012345678", "0.1234567890123456789012345678"},
        {"7.9228162514264337593543950335", "7.9228162514264337593543950335"},
        // Past 28 decimals or 96 bits the rest rounds half to even.
        {"0.12345678901234567890123456785", "0.1234567890123456789012345678"},
        {"0.12345678901234567890123456775", "0.1234567890123456789012345678"},
        {"0.123456789012345678901234567851", "0.1234567890123456789012345679"},
        {"7.92281625142643375935439503355", "7.922816251426433759354395034"},
        {"9.99999999999999999999999999999", "10.000000000000000000000000000"},
        {"79228162514264337593543950335.4", "79228162514264337593543950335"},
        {"79228162514264337593543950334.5", "79228162514264337593543950334"},
        {"1.00000000000000000000000000000000", "1.0000000000000000000000000000"},
        {"0.000000000000000000000000000000000", "0.0000000000000000000000000000"},
        {"0.00000000000000000000000000005", "0.0000000000000000000000000000"},
        {"0.00000000000000000000000000006", "0.0000000000000000000000000001"},
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<Decimal> value = Decimal::Parse(text);
        // ASSERT ends the test here, because the next line reads through the optional and must not
        // do so when it is empty.
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(value->ToString(), expected) << text;
    }
    EXPECT_EQ(D("1.50").Scale(), 2);
    EXPECT_TRUE(D("-0").IsNegative()); // the sign bit is kept, only printing drops it
    // A very long fraction is still accepted. The final 1 sits at decimal 1001, far below half of
    // the last kept place, so the result is zero at the full scale of 28.
    EXPECT_EQ(D(std::string("0.") + std::string(1000, '0') + "1").ToString(),
              "0.0000000000000000000000000000");
}

TEST(DecimalParse, RejectsEverythingElse) {
    // Exponents, spaces, group separators, repeated signs and bytes outside ASCII are refused, as
    // is a sign or point without a digit. The limit is tested after rounding:
    // 79228162514264337593543950335.5 is a tie on an odd digit, goes up to ...336 and no longer
    // fits, whereas the same number ending in .4 parses.
    const char* bad[] = {
        "",
        "-",
        "+",
        ".",
        "-.",
        "+.",
        "1e5",
        "1E5",
        " 1",
        "1 ",
        "1,000",
        "--1",
        "+-1",
        "1.2.3",
        "0x10",
        "1.5a",
        "a1",
        "NaN",
        "Infinity",
        "\xE2\x88\x9E",
        "\xD9\xA1",
        "1_000",
        "79228162514264337593543950336",
        "-79228162514264337593543950336",
        "100000000000000000000000000000",
        "79228162514264337593543950335.5",
        "99999999999999999999999999999999999999999999",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(Decimal::Parse(text).has_value()) << '"' << text << '"';
        // The starting value differs from zero, so a TryParse that cleared its target on failure
        // would be noticed.
        Decimal out = Decimal(42);
        EXPECT_FALSE(Decimal::TryParse(text, out)) << text;
        EXPECT_EQ(out, Decimal(42)) << "TryParse must leave the target alone on failure";
    }
    // The length is given as 3 because a view built from the bare pointer would end at the NUL and
    // parse as 1. The literal is split so that the 2 is not taken into the octal escape.
    EXPECT_FALSE(Decimal::Parse(std::string_view("1\0"
                                                 "2",
                                                 3))
                     .has_value());
    Decimal out;
    EXPECT_TRUE(Decimal::TryParse("2.5", out));
    EXPECT_EQ(out.ToString(), "2.5");
}

TEST(DecimalToString, KeepsScaleAndNeverPrintsNegativeZero) {
    // Values built from raw words are included because they reach states directly, such as a zero
    // of scale 2 with its sign bit set. That zero still prints as 0.00: the scale shows and the
    // sign does not.
    const std::pair<Decimal, const char*> cases[] = {
        {D("12.50"), "12.50"},
        {D("3.1250"), "3.1250"},
        {Decimal(2000), "2000"},
        {D("-0.5"), "-0.5"},
        {-Decimal(0), "0"},
        {Decimal::FromBits(0, 0, 0, 2u << 16), "0.00"},
        {Decimal::FromBits(0, 0, 0, 0x80000000u | (2u << 16)), "0.00"},
        {Decimal::MaxValue(), "79228162514264337593543950335"},
        {Decimal::MinValue(), "-79228162514264337593543950335"},
        {Decimal::FromBits(1, 0, 0, 28u << 16), "0.0000000000000000000000000001"},
        {Decimal(INT64_MIN), "-9223372036854775808"},
        {Decimal(UINT64_MAX), "18446744073709551615"},
        {Decimal(-7), "-7"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(value.ToString(), expected);
}

TEST(DecimalBits, RoundTripTheStoredWords) {
    struct Case {
        const char* text;
        // The three words form one 96-bit integer, hi * 2^64 + mid * 2^32 + lo, which is divided
        // by 10^scale. In flags, bit 31 is the sign and the scale starts at bit 16, so 12.50 is
        // stored as 1250 with scale 2, and 4294967296, which is 2^32, puts a 1 in mid.
        uint32_t lo, mid, hi, flags;
    };
    const Case cases[] = {
        {"12.50", 1250, 0, 0, 2u << 16},
        {"-0.5", 5, 0, 0, 0x80000000u | (1u << 16)},
        {"79228162514264337593543950335", ~0u, ~0u, ~0u, 0},
        {"4294967296", 0, 1, 0, 0},
        {"18446744073709551616", 0, 0, 1, 0},
        {"-7.9228162514264337593543950335", ~0u, ~0u, ~0u, 0x80000000u | (28u << 16)},
    };
    for (const Case& c : cases) {
        uint32_t lo, mid, hi, flags;
        D(c.text).GetBits(lo, mid, hi, flags);
        EXPECT_EQ(lo, c.lo) << c.text;
        EXPECT_EQ(mid, c.mid) << c.text;
        EXPECT_EQ(hi, c.hi) << c.text;
        EXPECT_EQ(flags, c.flags) << c.text;
        // Comparing the texts also checks the scale, which comparing for equality would miss,
        // since 1.0 and 1.00 are equal.
        EXPECT_EQ(Decimal::FromBits(lo, mid, hi, flags).ToString(), D(c.text).ToString());
    }
    // A scale above 28 is refused, and so are stray flag bits: bit 0 here, bit 30 two lines on and
    // bit 24, just above the scale byte, in TryFromBits, which returns an empty optional where
    // FromBits throws.
    EXPECT_THROW(Decimal::FromBits(1, 0, 0, 29u << 16), std::invalid_argument);
    EXPECT_THROW(Decimal::FromBits(1, 0, 0, 1), std::invalid_argument);
    EXPECT_THROW(Decimal::FromBits(1, 0, 0, 0x40000000u), std::invalid_argument);
    EXPECT_FALSE(Decimal::TryFromBits(1, 0, 0, 0x01000000u).has_value());
    EXPECT_TRUE(Decimal::TryFromBits(1, 0, 0, 28u << 16).has_value());
}

TEST(DecimalFromBinary, FloatKeepsSevenSignificantDigits) {
    // The value is rounded to seven significant digits and trailing zeros after the point are
    // dropped. 16777216 becomes 1.677722 * 10^7 and so prints as 16777220. Anything too small for
    // 28 decimals becomes zero.
    const std::pair<float, const char*> cases[] = {
        {1.1f, "1.1"},
        {2.5f, "2.5"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {-1.25f, "-1.25"},
        {1.0f / 3.0f, "0.3333333"},
        {123456789.0f, "123456800"},
        {16777216.0f, "16777220"},
        {1e-28f, "0.0000000000000000000000000001"},
        {1e-30f, "0"},
        {-1e-30f, "0"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {100.0f, "100"},
        {0.015625f, "0.015625"},
        {7.9e28f, "79000000000000000000000000000"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Decimal::FromFloat(value).ToString(), expected) << value;
    }
    // ToString hides the sign of a zero, so the sign bit has to be checked separately.
    EXPECT_FALSE(Decimal::FromFloat(-1e-30f).IsNegative());
    EXPECT_EQ(Decimal::FromFloat(100.0f).Scale(), 0);
    // The largest Decimal is about 7.92e28, so 7.9e28 converts and 8e28 does not. NaN and infinity
    // raise the same exception type as a value that is too large.
    EXPECT_THROW(Decimal::FromFloat(8e28f), std::overflow_error);
    EXPECT_THROW(Decimal::FromFloat(std::numeric_limits<float>::quiet_NaN()), std::overflow_error);
    EXPECT_THROW(Decimal::FromFloat(std::numeric_limits<float>::infinity()), std::overflow_error);
}

TEST(DecimalFromBinary, DoubleKeepsFifteenSignificantDigits) {
    // Fifteen digits are few enough to hide binary noise: 0.1 + 0.2 is 0.30000000000000004 as a
    // double and comes out as 0.3. The digits before the point count too, so 123456789.123456789
    // keeps just six decimals.
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"},
        {1.1, "1.1"},
        {0.1 + 0.2, "0.3"},
        {0.3, "0.3"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789.123456789, "123456789.123457"},
        {1e20, "100000000000000000000"},
        {1e28, "10000000000000000000000000000"},
        {7.9e28, "79000000000000000000000000000"},
        {1e-28, "0.0000000000000000000000000001"},
        {1e-30, "0"},
        {12.5, "12.5"},
        {1234.5678, "1234.5678"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Decimal::FromDouble(value).ToString(), expected) << value;
    }
    EXPECT_THROW(Decimal::FromDouble(8e28), std::overflow_error);
    EXPECT_THROW(Decimal::FromDouble(std::nan("")), std::overflow_error);
    EXPECT_THROW(Decimal::FromDouble(-std::numeric_limits<double>::infinity()),
                 std::overflow_error);
}

TEST(DecimalToBinary, DoubleFloatAndInt64) {
    EXPECT_EQ(D("0.1").ToDouble(), 0.1);
    EXPECT_EQ(D("-0.5").ToDouble(), -0.5);
    EXPECT_EQ(D("12.34").ToFloat(), 12.34f);
    // Divided by the binary 10^28, which lands one step off the double nearest 1e-28.
    EXPECT_EQ(D("0.0000000000000000000000000001").ToDouble(), 1.0 / 1e28);
    EXPECT_EQ(Decimal::MaxValue().ToDouble(), 79228162514264337593543950335.0);
    // The conversion carries the sign of a negative zero across; comparing with 0.0 would not show
    // it, because -0.0 == 0.0.
    EXPECT_TRUE(std::signbit((-D("0.00")).ToDouble()));

    // The fraction is cut off toward zero, and the range applies to what is left. That is why
    // 9223372036854775807.9 still fits, while 9223372036854775808 fits only with a minus sign.
    EXPECT_EQ(D("2.9").ToInt64(), 2);
    EXPECT_EQ(D("-2.9").ToInt64(), -2);
    EXPECT_EQ(D("9223372036854775807.9").ToInt64(), INT64_MAX);
    EXPECT_EQ(D("-9223372036854775808").ToInt64(), INT64_MIN);
    EXPECT_THROW(D("9223372036854775808").ToInt64(), std::overflow_error);
    EXPECT_THROW(D("-9223372036854775809").ToInt64(), std::overflow_error);
    EXPECT_THROW(Decimal::MaxValue().ToInt64(), std::overflow_error);
}

TEST(DecimalHash, EqualValuesHashAlike) {
    const std::hash<Decimal> hash;
    // Equality ignores scale and the sign of zero, so the hash must ignore them as well. If it
    // used the stored words directly, 1.0 (10 at scale 1) and 1.00 (100 at scale 2) would hash
    // apart.
    EXPECT_EQ(hash(D("1.0")), hash(D("1.00")));
    EXPECT_EQ(hash(D("1")), hash(D("1.0000000000000000000000000000")));
    EXPECT_EQ(hash(D("0")), hash(-D("0.00")));
    // Unequal values may share a hash in general, so this checks that the sign of a nonzero value
    // takes part and is not a rule callers can build on.
    EXPECT_NE(hash(D("1.5")), hash(D("-1.5")));

    // Lookup needs the hash and operator== to agree: 12.5 must reach the bucket of the stored
    // 12.50 and then compare equal to it.
    std::unordered_set<Decimal> prices = {D("12.50"), D("3"), D("0.00")};
    EXPECT_EQ(prices.count(D("12.5")), 1u);
    EXPECT_EQ(prices.count(D("3.000")), 1u);
    EXPECT_EQ(prices.count(-Decimal(0)), 1u);
    EXPECT_EQ(prices.count(D("12.51")), 0u);
}
