// Our save writer and reader against the runtime's own binary formatter, scenario by scenario.
// The runtime names the set's library with System.Core's usual public key token, our writer with
// the token the save format fixes; that one substitution aside, the files must be identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "game/Data/SaveSchema.h"
#include "game/Data/SaveSystem.h"
#include "tests/peer/PeerDump.h"
#include "tests/peer/PeerScenarios.h"
#include "tests/peer/RuntimePeer.h"

using namespace Veltrane::Marlowick;
using namespace Veltrane::Marlowick::peer;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrototypeLibrary =
    "MarlowickPrototype, Version=0.9.1.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kRuntimeSetLibrary =
    "System.Core, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Replaces the set's library name as the runtime writes it with ours; both have the same length,
// so no length prefix changes. Returns how many it replaced: one, since GameData's class record
// declares the set's library even when the set itself is null.
int SubstituteSetLibrary(std::vector<std::uint8_t>& bytes) {
    static_assert(kRuntimeSetLibrary.size() == SaveSchema::kSetLibrary.size());
    int count = 0;
    auto at = bytes.begin();
    for (;;) {
        at = std::search(at, bytes.end(), kRuntimeSetLibrary.begin(), kRuntimeSetLibrary.end());
        if (at == bytes.end()) return count;
        at = std::copy(SaveSchema::kSetLibrary.begin(), SaveSchema::kSetLibrary.end(), at);
        ++count;
    }
}

std::string Hex(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t count) {
    std::string out;
    for (std::size_t i = from; i < std::min(bytes.size(), from + count); ++i)
        out +=
            fmt::format("{:02x}{}", bytes[i],
                        (bytes[i] >= 0x20 && bytes[i] < 0x7f) ? fmt::format("'{}' ", char(bytes[i]))
                                                              : std::string(" "));
    return out;
}

