// tests/engine/text/DecimalArithmeticTest.cpp
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/text/Decimal.h"

using engine::Decimal;
using engine::MidpointRounding;

namespace {

// A text that does not parse is recorded as a failure and replaced by Decimal(), so the calling
// test carries on.
Decimal D(std::string_view text) {
    const std::optional<Decimal> value = Decimal::Parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Decimal());
}

struct BinaryCase {
    const char* a;
    const char* b;
    const char* expected; // ToString of the result: digits and scale both matter
};

// The flags word holds the sign in bit 31 and the scale from bit 16, so -0.00 gives 0x80000000 |
// (2 << 16). ToString does not show the sign of a zero, so tests on signed zeros have to read the
// bits.
uint32_t FlagsOf(const Decimal& d) {
    uint32_t lo, mid, hi, flags;
    d.GetBits(lo, mid, hi, flags);
    return flags;
}

} // namespace

// The operand with fewer decimals is scaled up first: 1.50 + 1.5 becomes 150 + 150 = 300 at scale
// 2, hence 3.00. When a sum outgrows 96 bits, decimals are dropped and a tie goes to the even
// neighbour, so sums ending in 333.5 and 334.5 both end in 334.
TEST(DecimalArithmetic, AddAndSubtractKeepTheLargerScale) {
    const BinaryCase sums[] = {
        {"1.1", "2.22", "3.32"},
        {"1.50", "1.5", "3.00"},
        {"0.1", "0.2", "0.3"},
        {"1", "-1.00", "0.00"},
        {"-5", "2.5", "-2.5"},
        {"0", "1.500", "1.500"},
        {"0.000", "1.5", "1.500"},
        {"1", "0.0000000000000000000000000001", "1.0000000000000000000000000001"},
        // 10^29 + 1 at scale 28 does not fit: one digit goes, rounded half to even.
        {"10", "0.0000000000000000000000000001", "10.000000000000000000000000000"},
        {"10", "0.0000000000000000000000000005", "10.000000000000000000000000000"},
        {"10.000000000000000000000000001", "0.0000000000000000000000000005",
         "10.000000000000000000000000002"},
        {"79228162514264337593543950334", "0.5", "79228162514264337593543950334"},
        {"79228162514264337593543950333", "0.5", "79228162514264337593543950334"},
        {"79228162514264337593543950335", "0.4", "79228162514264337593543950335"},
        {"79228162514264337593543950335", "-0.5", "79228162514264337593543950334"},
        {"-79228162514264337593543950335", "79228162514264337593543950335", "0"},
    };
    for (const BinaryCase& c : sums) {
        EXPECT_EQ((D(c.a) + D(c.b)).ToString(), c.expected) << c.a << " + " << c.b;
        EXPECT_EQ((D(c.b) + D(c.a)).ToString(), c.expected) << c.b << " + " << c.a;
        EXPECT_EQ((D(c.a) - (-D(c.b))).ToString(), c.expected) << c.a << " - -" << c.b;
    }
    EXPECT_EQ((D("3.32") - D("1.1")).ToString(), "2.22");
    EXPECT_EQ((D("1.1") - D("3.32")).ToString(), "-2.22");
}

// The largest value is 2^96 - 1, which is odd, so a tie of 0.5 rounds away to 2^96 and no longer
// fits, while adding 0.4, as in the sums above, rounds back down. MinValue fails the same way on
// the negative side.
TEST(DecimalArithmetic, AddOverflowThrows) {
    EXPECT_THROW(Decimal::MaxValue() + Decimal(1), std::overflow_error);
    EXPECT_THROW(Decimal::MaxValue() + D("0.5"), std::overflow_error); // rounds up to 2^96
    EXPECT_THROW(Decimal::MinValue() - D("0.6"), std::overflow_error);
}

// A result of zero still has a sign bit. At equal scales it comes from the left operand: 1.5 +
// -1.5 is positive and -1.5 + 1.5 is negative.
TEST(DecimalArithmetic, CancellingSumsKeepTheLeadingOperandsSignBit) {
    constexpr uint32_t kNegative = 0x80000000u;
    EXPECT_EQ(FlagsOf(D("1.5") + D("-1.5")), 1u << 16);
    EXPECT_EQ(FlagsOf(D("-1.5") + D("1.5")), kNegative | (1u << 16));
    // With different scales the operand that was scaled up leads.
    EXPECT_EQ(FlagsOf(D("1.50") + D("-1.5")), kNegative | (2u << 16));
    EXPECT_EQ(FlagsOf(D("1.5") + D("-1.50")), 2u << 16);
    // A zero with fewer decimals hands back the other operand untouched.
    EXPECT_EQ(FlagsOf(Decimal(0) + (-D("0.00"))), kNegative | (2u << 16));
    EXPECT_EQ((D("1.5") + D("-1.5")).ToString(), "0.0");
}

