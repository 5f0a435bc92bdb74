// The shipped store's trash can: it swallows a thrown box that falls into its opening and
// nothing else, and its body answers the player's aiming ray as "Trash" with an outline.
#include "game/TrashCan.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameConfig.h"
#include "game/TrashCanLid.h"
#include "tests/game/ProductContainer/StockingScene.h"

namespace stockingtest {
namespace {

constexpr std::int32_t Pasta = 8;

// Adds the can's lid to the stocking scene as the reference point for drops and rays, and supplies
// boxes that have gone through a real pick-up and throw.
class TrashCanTest : public StockingScene {
protected:
    void SetUp() override {
        // The base set-up has to run first, since the search below needs the store's objects to
        // exist.
        StockingScene::SetUp();
        auto lids = engine::FindObjectsOfType<TrashCanLid>();
        ASSERT_EQ(lids.size(), 1u) << "the store has one trash can";
        lid = lids.front();
    }

    // Lets the object fall into the opening from just above it, at rest.
    void DropIn(engine::GameObject& object) {
        object.transform().SetPositionAndRotation(lid->transform().position() +
                                                      engine::Vector3(0, 0.5f, 0),
                                                  engine::Quaternion::identity);
        // Speed left over from a throw could carry the object past the opening. Objects without a
        // body are just placed.
        if (auto* body = object.GetComponent<engine::Rigidbody>()) body->SetVelocity({});
    }

    // Picks the box up and throws it through the player's own actions, because the throw is what
    // makes it disposable; placing it on the floor would not do.
    Box& ThrownBox() {
        Box& box = MakeBox(ProductById(Pasta), 4);
        box.Interact(*player);
        StepSeconds(0.6);
        box.Throw();
        StepSeconds(1.5); // lands on the floor first
        EXPECT_TRUE(box.IsDisposable());
        return box;
    }

    TrashCanLid* lid = nullptr;
};

TEST_F(TrashCanTest, AThrownBoxFallingInIsSwallowedWithItsProducts) {
    Box& box = ThrownBox();
    // Handles turn false once their object is destroyed, so they can be tested after the box and
    // its product are gone.
    const engine::Handle<engine::GameObject> object(&box.gameObject());
    const engine::Handle<engine::GameObject> product(box.ProductModels().front().Get());
    // Discards the sounds of the pick-up and throw, so the later check sees only those made by the
    // can.
    Sounds();
    const float opening = lid->transform().position().y;
    DropIn(box.gameObject());
    // Swallowing begins by disabling the box. Its collider is off and its body kinematic from then
    // on, so the rise that follows is not disturbed by physics.
    ASSERT_TRUE(scene.harness.StepUntil([&] { return !box.enabled(); }, 60));
    EXPECT_FALSE(box.boxCollider()->enabled());
    EXPECT_TRUE(box.Body()->isKinematic);
    StepSeconds(0.3);
    EXPECT_GT(box.transform().position().y, opening + 0.5f) << "rises";
    EXPECT_EQ(Sounds(), std::vector<std::string>{"TrashCan"});
    // Together the two waits make 0.6 s, just past the half second after which the box is
    // destroyed.
    StepSeconds(0.3);
    EXPECT_FALSE(object) << "gone 0.5 s after entering";
    EXPECT_FALSE(product);
    data->SaveGameData();
    EXPECT_EQ(data->Data().SavedBoxes->Count(), 0u) << "the next save records no box";
}

TEST_F(TrashCanTest, OnlyAThrownBoxIsTaken) {
    // A delivered box never thrown, a box picked up again since its throw, a loose object.
    Box& delivered = MakeBox(ProductById(Pasta), 2, {-1, 0.01f, 3});
    Box& caught = ThrownBox();
    // Picking the box up again cancels its earlier throw. The lines below then free it by hand,
    // without calling Throw, so it can fall like the others and differs from an accepted box only
    // in that state.
    caught.Interact(*player);
    caught.transform().SetParent(nullptr, true);
    caught.Body()->isKinematic = false;
    caught.boxCollider()->SetEnabled(true);
    player->SetCurrentState(PlayerController::State::Free);
    engine::GameObject* loose = scene.harness.world.CreateObject("Loose");
    loose->AddComponent<engine::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    loose->AddComponent<engine::Rigidbody>();

    for (engine::GameObject* object : {&delivered.gameObject(), &caught.gameObject(), loose}) {
        const engine::Handle<engine::GameObject> kept(object);
        DropIn(*object);
        // Long enough for the fall and for the half-second removal, had the can accepted the
        // object.
        StepSeconds(1.5);
        EXPECT_TRUE(kept) << object->GetName();
        // Clears the opening so that this object cannot block the next one.
        object->transform().SetPosition({2, 0.5f, 3});
        Step();
    }
    // Being enabled shows that swallowing never started, since it disables the box first.
    EXPECT_TRUE(delivered.enabled());
    EXPECT_TRUE(caught.enabled());
}

TEST_F(TrashCanTest, ThePlayersRayFindsTheCanAsTrashWithAnOutline) {
    const engine::Vector3 can = lid->transform().position();
    engine::RaycastHit hit;
    // The ray starts 2 units in front of the lid and 0.3 below it and runs back towards the can,
    // so it meets the body and not the opening. The mask limits it to the interactable layer.
    ASSERT_TRUE(engine::Physics::Raycast(can + engine::Vector3(0, -0.3f, 2), {0, 0, -1}, hit, 3,
                                         GameConfig::Instance().InteractableLayer().value));
    EXPECT_TRUE(hit.collider->CompareTag("Trash"));
    auto* trash = hit.collider->gameObject().GetComponent<TrashCan>();
    ASSERT_NE(trash, nullptr);
    ASSERT_NE(trash->_outline.Get(), nullptr);
    EXPECT_FALSE(trash->_outline->enabled()) << "dark until aimed at";
    IInteractable& target = *trash;
    target.OnOutline();
    EXPECT_TRUE(trash->_outline->enabled());
    target.OffOutline();
    EXPECT_FALSE(trash->_outline->enabled());
    // The button is switched on first, otherwise finding it hidden would prove nothing about
    // OnFocused.
    ui->ToggleInteractButton(true);
    target.OnFocused();
    EXPECT_FALSE(Shown(ui->interactButton.Get())) << "nothing to use on it";
}

} // namespace
} // namespace stockingtest
