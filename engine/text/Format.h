// engine/text/Format.h
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/Decimal.h"

namespace engine {

// The separators and designators a culture's texts use, with the values the original runtime
// reported on Linux for these locales.
struct Culture {
    std::string name; // "" for the invariant culture
    std::string decimalSeparator;
    std::string groupSeparator; // every 3 integer digits
    std::string negativeSign;
    std::string timeSeparator;
    std::string amDesignator;
    std::string pmDesignator;
    // The game's font has no infinity glyph, so every culture spells these out.
    std::string nanSymbol;
    std::string positiveInfinitySymbol;
    std::string negativeInfinitySymbol;

    static const Culture& Invariant();
    static const Culture& EnUS();
    static const Culture& DeDE(); // "1.234,50"
    static const Culture& FrFR(); // "1\u202F234,50" (narrow no-break space)
    // One of the cultures above by name ("", "en-US", "de-DE", "fr-FR"), or nullptr.
    static const Culture* Find(std::string_view name);

    // The culture texts are formatted in unless one is passed: the language setting, and the one
    // piece of process-wide mutable state in the engine. en-US until SetCurrent is called; set it
    // from the main thread (startup or the settings screen), not while other threads format.
    static const Culture& Current();
    static void SetCurrent(const Culture& culture);
};

// "N<decimals>": group separators, midpoints rounded away from zero. A decimal that rounds to
// zero prints unsigned ("0.00"); a double keeps its sign ("-0.00"), as the runtime does. Binary
// floats are rounded from their shortest round-trip digits, so 0.125 -> "0.13" and
// 2.675 -> "2.68", which is what the player would expect from the value shown elsewhere.
// NaN and infinities print the culture's symbols. decimals must be 0..99 (std::out_of_range).
std::string FormatN(const Decimal& value, int decimals,
                    const Culture& culture = Culture::Current());
std::string FormatN(double value, int decimals, const Culture& culture = Culture::Current());
std::string FormatN(float value, int decimals, const Culture& culture = Culture::Current());

// "F<decimals>": as FormatN without group separators.
std::string FormatF(const Decimal& value, int decimals,
                    const Culture& culture = Culture::Current());
std::string FormatF(double value, int decimals, const Culture& culture = Culture::Current());
std::string FormatF(float value, int decimals, const Culture& culture = Culture::Current());

// Integers format like their exact decimal value; these keep `FormatN(count, 0)` unambiguous.
template <std::integral T>
requires(!std::same_as<T, bool>) std::string
    FormatN(T value, int decimals, const Culture& culture = Culture::Current()) {
    return FormatN(Decimal(value), decimals, culture);
}
template <std::integral T>
requires(!std::same_as<T, bool>) std::string
    FormatF(T value, int decimals, const Culture& culture = Culture::Current()) {
    return FormatF(Decimal(value), decimals, culture);
}

// "D<digits>": at least `digits` digits, zero padded, the sign in front ("-007").
std::string FormatD(int64_t value, int digits, const Culture& culture = Culture::Current());
// The custom pattern "{0:00}" (with `digits` zeros); same output as FormatD for integers.
std::string FormatPadded(int value, int digits, const Culture& culture = Culture::Current());

// A time span from seconds, as the runtime builds it: seconds * 10^7 truncated to 100 ns ticks.
// NaN throws std::domain_error, spans beyond +-2^63 ticks throw std::overflow_error.
int64_t TicksFromSeconds(double totalSeconds);
// The span's TotalMinutes.
double TotalMinutes(double totalSeconds);
// The span pattern "mm\:ss": the minutes component (0..59, hours dropped) and the seconds, two
// digits each, no sign (a negative span shows its magnitude).
std::string FormatMinutesSeconds(double totalSeconds);

// The clock pattern "hh:mm tt": "08:05 AM", "12:00 PM", "12:30 AM". hour is 0..23 and minute
// 0..59, otherwise std::out_of_range.
std::string FormatTime12(int hour, int minute, const Culture& culture = Culture::Current());

// Plain ToString() of a number: shortest round-trip digits; scientific notation when the value
// needs more integer digits than max(its digit count, 7 for float / 15 for double), or when its
// first digit lies past the fourth decimal:
// 0.1f -> "0.1", 1e-5f -> "1E-05", 1234567f -> "1234567", 1e7f -> "1E+07", -0.0 -> "-0".
std::string FormatGeneral(float value, const Culture& culture = Culture::Current());
std::string FormatGeneral(double value, const Culture& culture = Culture::Current());
// Decimal's ToString() in a culture: every digit of the scale, no exponent.
std::string FormatGeneral(const Decimal& value, const Culture& culture = Culture::Current());

} // namespace engine
