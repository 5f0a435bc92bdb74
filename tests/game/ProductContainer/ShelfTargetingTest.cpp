// The shipped player carrying an open box and aiming at shelves of the shipped furniture:
// the highlight and the place and take buttons follow the aimed shelf, an unsuitable shelf
// says so at once, closing the box or looking away clears everything, and a shelf no unit
// owns is never a target.
#include "engine/render/Camera.h"
#include "engine/text/Format.h"
#include "tests/game/ProductContainer/StockingScene.h"

namespace stockingtest {
namespace {

constexpr std::int32_t Pasta = 8;

class ShelfTargetingTest : public StockingScene {
protected:
    void SetUp() override {
        StockingScene::SetUp();
        box = &MakeBox(ProductById(Pasta), 3);
        StepSeconds(0.5);
        player->lastInteractable = box;
        box->Interact(*player);
        StepSeconds(0.7);
        ASSERT_TRUE(box->IsOpen());
    }

    // Turns the shelf's unit to face the player and stands it so the view's centre falls on
    // the middle of that shelf, 1.2 m away.
    void PutInView(Shelf& shelf) {
        const engine::Transform& eye = engine::Camera::main()->transform();
        engine::Vector3 ahead = eye.forward();
        ahead.y = 0;
        ahead = ahead.normalized();
        engine::Transform& unit = shelf.ShelvingUnit()->transform();
        unit.SetRotation(engine::Quaternion::LookRotation(-ahead));
        const engine::Vector3 offset =
            shelf.transform().TransformPoint(shelf.boxCollider()->center) - unit.position();
        unit.SetPosition(eye.position() + ahead * 1.2f - offset);
        Step();
    }
    void PutAway(Shelf& shelf) {
        shelf.ShelvingUnit()->transform().SetPosition({30, 0, 30});
        Step();
    }

    Box* box = nullptr;
};

TEST_F(ShelfTargetingTest, TheAimedShelfOffersPlaceAndThenTake) {
    Shelf& shelf = EmptyShelf(Section::Shelf);
    PutInView(shelf);
    EXPECT_EQ(player->lastShelf.Get(), &shelf);
    EXPECT_TRUE(Shown(ui->placeButton.Get()));
    EXPECT_FALSE(Shown(ui->takeButton.Get())) << "nothing on the shelf to take";
    ASSERT_NE(shelf.BoxOutline.Get(), nullptr);
    EXPECT_TRUE(shelf.BoxOutline->activeSelf());
    EXPECT_EQ(shelf.Box_Material->color(), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(shelf.infoText->text(), "[-/-] $--.--");
    Click(ui->placeButton.Get());
    EXPECT_EQ(shelf.Quantity(), 1);
    EXPECT_TRUE(Shown(ui->takeButton.Get()));
    EXPECT_EQ(shelf.infoText->text(),
              "[1/" + std::to_string(shelf.Capacity()) + "] $" +
                  engine::FormatF(data->GetCustomProductPrice(ProductById(Pasta)), 2));

    PutAway(shelf);
    EXPECT_EQ(player->lastShelf.Get(), nullptr);
    EXPECT_FALSE(Shown(ui->placeButton.Get()));
    EXPECT_FALSE(Shown(ui->takeButton.Get()));
    EXPECT_FALSE(shelf.BoxOutline->activeSelf());
}

TEST_F(ShelfTargetingTest, AShelfOfAnotherSectionSaysSoOnceAndTakesNothing) {
    Shelf& fridge = EmptyShelf(Section::Fridge);
    ClearToast();
    PutInView(fridge);
    EXPECT_EQ(Toast(), "Product doesn't belong in this section.");
    EXPECT_EQ(fridge.Box_Material->color(), engine::Color(1, 0, 0, 1));
    ClearToast();
    Step(5);
    EXPECT_EQ(Toast(), "") << "once per shelf, not every frame";
    Click(ui->placeButton.Get());
    EXPECT_EQ(Toast(), "Product doesn't belong in this section.");
    EXPECT_EQ(fridge.Quantity(), 0);
    EXPECT_EQ(box->Quantity(), 3);
}

TEST_F(ShelfTargetingTest, ClosingTheBoxClearsTheTargetUntilItIsOpenAgain) {
    Shelf& shelf = EmptyShelf(Section::Shelf);
    PutInView(shelf);
    ASSERT_TRUE(Shown(ui->placeButton.Get()));
    box->Close();
    Step();
    EXPECT_EQ(player->lastShelf.Get(), nullptr);
    EXPECT_FALSE(Shown(ui->placeButton.Get()));
    StepSeconds(0.7);
    box->Open();
    Step();
    EXPECT_EQ(player->lastShelf.Get(), &shelf) << "the ray rests on it again";
    EXPECT_TRUE(Shown(ui->placeButton.Get()));
}

TEST_F(ShelfTargetingTest, AShelfNoUnitOwnsIsNotATarget) {
    Shelf& real = EmptyShelf(Section::Shelf);
    PutInView(real);
    PutAway(real);
    // A decoration's shelf where the unit's stood.
    engine::GameObject* deco = scene.harness.world.CreateObject("DecorationShelf");
    deco->SetLayer(real.gameObject().layer());
    auto* collider = deco->AddComponent<engine::BoxCollider>();
    collider->size = {1, 1, 1};
    collider->isTrigger = true;
    deco->AddComponent<Shelf>();
    const engine::Transform& eye = engine::Camera::main()->transform();
    deco->transform().SetPosition(eye.position() + eye.forward() * 1.2f);
    Step(3);
    EXPECT_EQ(player->lastShelf.Get(), nullptr);
    EXPECT_FALSE(Shown(ui->placeButton.Get()));
    EXPECT_EQ(scene.harness.log.Count(engine::LogType::Error), 0u);
}

} // namespace
} // namespace stockingtest
