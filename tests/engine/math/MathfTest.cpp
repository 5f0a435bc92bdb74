// tests/engine/math/MathfTest.cpp
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

using engine::Mathf;

namespace {

struct RoundCase {
    float input;
    float expected;
};

TEST(Mathf, RoundsHalfToEven) {
    // Ties go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4; 2.4999 and 2.5001 are
    // no ties and go to the nearer integer. At 16777216 a float has no fraction left, so the value
    // must come back unchanged.
    const RoundCase cases[] = {
        {2.5f, 2.0f},
        {3.5f, 4.0f},
        {0.5f, 0.0f},
        {1.5f, 2.0f},
        {-0.5f, -0.0f},
        {-1.5f, -2.0f},
        {-2.5f, -2.0f},
        {2.4999f, 2.0f},
        {2.5001f, 3.0f},
        {-2.6f, -3.0f},
        {16777216.0f, 16777216.0f},
    };
    for (const RoundCase& c : cases) {
        EXPECT_EQ(Mathf::Round(c.input), c.expected) << c.input;
        EXPECT_EQ(Mathf::RoundToInt(c.input), static_cast<int>(c.expected)) << c.input;
    }
    // Floor goes towards minus infinity, where a plain cast to int would give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the values: 0.5 passes at a million, though 0.00001 is already too
    // much near 1.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // Near zero the floor is a few denormals, so tiny but real differences still count.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
}

// a and b are the arguments in call order: value and length for the wraps, from and to for the
// angles.
struct WrapCase {
    float a;
    float b;
    float expected;
};

TEST(Mathf, RepeatAndPingPongWrap) {
    // Results run from 0 up to but not including the length, so 720 gives 0. Negatives wrap from
    // the top: -10 gives 350, where fmod would keep -10.
    const WrapCase repeat[] = {
        {370.0f, 360.0f, 10.0f}, {-10.0f, 360.0f, 350.0f}, {720.0f, 360.0f, 0.0f},
        {2.5f, 1.0f, 0.5f},      {-0.25f, 1.0f, 0.75f},
    };
    for (const WrapCase& c : repeat) EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-4f) << c.a;
    // Length 2 makes a period of 4: 3 is one past the peak and gives 1, and -1 mirrors to 1.
    const WrapCase pingPong[] = {
        {0.5f, 2.0f, 0.5f}, {3.0f, 2.0f, 1.0f}, {4.0f, 2.0f, 0.0f}, {-1.0f, 2.0f, 1.0f}};
    for (const WrapCase& c : pingPong)
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f) << c.a;
}

TEST(Mathf, AnglesTakeTheShortWayRound) {
    // From 10 to 350 is 340, more than half a turn, so 360 comes off and leaves -20. Exactly 180
    // stays positive.
    const WrapCase delta[] = {
        {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f},
        {0.0f, 190.0f, -170.0f}, {720.0f, 45.0f, 45.0f}, {-30.0f, 30.0f, 60.0f},
    };
    for (const WrapCase& c : delta) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    }
    // The result is not wrapped: 350 + 20 * 0.5 is 360, not 0. Below, 10 - 20 * 0.25 is 5, and a t
    // of 2 is held to 1.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 0.25f), 5.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(0.0f, 90.0f, 2.0f), 90.0f, 1e-4f);
}

TEST(Mathf, InterpolationClampsWhereDocumented) {
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // Equal ends leave no span to divide by; the result is 0 rather than NaN.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // A full step would reach 12, so it stops on the target.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // t * t * (3 - 2t) at 0.25 is 0.0625 * 2.5 = 0.15625, times 10.
    EXPECT_NEAR(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f, 1e-5f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-2.0f, 0.0f, 3.0f), 0.0f);
}

TEST(Mathf, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero is not less than zero, so it counts as positive too.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Log10(1000.0f), 3.0f);
}

} // namespace