// Where two streams part, with the bytes around it, instead of two walls of hex.
std::string FirstDifference(const std::vector<std::uint8_t>& ours,
                            const std::vector<std::uint8_t>& theirs) {
    const auto [a, b] = std::mismatch(ours.begin(), ours.end(), theirs.begin(), theirs.end());
    const std::size_t at = std::size_t(a - ours.begin());
    const std::size_t from = at < 16 ? 0 : at - 16;
    return fmt::format("ours {} bytes, the runtime's {}; first difference at offset {}\n"
                       "  ours:    ...{}\n  runtime: ...{}",
                       ours.size(), theirs.size(), at, Hex(ours, from, 48), Hex(theirs, from, 48));
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// Dumps of large stores run to thousands of lines: show where they part, not both in full.
testing::AssertionResult SameDump(const std::string& actual, const std::string& expected) {
    if (actual == expected) return testing::AssertionSuccess();
    const std::vector<std::string_view> a = Lines(actual);
    const std::vector<std::string_view> e = Lines(expected);
    std::size_t at = 0;
    while (at < a.size() && at < e.size() && a[at] == e[at]) ++at;
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "the dumps part at line " << at + 1 << " (" << a.size() << " lines against "
            << e.size() << ")\n";
    for (std::size_t i = at; i < std::min(at + 3, std::max(a.size(), e.size())); ++i)
        failure << "  got:      " << (i < a.size() ? a[i] : "<end>") << "\n"
                << "  expected: " << (i < e.size() ? e[i] : "<end>") << "\n";
    return failure;
}

GameData Scenario(std::string_view name) {
    std::optional<GameData> game = BuildScenario(name);
    if (!game) throw std::invalid_argument("no scenario " + std::string(name));
    return std::move(*game);
}

std::string TestName(const testing::TestParamInfo<std::string_view>& info) {
    std::string name(info.param);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class RuntimePeerTest : public testing::TestWithParam<std::string_view> {
protected:
    void SetUp() override {
        if (const std::optional<std::string> why = RuntimePeer::WhyUnavailable())
            GTEST_SKIP() << *why;
    }
    ScratchDir scratch;
};

TEST_P(RuntimePeerTest, OurBytesAreTheRuntimesAfterTheSetToken) {
    const GameData game = Scenario(GetParam());
    std::vector<std::uint8_t> theirs = ReadBytes(RuntimePeer::Write(GetParam(), scratch.Path()));
    EXPECT_EQ(SubstituteSetLibrary(theirs), 1);
    const std::vector<std::uint8_t> ours = SaveSystem::Serialize(game);
    EXPECT_TRUE(ours == theirs) << FirstDifference(ours, theirs);
}

TEST_P(RuntimePeerTest, OurReaderReadsTheRuntimesFile) {
    const std::string expected = CanonicalDump(Scenario(GetParam()));
    // Unchanged: the set's library with the runtime's own token.
    const fs::path file = RuntimePeer::Write(GetParam(), scratch.Path());
    // The helper's dump proves the runtime built the scenario as we did; ours that we read it.
    EXPECT_TRUE(SameDump(RuntimePeer::Dump(file, scratch.Path()), expected)) << "runtime";
    EXPECT_TRUE(SameDump(CanonicalDump(SaveSystem::Deserialize(ReadBytes(file))), expected))
        << "our reader";
}

TEST_P(RuntimePeerTest, TheRuntimeReadsOurFile) {
    const GameData game = Scenario(GetParam());
    const fs::path file = scratch.Path() / (std::string(GetParam()) + ".ours.dat");
    SaveSystem::SaveFile(game, file);
    EXPECT_TRUE(SameDump(RuntimePeer::Dump(file, scratch.Path()), CanonicalDump(game)));
}

// Saves from a build whose library had another name and version load all the same, and such a
// runtime reads ours through its binder.
TEST_P(RuntimePeerTest, AnotherLibraryNameReadsBothWays) {
    const GameData game = Scenario(GetParam());
    const std::string expected = CanonicalDump(game);
    const fs::path theirs =
        RuntimePeer::Write(GetParam(), scratch.Path(), RuntimePeer::Library::Prototype);
    const std::vector<std::uint8_t> bytes = ReadBytes(theirs);
    ASSERT_NE(
        std::search(bytes.begin(), bytes.end(), kPrototypeLibrary.begin(), kPrototypeLibrary.end()),
        bytes.end());
    EXPECT_TRUE(SameDump(CanonicalDump(SaveSystem::Deserialize(bytes)), expected));
    const fs::path ours = scratch.Path() / (std::string(GetParam()) + ".ours.dat");
    SaveSystem::SaveFile(game, ours);
    EXPECT_TRUE(SameDump(RuntimePeer::Dump(ours, scratch.Path(), RuntimePeer::Library::Prototype),
                         expected));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, RuntimePeerTest, testing::ValuesIn(ScenarioNames()), TestName);

// Both sides must know the same scenarios, or a new one would be checked by nothing.
TEST(RuntimePeerScenarios, TheHelperBuildsTheSameScenarios) {
    if (const std::optional<std::string> why = RuntimePeer::WhyUnavailable()) GTEST_SKIP() << *why;
    ScratchDir scratch;
    const RuntimePeer::Result r = RuntimePeer::Run({"list"}, scratch.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string ours;
    for (const std::string_view name : ScenarioNames()) ours += std::string(name) + "\n";
    EXPECT_EQ(r.out, ours);
}

// Without mono this is what still runs: every scenario goes through our own writer and reader
// unchanged, so a scenario that cannot be saved shows up everywhere.
class OwnRoundTripTest : public testing::TestWithParam<std::string_view> {};

TEST_P(OwnRoundTripTest, WriteReadWriteIsStable) {
    const GameData game = Scenario(GetParam());
    const std::vector<std::uint8_t> bytes = SaveSystem::Serialize(game);
    const GameData back = SaveSystem::Deserialize(bytes);
    EXPECT_TRUE(SameDump(CanonicalDump(back), CanonicalDump(game)));
    EXPECT_EQ(SaveSystem::Serialize(back), bytes);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, OwnRoundTripTest, testing::ValuesIn(ScenarioNames()), TestName);

// The dump compares against the runtime's text, so its float form must be the runtime's "R"
// (these are what mono prints for them).
TEST(CanonicalDump, FloatsPrintAsTheRuntimesRoundTripText) {
    struct Case {
        std::uint32_t bits;
        const char* text;
    };
    const Case cases[] = {
        {0x3DCCCCCD, "0.1"},
        {0x3EAAAAAB, "0.333333343"},
        {0x80000000, "0"},
        {0x33D6BF95, "1E-07"},
        {0x7F7FFFFF, "3.40282347E+38"},
        {0x4B800000, "16777216"},
        {0x4B800001, "16777218"},
        {0xFFC00000, "NaN"},
        {0x7F800000, "Infinity"},
        {0xFF800000, "-Infinity"},
        {0x3727C5AC, "1E-05"},
        {0x38D1B717, "0.0001"},
        {0x4CEB79A3, "123456792"},
        {0x00000001, "1.401298E-45"},
        {0x00800000, "1.17549435E-38"},
        {0x4996B438, "1234567"},
        {0x4B3C614E, "12345678"},
        {0x3F3504F3, "0.707106769"},
        {0x3627C5AC, "2.5E-06"},
        {0x4B189680, "1E+07"},
        {0x4B18967F, "9999999"},
        {0xC0100000, "-2.25"},
        {0x3E99999A, "0.3"},
        {0x4F800000, "4.2949673E+09"},
        {0x3F800001, "1.00000012"},
        {0x49E92CF9, "1910175.13"},
        {0xC9CF6E29, "-1699269.13"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundTripText(std::bit_cast<float>(c.bits)), c.text)
            << fmt::format("{:08x}", c.bits);
}

} // namespace
