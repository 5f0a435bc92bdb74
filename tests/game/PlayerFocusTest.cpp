// What the player focuses as its aim moves, in which order the objects hear of it, and how
// long the interact button must be held on furniture.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/Furnitures/Furniture.h"
#include "tests/game/PlayerScene.h"

using namespace playertest;
using engine::Vector3;

namespace {

using Calls = std::vector<std::string>;

// Two objects side by side 2 m ahead: A straight ahead, B to the right (yaw 90).
struct FocusScene : PlayerScene {
    PlayerController& player = AddPlayer();
    Recorder& a = AddRecorder("A", {0, 1.7f, 2});
    Recorder& b = AddRecorder("B", {2, 1.7f, 0});
};

TEST(PlayerFocus, TransitionsCallInOrder) {
    FocusScene scene;
    struct Step {
        float yaw; // 180 looks at nothing
        Calls expected;
    };
    const Step steps[] = {
        {0, {"A.OnOutline", "A.OnFocused"}},
        {0, {}}, // resting on the focused object changes nothing
        {90, {"A.OnDefocused", "A.OffOutline", "B.OnOutline", "B.OnFocused"}},
        {180, {"B.OffOutline", "B.OnDefocused"}},
        {180, {}},
        {90, {"B.OnOutline", "B.OnFocused"}},
    };
    for (const Step& step : steps) {
        scene.Face(step.yaw);
        scene.harness.Step();
        EXPECT_EQ(scene.TakeCalls(), step.expected) << "yaw " << step.yaw;
    }
}

TEST(PlayerFocus, APressUsesTheFocusedObjectOnceAndKeepsTheFocus) {
    FocusScene scene;
    scene.harness.Step();
    scene.input.PressButton("Interact");
    scene.harness.Step(5);
    EXPECT_EQ(scene.a.interactions, 1) << "keeping the button held does not use it again";
    EXPECT_EQ(scene.player.lastInteractable, &scene.a);
    scene.input.ReleaseButton("Interact");
    scene.harness.Step();
    scene.input.PressButton("Interact");
    scene.harness.Step();
    EXPECT_EQ(scene.a.interactions, 2);
}

TEST(PlayerFocus, AnObjectDestroyedWhileFocusedIsForgottenWithoutACall) {
    FocusScene scene;
    scene.harness.Step();
    ASSERT_EQ(scene.player.lastInteractable, &scene.a);
    scene.TakeCalls();
    engine::Destroy(&scene.a.gameObject());
    scene.harness.Step(3);
    EXPECT_FALSE(scene.player.lastInteractable);
    EXPECT_EQ(scene.TakeCalls(), Calls{});
    scene.Face(90);
    scene.harness.Step();
    EXPECT_EQ(scene.TakeCalls(), (Calls{"B.OnOutline", "B.OnFocused"}));
}

TEST(PlayerFocus, ATrashCanDestroyedWhileHighlightedIsForgotten) {
    FocusScene scene;
    Recorder& can = scene.AddRecorder("Can", {0, 1.7f, -2}, "Trash");
    engine::GameObject::Create("Carried")->transform().SetParent(scene.player.HoldPoint(), false);
    scene.player.SetCurrentState(PlayerController::State::Holding);
    scene.Face(180);
    scene.harness.Step();
    EXPECT_EQ(scene.TakeCalls(), Calls{"Can.OnOutline"});
    engine::Destroy(&can.gameObject());
    scene.harness.Step(); // it goes at the end of this frame
    scene.TakeCalls();
    scene.harness.Step(3);
    EXPECT_FALSE(scene.player.Trashcan);
    EXPECT_EQ(scene.TakeCalls(), Calls{});
}

// A piece of furniture that counts how often the player takes it.
class CountedFurniture final : public Furniture {
public:
    int taken = 0;
    void Interact(PlayerController&) override { ++taken; }
};

TEST(PlayerFocus, FurnitureIsTakenOnlyAfterTheButtonIsHeldForTheThreshold) {
    struct Case {
        const char* what;
        float frameTime;
        int framesHeld;
        int taken;
    };
    // 1/64 s frames add up exactly; 0.33 s frames reach 0.99 s after three.
    const Case cases[] = {
        {"0.99 s", 0.33f, 3, 0},
        {"1.0 s", 1.0f / 64, 64, 1},
        {"one frame short", 1.0f / 64, 63, 0},
        {"1.32 s", 0.33f, 4, 1},
    };
    for (const Case& c : cases) {
        PlayerScene scene(c.frameTime);
        PlayerController& player = scene.AddPlayer();
        engine::GameObject* piece = scene.AddBlock("Shelving", {0, 0, 2}, {1, 4, 0.5f},
                                                   LayerOf(&GameConfig::InteractableLayer));
        piece->SetTag("Furniture");
        auto* furniture = piece->AddComponent<CountedFurniture>();
        scene.harness.Step();
        ASSERT_EQ(player.lastInteractable, furniture) << c.what;
        scene.input.PressButton("Interact");
        scene.harness.Step(c.framesHeld);
        EXPECT_EQ(furniture->taken, c.taken) << c.what;
        EXPECT_EQ(player.InteractHoldDuration(), c.taken ? 0 : c.framesHeld * c.frameTime)
            << c.what;
    }
}

TEST(PlayerFocus, ReleasingOrTurningAwayEarlyStartsTheHoldAgain) {
    PlayerScene scene(1.0f / 64);
    PlayerController& player = scene.AddPlayer();
    engine::GameObject* piece = scene.AddBlock("Shelving", {0, 0, 2}, {1, 4, 0.5f},
                                               LayerOf(&GameConfig::InteractableLayer));
    auto* furniture = piece->AddComponent<CountedFurniture>();
    scene.AddRecorder("Other", {2, 1.7f, 0});
    scene.harness.Step();

    scene.input.PressButton("Interact");
    scene.harness.Step(60);
    scene.input.ReleaseButton("Interact");
    scene.harness.Step();
    EXPECT_EQ(player.InteractHoldDuration(), 0);
    scene.input.PressButton("Interact");
    scene.harness.Step(60);
    EXPECT_EQ(furniture->taken, 0) << "two holds of 0.94 s do not add up";

    scene.Face(90);
    scene.harness.Step();
    scene.Face(0);
    scene.harness.Step(60);
    EXPECT_EQ(furniture->taken, 0) << "looking away resets the held time";
    scene.harness.Step(4);
    EXPECT_EQ(furniture->taken, 1);
}

TEST(PlayerFocus, FrontPositionFollowsThePitchOnTheFloorGrid) {
    struct Case {
        float pitch; // degrees, positive looks down
        float lookXLimit;
        Vector3 position;
        float yaw;
        Vector3 expected;
    };
    const Case cases[] = {
        {45, 45, {0, 0, 0}, 0, {0, 0, 1.5f}},      // fully down: 1.5 m
        {0, 45, {0, 0, 0}, 0, {0, 0, 3}},          // level: 3 m
        {-30, 45, {0, 0, 0}, 0, {0, 0, 3}},        // up counts as level
        {22.5f, 45, {0, 0, 0}, 0, {0, 0, 2.2f}},   // half way: 2.25 m, floored
        {0, 0, {0, 0, 0}, 0, {0, 0, 1.5f}},        // no pitch range: always 1.5 m
        {0, 45, {-0.05f, 0, 0}, 0, {-0.1f, 0, 3}}, // negative floors away from zero
        {0, 45, {1.02f, 0, 1.02f}, 90, {4, 0, 1}}, // ahead of the player, whichever way
    };
    for (const Case& c : cases) {
        PlayerScene scene;
        PlayerController& player = scene.AddPlayer(c.position);
        player.lookXLimit = c.lookXLimit;
        scene.Face(c.yaw);
        scene.harness.Step(); // the scene starts, the camera is taken
        player.playerCamera->SetLocalRotation(engine::Quaternion::Euler(c.pitch, 0, 0));
        const Vector3 front = player.GetFrontPosition();
        EXPECT_NEAR(front.x, c.expected.x, 1e-4f) << c.pitch << " " << c.yaw;
        EXPECT_EQ(front.y, 0);
        EXPECT_NEAR(front.z, c.expected.z, 1e-4f) << c.pitch << " " << c.yaw;
    }
}

} // namespace
