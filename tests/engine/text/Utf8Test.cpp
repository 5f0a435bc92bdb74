// tests/engine/text/Utf8Test.cpp
#include <string_view>

#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

using engine::DecodeUtf8;
using engine::Utf8Fault;

TEST(Utf8, DecodesOneCharacterAndSaysHowFarItRead) {
    struct Case {
        std::string_view bytes;
        char32_t codePoint;
        // Bytes consumed, which is where the next decode starts. It is at least 1 in these rows
        // even on a fault, so a loop over the text moves on.
        std::size_t length;
        Utf8Fault fault;
    };
    // A fault yields U+FFFD, and the fault field tells it from a real U+FFFD in the text. A bad
    // continuation uses up just the bytes before it, while a complete but forbidden sequence is
    // consumed whole.
    const Case cases[] = {
        {"A", U'A', 1, Utf8Fault::None},
        {"\xC3\xA9x", U'\u00E9', 2, Utf8Fault::None},            // é
        {"\xE2\x82\xAC", U'\u20AC', 3, Utf8Fault::None},         // €
        {"\xF0\x9F\x9B\x92", U'\U0001F6D2', 4, Utf8Fault::None}, // a cart, past the BMP
        {"\x80", 0xFFFD, 1, Utf8Fault::BadLead},                 // a lone continuation
        {"\xFF", 0xFFFD, 1, Utf8Fault::BadLead},
        {"\xE2\x82", 0xFFFD, 2, Utf8Fault::Truncated},
        {"\xE2"
         "A",
         0xFFFD, 1, Utf8Fault::BadContinuation},                // 'A' is read afresh
        {"\xC0\xAF", 0xFFFD, 2, Utf8Fault::NotAScalar},         // overlong '/'
        {"\xED\xA0\x80", 0xFFFD, 3, Utf8Fault::NotAScalar},     // a surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 4, Utf8Fault::NotAScalar}, // past U+10FFFF
    };
    for (const auto& c : cases) {
        const auto decoded = DecodeUtf8(c.bytes);
        // PrintToString escapes the bytes, since invalid UTF-8 could garble the failure message.
        EXPECT_EQ(decoded.codePoint, c.codePoint) << testing::PrintToString(c.bytes);
        EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(c.bytes);
        EXPECT_EQ(decoded.fault, c.fault) << testing::PrintToString(c.bytes);
    }
}

TEST(Utf8, ValidTextHasNoFaultAnywhere) {
    EXPECT_TRUE(engine::IsValidUtf8(""));
    EXPECT_TRUE(engine::IsValidUtf8("Caf\xC3\xA9 \xE2\x82\xAC"
                                    "5"));
    // The text ends right after a lead byte that still needs one continuation byte, so a fault at
    // the very end counts too.
    EXPECT_FALSE(engine::IsValidUtf8("Caf\xC3"));
    EXPECT_FALSE(engine::IsValidUtf8("ok\xED\xA0\x80"));
}
