// engine/text/Decimal.cpp
#include "engine/text/Decimal.h"

#include "engine/text/UInt192.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

namespace engine {

namespace {

using u128 = UInt192::U128;

// Largest mantissa, 79228162514264337593543950335 or 2^96 - 1. A value one above it still fits in
// 128 bits, so the code can increment first and compare afterwards.
constexpr u128 Max96 = (u128(1) << 96) - 1;

// Stops at 10^38 because 10^39 no longer fits in 128 bits. Indexes are not range checked, so
// callers keep them between 0 and 38.
constexpr std::array<u128, 39> Pow10 = [] {
    std::array<u128, 39> table{};
    table[0] = 1;
    for (std::size_t i = 1; i < table.size(); ++i) table[i] = table[i - 1] * 10;
    return table;
}();

// The same rounded binary constants the float conversions were defined with; the products they
// give decide which digits survive, so they must be these exact doubles.
constexpr std::array<double, 29> DoublePow10 = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14,
    1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28};

// Being noreturn lets ToInt64 end in this call without a return value.
[[noreturn]] void ThrowOverflow() {
    throw std::overflow_error("Decimal value out of range");
}

// Rounds value / 10^scale half to even at the largest scale <= 28 whose mantissa fits in 96
// bits. False when not even scale 0 fits.
bool FitTo96(UInt192 value, int scale, u128& mantissa, int& outScale) {
    // lastDigit is the digit removed most recently and sticky records whether a digit removed
    // before it was nonzero. Together they settle a tie exactly: dropping two digits from 1251
    // leaves 12 with lastDigit 5 and sticky set, so it rounds to 13, while 1250 is a true tie and
    // stays at the even 12.
    uint32_t lastDigit = 0;
    bool sticky = false;
    auto dropDigit = [&] {
        sticky = sticky || lastDigit != 0;
        lastDigit = value.DivSmall(10);
        --scale;
    };
    while (scale > Decimal::MaxScale) dropDigit();
    // With no fractional digit left to give up, the integer part itself is too large, and the
    // caller turns the false into an overflow error.
    while (!value.FitsIn96()) {
        if (scale == 0) return false;
        dropDigit();
    }
    // Runs at most twice. A carry to 2^96 drops its final 6 and rounds up once more, giving
    // 7922816251426433759354395034, which fits.
    while (lastDigit > 5 || (lastDigit == 5 && (sticky || value.IsOdd()))) {
        value.AddSmall(1);
        if (value.FitsIn96()) break;
        // Rounding carried to 2^96: one digit fewer, rounded afresh.
        if (scale == 0) return false;
        // Both must be cleared first, because dropDigit folds the old lastDigit into sticky and
        // the digits already rounded would count a second time.
        lastDigit = 0;
        sticky = false;
        dropDigit();
    }
    mantissa = value.Low96();
    outScale = scale;
    return true;
}

std::string DigitsOf(u128 value) {
    std::string digits;
    // The test comes last so that zero yields "0" and not an empty string. Digits come out lowest
    // first, hence the reversal.
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

// ToZero, Down and Up look at whether anything was cut off, and the latter two also at the sign;
// the other two compare the cut part with one half.
enum class RoundMode { ToEven, AwayFromZero, ToZero, Down, Up };

} // namespace

struct Decimal::Impl {
    static u128 Mantissa(const Decimal& d) {
        return (u128(d.hi_) << 64) | (u128(d.mid_) << 32) | u128(d.lo_);
    }

    // Checks nothing: mantissa bits above 96 are silently cut off and the scale goes into the
    // flags as given. Callers must pass a mantissa up to Max96 and a scale from 0 to 28.
    static Decimal Make(u128 mantissa, int scale, bool negative) {
        return Decimal(static_cast<uint32_t>(mantissa), static_cast<uint32_t>(mantissa >> 32),
                       static_cast<uint32_t>(mantissa >> 64),
                       (static_cast<uint32_t>(scale) << 16) | (negative ? SignMask : 0));
    }