// Coefficients multiply and scales add: 1.10 * 1.10 is 110 * 110 = 12100 at scale 4, or 1.2100.
// With 28 decimals as the limit, coefficients 5, 15 and 25 at scale 29 lose a digit and become 0,
// 2 and 2. Decimals also go when the digits outgrow 96 bits: the product near 62.77 keeps 27.
TEST(DecimalArithmetic, MultiplyAddsScalesAndRoundsHalfToEvenPast28) {
    const BinaryCase products[] = {
        {"0.1", "0.1", "0.01"},
        {"1.5", "2", "3.0"},
        {"1.10", "1.10", "1.2100"},
        {"-2.5", "4", "-10.0"},
        {"0.00000000000005", "0.00000000000001", "0.0000000000000000000000000005"},
        // Scale 29 products lose a digit, ties going to even.
        {"0.000000000000005", "0.00000000000001", "0.0000000000000000000000000000"},
        {"0.000000000000015", "0.00000000000001", "0.0000000000000000000000000002"},
        {"0.000000000000025", "0.00000000000001", "0.0000000000000000000000000002"},
        {"0.0000000000000001", "0.0000000000000001", "0.0000000000000000000000000000"},
        {"1.0000000000000000000000000001", "1.0000000000000000000000000001",
         "1.0000000000000000000000000002"},
        {"7.9228162514264337593543950335", "7.9228162514264337593543950335",
         "62.771017353866807638357894230"},
        {"79228162514264337593543950335", "0.1", "7922816251426433759354395033.5"},
        {"79228162514264337593543950335", "-1", "-79228162514264337593543950335"},
    };
    for (const BinaryCase& c : products) {
        EXPECT_EQ((D(c.a) * D(c.b)).ToString(), c.expected) << c.a << " * " << c.b;
        EXPECT_EQ((D(c.b) * D(c.a)).ToString(), c.expected) << c.b << " * " << c.a;
    }
    EXPECT_THROW(Decimal::MaxValue() * D("1.5"), std::overflow_error);
    EXPECT_THROW(Decimal::MaxValue() * Decimal::MaxValue(), std::overflow_error);
}

TEST(DecimalArithmetic, ZeroProductsFollowTheOperandWidths) {
    // Small operands keep the summed scale and the sign; a wide one yields a plain zero, as does
    // a scale past 47.
    EXPECT_EQ((D("0.00") * D("5")).ToString(), "0.00");
    EXPECT_EQ(FlagsOf(D("-1") * Decimal(0)), 0x80000000u);
    // 4294967296 is 2^32, the smallest value that needs more than 32 bits, and the two decimals of
    // 0.00 are lost with it.
    EXPECT_EQ((D("0.00") * D("4294967296")).ToString(), "0");
    EXPECT_EQ(FlagsOf(D("-0.00") * D("4294967296")), 0u);
    EXPECT_EQ(FlagsOf(D("0.0000000000000000000000001") * D("0.0000000000000000000000001")), 0u);
}

