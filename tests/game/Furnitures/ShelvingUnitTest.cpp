// Shelving units, fridges, freezers and decorations of the shipped store: the free units
// customers may pick, the stocked-shelf query, restoring saved shelves and the doors.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/render/Camera.h"
#include "game/Furnitures/Decoration.h"
#include "game/Furnitures/Freezer.h"
#include "game/Furnitures/Fridge.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "tests/game/Furnitures/FurnitureTestSupport.h"

namespace furnituretest {
namespace {

ShelfData Record(std::int32_t productId, std::int32_t quantity) {
    ShelfData record;
    record.ProductID = productId;
    record.Quantity = quantity;
    return record;
}

class ShelvingUnitTest : public StoreFurniture {
protected:
    Product& AnyProduct() const { return *DataManager::TryInstance()->ProductDB().front(); }

    static bool ShelvesOn(const std::vector<engine::Handle<Shelf>>& shelves) {
        for (const auto& shelf : shelves)
            if (!shelf->boxCollider()->enabled()) return false;
        return true;
    }
    // Not the opposite of ShelvesOn: with some colliders on and some off both return false, and
    // for an empty list both return true.
    static bool ShelvesOff(const std::vector<engine::Handle<Shelf>>& shelves) {
        for (const auto& shelf : shelves)
            if (shelf->boxCollider()->enabled()) return false;
        return true;
    }

