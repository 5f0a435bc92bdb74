/*
 * Moves, turns, scales and jumps one object through tweens and reads the result from its
 * transform. The rotation tests look at the way taken as well as the end, because different rotate
 * modes can end in the same orientation. Other tests put the object under a parent to keep local
 * and world values apart. The last one kills tweens by game object or transform, which both name
 * the same set of tweens.
 */
#include <algorithm>

#include "TweenFixture.h"

using namespace engine;
using namespace tweentest;

namespace {

class TransformTweenTest : public TweenTest {
public:
    GameObject* go = world.CreateObject("crate");
    // Bound to the object made just above, so go has to stay declared before t.
    Transform& t = go->transform();

    // The angle between two rotations is the shortest one, 0 to 180 degrees, whatever way was
    // travelled.
    float AngleFromStart(const Quaternion& start) const {
        return Quaternion::Angle(start, t.rotation());
    }
};

// A quarter-turn-short-of-a-full-turn yaw: the three modes disagree on the way there.
struct RotateCase {
    const char* name;
    RotateMode mode;
    float halfWayAngle; // degrees between start and the rotation half way
};

void PrintTo(const RotateCase& c, std::ostream* os) {
    *os << c.name;
}

class RotateModeTest : public TransformTweenTest,
                       public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateModeTest, HalfWayShowsWhichWayItTurns) {
    TweenRotate(t, Vector3(0, 270, 0), 0.5f, GetParam().mode).SetEase(Ease::Linear);
    // Half of the 16 frames. A yaw of 270 is also -90: Fast takes the short way and is 45 degrees
    // off, the other two modes turn the full 270 and are 135 off.
    Step(8);
    EXPECT_NEAR(AngleFromStart(Quaternion::identity), GetParam().halfWayAngle, 0.05f);
    Step(8);
    EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::Euler(0, 270, 0)), 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RotateModeTest,
    ::testing::Values(RotateCase{"Fast", RotateMode::Fast, 45},
                      RotateCase{"FastBeyond360", RotateMode::FastBeyond360, 135},
                      RotateCase{"LocalAxisAdd", RotateMode::LocalAxisAdd, 135}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTweenTest, Beyond360SpinsEveryTurn) {
    Tween spin =
        TweenRotate(t, Vector3(0, 720, 0), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    for (int quarter = 1; quarter <= 3; ++quarter) {
        Step(8); // 180, 360, 540 degrees
        // 540 degrees reads as 180 and 360 as 0. A tween that took the shortest way to 720 would
        // not move and would fail in the first quarter.
        EXPECT_NEAR(AngleFromStart(Quaternion::identity), quarter == 2 ? 0.0f : 180.0f, 0.05f);
    }
    EXPECT_TRUE(spin.IsActive());
    Step(8);
    EXPECT_NEAR(AngleFromStart(Quaternion::identity), 0.0f, 0.05f);
    EXPECT_FALSE(spin.IsActive());
}

TEST_F(TransformTweenTest, LocalAxisAddTurnsAboutTheObjectsOwnAxes) {
    t.SetRotation(Quaternion::Euler(0, 90, 0)); // facing +x, so its right is -z
    const Quaternion start = t.rotation();
    TweenRotate(t, Vector3(270, 0, 0), 0.75f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Step(8); // a third: 90 degrees pitch about its own right, so it looks straight down
    EXPECT_NEAR(Vector3::Distance(t.forward(), Vector3::down), 0.0f, 1e-4f);
    Step(4); // half: 135 from the start, the long way
    EXPECT_NEAR(AngleFromStart(start), 135.0f, 0.05f);
    Step(12);
    // The added rotation multiplies on the right of the start, which makes it a turn about the
    // object's own axes.
    EXPECT_NEAR(Quaternion::Angle(t.rotation(), start * Quaternion::Euler(270, 0, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Vector3::Distance(t.forward(), Vector3::up), 0.0f, 1e-4f);
}

TEST_F(TransformTweenTest, LocalRotateWorksUnderARotatedParent) {
    GameObject* parent = world.CreateObject("shelf");
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    // The false argument keeps the local values, so the object takes on the shelf's 90 degrees of
    // yaw.
    t.SetParent(&parent->transform(), false);
    TweenLocalRotateQuaternion(t, Quaternion::Euler(0, 90, 0), 0.25f);
    Step(8);
    EXPECT_EQ(t.localRotation(), Quaternion::Euler(0, 90, 0));
    // The parent's 90 and the local 90 add up to 180 in world space.
    EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::Euler(0, 180, 0)), 0.0f, 0.05f);
}

TEST_F(TransformTweenTest, JumpPeaksAtItsPowerAndLandsExactly) {
    const Vector3 end(4, 1, 2);
    // Two hops of height 2 in one second. Each lasts 16 frames, with its top at frames 8 and 24.
    TweenJump(t, end, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    float highestAboveLine = 0;
    for (int i = 0; i < 31; ++i) {
        Step();
        // The ground line climbs from 0 to 1 in y, so at progress p its height is p and the rest
        // of y is the hop.
        const float p = static_cast<float>(i + 1) / 32.0f;
        EXPECT_NEAR(t.position().x, 4.0f * p, 1e-5f);
        highestAboveLine = std::max(highestAboveLine, t.position().y - p);
        // At frame 16 the hop height is zero and only the line's 0.5 is left.
        if (i + 1 == 16) {
            EXPECT_NEAR(t.position().y, 0.5f, 1e-5f); // between the two hops
        }
    }
    EXPECT_NEAR(highestAboveLine, 2.0f, 1e-4f);
    Step();
    EXPECT_EQ(t.position().x, end.x);
    EXPECT_EQ(t.position().y, end.y);
    EXPECT_EQ(t.position().z, end.z);
}

TEST_F(TransformTweenTest, MovesOnOneAxisLeaveTheOthers) {
    t.SetPosition(Vector3(1, 2, 3));
    // Both tweens run at once on the same transform. Each may write just its own axis, or it would
    // undo the other's move or shift x.
    TweenMoveY(t, 5.0f, 0.25f);
    TweenLocalMoveZ(t, -1.0f, 0.25f);
    Step(8);
    EXPECT_EQ(t.position(), Vector3(1, 5, -1));
}

TEST_F(TransformTweenTest, ScaleAndLocalMoveUnderAParent) {
    GameObject* parent = world.CreateObject("shelf");
    parent->transform().SetPosition(Vector3(10, 0, 0));
    t.SetParent(&parent->transform(), false);
    TweenLocalMove(t, Vector3(0, 1, 0), 0.25f);
    TweenScale(t, 2.0f, 0.25f);
    Step(8);
    // The local end (0, 1, 0) is offset by the parent's (10, 0, 0), and the single scale factor
    // went to all three axes.
    EXPECT_EQ(t.position(), Vector3(10, 1, 0));
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
}

TEST_F(TransformTweenTest, KillByTheGameObjectOrTheTransform) {
    TweenMove(t, Vector3(1, 0, 0), 1.0f);
    TweenScale(t, 2.0f, 1.0f);
    GameObject* other = world.CreateObject("other");
    TweenMove(other->transform(), Vector3(1, 0, 0), 1.0f);
    EXPECT_TRUE(IsTweening(*go));
    EXPECT_TRUE(IsTweening(t));
    // The tweens were made from the transform, yet the game object finds both. The one on the
    // other object is left running.
    EXPECT_EQ(KillTweensOf(*go), 2);
    EXPECT_FALSE(IsTweening(t));
    EXPECT_TRUE(IsTweening(*other));
    // The true argument completes the tween as it is killed, so the object lands on its end
    // although no frame was stepped.
    EXPECT_EQ(KillTweensOf(other->transform(), true), 1);
    EXPECT_EQ(other->transform().position(), Vector3(1, 0, 0));
    EXPECT_EQ(KillTweensOf(*go), 0);
}

} // namespace
