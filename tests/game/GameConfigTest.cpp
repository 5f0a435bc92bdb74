/*
 * Checks small rules of the game's settings and helpers: ranges of the day, customer spawn waits,
 * the fallback for a missing config asset, random dialogue lines, layer masks and positions
 * rounded down to tenths. The range, mask and vector tests call plain functions, while the others
 * first build a TestHarness, whose random source can be fed by hand and whose log can be read
 * back. Values pushed into the random source must go in before the call that uses them.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/platform/TestHarness.h"
#include "game/Customer/Dialogue.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/Data/ExtensionMethods/Vector3Extensions.h"
#include "game/GameConfig.h"
#include "game/TimeRange.h"

using namespace Veltrane::Marlowick;

namespace {

TEST(TimeRange, IsWithinRange) {
    struct Case {
        TimeRange range;
        int minute;
        bool inside;
    };
    // When the start is later than the end, a minute is inside if it passes either bound. For
    // 20:00 to 2:00 that means at least 1200 or below 120, so 60 and 1439 are in, while 120 and
    // 720 are out.
    const Case cases[] = {
        {{8, 0, 20, 0}, 8 * 60, true},                                      // the start is inside
        {{8, 0, 20, 0}, 20 * 60, false},                                    // the end is not
        {{8, 0, 20, 0}, 7 * 60 + 59, false}, {{20, 0, 2, 0}, 1 * 60, true}, // wraps past midnight
        {{20, 0, 2, 0}, 23 * 60 + 59, true}, {{20, 0, 2, 0}, 2 * 60, false},
        {{20, 0, 2, 0}, 12 * 60, false},     {{6, 0, 6, 0}, 6 * 60, false}, // an empty range
        {{6, 30, 6, 45}, 6 * 60 + 44, true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.range.IsWithinRange(c.minute), c.inside) << c.minute;
    EXPECT_EQ(TimeRange::ToMinutes(7, 30), 450);
}

TEST(GameConfig, SpawnWaitsAndTheBoost) {
    engine::TestHarness h;
    GameConfig config;
    struct Case {
        float unit;
        float wait;
    };
    // The pushed number runs from the minimum of 5 to the maximum of 15: 0.5 gives 5 + 0.5 * 10 =
    // 10.
    for (const Case c : {Case{0.0f, 5.0f}, Case{1.0f, 15.0f}, Case{0.5f, 10.0f}}) {
        h.random.Push(c.unit);
        EXPECT_FLOAT_EQ(config.GetRandomSpawnTime(), c.wait);
    }
    config.Initialize_Value(1, 2);
    EXPECT_EQ(config.CustomerMinimum_Value(), 1.0f);
    EXPECT_EQ(config.CustomerMaximum_Value(), 13.0f);
    config.Initialize_Value(1, 2);
    EXPECT_EQ(config.CustomerMaximum_Value(), 11.0f) << "boosts add up on the maximum";
    // Ten more boosts of 2 would take the maximum from 11 to -9, so it has to stop at the minimum
    // of 1.
    for (int i = 0; i < 10; ++i) config.Initialize_Value(1, 2);
    EXPECT_EQ(config.CustomerMaximum_Value(), 1.0f) << "never below the minimum";
}

TEST(GameConfig, MissingAssetLogsBothLinesEachTime) {
    engine::TestHarness h;
    engine::AssetDatabase empty(h.world, "/nonexistent-assets");
    engine::ScopedAssetDatabase scope(empty);
    const GameConfig& config = GameConfig::Instance();
    EXPECT_EQ(&GameConfig::Instance(), &config) << "the same stand-in each time";
    EXPECT_EQ(config.StartingMoney(), GameConfig().StartingMoney()) << "with the defaults";
    EXPECT_EQ(config.DefaultStoreName(), GameConfig().DefaultStoreName());
    // One error for each of the two Instance() calls above; the plain GameConfig() objects log
    // nothing.
    EXPECT_EQ(h.log.Count(engine::LogType::Error), 2u);
    EXPECT_TRUE(h.log.ContainsError("GameConfig not found in Resources!\nPlease create one"));
}

TEST(Dialogue, RandomLineOrEmptyWithAWarning) {
    engine::TestHarness h;
    Dialogue dialogue;
    EXPECT_EQ(dialogue.GetRandomLine(), "");
    EXPECT_TRUE(h.log.Contains("Dialogue list is empty."));
    dialogue.lines = {{"a"}, {"b"}, {"c"}};
    // With three lines, 0.99 * 3 = 2.97 is cut to index 2, the last one.
    h.random.Push(0.99f);
    EXPECT_EQ(dialogue.GetRandomLine(), "c");
    h.random.Push(0.0f);
    EXPECT_EQ(dialogue.GetRandomLine(), "a");
}

TEST(LayerMaskExtensions, ToSingleLayerAndContains) {
    struct Case {
        int mask;
        int layer;
    };
    // The lowest set bit wins, but layer 0 gives way to a higher one: bits 0 and 3 give 3. An
    // empty mask also gives 0.
    const Case cases[] = {
        {1 << 8, 8},
        {(1 << 8) | (1 << 9), 8},
        {0, 0},
        {1 << 31, 31},
        {1, 0}, // layer 0 alone: the Default layer rather than an unusable -1
        {(1 << 0) | (1 << 3), 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayerMaskExtensions::ToSingleLayer(c.mask), c.layer) << c.mask;
    EXPECT_TRUE(LayerMaskExtensions::Contains(1 << 8, 8));
    EXPECT_FALSE(LayerMaskExtensions::Contains(1 << 8, 9));
    EXPECT_TRUE(LayerMaskExtensions::Contains(1 << 8, 40)) << "layer numbers wrap at 32";
}

TEST(Vector3Extensions, FloorToTenth) {
    struct Case {
        engine::Vector3 in, out;
    };
    // Negative values go down, not towards zero: -0.01 becomes -0.1. Exact tenths such as 0.1 must
    // stay put despite float rounding.
    const Case cases[] = {
        {{1.26f, -0.01f, 3.0f}, {1.2f, -0.1f, 3.0f}},
        {{-0.05f, 0.29f, 0.1f}, {-0.1f, 0.2f, 0.1f}},
    };
    for (const auto& c : cases) {
        const engine::Vector3 r = Vector3Extensions::FloorToTenth(c.in);
        EXPECT_FLOAT_EQ(r.x, c.out.x);
        EXPECT_FLOAT_EQ(r.y, c.out.y);
        EXPECT_FLOAT_EQ(r.z, c.out.z);
    }
    EXPECT_EQ(Vector3Extensions::Flatten({1, 2, 3}), engine::Vector3(1, 0, 3));
}

} // namespace
