// engine/text/Utf8.h
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

enum class Utf8Fault {
    None,
    BadLead,         // a byte no character starts with
    Truncated,       // the text ends inside the character
    BadContinuation, // a byte inside the character is not a continuation byte
    NotAScalar,      // an overlong form, a surrogate or a value past U+10FFFF
};

struct Utf8Char {
    char32_t codePoint = 0xFFFD; // U+FFFD unless the character is sound
    // Bytes read: the whole character, or those before the faulty byte (at least one), so a
    // reader that goes on decodes the faulty byte afresh.
    std::size_t length = 0;
    Utf8Fault fault = Utf8Fault::None;
};

// The character at the start of `text`, which is not empty. Text typed by the player, saved
// strings and file names all go through here, so they agree on what is valid.
Utf8Char DecodeUtf8(std::string_view text);

bool IsValidUtf8(std::string_view text);

} // namespace engine
