/*
 * Drives single tweens frame by frame to check when they read their start value, how time, delay,
 * speed and pause move them, and when they complete. Since a frame is 1/32 s, the expected values
 * follow from the number of steps, such as 8 steps for 0.25 s. Start values are read when a tween
 * begins to play, not when it is made, so tests may change the value in between. The second half
 * of the tests needs no stepping: it evaluates the ease curves directly at known points, at their
 * ends and for symmetry.
 */
#include <cmath>

#include "TweenFixture.h"

using namespace engine;
using namespace tweentest;

namespace {

class TimelineTest : public TweenTest {};

TEST_F(TimelineTest, LinearValueFollowsTimeAndLandsOnTheEnd) {
    Tween t = TweenValue(8.0f, 1.0f);
    Step(8); // 0.25 s
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    Step(16);
    EXPECT_FLOAT_EQ(value, 6.0f);
    EXPECT_TRUE(t.IsActive());
    Step(8);
    // The last update writes the end value itself, hence the exact comparison here and the
    // tolerant ones on the way.
    EXPECT_EQ(value, 8.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(TimelineTest, DefaultEaseIsOutQuadAndTheWorldMayChangeIt) {
    // No SetEase here, so the default applies: OutQuad at one half is 1 - 0.5 * 0.5 = 0.75.
    To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.5f);
    Step(8); // half way
    EXPECT_FLOAT_EQ(value, 0.75f);

    // The setting is changed before the next tween is made. InQuad at one half is 0.5 * 0.5 =
    // 0.25.
    TweenSystem::Current().settings().defaultEase = Ease::InQuad;
    float other = 0;
    To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f);
    Step(8);
    EXPECT_FLOAT_EQ(other, 0.25f);
}

TEST_F(TimelineTest, StartValueIsReadWhenTheDelayEnds) {
    Tween t = TweenValue(10.0f, 1.0f).SetDelay(0.25f);
    Step(4);
    value = 6.0f; // moved by something else while the tween waits
    Step(4);      // delay just over: starts now with nothing played yet
    EXPECT_FLOAT_EQ(value, 6.0f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.0f);
    Step(16);
    // The tween runs from the 6 read after the delay to 10, so half of its second gives 8. A start
    // value read at creation would give 5.
    EXPECT_FLOAT_EQ(value, 8.0f);
}

TEST_F(TimelineTest, TheRestOfTheDelayFramePlays) {
    Tween t = TweenValue(1.0f, 1.0f).SetDelay(0.05f);
    Step(2); // 0.0625: 0.0125 past the delay
    EXPECT_NEAR(t.Elapsed(), 0.0125f, 1e-6f);
    EXPECT_NEAR(value, 0.0125f, 1e-6f);
}

TEST_F(TimelineTest, SpeedBasedDurationComesFromTheDistance) {
    value = 2.0f;
    // With SetSpeedBased the second argument is a speed. The duration is known once the start
    // value has been read, so the test steps once before asking for it.
    Tween t = TweenValue(10.0f, 4.0f).SetSpeedBased(); // 8 units at 4 per second
    Step(1);
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
    // Frame 32 is 1 s of the 2 s duration, half way from 2 to 10.
    Step(31);
    EXPECT_FLOAT_EQ(value, 6.0f);
    Step(32);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TimelineTest, RelativeEndIsAnOffsetFromTheStart) {
    value = 3.0f;
    TweenValue(2.0f, 0.25f).SetRelative();
    Step(8);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TimelineTest, ZeroDurationCompletesOnItsFirstUpdate) {
    int completed = 0;
    Tween t = TweenValue(4.0f, 0.0f).OnComplete([&] { ++completed; });
    // Creating the tween writes nothing, even with no time to play; the value jumps in the first
    // update.
    EXPECT_EQ(value, 0.0f);
    Step();
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TimelineTest, TweensCreatedDuringAFrameFirstMoveInTheNext) {
    struct Starter : Behaviour {
        TimelineTest* test = nullptr;
        Tween made;
        void Update() override {
            // IsValid is false until the handle has been assigned, so one tween is made however
            // many frames pass.
            if (!made.IsValid()) made = test->TweenValue(1.0f, 1.0f);
        }
    };
    GameObject* go = world.CreateObject("starter");
    auto* starter = go->AddComponent<Starter>();
    starter->test = this;
    Step(); // Update made it; the tween system ran later this frame but left it alone
    ASSERT_TRUE(starter->made.IsValid());
    EXPECT_EQ(starter->made.Elapsed(), 0.0f);
    Step();
    EXPECT_FLOAT_EQ(starter->made.Elapsed(), kFrame);

    // The same from a callback of another tween.
    Tween second;
    float other = 0;
    // This tween lasts exactly one frame, so its callback creates the second tween while the tween
    // system is updating. The new tween must wait for the next step just like one made in Update.
    TweenValue(1.0f, kFrame).OnComplete([&] {
        second = To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    });
    Step();
    ASSERT_TRUE(second.IsValid());
    EXPECT_EQ(second.Elapsed(), 0.0f);
    Step();
    EXPECT_FLOAT_EQ(second.Elapsed(), kFrame);
}

TEST_F(TimelineTest, TweensMoveInCreationOrder) {
    // The three tweens write the same value, so the journal is what shows their order.
    for (const char* name : {"a", "b", "c"}) TweenValue(1.0f, 1.0f).OnUpdate(Note(name));
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a@1", "b@1", "c@1"}));
}

TEST_F(TimelineTest, ScaledByDefaultUnscaledOnRequest) {
    float unscaled = 0;
    Tween scaled = TweenValue(1.0f, 1.0f);
    // SetUpdate(true) puts this tween on unscaled time, while the one above follows timeScale.
    To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    world.clock().timeScale = 0.0f; // the game is paused
    Step(8);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.25f);
    world.clock().timeScale = 2.0f;
    Step(4);
    // Four frames at double speed add 4 * 2 / 32 = 0.25 to the scaled tween, which stood still
    // before. The unscaled one goes from 8 to 12 frames, 0.375.
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.375f);
}

