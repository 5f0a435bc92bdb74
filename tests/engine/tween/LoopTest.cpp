/*
 * Runs a linear 0 to 8 tween through several loops and reads its value at fixed frames, where the
 * loop types give different numbers. The parameterized test samples the first loops, then stops
 * one frame before the end and steps over it, which pins completion to a single frame. The endless
 * tests use a loop count of -1, so the tween ends by Kill or Complete instead.
 */
#include <limits>

#include "TweenFixture.h"

using namespace engine;
using namespace tweentest;

namespace {

// 0 -> 8 linearly in 0.25 s (8 frames): the value is 32 * seconds into the loop.
struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    float atFrame2, atFrame10, atFrame18; // 1/16 s into the first three loops
    float end;
    int lastFrame;
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class LoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, ValuesPerLoopAndCompletionAfterTheLast) {
    const LoopCase& c = GetParam();
    int completed = 0;
    std::int64_t completedAt = 0;
    Tween t = TweenValue(8.0f, 0.25f).SetLoops(c.loops, c.type).OnComplete([&] {
        ++completed;
        completedAt = Frame();
    });
    Step(2);
    EXPECT_FLOAT_EQ(value, c.atFrame2);
    Step(8);
    // Two frames into the second loop: Restart is at 2 again, Yoyo has come down from 8 to 6, and
    // Incremental adds to the first loop's end, 8 + 2 = 10.
    EXPECT_FLOAT_EQ(value, c.atFrame10);
    EXPECT_EQ(t.CompletedLoops(), 1);
    // With two loops the tween is over at frame 16, so atFrame18 is not read for that case.
    if (c.loops >= 3) {
        Step(8);
        EXPECT_FLOAT_EQ(value, c.atFrame18);
    }
    // Stops one frame short of the end: 24 - 18 - 1 = 5 steps to frame 23, or 16 - 10 - 1 = 5
    // steps to frame 15 with two loops.
    Step(c.lastFrame - static_cast<int>(Frame()) - 1);
    EXPECT_EQ(completed, 0);
    Step();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(completedAt, c.lastFrame);
    EXPECT_FLOAT_EQ(value, c.end);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f * static_cast<float>(c.loops));
    Step(10);
    EXPECT_EQ(completed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Types, LoopTest,
    ::testing::Values(LoopCase{"Restart", LoopType::Restart, 3, 2, 2, 2, 8, 24},
                      LoopCase{"Yoyo", LoopType::Yoyo, 3, 2, 6, 2, 8, 24},
                      LoopCase{"YoyoEven", LoopType::Yoyo, 2, 2, 6, 0, 0, 16},
                      LoopCase{"Incremental", LoopType::Incremental, 3, 2, 10, 18, 24, 24}),
    [](const auto& info) { return std::string(info.param.name); });

class EndlessLoopTest : public TweenTest {};

TEST_F(EndlessLoopTest, NeverCompletesUntilKilled) {
    int completed = 0, killed = 0;
    Tween t = TweenValue(8.0f, 0.25f)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnComplete([&] { ++completed; })
                  .OnKill([&] { ++killed; });
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
    Step(8 * 41 + 2); // 41 loops done: the 42nd plays backwards
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.CompletedLoops(), 41);
    EXPECT_FLOAT_EQ(value, 6.0f);
    EXPECT_EQ(completed, 0);
    t.Kill();
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(EndlessLoopTest, CompleteStopsAtTheEndOfTheCurrentLoop) {
    Tween t = TweenValue(8.0f, 0.25f).SetLoops(-1, LoopType::Incremental);
    Step(8 + 3); // a quarter into the second loop
    t.Complete();
    // Incremental makes the second loop run from 8 to 16, and completing lands on that loop's end.
    EXPECT_FLOAT_EQ(value, 16.0f);
    EXPECT_TRUE(t.IsComplete());
}

} // namespace
