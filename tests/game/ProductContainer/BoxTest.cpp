// Boxes in the shipped store: picking up, the lids, throwing with its room test and impulse,
// the impact-sound window, the box panel, the save snapshot, and the faults mended in the
// lids (a box loaded open closes) and in the pick-up (kinematic at once, nothing left running
// after destruction).
#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/tween/TweenSystem.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/GameConfig.h"
#include "game/UI/BoxInfo.h"
#include "tests/game/ProductContainer/StockingScene.h"

namespace stockingtest {
namespace {

constexpr std::int32_t Pasta = 8; // medium box

// The angle between two rotations, in degrees.
float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    return engine::Quaternion::Angle(a, b);
}

class BoxTest : public StockingScene {
protected:
    using Sounds_ = std::vector<std::string>;

    // Each lid's turn away from the template pose, about its hinge.
    std::vector<float> LidAngles(const Box& box) const {
        // The result is the size of the turn, without its direction and at most 180 degrees. A lid
        // turned by 250 degrees therefore reads as 360 - 250 = 110.
        std::vector<float> out;
        for (const auto* lid : {&box.lidFront, &box.lidBack, &box.lidLeft, &box.lidRight})
            out.push_back(AngleBetween((*lid)->localRotation(), engine::Quaternion::identity));
        return out;
    }
    void ExpectLids(const Box& box, float degrees, const char* what) const {
        for (float a : LidAngles(box)) EXPECT_NEAR(a, degrees, 0.5f) << what;
    }
    int HeldLayer() const {
        return LayerMaskExtensions::ToSingleLayer(GameConfig::Instance().HeldObjectLayer());
    }
};

TEST_F(BoxTest, PickingUpAClosedBoxCarriesItAndOpensIt) {
    Box& box = MakeBox(ProductById(Pasta));
    StepSeconds(1); // settled on the floor
    // Reading the sounds also clears them, so the later list holds only what follows this point.
    // The tests call it this way before each part they want to hear alone.
    Sounds();
    box.Interact(*player);
    EXPECT_EQ(player->CurrentState(), PlayerController::State::Holding);
    EXPECT_EQ(box.Player(), player);
    EXPECT_TRUE(box.Body()->isKinematic);
    EXPECT_EQ(box.transform().parent(), player->HoldPoint());
    EXPECT_TRUE(Shown(ui->throwButton.Get()));
    EXPECT_TRUE(Shown(ui->closeButton.Get())) << "picking up opens the box";
    EXPECT_FALSE(Shown(ui->openButton.Get()));
    EXPECT_TRUE(box.IsOpen());
    EXPECT_EQ(box.lidFront->gameObject().layer(), HeldLayer());
    // The lids and the product models move to the held layer one by one, because the box's own
    // layer does not change with them.
    EXPECT_EQ(box.ProductModels().front()->layer(), HeldLayer());
    EXPECT_NE(box.gameObject().layer(), HeldLayer()) << "the box itself keeps its layer";

    StepSeconds(0.1);
    EXPECT_TRUE(box.boxCollider()->enabled()) << "the collider stays for 0.2 s";
    // The two waits add up to 0.25 s, so the checks fall on either side of the 0.2 s at which the
    // collider goes off.
    StepSeconds(0.15);
    EXPECT_FALSE(box.boxCollider()->enabled());
    StepSeconds(0.4);
    EXPECT_NEAR(box.transform().localPosition().magnitude(), 0, 1e-4) << "at the hold point";
    EXPECT_EQ(Sounds(), (Sounds_{"Pick", "Flip", "Flip"}));
    ExpectLids(box, 110, "open: 250 degrees the long way round");

    // Picking up a box that is already open plays no lid sound.
    box.Throw();
    // The box is given time to land, and then its throw and impact sounds are cleared, so that
    // only the second pick-up is heard.
    StepSeconds(1);
    Sounds();
    box.Interact(*player);
    StepSeconds(0.7);
    EXPECT_EQ(Sounds(), Sounds_{"Pick"});
    EXPECT_TRUE(Shown(ui->closeButton.Get()));
}

TEST_F(BoxTest, ABoxLoadedOpenClosesAndOpensToTheSamePosesAsAnyOther) {
    Box& box = MakeBox(ProductById(Pasta));
    // Lids set open directly stand at 160 degrees, while lids that open by moving end at 250,
    // which reads as 110. Both count as open, so closing has to work from either pose.
    box.SetLidsOpen();
    EXPECT_TRUE(box.IsOpen());
    ExpectLids(box, 160, "saved open");
    // Closing has to end at a fixed pose. Turning back by the 250 degrees of an ordinary opening
    // would take a lid from 160 to -90.
    box.Close();
    EXPECT_FALSE(box.IsOpen());
    StepSeconds(0.7);
    ExpectLids(box, 0, "closed, not 90 degrees off");
    box.Open();
    box.Close(); // ignored: the lids are moving
    // Once the movement is over, the lids accept calls again, as the next Close shows. The ignored
    // one is not kept for later, or the box would not be open here.
    StepSeconds(0.7);
    EXPECT_TRUE(box.IsOpen());
    ExpectLids(box, 110, "open");
    box.Close();
    StepSeconds(0.7);
    ExpectLids(box, 0, "closed again");
}

TEST_F(BoxTest, CloseThrowAndPickUpWithinTheLidTimeLeavesItClosed) {
    Box& box = MakeBox(ProductById(Pasta));
    box.Interact(*player);
    StepSeconds(0.7);
    box.Close();
    StepSeconds(0.1);
    box.Throw();
    StepSeconds(0.1);
    // This pick-up comes 0.2 s after Close, with the lids still on their way. Picking up normally
    // opens a closed box, but here the closing has to win, and the buttons have to agree with the
    // lids.
    box.Interact(*player);
    StepSeconds(0.7);
    EXPECT_FALSE(box.IsOpen());
    ExpectLids(box, 0, "closed");
    EXPECT_TRUE(Shown(ui->openButton.Get()));
    EXPECT_FALSE(Shown(ui->closeButton.Get()));
}

TEST_F(BoxTest, AThrowLeavesWithItsImpulseAndFreesTheHands) {
    Box& box = MakeBox(ProductById(Pasta));
    box.Interact(*player);
    StepSeconds(0.1); // its own collider is still on: no obstacle to itself
    Sounds();
    box.Throw();
    EXPECT_EQ(box.transform().parent(), nullptr);
    EXPECT_FALSE(box.Body()->isKinematic);
    EXPECT_TRUE(box.boxCollider()->enabled());
    EXPECT_TRUE(box.IsDisposable());
    EXPECT_TRUE(box.IsCheckingCollision());
    EXPECT_EQ(player->CurrentState(), PlayerController::State::Free);
    EXPECT_EQ(box.Player(), nullptr);
    // The place and take buttons are included although this test never shows them, so a throw has
    // to leave none of the box's buttons behind.
    const std::vector<const engine::Component*> buttons = {
        ui->throwButton.Get(), ui->openButton.Get(), ui->closeButton.Get(), ui->placeButton.Get(),
        ui->takeButton.Get()};
    for (const engine::Component* button : buttons) EXPECT_FALSE(Shown(button));
    EXPECT_EQ(box.lidFront->gameObject().layer(), 0);
    // The direction is read before the frame runs, because the box may turn once it is in flight.
    const engine::Vector3 forward = box.transform().forward();
    Step();
    // Only the speed along the throw is measured, which leaves out sideways drift. An impulse
    // changes speed by impulse / mass, so a box of mass 3 would leave at 6 / 3 = 2 m/s.
    const float along = engine::Vector3::Dot(box.Body()->velocity(), forward);
    EXPECT_NEAR(along, 6.0f / box.Body()->mass, 0.3f) << "an impulse of 6";
    EXPECT_EQ(Sounds(), Sounds_{"Throw"});

    // Picked up again, it is no longer disposable.
    box.Interact(*player);
    EXPECT_FALSE(box.IsDisposable());
}

TEST_F(BoxTest, AThrowIntoAnObstacleIsRefused) {
    Box& box = MakeBox(ProductById(Pasta));
    box.Interact(*player);
    // By now the box has reached the hold point and its own collider is off, so the wall is the
    // obstacle that counts.
    StepSeconds(0.6);
    engine::GameObject* wall = scene.harness.world.CreateObject("Wall");
    wall->AddComponent<engine::BoxCollider>()->size = {2, 2, 0.2f};
    // The wall is centred on the carried box, so the room test meets it whichever way the box
    // faces.
    wall->transform().SetPosition(box.transform().position());
    ClearToast();
    box.Throw();
    EXPECT_EQ(Toast(), "Can't throw object here!");
    EXPECT_EQ(ToastColourTag(), "<color=#FF0000FF>");
    // A refused throw changes nothing: the box stays in the hand, the player stays Holding and the
    // button stays up for another try.
    EXPECT_EQ(box.transform().parent(), player->HoldPoint());
    EXPECT_EQ(player->CurrentState(), PlayerController::State::Holding);
    EXPECT_TRUE(Shown(ui->throwButton.Get()));
}

TEST_F(BoxTest, HardContactsSoundOnlyWithinTheWindowAfterAThrow) {
    Box& box = MakeBox(ProductById(Pasta), -1, {0, 0.01f, 2});
    box.Interact(*player);
    StepSeconds(0.6);
    Sounds();
    box.Throw();
    StepSeconds(1.5); // falls from the hold point faster than 2 m/s
    const Sounds_ landing = Sounds();
    // Two entries are the least that proves an impact. The first has to be the throw and all
    // others impacts: a list of three needs an Impact count of 3 - 1 = 2.
    ASSERT_GE(landing.size(), 2u);
    EXPECT_EQ(landing.front(), "Throw");
    EXPECT_EQ(std::count(landing.begin(), landing.end(), "Impact"), long(landing.size() - 1));
    // Together with the wait above, 3.1 s have passed since the throw, which is past the end of
    // the window.
    StepSeconds(1.6);
    EXPECT_FALSE(box.IsCheckingCollision());
    // A drop of 2 m lands at about 6 m/s under normal gravity, well above the 2 m/s of a hard
    // contact. The silence therefore comes from the closed window and not from a soft landing.
    box.transform().SetPosition(box.transform().position() + engine::Vector3(0, 2, 0));
    StepSeconds(1.5);
    EXPECT_EQ(Sounds(), Sounds_{}) << "the window has closed";
}

TEST_F(BoxTest, ABoxStillFallingIsKinematicFromThePickUpOn) {
    Box& box = MakeBox(ProductById(Pasta), -1, {0, 1.5f, 3});
    Step(2);
    ASSERT_LT(box.Body()->velocity().y, -0.1f) << "falling";
    box.Interact(*player);
    // No frame has run since the pick-up, so the switch has to happen inside Interact. Otherwise
    // physics could go on pulling the box down while it is moved to the hand.
    EXPECT_TRUE(box.Body()->isKinematic) << "before its tween runs";
    StepSeconds(0.6);
    EXPECT_NEAR(box.transform().localPosition().magnitude(), 0, 1e-3);
}

TEST_F(BoxTest, ADestroyedBoxLeavesNothingRunning) {
    // The count is taken before the box exists, so it covers only what the store itself runs.
    const std::size_t idle = engine::TweenSystem::Of(scene.harness.world).ActiveCount();
    Box& box = MakeBox(ProductById(Pasta));
    box.Interact(*player);
    StepSeconds(0.1);
    Sounds();
    // At 0.1 s the move to the hand and the lids are both still under way, so the box is destroyed
    // with work pending.
    engine::Destroy(&box.gameObject());
    StepSeconds(1);
    // Fewer than before is fine too, since tweens of the store may have ended in the meantime.
    EXPECT_LE(engine::TweenSystem::Of(scene.harness.world).ActiveCount(), idle);
    EXPECT_EQ(Sounds(), Sounds_{}) << "no second lid sound";
    EXPECT_EQ(scene.harness.log.Count(engine::LogType::Error), 0u);
}

TEST_F(BoxTest, FocusShowsThePanelAndTheHint) {
    Box& box = MakeBox(ProductById(Pasta));
    box.OnFocused();
    ASSERT_TRUE(Shown(ui->boxInfo.Get()));
    // Only the link between panel and text is checked here; the wording itself is compared in the
    // next test.
    EXPECT_EQ(ui->boxInfo->infoText->text(), BoxInfo::InfoText(box));
    EXPECT_TRUE(Shown(ui->InteractMessage()));
    EXPECT_EQ(ui->InteractMessage()->messageText()->text(), "Tap to pick up this box");
    box.OnOutline();
    EXPECT_TRUE(box._outline->enabled());
    box.OffOutline();
    box.OnDefocused();
    EXPECT_FALSE(Shown(ui->boxInfo.Get()));
    EXPECT_FALSE(Shown(ui->InteractMessage()));
    EXPECT_FALSE(box._outline->enabled());
}

TEST_F(BoxTest, ThePanelReadsProductQuantityAndSizeAsWidthDepthHeight) {
    Box& full = MakeBox(ProductById(Pasta));
    // The expected count comes from the box, so the texts stay right if the pack size of the
    // product changes.
    const std::string count = std::to_string(full.Capacity());
    Box& fresh = MakeEmptyBox("MediumBox");
    // Placing its single product empties this box but leaves its capacity, so it reads 0/count,
    // where a box that never had a product reads 0/0.
    Box& emptied = MakeBox(ProductById(Pasta), 1);
    ASSERT_TRUE(emptied.Place(EmptyShelf(Section::Shelf)));
    Box& odd = MakeEmptyBox("MediumBox");
    // Three different sides show the order: x = 0.4 prints first as 40, z = 0.25 second as 20, and
    // y = 0.5 last as 50. The depth also shows that 25 cm comes out as 20, in whole tens.
    odd.boxCollider()->size = {0.4f, 0.5f, 0.25f};
    struct Case {
        const Box* box;
        std::string text;
    };
    const Case cases[] = {
        {&full, ": <color=green>Pasta</color>\n: <color=green>" + count + "/" + count +
                    "</color>\n: <color=green>40x30x30</color>"},
        {&fresh,
         ": <color=red>Empty</color>\n: <color=red>0/0</color>\n: <color=green>40x30x30</color>"},
        {&emptied, ": <color=red>Empty</color>\n: <color=red>0/" + count +
                       "</color>\n: <color=green>40x30x30</color>"},
        {&odd,
         ": <color=red>Empty</color>\n: <color=red>0/0</color>\n: <color=green>40x20x50</color>"},
    };
    for (const Case& c : cases) EXPECT_EQ(BoxInfo::InfoText(*c.box), c.text);

    ui->DisplayBoxInfo(full);
    EXPECT_EQ(ui->boxInfo->iconImage->sprite().texture, ProductById(Pasta).Icon().texture);
    ui->DisplayBoxInfo(fresh);
    EXPECT_NE(ui->boxInfo->iconImage->sprite().texture, ProductById(Pasta).Icon().texture)
        << "an empty box shows the panel's own icon";
}

TEST_F(BoxTest, ACarriedBoxIsSavedWhereTheHandHoldsIt) {
    Box& box = MakeBox(ProductById(Pasta), 5);
    box.Interact(*player);
    StepSeconds(0.7);
    Box& gone = MakeBox(ProductById(Pasta), 2, {2, 0.01f, 3});
    engine::Destroy(&gone.gameObject());
    // The step lets the second box really disappear, so the count of one below shows that a
    // destroyed box is not saved.
    Step();
    data->SaveGameData();
    ASSERT_EQ(data->Data().SavedBoxes->Count(), 1u);
    const BoxData& saved = (*data->Data().SavedBoxes)[0];
    EXPECT_EQ(saved.Name, "MediumBox");
    EXPECT_EQ(saved.ProductID, Pasta);
    EXPECT_EQ(saved.Quantity, 5);
    EXPECT_TRUE(saved.IsOpen);
    // The location is compared in world space. The box sits at about zero relative to its parent,
    // so saving the local position would put it near the origin.
    EXPECT_NEAR((saved.Location.ToVector3() - player->HoldPoint()->position()).magnitude(), 0,
                1e-3);
}

} // namespace
} // namespace stockingtest
