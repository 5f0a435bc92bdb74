// Picking up, carrying and throwing a loose object.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/MyObjInteraction.h"
#include "tests/game/PlayerScene.h"

using namespace playertest;
using engine::Vector3;
using State = PlayerController::State;

namespace {

// A crate lying still 1.5 m ahead at eye height, with a handle that has its own collider.
struct CrateScene : PlayerScene {
    PlayerController& player = AddPlayer();
    // Declared after player, so the player is already in the scene when the crate is built.
    MyObjInteraction& crate = AddCrate();

    // Builds the crate in world coordinates. Its box spans 1.55 to 1.85 in height and the handle
    // sits just above, at 1.875 to 1.925, so the two colliders do not overlap. The handle is on
    // layer 0 while the crate is on the interactable layer, a difference the throw test relies on.
    MyObjInteraction& AddCrate() {
        engine::GameObject* object = AddBlock("Crate", {0, 1.7f, 1.5f}, {0.3f, 0.3f, 0.3f},
                                              LayerOf(&GameConfig::InteractableLayer));
        auto* body = object->AddComponent<engine::Rigidbody>();
        // Kinematic, so that the crate stays at eye height instead of dropping before the player
        // has looked at it.
        body->isKinematic = true;
        engine::GameObject* handle = AddBlock("Handle", {0, 1.9f, 1.5f}, {0.2f, 0.05f, 0.05f}, 0);
        handle->transform().SetParent(&object->transform(), true);
        auto* loose = object->AddComponent<MyObjInteraction>();
        loose->boxCollider = object->GetComponent<engine::BoxCollider>();
        loose->_rb = body;
        return *loose;
    }

    // Needs a frame to have run first, so that the player has already found the crate; the press
    // acts on what is in focus. The button is down for one frame only.
    void PickUp() {
        input.PressButton("Interact");
        harness.Step();
        input.ReleaseButton("Interact");
        harness.StepSeconds(0.6); // the slide into the hand
    }
};

TEST(LooseObject, IsCarriedAtTheHoldPointAndThrownForward) {
    CrateScene scene;
    scene.harness.Step();
    ASSERT_EQ(scene.player.lastInteractable, &scene.crate);
    scene.PickUp();
    EXPECT_EQ(scene.player.CurrentState(), State::Holding);
    EXPECT_EQ(scene.crate.Player(), &scene.player);
    EXPECT_EQ(scene.crate.transform().parent(), scene.player.HoldPoint());
    // Being parented is not enough: a local position near zero shows that the slide has ended
    // exactly at the hold point.
    EXPECT_LT(scene.crate.transform().localPosition().magnitude(), 1e-3f);

    scene.crate.Throw();
    EXPECT_EQ(scene.player.CurrentState(), State::Free);
    EXPECT_EQ(scene.crate.Player(), nullptr);
    EXPECT_EQ(scene.crate.transform().parent(), nullptr);
    EXPECT_FALSE(scene.crate._rb->isKinematic);
    EXPECT_TRUE(scene.crate.boxCollider->enabled());
    // The handle is the crate's only child. It must be back on its own layer 0, not on the crate's
    // interactable one.
    EXPECT_EQ(scene.crate.transform().GetChild(0).gameObject().layer(), 0);
    const float zBefore = scene.crate.transform().position().z;
    scene.harness.Step(8);
    EXPECT_GT(scene.crate.transform().position().z, zBefore + 0.2f) << "it flies off forward";
}

TEST(LooseObject, PickedUpAgainAfterAThrowItIsHeldStillAndCanBeThrownAgain) {
    CrateScene scene;
    scene.harness.Step();
    scene.PickUp();
    scene.crate.Throw();
    scene.harness.StepSeconds(2); // lands on the floor, live and with its collider on
    ASSERT_FALSE(scene.crate._rb->isKinematic);

    // Called directly because the crate now lies wherever it landed, which need not be in the
    // player's view. The two checks after it run before any frame, so the body and collider must
    // change within the call itself.
    scene.crate.Interact(scene.player);
    EXPECT_TRUE(scene.crate._rb->isKinematic) << "a live body would fall out of the hand";
    EXPECT_FALSE(scene.crate.boxCollider->enabled());
    scene.harness.StepSeconds(0.6);
    EXPECT_EQ(scene.crate.transform().parent(), scene.player.HoldPoint());
    EXPECT_LT(scene.crate.transform().localPosition().magnitude(), 1e-3f);

    scene.crate.Throw();
    EXPECT_EQ(scene.player.CurrentState(), State::Free)
        << "its own colliders never block its throw";
}

TEST(LooseObject, AThrowIntoAWallIsRefusedAndTheObjectStaysInHand) {
    CrateScene scene;
    scene.harness.Step();
    scene.PickUp();
    // Centred on the held crate: the wall is 0.2 thick and the crate 0.3 deep, so they overlap
    // wherever the throw would start. No frame runs before the throw, which leaves the carrying
    // code no chance to draw the crate back first.
    scene.AddBlock("Wall", scene.crate.transform().position(), {3, 3, 0.2f}, 0);
    scene.crate.Throw();
    EXPECT_EQ(scene.player.CurrentState(), State::Holding);
    EXPECT_EQ(scene.crate.transform().parent(), scene.player.HoldPoint());
    EXPECT_TRUE(scene.crate._rb->isKinematic);
}

TEST(LooseObject, ACarriedObjectIsDrawnBackRatherThanIntoAWall) {
    CrateScene scene;
    scene.harness.Step();
    scene.PickUp();
    const float restZ = scene.crate.transform().position().z; // 0.75 ahead of the eye
    engine::GameObject* wall = scene.AddBlock("Wall", {0, 1.5f, 0.95f}, {3, 3, 0.2f}, 0);
    // Its face is at z = 0.85, in front of the crate's, at 0.9.
    scene.harness.Step();
    // Half the crate's depth of 0.3 added to its centre gives its front face; at rest that is 0.75
    // + 0.15 = 0.9, which is 0.05 inside the wall.
    const float front = scene.crate.transform().position().z + 0.15f;
    EXPECT_LE(front, 0.85f + 1e-3f) << "the crate stays out of the wall";
    // The lower bound fails a crate that is pulled much further back than the wall demands.
    EXPECT_GT(front, 0.85f - 0.06f) << "by no more than one step";
    engine::Destroy(wall);
    scene.harness.Step(2);
    EXPECT_NEAR(scene.crate.transform().position().z, restZ, 1e-3f) << "back once it is clear";
}

TEST(LooseObject, AnObjectDestroyedInTheHandsLeavesThePlayerFree) {
    CrateScene scene;
    scene.harness.Step();
    scene.PickUp();
    engine::Destroy(&scene.crate.gameObject());
    scene.harness.Step(2);
    EXPECT_EQ(scene.player.CurrentState(), State::Free);
    // The focus has to go as well as the state, or the player would still point at the destroyed
    // crate.
    EXPECT_FALSE(scene.player.lastInteractable);
}

TEST(LooseObject, ThrowingDuringThePickUpSlideLeavesItWhereItIs) {
    CrateScene scene;
    scene.harness.Step();
    scene.input.PressButton("Interact");
    // Three frames are well short of the 0.6 seconds that PickUp allows for the slide, so the
    // throw comes while the crate is still on its way.
    scene.harness.Step(3);
    const Vector3 at = scene.crate.transform().position();
    scene.crate.Throw();
    scene.harness.Step();
    EXPECT_LT((scene.crate.transform().position() - at).magnitude(), 0.3f)
        << "the slide into the hand no longer pulls it";
}

} // namespace
