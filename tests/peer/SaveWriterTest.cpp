// The game's direct save writer against the general path (the save's object graph written by
// the general stream writer), which the runtime peer checks byte for byte: the two must agree
// on every scenario and on many random stores, so the direct writer's ids, shared strings,
// shared empty arrays and class records are the runtime's too.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/serial/NrbfWriter.h"
#include "game/Data/SaveSchema.h"
#include "game/Data/SaveWriter.h"
#include "tests/peer/PeerScenarios.h"
#include "tests/peer/RandomStore.h"

using namespace Veltrane::Marlowick;
using namespace Veltrane::Marlowick::peer;

namespace {

std::vector<std::uint8_t> ThroughTheGraph(const GameData& game) {
    return engine::nrbf::Write(SaveSchema::ToGraph(game));
}

// The first byte where two streams part, for a message a reader can act on.
std::string FirstDifference(const std::vector<std::uint8_t>& a,
                            const std::vector<std::uint8_t>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at byte " + std::to_string(i);
}

TEST(SaveWriter, WritesWhatTheGraphWriterWritesForEveryScenario) {
    for (const std::string_view name : ScenarioNames()) {
        const GameData game = *BuildScenario(name);
        const std::vector<std::uint8_t> direct = SaveWriter::Write(game);
        const std::vector<std::uint8_t> general = ThroughTheGraph(game);
        EXPECT_TRUE(direct == general) << name << ": " << FirstDifference(direct, general);
    }
}

TEST(SaveWriter, WritesWhatTheGraphWriterWritesForRandomStores) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        PeerStore store;
        RandomStore::Play(store, seed);
        const std::vector<std::uint8_t> direct = SaveWriter::Write(store.data);
        const std::vector<std::uint8_t> general = ThroughTheGraph(store.data);
        ASSERT_TRUE(direct == general)
            << "seed " << seed << ": " << FirstDifference(direct, general);
    }
}

// Pieces without shelves side by side are where the formatter's counter does not move for a
// name asked about twice in a row; lists emptied and never filled share one array.
TEST(SaveWriter, SharedNamesAndEmptyArraysInEveryOrder) {
    for (int pattern = 0; pattern < 64; ++pattern) {
        PeerStore store;
        store.data.SavedFurnitures.emplace();
        for (int i = 0; i < 6; ++i) {
            const std::int32_t kind = (pattern >> i) & 1 ? 7 : 8;
            if ((pattern >> (5 - i)) & 1)
                store.SaveShelvingUnit(kind, L(0, 0, float(i)), O(0, 0, 0, 1), false);
            else
                store.SaveDecoration(kind, L(0, 0, float(i)), O(0, 0, 0, 1), i % 2 == 0);
        }
        const std::vector<std::uint8_t> direct = SaveWriter::Write(store.data);
        const std::vector<std::uint8_t> general = ThroughTheGraph(store.data);
        ASSERT_TRUE(direct == general)
            << "pattern " << pattern << ": " << FirstDifference(direct, general);
    }
}

} // namespace
