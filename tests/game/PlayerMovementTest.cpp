// Walking, falling, looking and footsteps of the player, headless with scripted axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "tests/game/PlayerScene.h"

using namespace playertest;
using engine::Vector3;
using State = PlayerController::State;

namespace {

TEST(PlayerMovement, WalksAtItsSpeedWhereItFaces) {
    PlayerScene scene;
    PlayerController& player = scene.AddPlayer();
    scene.Face(90);
    scene.harness.Step();
    scene.input.SetAxis("Vertical", 1);
    scene.harness.Step(64); // one second
    const Vector3 at = player.transform().position();
    // One frame of walking covers 7.5 / 64 = 0.117 m, so the tolerance of 0.2 m allows for less
    // than two frames of difference.
    EXPECT_NEAR(at.x, 7.5f, 0.2f) << "7.5 m/s at full deflection, along +x when facing east";
    EXPECT_NEAR(at.z, 0, 1e-3f);
    EXPECT_NEAR(at.y, 0, 0.1f) << "it stays on the floor, a skin width above";
}

TEST(PlayerMovement, WalkingIntoAWallStopsWithoutJitter) {
    PlayerScene scene;
    PlayerController& player = scene.AddPlayer();
    // The wall is 0.2 m thick around z = 2.1, so its near face is at z = 2.0. With a capsule
    // radius of 0.35 m the player's centre can get no further than z = 1.65.
    scene.AddBlock("Wall", {0, 1.5f, 2.1f}, {10, 3, 0.2f}, 0);
    scene.harness.Step();
    scene.input.SetAxis("Vertical", 1);
    scene.input.SetAxis("Horizontal", 0.3f); // pressing into it at a slant slides along it
    // The player needs only about a quarter of a second to reach the wall, so the samples below
    // are all taken in contact. Sliding at 0.3 * 7.5 = 2.25 m/s for all 96 frames covers about 3.4
    // m, which is still in front of the wall's 5 m half width.
    scene.harness.Step(64);
    float minZ = 1e9f, maxZ = -1e9f, lastX = player.transform().position().x;
    bool slidesOneWay = true;
    for (int i = 0; i < 32; ++i) {
        scene.harness.Step();
        const Vector3 at = player.transform().position();
        minZ = std::min(minZ, at.z);
        maxZ = std::max(maxZ, at.z);
        slidesOneWay = slidesOneWay && at.x >= lastX;
        lastX = at.x;
    }
    EXPECT_LT(maxZ, 2.0f - 0.35f + 1e-3f) << "the capsule stays out of the wall";
    EXPECT_LT(maxZ - minZ, 2e-3f) << "no shaking against the wall";
    EXPECT_TRUE(slidesOneWay);
}

TEST(PlayerMovement, ThePitchStopsAtTheLimitAndTheYawDoesNot) {
    PlayerScene scene;
    PlayerController& player = scene.AddPlayer();
    scene.harness.Step();
    struct Case {
        float lookY;
        float lookX;
        float pitch;
    };
    // The cases share one player, so each starts from the pitch the last one left. One unit of the
    // axis turns 2 degrees the other way: from -45, an input of -10 adds 20 and gives -25, and 0
    // keeps it there.
    const Case cases[] = {{-100, 0, 45}, {100, 0, -45}, {-10, 0, -25}, {0, 0, -25}};
    for (const Case& c : cases) {
        scene.input.SetAxis("Look Y", c.lookY);
        scene.input.SetAxis("Look X", c.lookX);
        scene.harness.Step();
        EXPECT_FLOAT_EQ(player.RotationX(), c.pitch) << c.lookY;
        float seen = player.playerCamera->localEulerAngles().x;
        // Euler angles come back as 0 to 360, so a pitch of -25 reads as 335 and has to be brought
        // back below zero.
        if (seen > 180) seen -= 360;
        EXPECT_NEAR(seen, c.pitch, 1e-3f) << "the camera holder takes the pitch";
    }
    scene.input.SetAxis("Look Y", 0);
    scene.input.SetAxis("Look X", 100); // 200 degrees a frame
    scene.harness.Step(7);
    // Seven frames of 200 degrees make 1400, which reads as 320 once three full turns are taken
    // off.
    EXPECT_NEAR(player.transform().eulerAngles().y, 1400 - 3 * 360, 1e-2f) << "no limit";
}

TEST(PlayerMovement, WorkingOrBusyNeitherWalksNorLooksButStillFalls) {
    for (const State state : {State::Working, State::Busy}) {
        PlayerScene scene;
        // Starting 1 m up makes the fall visible. The state is set before the first frame, so no
        // frame is spent Free, and each state gets its own scene so that neither inherits a
        // position.
        PlayerController& player = scene.AddPlayer({0, 1, 0});
        player.SetCurrentState(state);
        scene.input.SetAxis("Vertical", 1);
        scene.input.SetAxis("Look Y", 10);
        scene.input.SetAxis("Look X", 10);
        scene.harness.Step(64);
        const Vector3 at = player.transform().position();
        EXPECT_NEAR(at.x, 0, 1e-4f);
        EXPECT_NEAR(at.z, 0, 1e-4f);
        EXPECT_NEAR(at.y, 0, 0.1f) << "fell to the floor";
        EXPECT_EQ(player.RotationX(), 0);
        EXPECT_NEAR(player.transform().eulerAngles().y, 0, 1e-4f);
    }
}

TEST(PlayerMovement, AFootstepSoundsEveryStepDistance) {
    PlayerScene scene;
    PlayerController& player = scene.AddPlayer();
    player.gameObject().AddComponent<engine::AudioSource>()->playOnAwake = false;
    auto* clip = dynamic_cast<engine::AudioClip*>(scene.assets.Load("Audio/Footstep1"));
    ASSERT_NE(clip, nullptr);
    // Both entries hold the same clip, so the count does not depend on which one is picked.
    player.footstepClips = {clip, clip};
    scene.harness.Step();
    const std::size_t before = scene.audio().CountCalls(engine::AudioCallKind::Play);
    scene.input.SetAxis("Vertical", 1);
    scene.harness.Step(64); // 7.5 m: a step at each 2 m, the overshoot dropped each time
    // At 0.117 m a frame, 2 m is passed on the 18th frame. Starting from zero each time puts the
    // steps at frames 18, 36 and 54; a fourth would need frame 72.
    EXPECT_EQ(scene.audio().CountCalls(engine::AudioCallKind::Play) - before, 3u);
    scene.input.SetAxis("Vertical", 0);
    scene.harness.Step(64);
    EXPECT_EQ(scene.audio().CountCalls(engine::AudioCallKind::Play) - before, 3u)
        << "standing still is silent";
}

} // namespace
