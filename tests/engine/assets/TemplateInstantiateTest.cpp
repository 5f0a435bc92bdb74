/*
 * Copies the Shelf template into the world and checks that the copy refers to its own children
 * while it shares the product asset. The template itself must neither count as a world object nor
 * wake. The step at the end separates Awake, which runs inside Instantiate, from Start, which
 * waits for the next frame.
 */
#include "AssetTestSupport.h"

namespace assettest {
namespace {

TEST_F(AssetTest, InstantiatedTemplateCopiesValuesRemapsInsideAndKeepsAssets) {
    GameObject* shelf = database.LoadTemplate("Templates/Shelf");
    ASSERT_NE(shelf, nullptr);
    // A second load returns the same object, so callers share one template.
    EXPECT_EQ(database.LoadTemplate("Templates/Shelf"), shelf);
    EXPECT_TRUE(shelf->IsTemplate());
    EXPECT_EQ(shelf->GetName(), "Shelf");
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_TRUE(Journal().empty());
    auto* milk = database.LoadDataAsset("Resources/Products/Milk");

    GameObject* copy = world.Instantiate(*shelf);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_EQ(copy->GetName(), "Shelf(Clone)");
    EXPECT_EQ(copy->tag(), "Furniture");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"shelf.Awake"}));

    auto* unit = copy->GetComponent<ShelfUnit>();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->slots, 4);
    EXPECT_EQ(unit->product.Get(), milk);
    GameObject* slot0 = Child(*copy, "Slot 0");
    GameObject* slot1 = Child(*copy, "Slot 1");
    ASSERT_TRUE(slot0 && slot1);
    EXPECT_EQ(slot1->transform().localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(unit->firstSlot.Get(), slot0->GetComponent<ShelfSlot>());
    EXPECT_EQ(slot0->GetComponent<ShelfSlot>()->owner.Get(), unit);
    EXPECT_EQ(slot1->GetComponent<ShelfSlot>()->index, 1);

    // The template keeps pointing at itself.
    auto* original = shelf->GetComponent<ShelfUnit>();
    // firstSlot refers to a component, so its game object is what gets compared with the child.
    EXPECT_EQ(&original->firstSlot->gameObject(), Child(*shelf, "Slot 0"));

    Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"shelf.Awake", "shelf.Start"}));
}

} // namespace
} // namespace assettest
