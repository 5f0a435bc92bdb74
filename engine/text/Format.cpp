// engine/text/Format.cpp
#include "engine/text/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace engine {

namespace {

Culture MakeCulture(std::string name, std::string decimalSeparator, std::string groupSeparator) {
    Culture c;
    c.name = std::move(name);
    c.decimalSeparator = std::move(decimalSeparator);
    c.groupSeparator = std::move(groupSeparator);
    c.negativeSign = "-";
    c.timeSeparator = ":";
    c.amDesignator = "AM";
    c.pmDesignator = "PM";
    c.nanSymbol = "NaN";
    c.positiveInfinitySymbol = "Infinity";
    c.negativeInfinitySymbol = "-Infinity";
    return c;
}

// Built on first use, so static initialisers elsewhere can format text before main runs. It holds
// a copy, which is why the culture given to SetCurrent need not outlive that call.
Culture& CurrentStorage() {
    static Culture current = Culture::EnUS();
    return current;
}

// A number as significant digits and the position of the decimal point: value = 0.d1d2... *
// 10^point. Zero has no digits.
struct DigitString {
    std::string digits;
    int point = 0;
    bool negative = false;
};

// Takes the digits from the printed text, so no mantissa arithmetic is needed. 12.50 gives "1250"
// with point 2, then loses its trailing zero. 0.05 gives "005" with point 1; dropping two leading
// zeros leaves "5" with point -1, that is 0.5 * 10^-1.
DigitString DigitsOf(const Decimal& value) {
    DigitString d;
    d.negative = value.IsNegative();
    const std::string text = value.ToString();
    // The text decides this, not the sign bit: a negative zero has the bit set but prints no sign,
    // and skipping a character would lose a digit.
    const std::size_t begin = text[0] == '-' ? 1 : 0;
    const std::size_t dot = text.find('.');
    const std::size_t intEnd = dot == std::string::npos ? text.size() : dot;
    d.digits = text.substr(begin, intEnd - begin);
    if (dot != std::string::npos) d.digits += text.substr(dot + 1);
    d.point = static_cast<int>(intEnd - begin);
    const std::size_t firstNonZero = d.digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) return DigitString{{}, 0, d.negative};
    d.digits.erase(0, firstNonZero);
    d.point -= static_cast<int>(firstNonZero);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return d;
}

// Shortest digits that read back to the same float or double.
template <class T>
DigitString ShortestDigitsOf(T value) {
    // to_chars without a precision gives the shortest form: 0.125 becomes "1.25e-01", so digits
    // "125", exponent -1 and point 0. T must be the caller's own type, as a float widened to
    // double would bring extra digits.
    DigitString d;
    d.negative = std::signbit(value);
    if (value == 0) return d;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value),
                                      std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    for (const char c : text.substr(0, e)) {
        if (c != '.') d.digits.push_back(c);
    }
    int exponent = 0;
    const std::string_view expText = text.substr(e + 1);
    // from_chars accepts a leading minus but not a plus, so the plus is skipped by hand.
    std::from_chars(expText.data() + (expText[0] == '+' ? 1 : 0), expText.data() + expText.size(),
                    exponent);
    d.point = exponent + 1;
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return d;
}

// Keeps `decimals` fractional digits, a dropped half or more rounding away from zero.
void RoundAwayFromZero(DigitString& d, int decimals, bool unsignedZero) {
    // Index of the first digit to drop. For 2.675 with two decimals, the digits are "2675", point
    // is 1 and keep is 3; the '5' there rounds "267" up to "268".
    const int keep = d.point + decimals;
    if (keep < static_cast<int>(d.digits.size())) {
        // A negative keep means that the first dropped place is a zero before the stored digits,
        // so the value is under half a unit and goes to zero: 0.004 with one decimal has point -2
        // and keep -1.
        const bool up = keep >= 0 && d.digits[static_cast<std::size_t>(keep)] >= '5';
        d.digits.resize(static_cast<std::size_t>(std::max(keep, 0)));
        if (up) {
            while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
            // Trailing nines are removed instead of turned into zeros, because missing digits read
            // as zero later. If nothing is left, the carry moved past the first digit: 9.99 with
            // one decimal becomes "1" with point 2, which is 10.
            if (d.digits.empty()) {
                d.digits = "1";
                ++d.point;
            } else {
                ++d.digits.back();
            }
        }
    }
    // For an empty string find_last_not_of returns npos, and npos + 1 wraps to 0, so the erase is
    // still valid.
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    if (d.digits.empty()) {
        d.point = 0;
        if (unsignedZero) d.negative = false;
    }
}