// The natural scale is the dividend's less the divisor's. 10.00 / 2 is 1000 / 2 = 500 at scale 2
// and stays 5.00; 1.00 / 8 is 100 / 8, which leaves a remainder, so digits are added until it ends
// as 0.125. Quotients that do not end are rounded at 28 decimals, or sooner if 96 bits run out, as
// 100 / 7 is at 27.
TEST(DecimalArithmetic, DivideGivesExactOrRoundedQuotientsWithoutSpareZeros) {
    // Halving the largest value gives 39614081257132168796771975167.5, a tie that rounds to the
    // even 168 at the end. A nonzero quotient too small for the 28th decimal becomes a plain 0
    // without decimals.
    const BinaryCase quotients[] = {
        {"1", "4", "0.25"},
        {"10", "2", "5"},
        {"2000", "100", "20"},
        {"10.00", "2", "5.00"}, // exact at the natural scale: kept as is
        {"1", "8", "0.125"},
        {"1.00", "8", "0.125"},
        {"10", "0.5", "20"},
        {"1000", "0.01", "100000"},
        {"7", "1.75", "4"},
        // Becomes exact only after climbing from a negative natural scale.
        {"70.58", "0.0000000000000000100", "7058000000000000000"},
        {"-37", "0.00000000000000002", "-1850000000000000000"},
        {"1", "3", "0.3333333333333333333333333333"},
        {"2", "3", "0.6666666666666666666666666667"},
        {"1", "7", "0.1428571428571428571428571429"},
        {"10", "7", "1.4285714285714285714285714286"},
        {"100", "7", "14.285714285714285714285714286"},
        {"1", "0.3", "3.3333333333333333333333333333"},
        {"-1", "3", "-0.3333333333333333333333333333"},
        {"1", "-8", "-0.125"},
        {"-2", "-3", "0.6666666666666666666666666667"},
        {"0", "5", "0"},
        {"0.00", "5", "0.00"},
        {"79228162514264337593543950335", "2", "39614081257132168796771975168"},
        {"79228162514264337593543950335", "79228162514264337593543950335", "1"},
        {"1", "79228162514264337593543950335", "0"},
        // A negative natural scale still ends at the finest scale that fits.
        {"0.1234", "0.0000000000000000000000000003", "411333333333333333333333333.33"},
        {"0.0000000000000000000000000001", "3", "0"},
        {"0.0000000000000000000000000002", "3", "0.0000000000000000000000000001"},
    };
    for (const BinaryCase& c : quotients) {
        EXPECT_EQ((D(c.a) / D(c.b)).ToString(), c.expected) << c.a << " / " << c.b;
    }
    // A zero divisor is a domain_error even when the dividend is zero too; overflow_error is for
    // quotients past the range, such as twice the largest value.
    EXPECT_THROW(Decimal(1) / Decimal(0), std::domain_error);
    EXPECT_THROW(D("0.00") / D("0.0"), std::domain_error);
    EXPECT_THROW(Decimal::MaxValue() / D("0.5"), std::overflow_error);
    EXPECT_THROW(Decimal::MaxValue() / D("0.1"), std::overflow_error);
}

// The scale is fixed at 2, so 1200 prints 12.00. The magnitude of INT64_MIN, 9223372036854775808,
// does not fit int64_t, so it cannot be had by negating the argument in that type.
TEST(DecimalArithmetic, FromCentsGivesMoneyWithTwoDecimals) {
    const std::pair<int64_t, const char*> cases[] = {
        {1250, "12.50"},
        {1200, "12.00"},
        {1234, "12.34"},
        {-5, "-0.05"},
        {0, "0.00"},
        {100, "1.00"},
        {INT64_MAX, "92233720368547758.07"},
        {INT64_MIN, "-92233720368547758.08"},
    };
    for (const auto& [cents, expected] : cases) {
        EXPECT_EQ(Decimal::FromCents(cents).ToString(), expected) << cents;
    }
}

// Both operands are brought to the larger scale: 7.3 % 0.25 is 730 % 25 = 5 at scale 2, or 0.05.
// The divisor's sign plays no part, so 10 % -3 is 1. The last two rows need a scaled dividend
// wider than 96 bits.
TEST(DecimalArithmetic, RemainderTakesTheDividendsSign) {
    const BinaryCase remainders[] = {
        {"10", "3", "1"},
        {"-10", "3", "-1"},
        {"10", "-3", "1"},
        {"5.5", "2", "1.5"},
        {"1", "2.00", "1"}, // smaller than the divisor: the dividend as is
        {"2.0", "2", "0.0"},
        {"7", "0.25", "0.00"},
        {"7.3", "0.25", "0.05"},
        {"0.00", "3", "0.00"},
        {"79228162514264337593543950335", "0.11", "0.08"},
        {"79228162514264337593543950335", "0.0000000000000000000000000011",
         "0.0000000000000000000000000008"},
    };
    for (const BinaryCase& c : remainders) {
        EXPECT_EQ((D(c.a) % D(c.b)).ToString(), c.expected) << c.a << " % " << c.b;
    }
    EXPECT_THROW(Decimal(1) % Decimal(0), std::domain_error);
}

