// engine/text/Decimal.h
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class MidpointRounding { ToEven, AwayFromZero };

// The game's money type: a 96-bit unsigned mantissa, a sign and a power-of-ten scale 0..28.
// Every operation rounds, keeps or drops scale exactly as the runtime that wrote the original
// save files did, because those files store the four raw words and old saves must load to the
// same value, print the same text and keep summing to the same cents.
//
// Operations whose result cannot be represented at scale 0 throw std::overflow_error; the game's
// amounts stay many orders of magnitude below that. Dividing by zero throws std::domain_error.
class Decimal {
public:
    static constexpr int MaxScale = 28;

    constexpr Decimal() = default;

    // Implicit like the runtime's int-to-money conversion, so `price * 3` reads naturally.
    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr Decimal(T value) {
        uint64_t magnitude = static_cast<uint64_t>(value);
        if constexpr (std::is_signed_v<T>) {
            if (value < 0) {
                magnitude = 0 - magnitude;
                flags_ = SignMask;
            }
        }
        lo_ = static_cast<uint32_t>(magnitude);
        mid_ = static_cast<uint32_t>(magnitude >> 32);
    }

    // The raw words as stored in save files. flags = scale << 16 | sign << 31; any other bit set,
    // or a scale above 28, makes FromBits throw std::invalid_argument (TryFromBits returns
    // nullopt).
    static Decimal FromBits(uint32_t lo, uint32_t mid, uint32_t hi, uint32_t flags);
    static std::optional<Decimal> TryFromBits(uint32_t lo, uint32_t mid, uint32_t hi,
                                              uint32_t flags);
    void GetBits(uint32_t& lo, uint32_t& mid, uint32_t& hi, uint32_t& flags) const;

    // Whole cents as money with two decimals: 1250 becomes 12.50, 1200 becomes 12.00.
    // Prices keep that scale through arithmetic and the save file.
    static Decimal FromCents(int64_t cents);

    // Conversions from binary floats keep 7 (float) or 15 (double) significant digits so that
    // 1.1f becomes exactly 1.1. NaN, infinities and magnitudes of 2^96 or more throw
    // std::overflow_error; magnitudes too small for scale 28 become zero.
    static Decimal FromFloat(float value);
    static Decimal FromDouble(double value);

    // Strict invariant text: [+|-] digits [. digits], where either side of the point may be
    // empty but not both ("1." and ".5" are accepted like the runtime's number parser does).
    // No whitespace, group separators or exponents. Trailing zeros are kept as scale; digits
    // beyond what fits are rounded half to even. Out-of-range values give nullopt.
    static std::optional<Decimal> Parse(std::string_view text);
    static bool TryParse(std::string_view text, Decimal& out);

    static constexpr Decimal MaxValue() { return Decimal(~0u, ~0u, ~0u, 0); }
    static constexpr Decimal MinValue() { return Decimal(~0u, ~0u, ~0u, SignMask); }

    float ToFloat() const;
    double ToDouble() const;
    // Truncates toward zero; throws std::overflow_error when the integer part does not fit.
    int64_t ToInt64() const;

    // Invariant text keeping the scale: "12.50", "2000", "-0.5"; zero never prints a sign.
    std::string ToString() const;

    int Scale() const { return static_cast<int>((flags_ >> 16) & 0xFF); }
    bool IsZero() const { return (lo_ | mid_ | hi_) == 0; }
    // The sign bit; a negative zero (e.g. -1 * 0) has it set but compares equal to zero.
    bool IsNegative() const { return (flags_ & SignMask) != 0; }
    int Sign() const { return IsZero() ? 0 : (IsNegative() ? -1 : 1); }

    // These drop fractional digits; the sign bit is kept even when the result is zero.
    static Decimal Truncate(const Decimal& value);
    static Decimal Floor(const Decimal& value);
    static Decimal Ceiling(const Decimal& value);
    // Only ever removes digits: a value with fewer than `decimals` digits is returned as is.
    // Throws std::out_of_range unless 0 <= decimals <= 28.
    static Decimal Round(const Decimal& value, int decimals = 0,
                         MidpointRounding mode = MidpointRounding::ToEven);
    static Decimal Abs(const Decimal& value);

    // -1 / 0 / 1 by value: 1.0 and 1.00 are equal, so are 0 and -0.
    static int Compare(const Decimal& a, const Decimal& b);
    // Consistent with ==: equal values hash alike whatever their scale or zero sign.
    std::size_t Hash() const;

    Decimal operator+() const { return *this; }
    Decimal operator-() const { return Decimal(lo_, mid_, hi_, flags_ ^ SignMask); }

    friend Decimal operator+(const Decimal& a, const Decimal& b) { return Add(a, b, false); }
    friend Decimal operator-(const Decimal& a, const Decimal& b) { return Add(a, b, true); }
    friend Decimal operator*(const Decimal& a, const Decimal& b) { return Multiply(a, b); }
    friend Decimal operator/(const Decimal& a, const Decimal& b) { return Divide(a, b); }
    // Sign of the dividend, like the runtime's remainder.
    friend Decimal operator%(const Decimal& a, const Decimal& b) { return Remainder(a, b); }

    Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
    Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
    Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
    Decimal& operator/=(const Decimal& b) { return *this = *this / b; }
    Decimal& operator%=(const Decimal& b) { return *this = *this % b; }

    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend std::weak_ordering operator<=>(const Decimal& a, const Decimal& b) {
        const int c = Compare(a, b);
        return c < 0 ? std::weak_ordering::less
                     : (c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
    }

private:
    static constexpr uint32_t SignMask = 0x80000000u;
    static constexpr uint32_t ScaleMask = 0x00FF0000u;

    constexpr Decimal(uint32_t lo, uint32_t mid, uint32_t hi, uint32_t flags)
        : lo_(lo), mid_(mid), hi_(hi), flags_(flags) {}

    static Decimal Add(const Decimal& a, const Decimal& b, bool negateB);
    static Decimal Multiply(const Decimal& a, const Decimal& b);
    static Decimal Divide(const Decimal& a, const Decimal& b);
    static Decimal Remainder(const Decimal& a, const Decimal& b);

    struct Impl; // the arithmetic helpers in Decimal.cpp

    uint32_t lo_ = 0;
    uint32_t mid_ = 0;
    uint32_t hi_ = 0;
    uint32_t flags_ = 0;
};

} // namespace engine

template <>
struct std::hash<engine::Decimal> {
    std::size_t operator()(const engine::Decimal& value) const noexcept { return value.Hash(); }
};