TEST_F(TimelineTest, PausedTweensHoldTheirTime) {
    Tween t = TweenValue(1.0f, 1.0f);
    Step(4);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Step(8);
    // The eight paused frames add nothing: the value is still that of frame 4, 4 / 32 = 0.125.
    EXPECT_FLOAT_EQ(value, 0.125f);
    t.Play();
    Step(4);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TimelineTest, EveryValueTypeReachesItsEnd) {
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Color color = Color::black;
    Quaternion q;
    // The vectors keep the default ease and are compared at the end only. The colour and the
    // rotation are linear because they are also checked half way.
    To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(1, 2), 0.25f);
    To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(1, 2, 3), 0.25f);
    To([&] { return v4; }, [&](Vector4 v) { v4 = v; }, Vector4(1, 2, 3, 4), 0.25f);
    To([&] { return color; }, [&](Color c) { color = c; }, Color::red, 0.25f).SetEase(Ease::Linear);
    To([&] { return q; }, [&](Quaternion r) { q = r; }, Quaternion::Euler(0, 90, 0), 0.25f)
        .SetEase(Ease::Linear);
    Step(4);
    EXPECT_FLOAT_EQ(color.g, 0.0f);
    // Black and red are both opaque, so alpha has to stay at 1 while red rises to 0.5.
    EXPECT_FLOAT_EQ(color.a, 1.0f);
    EXPECT_FLOAT_EQ(color.r, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::identity), 45.0f, 0.01f);
    Step(4);
    EXPECT_EQ(v2, Vector2(1, 2));
    EXPECT_EQ(v3, Vector3(1, 2, 3));
    EXPECT_EQ(v4, Vector4(1, 2, 3, 4));
    EXPECT_EQ(color, Color::red);
    EXPECT_EQ(q, Quaternion::Euler(0, 90, 0));
}

TEST_F(TimelineTest, FadeTargetsTheWidget) {
    GameObject* widget = world.CreateObject("panel");
    float alpha = 1.0f;
    Tween fade =
        TweenFade([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.25f, *widget);
    EXPECT_TRUE(IsTweening(*widget));
    Step(8);
    EXPECT_EQ(alpha, 0.0f);
    // A finished tween no longer counts for its target.
    EXPECT_FALSE(IsTweening(*widget));
}

// ---- eases -------------------------------------------------------------------------------

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Names a failing case by the number of its ease and its time, since the enum has no text form
// here.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << static_cast<int>(c.ease) << " at " << c.t;
}

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, KnownValue) {
    EXPECT_NEAR(Evaluate(GetParam().ease, GetParam().t), GetParam().expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseTest,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::Unset, 0.5f, 0.75f},
        EaseCase{Ease::InSine, 0.5f, 0.2928932f}, EaseCase{Ease::OutSine, 0.5f, 0.7071068f},
        EaseCase{Ease::InOutSine, 0.25f, 0.1464466f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
        EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
        EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
        EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
        EaseCase{Ease::InQuart, 0.5f, 0.0625f}, EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
        EaseCase{Ease::InOutQuart, 0.25f, 0.03125f}, EaseCase{Ease::InQuint, 0.5f, 0.03125f},
        EaseCase{Ease::OutQuint, 0.5f, 0.96875f}, EaseCase{Ease::InOutQuint, 0.75f, 0.984375f},
        EaseCase{Ease::InExpo, 0.5f, 0.03125f}, EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
        EaseCase{Ease::InOutExpo, 0.25f, 0.015625f}, EaseCase{Ease::InBack, 0.5f, -0.0876975f},
        EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::InOutBack, 0.5f, 0.5f}));

TEST(EaseShape, EndsArePinnedAndInOutIsSymmetric) {
    // Walks the enum by number up to InOutBack, so an ease numbered after it would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBack); ++i) {
        const Ease ease = static_cast<Ease>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // Times outside 0 to 1 give the end values, so a caller may pass them without clamping
        // first.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    }
    // The second half must mirror the first: InOutQuad gives 0.18 at 0.3 and 0.82 at 0.7, which
    // add up to 1.
    for (Ease ease : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,
                      Ease::InOutQuint, Ease::InOutExpo, Ease::InOutBack})
        for (float t : {0.1f, 0.3f, 0.45f})
            EXPECT_NEAR(Evaluate(ease, t) + Evaluate(ease, 1.0f - t), 1.0f, 1e-5f);
}

} // namespace