std::string Fixed(const DigitString& d, int decimals, bool grouped, const Culture& culture) {
    // Places on either side of the stored digits read as zero. This supplies the zeros after the
    // point in 0.05 (negative index) and the padding in 1200 or 2.50 (index past the end).
    auto digitAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(d.digits.size())
                   ? d.digits[static_cast<std::size_t>(index)]
                   : '0';
    };
    std::string out;
    if (d.negative) out += culture.negativeSign;
    if (d.point <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < d.point; ++i) {
            // d.point - i is the number of integer digits still to print. For 1234567 it is 6 at i
            // = 1 and 3 at i = 4, giving 1,234,567; i > 0 prevents a leading separator in 123456.
            if (grouped && i > 0 && (d.point - i) % 3 == 0) out += culture.groupSeparator;
            out += digitAt(i);
        }
    }
    if (decimals > 0) {
        out += culture.decimalSeparator;
        for (int i = 0; i < decimals; ++i) out += digitAt(d.point + i);
    }
    return out;
}

void CheckDecimals(int decimals) {
    if (decimals < 0 || decimals > 99) throw std::out_of_range("format precision must be 0..99");
}

template <class T>
std::string FormatBinaryFixed(T value, int decimals, bool grouped, const Culture& culture) {
    // Checked before the NaN and infinity exits, so a bad precision throws whatever the value is.
    CheckDecimals(decimals);
    if (std::isnan(value)) return culture.nanSymbol;
    if (std::isinf(value))
        return value > 0 ? culture.positiveInfinitySymbol : culture.negativeInfinitySymbol;
    DigitString d = ShortestDigitsOf(value);
    RoundAwayFromZero(d, decimals, false);
    return Fixed(d, decimals, grouped, culture);
}

std::string FormatDecimalFixed(const Decimal& value, int decimals, bool grouped,
                               const Culture& culture) {
    CheckDecimals(decimals);
    DigitString d = DigitsOf(value);
    RoundAwayFromZero(d, decimals, true);
    return Fixed(d, decimals, grouped, culture);
}

template <class T>
std::string FormatBinaryGeneral(T value, int precision, const Culture& culture) {
    if (std::isnan(value)) return culture.nanSymbol;
    if (std::isinf(value))
        return value > 0 ? culture.positiveInfinitySymbol : culture.negativeInfinitySymbol;
    const DigitString d = ShortestDigitsOf(value);
    // A value whose own digits outnumber the precision still prints in full: 16777216f has 8
    // digits and point 8, so it stays plain, while 1e7f has one digit and point 8, over the limit
    // of 7.
    const int maxDigits = std::max(static_cast<int>(d.digits.size()), precision);
    const bool scientific = !d.digits.empty() && (d.point > maxDigits || d.point < -3);
    // Counts down to zero while integer digits are written; if it starts negative, it counts up
    // through the zeros after the separator. Scientific form puts one digit in front.
    int point = scientific ? 1 : d.point;

    std::string out;
    if (d.negative) out += culture.negativeSign;
    std::size_t next = 0;
    if (point > 0) {
        for (; point > 0; --point) out += next < d.digits.size() ? d.digits[next++] : '0';
    } else {
        out += '0';
    }
    // The separator appears only if fractional digits follow. 0.001 has digits "1" and point -2,
    // so two zeros are written before the digit.
    if (next < d.digits.size() || point < 0) {
        out += culture.decimalSeparator;
        for (; point < 0; ++point) out += '0';
        out.append(d.digits, next);
    }
    if (scientific) {
        // d.point counts the digits left of the decimal point, one more than the exponent: 1e7 has
        // point 8 and prints E+07.
        const int exponent = d.point - 1;
        out += 'E';
        out += exponent < 0 ? culture.negativeSign : std::string("+");
        out += fmt::format("{:02}", std::abs(exponent));
    }
    return out;
}

} // namespace

const Culture& Culture::Invariant() {
    static const Culture culture = MakeCulture("", ".", ",");
    return culture;
}

const Culture& Culture::EnUS() {
    static const Culture culture = MakeCulture("en-US", ".", ",");
    return culture;
}

const Culture& Culture::DeDE() {
    static const Culture culture = MakeCulture("de-DE", ",", ".");
    return culture;
}

const Culture& Culture::FrFR() {
    static const Culture culture = MakeCulture("fr-FR", ",", "\u202F");
    return culture;
}

// The match is exact, including case. The result points to a static object, so it may be kept.
const Culture* Culture::Find(std::string_view name) {
    for (const Culture* culture : {&Invariant(), &EnUS(), &DeDE(), &FrFR()}) {
        if (culture->name == name) return culture;
    }
    return nullptr;
}

