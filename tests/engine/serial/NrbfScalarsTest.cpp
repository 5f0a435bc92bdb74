/*
 * Checks the helpers that turn one Int32 or one string into a complete stream and back. Serialized
 * bytes are compared with streams spelled out by hand, then sent back through the matching reader.
 * Roots of the wrong shape must give FormatError or, from the Try variants, nullopt.
 */
#include "engine/serial/NrbfScalars.h"

#include "engine/serial/NrbfGraph.h"
#include "engine/serial/NrbfTestBytes.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine::nrbf {
namespace {

using test::Bytes;

TEST(NrbfScalars, Int32IsABoxedSystemInt32) {
    Bytes expected;
    expected.Header().U8(0x04).I32(1).Str("System.Int32").I32(1).Str("m_value");
    expected.Raw({0x00, 0x08}).I32(-7).End();
    EXPECT_EQ(SerializeInt32(-7), expected.data);

    for (const std::int32_t v : {0, 42, -1, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()})
        EXPECT_EQ(DeserializeInt32(SerializeInt32(v)), v);
}

TEST(NrbfScalars, StringIsALoneStringRecord) {
    Bytes expected;
    expected.Header().U8(0x06).I32(1).Str("abc").End();
    EXPECT_EQ(SerializeString("abc"), expected.data);
    // The last sample is 6 characters in 9 bytes of UTF-8, so its length prefix is 9.
    for (const char* s : {"", "abc", "caf\xC3\xA9 \xE2\x82\xAC"})
        EXPECT_EQ(DeserializeString(SerializeString(s)), s);
}

TEST(NrbfScalars, ARootOfAnotherTypeIsAnError) {
    const auto asString = SerializeString("42");
    const auto asInt = SerializeInt32(42);
    EXPECT_THROW(DeserializeInt32(asString), FormatError);
    EXPECT_THROW(DeserializeString(asInt), FormatError);
    EXPECT_EQ(TryDeserializeInt32(asString), std::nullopt);
    EXPECT_EQ(TryDeserializeString(asInt), std::nullopt);
    EXPECT_EQ(TryDeserializeInt32(asInt), 42);
    EXPECT_EQ(TryDeserializeString(asString), "42");

    // Same shape, wrong class or member type: still not a boxed Int32.
    Bytes int64;
    int64.Header().U8(0x04).I32(1).Str("System.Int64").I32(1).Str("m_value");
    int64.Raw({0x00, 0x09}).LE(42, 8).End();
    EXPECT_EQ(TryDeserializeInt32(int64.data), std::nullopt);
    Bytes wrongType;
    // Class name and value width match a boxed Int32; just the primitive type byte differs, 0x0F
    // for 0x08.
    wrongType.Header().U8(0x04).I32(1).Str("System.Int32").I32(1).Str("m_value");
    wrongType.Raw({0x00, 0x0F}).I32(42).End();
    EXPECT_EQ(TryDeserializeInt32(wrongType.data), std::nullopt);

    // Without its final message end byte the stream is damaged, which the Try variant also turns
    // into nullopt.
    std::vector<std::uint8_t> cut = asInt;
    cut.pop_back();
    EXPECT_EQ(TryDeserializeInt32(cut), std::nullopt);
}

} // namespace
} // namespace engine::nrbf