    // The effects played since the last call, by clip name.
    std::vector<std::string> Sounds() {
        // The cast to a reference throws std::bad_cast if the world plays through another kind of
        // device, so a test fails instead of seeing no sounds.
        auto& device =
            dynamic_cast<engine::NullAudioDevice&>(engine::AudioSystem::Of(World()).device());
        std::vector<std::string> names;
        // Clips with "Music" in their name are left out so that background music can't upset the
        // exact lists the tests compare. A call whose voice the device can't find is skipped too.
        for (const engine::AudioCall& call : device.Calls())
            if (call.kind == engine::AudioCallKind::Play)
                if (const engine::NullVoice* voice = device.FindVoice(call.voice))
                    if (voice->clip.find("Music") == std::string::npos)
                        names.push_back(voice->clip);
        // Clearing here limits the next call to newer sounds. Tests also call Sounds() and drop
        // the result to start from an empty list.
        device.ClearCalls();
        return names;
    }
};

TEST_F(ShelvingUnitTest, ShelvesKeepTheirOrderAndKnowTheirUnit) {
    auto& unit = Piece<ShelvingUnit>("ShelvingUnit_1");
    ASSERT_GE(unit.Shelves().size(), 2u);
    float lastHeight = -1;
    for (const auto& shelf : unit.Shelves()) {
        EXPECT_EQ(shelf->ShelvingUnit(), &unit);
        EXPECT_GT(shelf->transform().localPosition().y, lastHeight);
        lastHeight = shelf->transform().localPosition().y;
    }
    // Length 1 together with a dot product of 1 against forward leaves just one point, one metre
    // straight ahead of the unit's origin.
    EXPECT_NEAR((unit.Front() - unit.transform().position()).magnitude(), 1, 1e-4f);
    EXPECT_NEAR(engine::Vector3::Dot(unit.Front() - unit.transform().position(),
                                     unit.transform().forward()),
                1, 1e-4f);
}

// Each step of a unit's life and whether customers may pick it afterwards.
TEST_F(ShelvingUnitTest, FreeUnitsFollowPickingUpAndPlacing) {
    auto& unit = Piece<ShelvingUnit>("ShelvingUnit_1");
    const std::size_t all = store->FreeShelvingUnitCount();
    ASSERT_GE(all, 11u) << "the scene's units start free";

    Carry(unit);
    EXPECT_EQ(store->FreeShelvingUnitCount(), all - 1) << "picked up";
    EXPECT_TRUE(ShelvesOff(unit.Shelves()));

    CarryTo({3, 0, 3});
    engine::BoxCollider& wall = Block({3, 1, 3}, {0.2f, 2, 0.2f});
    // The steps let the carried unit register the new block before Place asks about contacts.
    Step(2);
    unit.Place();
    EXPECT_TRUE(unit.IsMoving());
    EXPECT_EQ(store->FreeShelvingUnitCount(), all - 1) << "refused place";

    // `wall` dangles from here on. The step after it lets the unit lose the contact before Place
    // is tried again.
    World().DestroyImmediate(&wall.gameObject());
    Step();
    unit.Place();
    EXPECT_FALSE(unit.IsMoving());
    EXPECT_EQ(store->FreeShelvingUnitCount(), all) << "placed inside";
    EXPECT_TRUE(ShelvesOn(unit.Shelves()));

    Carry(unit);
    CarryTo({3, 0, 12});
    Step(2);
    // With no contact left, nothing solid stands in the way, so the count staying one short comes
    // from where the unit stands, outside the store.
    ASSERT_EQ(unit.ContactCount(), 0u);
    unit.Place();
    EXPECT_FALSE(unit.IsMoving());
    EXPECT_EQ(store->FreeShelvingUnitCount(), all - 1) << "placed outside";

    // The unit was already out of the count, so destroying it must not take off another one.
    // `unit` dangles after this line.
    World().DestroyImmediate(&unit.gameObject());
    EXPECT_EQ(store->FreeShelvingUnitCount(), all - 1) << "destroyed";
}

// Nothing the unit carries along (its shelves, their goods, a part with a solid collider of
// its own) blocks it.
TEST_F(ShelvingUnitTest, ACarriedUnitIsNeverBlockedByItsOwnParts) {
    auto& unit = Piece<ShelvingUnit>("ShelvingUnit_7");
    unit.Shelves().front()->RestoreProducts(&AnyProduct(), 4);
    engine::GameObject* part = World().CreateObject("Sign");
    part->transform().SetParent(&unit.transform(), false);
    part->transform().SetLocalPosition({0, 0.8f, 0});
    part->AddComponent<engine::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    Carry(unit);
    CarryTo({3, 0, 2.5f});
    Step(2);
    EXPECT_EQ(unit.ContactCount(), 0u);
    unit.Place();
    EXPECT_FALSE(unit.IsMoving());
}

TEST_F(ShelvingUnitTest, GetShelfOffersOnlyStockedShelves) {
    auto& unit = Piece<ShelvingUnit>("ShelvingUnit_2");
    EXPECT_EQ(unit.GetShelf(), nullptr);
    Shelf& stocked = *unit.Shelves().back();
    stocked.RestoreProducts(&AnyProduct(), 2);
    // Repeated because a pick that varied from call to call could hit the stocked shelf once by
    // luck.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(unit.GetShelf(), &stocked);
}

// Saved shelves go back by index; a record that is empty, names a product the catalogue
// lost, or has no shelf left to go on is skipped.
TEST_F(ShelvingUnitTest, RestoresSavedShelvesItHasRoomAndGoodsFor) {
    auto& unit = Piece<ShelvingUnit>("ShelvingUnit_3");
    const std::size_t count = unit.Shelves().size();
    Product& goods = AnyProduct();
    engine::ManagedList<ShelfData> saved;
    saved.Add(Record(goods.ProductID(), 3));
    // Record i belongs to shelf i, so these three rows aim at shelves 1, 2 and 3: no product, an
    // unknown product and no quantity. Those shelves must stay empty, and later records must not
    // move up to fill them.
    saved.Add(Record(0, 5));
    saved.Add(Record(987654, 2));
    saved.Add(Record(goods.ProductID(), 0));
    while (saved.Count() < count + 2) saved.Add(Record(goods.ProductID(), 1));
    // The list now has two more records than the unit has shelves: a unit of 5 gets 7, and the
    // last two have nowhere to go. Clearing the log limits the error count below to what the
    // restore itself writes.
    scene.harness.log.Clear();
    unit.RestoreProductsOnShelves(saved);
    ASSERT_GE(count, 4u);
    EXPECT_EQ(unit.Shelves()[0]->Quantity(), 3);
    EXPECT_EQ(unit.Shelves()[0]->Product(), &goods);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(unit.Shelves()[i]->Quantity(), 0) << i;
    EXPECT_TRUE(scene.harness.log.Contains("987654"));
    EXPECT_EQ(scene.harness.log.Count(engine::LogType::Error), 0u);
}

TEST_F(ShelvingUnitTest, APlainUnitIsAlwaysOpen) {
    auto& unit = Piece<ShelvingUnit>("ShelvingUnit_4");
    Sounds();
    EXPECT_TRUE(unit.IsOpen());
    unit.Close(true, true);
    StepSeconds(0.5);
    EXPECT_TRUE(unit.IsOpen());
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(ShelvingUnitTest, AFridgeIsOpenOnlyOnceItsDoorHasSwung) {
    auto& fridge = Piece<Fridge>("Fridge_1");
    ASSERT_EQ(fridge.doorRight.Get(), nullptr) << "the shipped fridge has one door";
    EXPECT_FALSE(fridge.IsOpen());
    Sounds();
    fridge.Open(true, true);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"DoorOpen"});
    StepSeconds(0.2);
    EXPECT_FALSE(fridge.IsOpen());
    fridge.Open(true, false); // a customer asking again meanwhile
    // After this step 0.55 s have passed since the first Open but only 0.35 s since the second, so
    // the repeated request must not hold the door back beyond that.
    StepSeconds(0.35);
    EXPECT_TRUE(fridge.IsOpen());
    // Angles are compared in the range 0 to 360, so a negative openAngle is wrapped first: -90
    // becomes 270, while 90 becomes 450 and fmod brings it back to 90.
    EXPECT_NEAR(fridge.doorLeft->localEulerAngles().y, std::fmod(fridge.openAngle + 360, 360),
                0.1f);
    // An open door stands out of the front, clear of the shelves.
    const engine::Vector3 edge =
        fridge.transform().InverseTransformPoint(fridge.doorLeft->TransformPoint({0.8f, 0, 0}));
    EXPECT_GT(edge.z, fridge.doorLeft->localPosition().z + 0.6f);