// The reference is to the shared object itself, so one that is held shows the new values after
// SetCurrent.
const Culture& Culture::Current() {
    return CurrentStorage();
}

void Culture::SetCurrent(const Culture& culture) {
    CurrentStorage() = culture;
}

std::string FormatN(const Decimal& value, int decimals, const Culture& culture) {
    return FormatDecimalFixed(value, decimals, true, culture);
}

std::string FormatN(double value, int decimals, const Culture& culture) {
    return FormatBinaryFixed(value, decimals, true, culture);
}

std::string FormatN(float value, int decimals, const Culture& culture) {
    return FormatBinaryFixed(value, decimals, true, culture);
}

std::string FormatF(const Decimal& value, int decimals, const Culture& culture) {
    return FormatDecimalFixed(value, decimals, false, culture);
}

std::string FormatF(double value, int decimals, const Culture& culture) {
    return FormatBinaryFixed(value, decimals, false, culture);
}

std::string FormatF(float value, int decimals, const Culture& culture) {
    return FormatBinaryFixed(value, decimals, false, culture);
}

std::string FormatD(int64_t value, int digits, const Culture& culture) {
    // Negated as unsigned because INT64_MIN has no positive int64_t counterpart; this yields 2^63
    // correctly.
    const uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string out = value < 0 ? culture.negativeSign : std::string();
    // The width covers the magnitude only, so the sign comes on top of it. A digits value of zero
    // or less acts as 1.
    out += fmt::format("{:0{}}", magnitude, std::max(digits, 1));
    return out;
}

std::string FormatPadded(int value, int digits, const Culture& culture) {
    return FormatD(value, digits, culture);
}

int64_t TicksFromSeconds(double totalSeconds) {
    // NaN must be caught first: it would pass both range comparisons below and reach the integer
    // cast, where its result is undefined.
    if (std::isnan(totalSeconds)) throw std::domain_error("time span from NaN seconds");
    const double ticks = totalSeconds * 10000000.0;
    constexpr double TwoTo63 = 9223372036854775808.0;
    if (ticks > TwoTo63 || ticks < -TwoTo63) throw std::overflow_error("time span too long");
    // 2^63 is one more than int64_t can hold, so it is clamped before the cast. -2^63 fits and
    // needs no such case.
    if (ticks == TwoTo63) return INT64_MAX;
    return static_cast<int64_t>(ticks);
}

double TotalMinutes(double totalSeconds) {
    // Goes through ticks so that fractions below 100 ns are cut off first. 90 seconds are
    // 900000000 ticks, or 1.5 minutes.
    return static_cast<double>(TicksFromSeconds(totalSeconds)) / 600000000.0;
}

std::string FormatMinutesSeconds(double totalSeconds) {
    constexpr int64_t TicksPerSecond = 10000000;
    constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    constexpr int64_t TicksPerDay = 24 * 60 * TicksPerMinute;
    const int64_t ticks = TicksFromSeconds(totalSeconds);
    // Dropping whole days changes neither minutes nor seconds, and leaves a value small enough to
    // negate even when ticks is INT64_MIN. 3725.9 seconds are 62 whole minutes and 5 seconds,
    // shown as "02:05".
    int64_t time = ticks % TicksPerDay;
    if (time < 0) time = -time;
    const int64_t minutes = time / TicksPerMinute % 60;
    const int64_t seconds = time / TicksPerSecond % 60;
    return fmt::format("{:02}:{:02}", minutes, seconds);
}

std::string FormatTime12(int hour, int minute, const Culture& culture) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        throw std::out_of_range("time of day out of range");
    // Hours 0 and 12 both show as 12; 13 shows as 01.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return fmt::format("{:02}{}{:02} {}", hour12, culture.timeSeparator, minute,
                       hour < 12 ? culture.amDesignator : culture.pmDesignator);
}

std::string FormatGeneral(float value, const Culture& culture) {
    return FormatBinaryGeneral(value, 7, culture);
}

std::string FormatGeneral(double value, const Culture& culture) {
    return FormatBinaryGeneral(value, 15, culture);
}

std::string FormatGeneral(const Decimal& value, const Culture& culture) {
    // Swaps symbols in a single pass over the invariant text, so a separator just inserted is not
    // replaced again, and symbols longer than one byte work.
    std::string text = value.ToString();
    std::string out;
    for (const char c : text) {
        if (c == '-')
            out += culture.negativeSign;
        else if (c == '.')
            out += culture.decimalSeparator;
        else
            out += c;
    }
    return out;
}

} // namespace engine
