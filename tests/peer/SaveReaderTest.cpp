// The game's direct save reader against the general path (the stream read into an object graph,
// then bound to a GameData). The direct reader must take every file our writer makes, and the
// runtime's of the same graph; and whatever it takes, the general path must read to the same
// game, so a damaged file it lets through would be one the general path lets through too.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/serial/NrbfReader.h"
#include "game/Data/SaveReader.h"
#include "game/Data/SaveSchema.h"
#include "game/Data/SaveWriter.h"
#include "tests/peer/PeerDump.h"
#include "tests/peer/PeerScenarios.h"
#include "tests/peer/RandomStore.h"
#include "tests/peer/RuntimePeer.h"

using namespace Veltrane::Marlowick;
using namespace Veltrane::Marlowick::peer;

namespace {

std::optional<GameData> ThroughTheGraph(const std::vector<std::uint8_t>& bytes) {
    try {
        return SaveSchema::FromGraph(engine::nrbf::Read(bytes), bytes.size());
    } catch (const SaveFormatError&) {
        return std::nullopt;
    } catch (const engine::nrbf::FormatError&) {
        return std::nullopt;
    }
}

std::vector<GameData> Games() {
    std::vector<GameData> games;
    for (const std::string_view name : ScenarioNames()) games.push_back(*BuildScenario(name));
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        PeerStore store;
        RandomStore::Play(store, seed);
        games.push_back(std::move(store.data));
    }
    return games;
}

TEST(SaveReader, ReadsEveryFileOurWriterMakes) {
    for (const GameData& game : Games()) {
        const std::optional<GameData> read = SaveReader::TryRead(SaveWriter::Write(game));
        ASSERT_TRUE(read.has_value()) << CanonicalDump(game);
        EXPECT_EQ(CanonicalDump(*read), CanonicalDump(game));
    }
}

TEST(SaveReader, ReadsTheRuntimesFiles) {
    if (const std::optional<std::string> why = RuntimePeer::WhyUnavailable()) GTEST_SKIP() << *why;
    ScratchDir scratch;
    for (const std::string_view name : {"day-in-progress", "non-ascii", "big-store", "random-7"}) {
        const std::vector<std::uint8_t> theirs =
            ReadBytes(RuntimePeer::Write(name, scratch.Path()));
        const std::optional<GameData> read = SaveReader::TryRead(theirs);
        ASSERT_TRUE(read.has_value()) << name;
        EXPECT_EQ(CanonicalDump(*read), CanonicalDump(*BuildScenario(name))) << name;
    }
}

// Every byte of a few files changed in turn, to values a damaged or edited file holds: where
// the direct reader takes the result, the general path must take it and read the same game.
TEST(SaveReader, TakesNoDamagedFileTheGeneralPathWouldReadOtherwise) {
    std::vector<GameData> games;
    for (const std::string_view name : {"day-in-progress", "empty-and-null"})
        games.push_back(*BuildScenario(name));
    PeerStore store;
    RandomStore::Play(store, 11);
    games.push_back(std::move(store.data));
    int taken = 0;
    for (const GameData& game : games) {
        const std::vector<std::uint8_t> file = SaveWriter::Write(game);
        for (std::size_t at = 0; at < file.size(); ++at) {
            for (const std::uint8_t value : {std::uint8_t(file[at] ^ 1), std::uint8_t(0xFF)}) {
                if (value == file[at]) continue;
                std::vector<std::uint8_t> damaged = file;
                damaged[at] = value;
                const std::optional<GameData> direct = SaveReader::TryRead(damaged);
                if (!direct) continue;
                ++taken;
                const std::optional<GameData> general = ThroughTheGraph(damaged);
                ASSERT_TRUE(general.has_value()) << "byte " << at << " = " << int(value);
                ASSERT_EQ(CanonicalDump(*direct), CanonicalDump(*general))
                    << "byte " << at << " = " << int(value);
            }
        }
    }
    EXPECT_GT(taken, 0) << "changed values in the data are still read directly";
}

// Cut anywhere, a file is not a save; the direct reader leaves it to the general one.
TEST(SaveReader, LeavesEveryCutFileToTheGeneralPath) {
    const std::vector<std::uint8_t> file = SaveWriter::Write(*BuildScenario("day-in-progress"));
    for (std::size_t size = 0; size < file.size(); ++size)
        EXPECT_FALSE(SaveReader::TryRead({file.data(), size}).has_value()) << size;
}

} // namespace
