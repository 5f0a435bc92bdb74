// engine/text/UInt192.h
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace engine {

// Unsigned integer wide enough for a 96x96-bit product or a 96-bit mantissa scaled by 10^28.
struct UInt192 {
    using U128 = unsigned __int128;
    static constexpr int Limbs = 6;
    // Base 2^32 digits, least significant first. Arithmetic wraps at 192 bits without notice, so
    // callers must keep results in range.
    std::array<uint32_t, Limbs> limb{};

    static UInt192 From(U128 value) {
        UInt192 w;
        for (int i = 0; i < 4; ++i) w.limb[i] = static_cast<uint32_t>(value >> (32 * i));
        return w;
    }

    bool IsZero() const {
        return std::all_of(limb.begin(), limb.end(), [](uint32_t v) { return v == 0; });
    }
    bool FitsIn96() const { return limb[3] == 0 && limb[4] == 0 && limb[5] == 0; }
    bool IsOdd() const { return (limb[0] & 1) != 0; }
    // Drops the upper three limbs; the value is complete only if FitsIn96() holds.
    U128 Low96() const { return (U128(limb[2]) << 64) | (U128(limb[1]) << 32) | U128(limb[0]); }

    void MulSmall(uint32_t factor) {
        uint64_t carry = 0;
        for (uint32_t& v : limb) {
            // Cannot overflow: the largest product plus the largest carry is (2^32 - 1) * 2^32,
            // below 2^64.
            const uint64_t t = uint64_t(v) * factor + carry;
            v = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
    }
    // Multiplies by 10^digits.
    void ScaleUp(int digits) {
        constexpr std::array<uint32_t, 10> Pow10 = {
            1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
        // Steps of nine because 10^9 is the largest power of ten that fits in 32 bits. 28 digits
        // take three steps of 10^9 and one of 10. Zero or negative digits change nothing.
        for (; digits > 0; digits -= 9) MulSmall(Pow10[std::min(9, digits)]);
    }
    void AddSmall(uint32_t value) {
        uint64_t carry = value;
        for (uint32_t& v : limb) {
            if (carry == 0) break;
            const uint64_t t = uint64_t(v) + carry;
            v = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
    }
    // Returns the remainder.
    uint32_t DivSmall(uint32_t divisor) {
        uint64_t rem = 0;
        for (int i = Limbs - 1; i >= 0; --i) {
            // Long division from the top limb down. rem is always less than divisor, so each
            // quotient fits in 32 bits. The divisor must not be zero.
            const uint64_t t = (rem << 32) | limb[i];
            limb[i] = static_cast<uint32_t>(t / divisor);
            rem = t % divisor;
        }
        return static_cast<uint32_t>(rem);
    }
    void Add(const UInt192& other) {
        uint64_t carry = 0;
        for (int i = 0; i < Limbs; ++i) {
            const uint64_t t = uint64_t(limb[i]) + other.limb[i] + carry;
            limb[i] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
    }
    // Requires *this >= other.
    void Sub(const UInt192& other) {
        int64_t borrow = 0;
        for (int i = 0; i < Limbs; ++i) {
            // Signed 64-bit arithmetic lets a borrow show as a negative t; the cast then wraps it
            // to the right limb. 0 - 1 stores 0xFFFFFFFF and borrows 1.
            const int64_t t = int64_t(limb[i]) - other.limb[i] - borrow;
            limb[i] = static_cast<uint32_t>(t);
            borrow = t < 0 ? 1 : 0;
        }
    }
    int Compare(const UInt192& other) const {
        for (int i = Limbs - 1; i >= 0; --i) {
            if (limb[i] != other.limb[i]) return limb[i] < other.limb[i] ? -1 : 1;
        }
        return 0;
    }

    // Schoolbook multiplication of three limbs by three. Bits of a and b above the lowest 96 are
    // ignored.
    static UInt192 Multiply(U128 a, U128 b) {
        const std::array<uint32_t, 3> x = {uint32_t(a), uint32_t(a >> 32), uint32_t(a >> 64)};
        const std::array<uint32_t, 3> y = {uint32_t(b), uint32_t(b >> 32), uint32_t(b >> 64)};
        UInt192 w;
        for (int i = 0; i < 3; ++i) {
            uint64_t carry = 0;
            for (int j = 0; j < 3; ++j) {
                // Product, stored limb and carry together reach at most 2^64 - 1, so the sum just
                // fits.
                const uint64_t t = uint64_t(x[i]) * y[j] + w.limb[i + j] + carry;
                w.limb[i + j] = static_cast<uint32_t>(t);
                carry = t >> 32;
            }
            // No earlier row has written this limb, so the carry is assigned, not added.
            w.limb[i + 3] = static_cast<uint32_t>(carry);
        }
        return w;
    }
};

} // namespace engine