    fridge.Close(true, false);
    // Covers the repeated Open as well as this Close, since the sounds were last read before both.
    EXPECT_TRUE(Sounds().empty());
    StepSeconds(0.1);
    EXPECT_TRUE(fridge.IsOpen());
    StepSeconds(0.25);
    EXPECT_FALSE(fridge.IsOpen());
    EXPECT_NEAR(fridge.doorLeft->localEulerAngles().y, 0, 0.1f);
}

TEST_F(ShelvingUnitTest, ClosingWhileADoorStillOpensLeavesTheFridgeShut) {
    auto& fridge = Piece<Fridge>("Fridge_2");
    fridge.Open(true, false);
    // The door is still swinging at 0.1 s. The longer wait after Close gives a leftover opening
    // swing time to finish, which would show up as an open fridge.
    StepSeconds(0.1);
    fridge.Close(true, false);
    StepSeconds(0.5);
    EXPECT_FALSE(fridge.IsOpen());
}

class FreezerTest : public ShelvingUnitTest {
protected:
    void SetUp() override {
        ShelvingUnitTest::SetUp();
        freezer = &Piece<Freezer>("Freezer_1");
        Sounds();
    }
    // The view's centre on the freezer's lid at local x.
    void LookAtLid(float x) {
        engine::Transform& eye = engine::Camera::main()->transform();
        const engine::Vector3 target = freezer->transform().TransformPoint({x, 0.9f, 0});
        // The eye goes 1.2 m above the target and is pitched 90 degrees, so the view's centre
        // falls straight down on it. Starting from a local point keeps this right wherever the
        // freezer stands and however it is turned.
        eye.SetPosition(target + engine::Vector3(0, 1.2f, 0));
        eye.SetEulerAngles({90, 0, 0});
    }
    void LookAway() {
        engine::Transform& eye = engine::Camera::main()->transform();
        eye.SetPosition({0, 1.7f, 0});
        eye.SetEulerAngles({-90, 0, 0});
    }
    // A shut lid has local x 0. The left one opens to -openOffset and the right one to
    // +openOffset.
    float LeftX() const { return freezer->doorLeft->localPosition().x; }
    float RightX() const { return freezer->doorRight->localPosition().x; }

    Freezer* freezer = nullptr;
};

TEST_F(FreezerTest, ACustomerSlidesTheRightLidSilently) {
    LookAtLid(0.3f); // where the player looks does not matter to a customer
    // A player looking at this side would move the left lid, so the right one moving shows that
    // the view is ignored when the second argument is false.
    freezer->Open(true, false);
    StepSeconds(0.35);
    EXPECT_TRUE(freezer->IsOpen());
    EXPECT_NEAR(RightX(), freezer->openOffset, 1e-3f);
    EXPECT_NEAR(LeftX(), 0, 1e-3f);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(FreezerTest, ThePlayerSlidesTheLidOnTheHalfTheyLookAt) {
    struct Case {
        float lookX; // local x looked at; NaN looks away
        bool leftMoves;
    };
    // Looking at positive x slides the left lid and at negative x the right one. Looking away
    // falls back to the right lid, the same one a customer gets.
    const Case cases[] = {{0.35f, true}, {-0.35f, false}, {NAN, false}};
    for (const auto& c : cases) {
        if (std::isnan(c.lookX))
            LookAway();
        else
            LookAtLid(c.lookX);
        freezer->Open(true, true);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"SlidingDoor"});
        StepSeconds(0.35);
        EXPECT_TRUE(freezer->IsOpen()) << c.lookX;
        EXPECT_NEAR(LeftX(), c.leftMoves ? -freezer->openOffset : 0, 1e-3f) << c.lookX;
        EXPECT_NEAR(RightX(), c.leftMoves ? 0 : freezer->openOffset, 1e-3f) << c.lookX;
        freezer->Close(true, true);
        StepSeconds(0.35);
        EXPECT_FALSE(freezer->IsOpen());
        EXPECT_NEAR(LeftX(), 0, 1e-3f);
        EXPECT_NEAR(RightX(), 0, 1e-3f);
        // Drops whatever closing played, so the next round's list holds just the sound of its own
        // Open.
        Sounds();
    }
}

TEST_F(ShelvingUnitTest, ADecorationIsNeverAFreeUnitAndSavesNoShelves) {
    const std::size_t free = store->FreeShelvingUnitCount();
    auto& deco = Make<Decoration>("PlantStand", {3, 0, 3});
    Step();
    // An empty list would pass both ShelvesOff and ShelvesOn, so the checks below mean something
    // only when there are shelves.
    ASSERT_FALSE(deco.Shelves().empty());
    for (const auto& shelf : deco.Shelves()) EXPECT_EQ(shelf->ShelvingUnit(), nullptr);
    Carry(deco);
    EXPECT_TRUE(ShelvesOff(deco.Shelves()));
    CarryTo({3, 0, 2});
    Step(2);
    deco.Place();
    ASSERT_FALSE(deco.IsMoving());
    EXPECT_TRUE(ShelvesOn(deco.Shelves()));
    EXPECT_EQ(store->FreeShelvingUnitCount(), free);
    EXPECT_FALSE(FurnitureData(deco).SavedShelves.has_value());
}

} // namespace
} // namespace furnituretest
