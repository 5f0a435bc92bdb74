// A piece of furniture in the shipped store: where it faces, how it repairs a bad start,
// the ghost's contacts while carried, turning and putting down.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "game/Data/GameData.h"
#include "tests/game/Furnitures/FurnitureTestSupport.h"

namespace furnituretest {
namespace {

TEST(FurnitureFacing, QuarterOfAnAngle) {
    using D = Furniture::Direction;
    struct Case {
        float angle;
        D facing;
    };
    // The quarters are open at their ends: 44.9 is North and 45.1 is East, while the exact corners
    // 45, 135, 225 and 315 all read as North.
    const Case cases[] = {
        {0, D::North},     {44.9f, D::North}, {45, D::North},     {45.1f, D::East},
        {134.9f, D::East}, {135, D::North},   {135.1f, D::South}, {225, D::North},
        {270, D::West},    {315, D::North},   {359, D::North},
    };
    for (const auto& c : cases) EXPECT_EQ(Furniture::FacingOf(c.angle), c.facing) << c.angle;
}

using FurnitureTest = StoreFurniture;

TEST_F(FurnitureTest, StartRepairsAPieceInTheAirOrBelowTheFloor) {
    struct Case {
        float y;
        bool body;
        bool toDeliveryPoint;
    };
    // A height of 0.1 still counts as standing on the floor; 0.11 is in the air and earns a body
    // to fall with; anything under 0, here -0.01, earns a body and is also sent to the delivery
    // point.
    const Case cases[] = {{0.1f, false, false}, {0.11f, true, false}, {-0.01f, true, true}};
    const engine::Vector3 delivery = store->DeliveryPoint()->position();
    for (const auto& c : cases) {
        Furniture& piece = Make("PottedPlant", {2, c.y, 3});
        Step();
        EXPECT_EQ(piece.GetComponent<engine::Rigidbody>() != nullptr, c.body) << c.y;
        // Only the place on the floor is compared, since a piece that was given a body may already
        // be falling.
        const engine::Vector3 at = piece.transform().position();
        if (c.toDeliveryPoint)
            EXPECT_NEAR(
                (engine::Vector3(at.x, 0, at.z) - engine::Vector3(delivery.x, 0, delivery.z))
                    .magnitude(),
                0, 0.01f);
        else
            EXPECT_NEAR(at.x, 2, 0.01f) << c.y;
        // The next case uses the same spot, so this piece has to be gone before it is made.
        World().DestroyImmediate(&piece.gameObject());
    }
}

TEST_F(FurnitureTest, PickingUpTurnsANorthPieceSquareAndShowsTheGhost) {
    Furniture& piece = Make("PottedPlant", {2, 0, 3});
    // Turned before the first step, so the piece starts with this angle. 30 degrees is under 45
    // and reads as North.
    piece.transform().SetEulerAngles({0, 30, 0});
    Step();
    ASSERT_EQ(piece.CurrentDirection(), Furniture::Direction::North);
    Carry(piece);
    EXPECT_TRUE(piece.IsMoving());
    EXPECT_EQ(player->CurrentState(), PlayerController::State::Moving);
    // As a trigger the ghost reports what it touches without pushing it, and the kinematic body
    // leaves its motion to the script and not to gravity.
    EXPECT_TRUE(piece.GetComponent<engine::BoxCollider>()->isTrigger);
    EXPECT_TRUE(piece.GetComponent<engine::Rigidbody>()->isKinematic);
    // The ghost wears a material of its own in the colour of movingMaterial, so recolouring it
    // leaves the shared one alone.
    EXPECT_NE(piece.mainRenderer->sharedMaterial(), piece.movingMaterial.Get());
    EXPECT_EQ(piece.mainRenderer->sharedMaterial()->GetColor("_Color"),
              piece.movingMaterial->GetColor("_Color"));
    // Squaring up is a turn over time, so the angle is read after it has had time to finish.
    StepSeconds(0.6);
    EXPECT_NEAR(piece.transform().eulerAngles().y, 0, 0.01f);
}

TEST_F(FurnitureTest, AnEastPieceKeepsItsTurnWhenTaken) {
    Furniture& piece = Make("PottedPlant", {2, 0, 3});
    // 80 degrees lies between 45 and 135 and so reads as East. Only a North piece is squared when
    // taken; this one is not pulled to 90.
    piece.transform().SetEulerAngles({0, 80, 0});
    Step();
    Carry(piece);
    StepSeconds(0.6);
    EXPECT_NEAR(piece.transform().eulerAngles().y, 80, 0.01f);
}

TEST_F(FurnitureTest, TurnsInQuarterStepsTheShortWay) {
    Furniture& piece = Make("PottedPlant", {2, 0, 3});
    Step();
    Carry(piece);
    StepSeconds(0.6);
    piece.RotateRight();
    // Turning right lowers the angle: from 0 it goes to -90, which reads as 270 and so as West.
    EXPECT_EQ(piece.CurrentDirection(), Furniture::Direction::West);
    StepSeconds(0.25);
    // Under way the short way round lies between 270 and 360 degrees, never through 180.
    const float underWay = piece.transform().eulerAngles().y;
    EXPECT_GT(underWay, 270);
    EXPECT_LT(underWay, 360);
    StepSeconds(0.3);
    EXPECT_NEAR(piece.transform().eulerAngles().y, 270, 0.01f);
    // Four quarters make a full circle back to West. No time passes between the calls, so each
    // must count from the direction last asked for and not from the angle reached so far.
    for (int i = 0; i < 4; ++i) piece.RotateLeft();
    EXPECT_EQ(piece.CurrentDirection(), Furniture::Direction::West);
    piece.RotateLeft();
    EXPECT_EQ(piece.CurrentDirection(), Furniture::Direction::North);
    StepSeconds(0.6);
    // The end of the turn may read as 0 or as 360; the remainder brings both to 0.
    EXPECT_NEAR(std::fmod(piece.transform().eulerAngles().y + 360, 360), 0, 0.01f);
}

// The ghost goes red for each thing it touches and green once the last one is gone, however
// it goes: moved clear, switched off or destroyed while touching.
TEST_F(FurnitureTest, ContactsColourTheGhostAndBlockPlacing) {
    Furniture& piece = Make("PottedPlant", {2, 0, 3});
    Step();
    Carry(piece);
    CarryTo({2, 0, 3});
    // Fetches the material anew on each call, so it also follows a change of material.
    const auto colour = [&] { return piece.mainRenderer->sharedMaterial()->GetColor("_Color"); };
    ASSERT_EQ(piece.ContactCount(), 0u) << "the floor and the piece's own parts never count";

    // Three separate blocks overlap the ghost, so that each way of ending a contact can be seen in
    // the count by itself: 3, then 2, 1 and 0.
    engine::BoxCollider& wall = Block({2.3f, 1, 3}, {0.3f, 2, 2});
    engine::BoxCollider& crate = Block({1.7f, 0.3f, 3}, {0.3f, 0.6f, 0.3f});
    engine::BoxCollider& post = Block({2, 1, 3.3f}, {0.2f, 2, 0.2f});
    Step(2);
    EXPECT_EQ(piece.ContactCount(), 3u);
    EXPECT_EQ(colour(), Furniture::BlockedColor);
    // Placing while blocked is refused with a toast, and piece and player both stay in the
    // carrying state.
    piece.Place();
    EXPECT_TRUE(piece.IsMoving());
    EXPECT_NE(Toast().find("Can't place furnitures here!"), std::string::npos) << Toast();
    EXPECT_EQ(player->CurrentState(), PlayerController::State::Moving);

    wall.transform().SetPosition({6, 1, 3}); // moved clear
    Step(2);
    EXPECT_EQ(piece.ContactCount(), 2u);
    crate.SetEnabled(false);
    Step();
    EXPECT_EQ(piece.ContactCount(), 1u);
    // One contact left is enough to keep the ghost red.
    EXPECT_EQ(colour(), Furniture::BlockedColor);
    World().DestroyImmediate(&post.gameObject());
    Step();
    EXPECT_EQ(piece.ContactCount(), 0u);
    EXPECT_EQ(colour(), Furniture::FreeColor);

    piece.Place();
    EXPECT_FALSE(piece.IsMoving());
    EXPECT_EQ(player->CurrentState(), PlayerController::State::Free);
    // The body served only the carrying, so a placed piece has none and its collider is solid
    // again.
    EXPECT_EQ(piece.GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FALSE(piece.GetComponent<engine::BoxCollider>()->isTrigger);
    EXPECT_FALSE(piece.mainRenderer->sharedMaterial()->transparent()) << "own look again";
}

// Whether a walk along the corners passes over the box's floor area.
bool Crosses(const std::vector<engine::Vector3>& corners, const engine::Bounds& box) {
    // Takes the corners in pairs, so a path with fewer than two crosses nothing.
    for (std::size_t i = 1; i < corners.size(); ++i)
        for (float t = 0; t <= 1; t += 0.02f) {
            // Each stretch is sampled at every fiftieth of its length, which on a 5 m stretch is a
            // point every 0.1 m; a box much narrower than that gap could be stepped over.
            const engine::Vector3 p = engine::Vector3::Lerp(corners[i - 1], corners[i], t);
            // The point is lifted to the height of the box's centre, so that only x and z decide.
            if (box.Contains({p.x, box.center.y, p.z})) return true;
        }
    return false;
}

// Customers walk around a unit where it was put down, not through where it now stands.
TEST_F(FurnitureTest, PlacingRebuildsTheWalkableFloorAroundThePiece) {
    const engine::Vector3 from{3.5f, 0, -1.5f}, to{3.5f, 0, 3.5f};
    auto* agent = World().CreateObject("Agent")->AddComponent<engine::NavMeshAgent>();
    const auto path = [&] {
        // Puts the agent back at the start, so the walks before and after the placing are asked
        // for under the same terms.
        agent->Warp(from);
        agent->SetDestination(to);
        Step();
        return agent->PathCorners();
    };
    const std::vector<engine::Vector3> before = path();
    ASSERT_GE(before.size(), 2u);
    // Across the middle of the first stretch of the walk.
    const engine::Vector3 middle = engine::Vector3::Lerp(before[0], before[1], 0.5f);

    Furniture& unit = Piece("ShelvingUnit_5");
    Carry(unit);
    unit.RotateRight(); // from East to North: the unit's width lies along x
    // Rounds the target to tenths of a metre: 3.47 becomes 34.7, then 35, then 3.5.
    CarryTo({std::round(middle.x * 10) / 10, 0, std::round(middle.z * 10) / 10});
    StepSeconds(0.6);
    // Place refuses a piece with contacts, so the chosen spot must be free before the walk can be
    // tested.
    ASSERT_EQ(unit.ContactCount(), 0u);
    const engine::Bounds footprint = unit.GetComponent<engine::BoxCollider>()->bounds();
    // Without this the later check would mean nothing, as a walk that never came near the unit
    // would pass it too.
    ASSERT_TRUE(Crosses(before, footprint)) << "the old walk led through the new place";
    unit.Place();
    ASSERT_FALSE(unit.IsMoving());

    const std::vector<engine::Vector3> after = path();
    EXPECT_FALSE(Crosses(after, footprint)) << "the walk goes around the unit";
    // A path that stops short at the unit would also avoid it, so the last corner has to be near
    // the goal.
    EXPECT_NEAR((after.back() - to).magnitude(), 0, 0.2f) << "and still gets there";
}

TEST_F(FurnitureTest, ADestroyedPieceNoLongerSaves) {
    DataManager* data = DataManager::TryInstance();
    // Pieces add their entries to this list when OnSave is raised, so it is emptied first to count
    // those of this save alone.
    data->Data().SavedFurnitures->Clear();
    // Taken before the extra piece is made. If that piece still answered after its destruction,
    // the list would hold one entry more.
    const std::size_t before = engine::FindObjectsOfType<Furniture>().size();
    Furniture& piece = Make("PottedPlant", {2, 0, 3});
    Step();
    World().DestroyImmediate(&piece.gameObject());
    data->OnSave.Invoke();
    EXPECT_EQ(data->Data().SavedFurnitures->Count(), before);
}

TEST_F(FurnitureTest, ASaveWhileCarriedMarksThePieceMoving) {
    Furniture& piece = Piece("PottedPlant_Entrance");
    Carry(piece);
    DataManager* data = DataManager::TryInstance();
    data->Data().SavedFurnitures->Clear();
    data->OnSave.Invoke();
    // Stays false both when the piece is not in the list and when it is listed as standing, so the
    // one check covers both.
    bool found = false;
    for (const FurnitureData& saved : *data->Data().SavedFurnitures)
        if (saved.FurnitureID == piece.FurnitureID()) found = saved.WasMoving;
    EXPECT_TRUE(found);
}

} // namespace
} // namespace furnituretest
