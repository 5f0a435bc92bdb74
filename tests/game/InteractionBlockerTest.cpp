// A surface that stops the player's ray and offers nothing to use.
#include <gtest/gtest.h>

#include "game/InteractionBlocker.h"
#include "tests/game/PlayerScene.h"

using namespace playertest;
using State = PlayerController::State;

namespace {

// The recorder stands straight behind the block, at z = 2.5 against z = 1, so the same aim covers
// both and the nearer one has to win.
TEST(InteractionBlockerTest, StopsTheRayAndOffersNothing) {
    PlayerScene scene;
    PlayerController& player = scene.AddPlayer();
    engine::GameObject* wall = scene.AddBlock("Counter top", {0, 1.7f, 1}, {1, 1, 0.2f}, 0);
    auto* blocker = wall->AddComponent<InteractionBlocker>();
    Recorder& behind = scene.AddRecorder("Behind", {0, 1.7f, 2.5f});
    // The block is made on layer 0, so this holds only if adding the component moved it, before a
    // frame has run.
    EXPECT_EQ(wall->layer(), LayerOf(&GameConfig::InteractableLayer));
    scene.harness.Step();
    EXPECT_EQ(player.lastInteractable, blocker);
    scene.input.PressButton("Interact");
    scene.harness.Step();
    EXPECT_EQ(behind.interactions, 0);
    EXPECT_EQ(player.CurrentState(), State::Free);
}

} // namespace