// Floor goes down and Ceiling up whatever the sign, Truncate goes toward zero, and Round without a
// mode settles ties on the even digit: 2.5 gives 2 and 3.5 gives 4.
TEST(DecimalArithmetic, RoundingFamily) {
    struct Case {
        const char* value;
        const char* truncate;
        const char* floor;
        const char* ceiling;
        const char* round;
    };
    const Case cases[] = {
        {"2.7", "2", "2", "3", "3"}, {"-2.7", "-2", "-3", "-2", "-3"}, {"2.5", "2", "2", "3", "2"},
        {"3.5", "3", "3", "4", "4"}, {"-2.5", "-2", "-3", "-2", "-2"}, {"1.00", "1", "1", "1", "1"},
        {"5", "5", "5", "5", "5"},   {"-0.5", "0", "-1", "0", "0"},
    };
    for (const Case& c : cases) {
        const Decimal d = D(c.value);
        EXPECT_EQ(Decimal::Truncate(d).ToString(), c.truncate) << c.value;
        EXPECT_EQ(Decimal::Floor(d).ToString(), c.floor) << c.value;
        EXPECT_EQ(Decimal::Ceiling(d).ToString(), c.ceiling) << c.value;
        EXPECT_EQ(Decimal::Round(d).ToString(), c.round) << c.value;
    }
    EXPECT_TRUE(Decimal::Ceiling(D("-0.5")).IsNegative()); // sign bit survives the zero

    // 2.345 is 234.5 hundredths, a tie that goes to the even 234, and 2.355 goes to 236. 2.3451
    // lies past the middle, so it rounds up without a tie.
    EXPECT_EQ(Decimal::Round(D("2.345"), 2).ToString(), "2.34");
    EXPECT_EQ(Decimal::Round(D("2.355"), 2).ToString(), "2.36");
    EXPECT_EQ(Decimal::Round(D("2.3451"), 2).ToString(), "2.35");
    EXPECT_EQ(Decimal::Round(D("2.345"), 2, MidpointRounding::AwayFromZero).ToString(), "2.35");
    EXPECT_EQ(Decimal::Round(D("-2.345"), 2, MidpointRounding::AwayFromZero).ToString(), "-2.35");
    EXPECT_EQ(Decimal::Round(D("2.3449"), 2, MidpointRounding::AwayFromZero).ToString(), "2.34");
    EXPECT_EQ(Decimal::Round(D("1.5"), 2).ToString(), "1.5"); // never adds digits
    EXPECT_EQ(Decimal::Round(Decimal::MaxValue(), 0).ToString(), "79228162514264337593543950335");
    EXPECT_THROW(Decimal::Round(D("1.5"), 29), std::out_of_range);
    EXPECT_THROW(Decimal::Round(D("1.5"), -1), std::out_of_range);
}

TEST(DecimalArithmetic, ComparisonsIgnoreScaleAndZeroSign) {
    EXPECT_EQ(D("1.0"), D("1.00"));
    EXPECT_EQ(D("-0.00"), Decimal(0));
    EXPECT_LT(D("0.1"), D("0.11"));
    EXPECT_LT(D("-1"), D("-0.5"));
    EXPECT_LT(D("-0.0000000000000000000000000001"), D("-0"));
    // Both hold the same digits, at scale 0 and scale 28, so comparing the digits without the
    // scales would call them equal.
    EXPECT_GT(Decimal::MaxValue(), D("7.9228162514264337593543950335"));
    EXPECT_LT(Decimal::MinValue(), Decimal::MaxValue());
    EXPECT_TRUE((D("2.50") <=> D("2.5")) == 0);
    EXPECT_TRUE(D("2") >= D("1.99"));
    EXPECT_EQ(Decimal::Compare(D("3"), D("2.999")), 1);
    EXPECT_EQ(D("2.5") * 2, Decimal(5)); // integers convert implicitly
}

TEST(DecimalArithmetic, SignAbsNegate) {
    EXPECT_EQ(D("-2.5").Sign(), -1);
    // Sign() goes by the value, so a negative zero gives 0, while IsNegative() below reports the
    // sign bit of one as true.
    EXPECT_EQ(D("-0.0").Sign(), 0);
    EXPECT_EQ(D("0.1").Sign(), 1);
    EXPECT_EQ(Decimal::Abs(D("-2.50")).ToString(), "2.50");
    EXPECT_EQ((-D("2.50")).ToString(), "-2.50");
    EXPECT_TRUE((-Decimal(0)).IsNegative());
    EXPECT_TRUE(Decimal(0).IsZero());
    // The trailing zero counts, as parsing keeps the scale that was written.
    EXPECT_EQ(D("3.1250").Scale(), 4);
}
