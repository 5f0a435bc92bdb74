/*
 * Decodes UTF-8 one character at a time and names the fault when a sequence is broken. DecodeUtf8
 * classifies the first byte with LeadOf, adds the continuation bytes and lets IsScalar judge the
 * finished value. IsValidUtf8 repeats this until the text ends or a fault appears.
 */
#include "engine/text/Utf8.h"

#include <cstdint>

namespace engine {

namespace {

struct Lead {
    std::size_t length;     // of the whole character
    std::uint32_t bits;     // the payload of the lead byte
    std::uint32_t smallest; // anything below is an overlong form
};

bool LeadOf(unsigned char byte, Lead& lead) {
    if ((byte & 0xE0) == 0xC0)
        lead = {2, byte & 0x1Fu, 0x80};
    else if ((byte & 0xF0) == 0xE0)
        lead = {3, byte & 0x0Fu, 0x800};
    else if ((byte & 0xF8) == 0xF0)
        lead = {4, byte & 0x07u, 0x10000};
    else
        return false;
    return true;
}

// The lower limit depends on the sequence length: C0 80 decodes to 0, below the 0x80 a two-byte
// form must reach.
bool IsScalar(std::uint32_t cp, std::uint32_t smallest) {
    return cp >= smallest && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

} // namespace

Utf8Char DecodeUtf8(std::string_view text) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x80) return {first, 1, Utf8Fault::None};
    Lead lead{};
    if (!LeadOf(first, lead)) return {0xFFFD, 1, Utf8Fault::BadLead};
    std::uint32_t cp = lead.bits;
    for (std::size_t k = 1; k < lead.length; ++k) {
        if (k == text.size()) return {0xFFFD, k, Utf8Fault::Truncated};
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80) return {0xFFFD, k, Utf8Fault::BadContinuation};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
    }
    if (!IsScalar(cp, lead.smallest)) return {0xFFFD, lead.length, Utf8Fault::NotAScalar};
    return {cp, lead.length, Utf8Fault::None};
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = DecodeUtf8(text.substr(i));
        if (c.fault != Utf8Fault::None) return false;
        i += c.length;
    }
    return true;
}

} // namespace engine
