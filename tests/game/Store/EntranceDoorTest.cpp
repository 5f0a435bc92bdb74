// The storefront's double door in the shipped store, headless: a tap on either wing swings
// both, with the opening or closing sound; a customer's call opens a shut door silently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Outline.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/GameConfig.h"
#include "game/PlayerController.h"
#include "game/Store/EntranceDoor.h"
#include "game/UI/InteractMessage.h"
#include "game/UI/UIManager.h"
#include "tests/support/EffectsPlayed.h"
#include "tests/support/StoreFixture.h"

namespace {

using namespace Veltrane::Marlowick;

// Each test loads the store afresh, finds the two wings by object name and drives them with the
// calls a tap, a focus or a customer would make. The outcome is read from the wing's open flag,
// its collider and its local rotation, and for sound from the effects gathered since the last
// read. A swing takes time, so a test steps the scene past its end before checking for rest.
// Reading the sounds empties the list, so the place of each read decides which span it covers.
class EntranceDoorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.LoadStore());
        scene.Step(10);
        left = Wing("EntranceDoor_Left");
        right = Wing("EntranceDoor_Right");
        player = engine::FindObjectOfType<PlayerController>();
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        ASSERT_NE(player, nullptr);
        // Drops whatever the store played while loading, so a test's first read holds only its own
        // sounds.
        Sounds();
    }

    static EntranceDoor* Wing(const std::string& name) {
        for (EntranceDoor* wing : engine::FindObjectsOfType<EntranceDoor>())
            if (wing->gameObject().GetName() == name) return wing;
        return nullptr;
    }
    std::vector<std::string> Sounds() {
        return testsupport::TakeEffectsPlayed(scene.harness.world);
    }
    // Past the half-second swing.
    void Swing() { scene.StepSeconds(EntranceDoor::MoveSeconds + 0.1); }

    // A wing with no collider counts as off. The false checks would pass for it too, so it is
    // ExpectResting that proves the collider is there.
    static bool ColliderOn(const EntranceDoor& wing) {
        const auto* collider = wing.GetComponent<engine::BoxCollider>();
        return collider && collider->enabled();
    }
    static float Turned(const EntranceDoor& wing, const engine::Vector3& angle) {
        return engine::Quaternion::Angle(wing.transform().localRotation(),
                                         engine::Quaternion::Euler(angle));
    }
    // At rest, flag, collider and rotation must agree: shut is zero local rotation, open is the
    // wing's own openAngle, each within 0.5. The name tells which of the two wings failed.
    void ExpectResting(const EntranceDoor& wing, bool open) const {
        const std::string name = wing.gameObject().GetName();
        EXPECT_EQ(wing.isOpen(), open) << name;
        EXPECT_TRUE(ColliderOn(wing)) << name;
        EXPECT_LT(Turned(wing, open ? wing.openAngle : engine::Vector3::zero), 0.5f) << name;
    }
    std::string Hint() const {
        return UIManager::Instance().InteractMessage()->messageText()->text();
    }

    testsupport::StoreFixture scene;
    EntranceDoor* left = nullptr;
    EntranceDoor* right = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(EntranceDoorTest, TheSceneStartsWithBothWingsShutPairedAndUsable) {
    const int interactable =
        LayerMaskExtensions::ToSingleLayer(GameConfig::Instance().InteractableLayer());
    for (const EntranceDoor* wing : {left, right}) {
        ExpectResting(*wing, false);
        EXPECT_EQ(wing->gameObject().layer(), interactable);
        EXPECT_FALSE(wing->_outline->enabled());
    }
    EXPECT_EQ(left->pairDoor.Get(), right);
    EXPECT_EQ(right->pairDoor.Get(), left);
    EXPECT_GT(engine::Vector3::Distance(left->openAngle, right->openAngle), 1.0f)
        << "the wings swing to opposite sides";
}

TEST_F(EntranceDoorTest, ATapOnEitherWingSwingsBothWithTheMatchingSound) {
    // The second pass starts from the wings the first one left shut, so a pass has to both open
    // and close them.
    for (EntranceDoor* tapped : {left, right}) {
        SCOPED_TRACE(tapped->gameObject().GetName());
        tapped->Interact(*player);
        scene.Step();
        EXPECT_FALSE(ColliderOn(*left)) << "rays pass through a moving wing";
        EXPECT_FALSE(ColliderOn(*right));
        EXPECT_FALSE(tapped->isOpen()) << "open only once the swing ends";
        // One entry for two moving wings: the pair must not play the sound a second time. The read
        // also empties the list for the closing check.
        EXPECT_EQ(Sounds(), std::vector<std::string>{"EntranceOpen"});
        Swing();
        ExpectResting(*left, true);
        ExpectResting(*right, true);

        tapped->Interact(*player);
        Swing();
        ExpectResting(*left, false);
        ExpectResting(*right, false);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"EntranceClose"});
    }
}

TEST_F(EntranceDoorTest, TheHintTellsWhatATapOnThisWingWouldDo) {
    left->Open(); // this wing alone: the hint follows the focused wing, not its pair
    Swing();
    struct Case {
        EntranceDoor* wing;
        const char* hint;
    };
    // Only left was opened, so it offers closing while right, still shut, offers opening. A hint
    // taken from the pair would swap the two.
    const Case cases[] = {{left, "Tap to close the entrance doors."},
                          {right, "Tap to open the entrance doors."}};
    for (const Case& c : cases) {
        c.wing->OnFocused();
        EXPECT_EQ(Hint(), c.hint);
        c.wing->OnOutline();
        EXPECT_TRUE(c.wing->_outline->enabled());
        c.wing->OffOutline();
        EXPECT_FALSE(c.wing->_outline->enabled());
        c.wing->OnDefocused();
        EXPECT_FALSE(UIManager::Instance().InteractMessage()->gameObject().activeSelf());
    }
}

TEST_F(EntranceDoorTest, OpenIfClosedOpensBothSilentlyAndLeavesAnOpenDoorAlone) {
    right->OpenIfClosed();
    Swing();
    ExpectResting(*left, true);
    ExpectResting(*right, true);
    EXPECT_TRUE(Sounds().empty());

    // A starting swing turns the collider off within one step, as the tap test shows, so colliders
    // still on after this step mean that nothing moved.
    left->OpenIfClosed();
    scene.Step();
    EXPECT_TRUE(ColliderOn(*left)) << "an open door does not start another swing";
    EXPECT_TRUE(ColliderOn(*right));
}

} // namespace
