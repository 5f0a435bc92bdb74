// Boxes that come from a saved game: the test helper writes a save of the shipped store with
// boxes at the delivery point, and the store loads them from their templates. Also checks the
// shipped catalogue against the containers: every product fits its own box and every shelf,
// well inside the slot bound.
#include <filesystem>

#include "engine/assets/Resources.h"
#include "support/BoxSave.h"
#include "support/TempDir.h"
#include "tests/game/ProductContainer/StockingScene.h"

namespace stockingtest {
namespace {

constexpr std::int32_t Pasta = 8;
constexpr std::int32_t Milk = 1;

TEST(LoadedBoxes, ASaveWithWaitingBoxesLoadsThemAtTheDeliveryPoint) {
    const testsupport::TempDir folder;
    const std::filesystem::path& dir = folder.Path();
    const GameData written = testsupport::WriteSaveWithBoxes(dir, {{Pasta}, {Milk, 3, true}});
    ASSERT_EQ(written.SavedBoxes->Count(), 2u);
    EXPECT_GT(written.SavedFurnitures->Count(), 0u) << "the store's own furniture is in the save";

    testsupport::StoreFixture scene(dir);
    ASSERT_TRUE(scene.LoadStore());
    scene.harness.Step(3);
    std::vector<Box*> boxes = engine::FindObjectsOfType<Box>();
    ASSERT_EQ(boxes.size(), 2u);
    std::sort(boxes.begin(), boxes.end(),
              [](const Box* a, const Box* b) { return a->Quantity() > b->Quantity(); });
    const engine::Vector3 delivery = StoreManager::Instance().DeliveryPoint()->position();
    const Product* pasta = DataManager::Instance().GetProductById(Pasta);
    EXPECT_EQ(boxes[0]->gameObject().GetName(), "MediumBox");
    EXPECT_EQ(boxes[0]->Product(), pasta);
    EXPECT_EQ(boxes[0]->Quantity(), pasta->GetBoxQuantity()) << "a full box";
    EXPECT_FALSE(boxes[0]->IsOpen());
    EXPECT_EQ(boxes[1]->Quantity(), 3);
    EXPECT_TRUE(boxes[1]->IsOpen());
    for (const Box* box : boxes)
        EXPECT_LT((box->transform().position() - delivery).magnitude(), 2.0f);
}

class ShippedCatalogue : public StockingScene {};

TEST_F(ShippedCatalogue, EveryProductFitsItsBoxAndEveryShelfWithinTheBound) {
    std::vector<const Shelf*> shelves;
    for (const Shelf* shelf : engine::FindObjectsOfType<Shelf>()) shelves.push_back(shelf);
    ASSERT_FALSE(shelves.empty());
    for (const Product* product : data->ProductDB()) {
        SCOPED_TRACE(product->Name());
        ASSERT_NE(product->Box(), nullptr);
        EXPECT_GT(product->GetBoxQuantity(), 0) << "it fits its own box";
        for (const Shelf* shelf : shelves) {
            const FitCounts c = product->FitOnContainer(shelf->Size());
            EXPECT_LE(std::int64_t(c.x) * c.y * c.z, ProductContainer::MaxSlots / 10);
        }
    }
}

} // namespace
} // namespace stockingtest