    // Ignores both signs. The operand with fewer decimals is scaled up, so 1.5 against 1.25
    // becomes 150 against 125. The worst case, 2^96 * 10^28, stays below 2^190 and so fits in 192
    // bits.
    static int CompareMagnitude(const Decimal& a, const Decimal& b) {
        const int scale = std::max(a.Scale(), b.Scale());
        UInt192 x = UInt192::From(Mantissa(a));
        UInt192 y = UInt192::From(Mantissa(b));
        x.ScaleUp(scale - a.Scale());
        y.ScaleUp(scale - b.Scale());
        return x.Compare(y);
    }

    // Drops `digits` fractional digits; the sign bit stays, even on a zero result.
    static Decimal DropDigits(const Decimal& d, int digits, RoundMode mode) {
        // A request to keep as many decimals as there are, or more, returns the value unchanged;
        // no zeros are appended.
        if (digits <= 0) return d;
        const u128 power = Pow10[digits];
        const u128 mantissa = Mantissa(d);
        u128 q = mantissa / power;
        const u128 r = mantissa % power;
        bool up = false;
        switch (mode) {
        case RoundMode::ToEven:
            // An exact half goes up only from an odd quotient: 2.5 gives 2 and 3.5 gives 4. The
            // remainder is below 10^28, so doubling it cannot overflow.
            up = r * 2 > power || (r * 2 == power && (q & 1) != 0);
            break;
        case RoundMode::AwayFromZero:
            up = r * 2 >= power;
            break;
        case RoundMode::ToZero:
            break;
        case RoundMode::Down:
            // The quotient is a magnitude, so moving a negative value down means increasing it:
            // -1.5 has quotient 1 and remainder 5 and becomes -2.
            up = r != 0 && d.IsNegative();
            break;
        case RoundMode::Up:
            up = r != 0 && !d.IsNegative();
            break;
        }
        // Cannot leave 96 bits, since at least one digit has just been divided away.
        if (up) ++q;
        return Make(q, d.Scale() - digits, d.IsNegative());
    }
};

Decimal Decimal::FromBits(uint32_t lo, uint32_t mid, uint32_t hi, uint32_t flags) {
    const std::optional<Decimal> value = TryFromBits(lo, mid, hi, flags);
    if (!value) throw std::invalid_argument("Decimal flags hold bits other than sign and scale");
    return *value;
}

std::optional<Decimal> Decimal::TryFromBits(uint32_t lo, uint32_t mid, uint32_t hi,
                                            uint32_t flags) {
    if ((flags & ~(SignMask | ScaleMask)) != 0) return std::nullopt;
    if (((flags & ScaleMask) >> 16) > MaxScale) return std::nullopt;
    return Decimal(lo, mid, hi, flags);
}

void Decimal::GetBits(uint32_t& lo, uint32_t& mid, uint32_t& hi, uint32_t& flags) const {
    lo = lo_;
    mid = mid_;
    hi = hi_;
    flags = flags_;
}

Decimal Decimal::FromCents(int64_t cents) {
    // Negating in unsigned arithmetic keeps INT64_MIN defined, giving 2^63, where a signed
    // negation would overflow. For -1234 the magnitude is 1234 and the result -12.34.
    const uint64_t magnitude =
        cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    const uint32_t sign = cents < 0 ? 0x80000000u : 0u;
    return FromBits(static_cast<uint32_t>(magnitude), static_cast<uint32_t>(magnitude >> 32), 0,
                    sign | (2u << 16));
}

Decimal Decimal::FromFloat(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    // Chosen so that a normal value's magnitude lies in [2^(exp-1), 2^exp): 1.0 gives exp 1. Zero
    // and subnormals give -126 and leave at the next test.
    const int exp = static_cast<int>((bits >> 23) & 0xFF) - 126;
    // Magnitudes below 2^-95 round to zero even at scale 28; zero comes back unsigned, unscaled.
    if (exp < -94) return Decimal();
    if (exp > 96) ThrowOverflow(); // also NaN and infinities
    const bool negative = value < 0;
    double dbl = negative ? -double(value) : double(value);

    // Bring the value to a 7-digit integer; log10(2) * 2^16 ~ 19728.
    int power = 6 - ((exp * 19728) >> 16);
    // For 1.5, power is 6 and the product 1500000; stripping five zeros later leaves 15 at scale
    // 1. The cap at 28 means very small values end up with fewer than seven digits.
    if (power >= 0) {
        power = std::min(power, MaxScale);
        // The estimate depends only on the exponent, so power -1 covers 8388608 up to 16777216.
        // 9000000 already has seven digits and is left alone, while 12000000 must be divided by
        // 10.
        dbl *= DoublePow10[power];
    } else if (power != -1 || dbl >= 1e7) {
        dbl /= DoublePow10[-power];
    } else {
        power = 0;
    }
    // The estimate can also be one digit short: 0.6 becomes 600000 at power 6, so it moves on to
    // 6000000 at power 7.
    if (dbl < 1e6 && power < MaxScale) {
        dbl *= 10;
        ++power;
    }
    uint32_t mant = static_cast<uint32_t>(dbl);
    const double fraction = dbl - mant;
    if (fraction > 0.5 || (fraction == 0.5 && (mant & 1) != 0)) ++mant;
    // Reached by values just above the first cutoff, which still round to nothing at scale 28. The
    // sign is dropped here as well.
    if (mant == 0) return Decimal();

    // A negative power means digits were divided away, so zeros refill them at scale 0. The
    // largest case, 7922816 * 10^22, is still below 2^96.
    if (power < 0) return Impl::Make(u128(mant) * Pow10[-power], 0, negative);
    // Strip the zeros the scaling invented, but never below scale 0.
    for (int budget = std::min(power, 6); budget > 0 && mant % 10 == 0; --budget) {
        mant /= 10;
        --power;
    }
    return Impl::Make(mant, power, negative);
}

// Same steps as FromFloat with the wider exponent field and 15 digits kept. Digits past the
// fifteenth are rounded off, so 1.0 / 3 becomes 0.333333333333333.
Decimal Decimal::FromDouble(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const int exp = static_cast<int>((bits >> 52) & 0x7FF) - 1022;
    if (exp < -94) return Decimal();
    if (exp > 96) ThrowOverflow();
    const bool negative = value < 0;
    double dbl = negative ? -value : value;

    // Bring the value to a 15-digit integer.
    int power = 14 - ((exp * 19728) >> 16);
    if (power >= 0) {
        power = std::min(power, MaxScale);
        dbl *= DoublePow10[power];
    } else if (power != -1 || dbl >= 1e15) {
        dbl /= DoublePow10[-power];
    } else {
        power = 0;
    }
    if (dbl < 1e14 && power < MaxScale) {
        dbl *= 10;
        ++power;
    }
    uint64_t mant = static_cast<uint64_t>(dbl);
    const double fraction = dbl - static_cast<double>(mant);
    if (fraction > 0.5 || (fraction == 0.5 && (mant & 1) != 0)) ++mant;
    if (mant == 0) return Decimal();

    if (power < 0) return Impl::Make(u128(mant) * Pow10[-power], 0, negative);
    // 0.1 arrives here as 10^14 at power 15; removing 14 zeros leaves 1 at scale 1.
    for (int budget = std::min(power, 14); budget > 0 && mant % 10 == 0; --budget) {
        mant /= 10;
        --power;
    }
    return Impl::Make(mant, power, negative);
}

// Accepts an optional sign, digits and at most one point. Spaces, exponents and group separators
// give nullopt, as does an integer part that is too large, whereas surplus decimals are rounded.
std::optional<Decimal> Decimal::Parse(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    auto isDigit = [&](std::size_t k) {
        return k < text.size() && text[k] >= '0' && text[k] <= '9';
    };
    const std::size_t intBegin = i;
    while (isDigit(i)) ++i;
    const std::size_t intEnd = i;
    std::size_t fracBegin = i;
    std::size_t fracEnd = i;
    if (i < text.size() && text[i] == '.') {
        fracBegin = ++i;
        while (isDigit(i)) ++i;
        fracEnd = i;
    }
    // Either side of the point may be empty but not both: "5." and ".5" pass, while "", "-" and
    // "." fail.
    if (i != text.size() || (intBegin == intEnd && fracBegin == fracEnd)) return std::nullopt;

    // The whole integer part must fit; each fractional digit is kept while both 96 bits and
    // scale 28 allow, and the first one that does not decides the rounding.
    u128 mantissa = 0;
    for (std::size_t k = intBegin; k < intEnd; ++k) {
        mantissa = mantissa * 10 + static_cast<unsigned>(text[k] - '0');
        // Checking after each digit also keeps the 128-bit accumulator from wrapping, however long
        // the text is.
        if (mantissa > Max96) return std::nullopt;
    }
    int scale = 0;
    std::size_t k = fracBegin;
    for (; k < fracEnd && scale < MaxScale; ++k, ++scale) {
        const u128 next = mantissa * 10 + static_cast<unsigned>(text[k] - '0');
        // Leaves before storing, so k still points at the first unused digit and mantissa and
        // scale describe only the digits kept.
        if (next > Max96) break;
        mantissa = next;
    }
    if (k < fracEnd) {
        const int digit = text[k] - '0';
        const bool tail = std::any_of(text.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                                      text.begin() + static_cast<std::ptrdiff_t>(fracEnd),
                                      [](char c) { return c != '0'; });
        // A 5 followed by zeros alone is a tie and goes to the even mantissa; a later nonzero
        // digit makes it more than half.
        if (digit > 5 || (digit == 5 && (tail || (mantissa & 1) != 0))) {
            if (++mantissa > Max96) {
                // With no decimal to give up, rounding past the maximum fails:
                // 79228162514264337593543950335.5 is refused, while the same number ending in .4
                // rounds down and parses.
                if (scale == 0) return std::nullopt;
                mantissa = mantissa / 10 + 1; // 2^96 / 10 ends in .6
                --scale;
            }
        }
    }
    return Impl::Make(mantissa, scale, negative);
}

// Leaves out untouched when the text is refused.
bool Decimal::TryParse(std::string_view text, Decimal& out) {
    const std::optional<Decimal> value = Parse(text);
    if (value) out = *value;
    return value.has_value();
}

double Decimal::ToDouble() const {
    const uint64_t low64 = (uint64_t(mid_) << 32) | lo_;
    // The multiplier is 2^64, which puts the high word above the low 64 bits. Conversion, sum and
    // division each may round, so the result is not guaranteed to be the nearest double. A
    // negative zero comes out as -0.0.
    double dbl = (static_cast<double>(low64) + static_cast<double>(hi_) * 1.8446744073709552e19) /
                 DoublePow10[Scale()];
    return IsNegative() ? -dbl : dbl;
}

float Decimal::ToFloat() const {
    return static_cast<float>(ToDouble());
}

int64_t Decimal::ToInt64() const {
    // The fraction is cut towards zero before the range check, so -1.99 gives -1.
    const u128 magnitude = Impl::Mantissa(Truncate(*this));
    if (!IsNegative() && magnitude <= u128(INT64_MAX)) return static_cast<int64_t>(magnitude);
    // The negative side reaches one further, to 2^63. Negating as unsigned handles that magnitude,
    // which has no positive int64_t form.
    if (IsNegative() && magnitude <= u128(INT64_MAX) + 1)
        return static_cast<int64_t>(0 - static_cast<uint64_t>(magnitude));
    ThrowOverflow();
}

std::string Decimal::ToString() const {
    std::string text = DigitsOf(Impl::Mantissa(*this));
    const std::size_t scale = static_cast<std::size_t>(Scale());
    // Pads so that a digit stands before the point: mantissa 5 at scale 3 becomes "0005", then
    // "0.005". Trailing zeros of the scale are kept in the text.
    if (text.size() <= scale) text.insert(0, scale + 1 - text.size(), '0');
    if (scale > 0) text.insert(text.size() - scale, 1, '.');
    // A zero may carry the sign bit, for example after truncating -0.5; it prints without a minus.
    if (IsNegative() && !IsZero()) text.insert(0, 1, '-');
    return text;
}

Decimal Decimal::Truncate(const Decimal& value) {
    return Impl::DropDigits(value, value.Scale(), RoundMode::ToZero);
}

Decimal Decimal::Floor(const Decimal& value) {
    return Impl::DropDigits(value, value.Scale(), RoundMode::Down);
}

Decimal Decimal::Ceiling(const Decimal& value) {
    return Impl::DropDigits(value, value.Scale(), RoundMode::Up);
}

// Rounding 2.345 to two decimals gives 2.34 with ToEven and 2.35 otherwise. A value with fewer
// decimals than asked for keeps its scale.
Decimal Decimal::Round(const Decimal& value, int decimals, MidpointRounding mode) {
    if (decimals < 0 || decimals > MaxScale) throw std::out_of_range("Decimal::Round decimals");
    return Impl::DropDigits(value, value.Scale() - decimals,
                            mode == MidpointRounding::ToEven ? RoundMode::ToEven
                                                             : RoundMode::AwayFromZero);
}

Decimal Decimal::Abs(const Decimal& value) {
    return Decimal(value.lo_, value.mid_, value.hi_, value.flags_ & ~SignMask);
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
    const int signA = a.Sign();
    const int signB = b.Sign();
    if (signA != signB) return signA < signB ? -1 : 1;
    if (signA == 0) return 0;
    const int magnitude = Impl::CompareMagnitude(a, b);
    // Among negatives the larger magnitude is the smaller value, so the result flips.
    return signA < 0 ? -magnitude : magnitude;
}

std::size_t Decimal::Hash() const {
    // Zeros can differ in sign and scale yet compare equal, so they share one hash.
    if (IsZero()) return 0;
    u128 mantissa = Impl::Mantissa(*this);
    int scale = Scale();
    // Equal values must hash alike whatever their scale, so 1.50 (150 at scale 2) is reduced to 15
    // at scale 1 first. Without this, hashed containers would treat 1.5 and 1.50 as different
    // keys.
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    const uint64_t parts[3] = {static_cast<uint64_t>(mantissa),
                               static_cast<uint64_t>(mantissa >> 64),
                               (static_cast<uint64_t>(scale) << 1) | (IsNegative() ? 1u : 0u)};
    std::size_t h = 0;
    for (const uint64_t part : parts) h = h * 1099511628211ull ^ std::hash<uint64_t>{}(part);
    return h;
}

// Serves addition and subtraction: negateB flips the sign of b before anything else is decided.
Decimal Decimal::Add(const Decimal& a, const Decimal& b, bool negateB) {
    const bool negA = a.IsNegative();
    const bool negB = b.IsNegative() != negateB;
    const int scaleA = a.Scale();
    const int scaleB = b.Scale();
    // The operand with fewer decimals is the one scaled up; when it is zero the other comes back
    // untouched, scale and zero sign included.
    if (scaleA < scaleB && a.IsZero()) return Impl::Make(Impl::Mantissa(b), scaleB, negB);
    if (scaleB < scaleA && b.IsZero()) return Impl::Make(Impl::Mantissa(a), scaleA, negA);

    if (scaleA == scaleB) {
        // Same scale, the common case for money: plain 128-bit arithmetic unless the sum spills
        // past 96 bits. A difference that cancels out keeps the left operand's sign.
        const u128 x = Impl::Mantissa(a);
        const u128 y = Impl::Mantissa(b);
        if (negA != negB)
            return x >= y ? Impl::Make(x - y, scaleA, negA) : Impl::Make(y - x, scaleA, negB);
        // A larger sum falls through to the wide path, which gives up a decimal to make it fit, or
        // throws when the scale is already 0.
        if (x + y <= Max96) return Impl::Make(x + y, scaleA, negA);
    }

    const int scale = std::max(scaleA, scaleB);
    UInt192 x = UInt192::From(Impl::Mantissa(a));
    UInt192 y = UInt192::From(Impl::Mantissa(b));
    x.ScaleUp(scale - scaleA);
    y.ScaleUp(scale - scaleB);

    UInt192 sum;
    bool negative = negA;
    if (negA == negB) {
        sum = x;
        sum.Add(y);
    } else {
        // The scaled-up operand (the left one on equal scales) leads; a difference that cancels
        // out keeps its sign.
        const bool aLeads = scaleA <= scaleB;
        const UInt192& lead = aLeads ? x : y;
        const UInt192& other = aLeads ? y : x;
        const bool leadNegative = aLeads ? negA : negB;
        if (lead.Compare(other) >= 0) {
            sum = lead;
            sum.Sub(other);
            negative = leadNegative;
        } else {
            sum = other;
            sum.Sub(lead);
            negative = !leadNegative;
        }
    }
    u128 mantissa = 0;
    int outScale = 0;
    // The exact result is rounded once. At the maximum value, adding 0.4 rounds back to the
    // maximum, while adding 0.5 is a tie on an odd mantissa, carries to 2^96 and throws.
    if (!FitTo96(sum, scale, mantissa, outScale)) ThrowOverflow();
    return Impl::Make(mantissa, outScale, negative);
}

Decimal Decimal::Multiply(const Decimal& a, const Decimal& b) {
    const int scale = a.Scale() + b.Scale();
    const bool negative = a.IsNegative() != b.IsNegative();
    if ((a.hi_ | a.mid_ | b.hi_ | b.mid_) == 0) {
        // Both fit in 32 bits: the product keeps sign and scale even when it is zero, except that
        // past scale 47 it is known to round to an unsigned, unscaled zero.
        uint64_t product = uint64_t(a.lo_) * b.lo_;
        // A 64-bit product is below 1.85 * 10^19, so dropping 20 or more digits leaves less than
        // one half.
        if (scale > MaxScale + 19) return Decimal();
        if (scale > MaxScale) {
            const uint64_t power = static_cast<uint64_t>(Pow10[scale - MaxScale]);
            const uint64_t r = product % power;
            product /= power;
            // Comparing with half the power avoids doubling the remainder, which could overflow 64
            // bits when the power is 10^19. The power is even, so the half is exact.
            if (r > power / 2 || (r == power / 2 && (product & 1) != 0)) ++product;
            return Impl::Make(product, MaxScale, negative);
        }
        return Impl::Make(product, scale, negative);
    }
    const UInt192 product = UInt192::Multiply(Impl::Mantissa(a), Impl::Mantissa(b));
    // Unlike the 32-bit path, a zero here loses its sign and scale.
    if (product.IsZero()) return Decimal();
    u128 mantissa = 0;
    int outScale = 0;
    if (!FitTo96(product, scale, mantissa, outScale)) ThrowOverflow();
    return Impl::Make(mantissa, outScale, negative);
}

Decimal Decimal::Divide(const Decimal& a, const Decimal& b) {
    if (b.IsZero()) throw std::domain_error("Decimal division by zero");
    const u128 divisor = Impl::Mantissa(b);
    const bool negative = a.IsNegative() != b.IsNegative();
    // May be negative: 10 / 0.5 divides 10 by 5 at scale -1, and the exact branch turns the
    // quotient 2 into 20 at scale 0.
    int scale = a.Scale() - b.Scale();
    u128 quotient = Impl::Mantissa(a) / divisor;
    u128 remainder = Impl::Mantissa(a) % divisor;

    if (remainder == 0) {
        // Exact at the operands' own scales: kept as is, trailing zeros included (10.00 / 2 is
        // 5.00); a negative natural scale is brought up to 0.
        for (; scale < 0; ++scale) {
            quotient *= 10;
            if (quotient > Max96) ThrowOverflow();
        }
        return Impl::Make(quotient, scale, negative);
    }

    // Inexact: extend the quotient by as many digits as 96 bits and scale 28 allow, round the
    // rest half to even, then drop the trailing zeros the extension left.
    bool rounded = false;
    // Each pass appends up to nine digits by long division. 1 / 8 gets 125000000 in one pass, is
    // then exact, and loses six zeros at the end to give 0.125.
    while (scale < MaxScale && (remainder != 0 || scale < 0)) {
        // Once exact, only climb to scale 0.
        int step = std::min(9, remainder != 0 ? MaxScale - scale : -scale);
        while (step > 0 && quotient > Max96 / Pow10[step]) --step;
        // No further digit fits. A remainder is rounded after the loop, and a scale still below 0
        // is reported as overflow.
        if (step == 0) break;
        const u128 scaled = remainder * Pow10[step]; // < 2^126
        const u128 next = quotient * Pow10[step] + scaled / divisor;
        remainder = scaled % divisor;
        scale += step;
        // The step check bounds only the shifted quotient, so the new digits can still push the
        // sum just past the limit; removing one digit is enough.
        if (next > Max96) {
            // The last digit does not fit: round it off, with what is left as sticky bits.
            const unsigned digit = static_cast<unsigned>(next % 10);
            quotient = next / 10;
            --scale;
            if (digit > 5 || (digit == 5 && (remainder != 0 || (quotient & 1) != 0))) ++quotient;
            // The remainder has already counted in this rounding, and the block after the loop
            // would otherwise apply it again.
            rounded = true;
            break;
        }
        quotient = next;
    }
    if (!rounded && remainder != 0) {
        const u128 twice = remainder * 2;
        if (twice > divisor || (twice == divisor && (quotient & 1) != 0)) {
            if (++quotient > Max96) {
                quotient = quotient / 10 + 1; // 2^96 / 10 ends in .6
                --scale;
            }
        }
    }
    // A negative scale means the integer part needs more than 96 bits, and no decimals are left to
    // give up.
    if (scale < 0) ThrowOverflow();
    while (scale > 0 && quotient % 10 == 0) {
        quotient /= 10;
        --scale;
    }
    return Impl::Make(quotient, scale, negative);
}

Decimal Decimal::Remainder(const Decimal& a, const Decimal& b) {
    if (b.IsZero()) throw std::domain_error("Decimal division by zero");
    if (a.IsZero()) return a;
    const int magnitude = Impl::CompareMagnitude(a, b);
    // A dividend smaller than the divisor is its own remainder and keeps its own scale; the other
    // results take the larger scale of the two.
    if (magnitude < 0) return a;
    const int scale = std::max(a.Scale(), b.Scale());
    if (magnitude == 0) return Impl::Make(0, scale, a.IsNegative());

    const u128 x = Impl::Mantissa(a);
    const u128 y = Impl::Mantissa(b);
    u128 r = 0;
    // For 7.25 and 2 the divisor becomes 200, and 725 mod 200 is 125, so the result is 1.25.
    if (a.Scale() >= b.Scale()) {
        // |b| < |a|, so b at a's scale still fits.
        r = x % (y * Pow10[a.Scale() - b.Scale()]);
    } else {
        // (x * 10^k) mod y, a chunk of digits at a time; r < y < 2^96 keeps r * 10^9 in range.
        r = x % y;
        // For 7 and 0.30 the start is 7 mod 30, then 700 mod 30 gives 10, read at scale 2 as 0.10.
        // Reducing after each chunk leaves the final remainder unchanged.
        for (int k = b.Scale() - a.Scale(); k > 0; k -= 9) r = (r * Pow10[std::min(9, k)]) % y;
    }
    // The sign follows the dividend, also when the remainder is zero: -7.25 and 2 give -1.25.
    return Impl::Make(r, scale, a.IsNegative());
}

} // namespace engine
