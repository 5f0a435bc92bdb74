// The slot grid, last-in first-out models, the shelf's price label and the bounds that keep a
// broken template from allocating a huge grid. Containers and products are built in code so
// each size is the one the case names.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/ProductContainer/Shelf.h"
#include "support/MinimalScene.h"

using namespace Veltrane::Marlowick;

namespace {

class ContainerTest : public ::testing::Test, public testsupport::MinimalScene {
protected:
    ContainerTest() : MinimalScene(testsupport::FixtureAssets()) {}
    void SetUp() override {
        data = &AddDataManager();
        harness.Step();
    }

    // A product whose model measures `size`.
    Product& MakeProduct(const engine::Vector3& size, std::int32_t id = 101) {
        engine::GameObject* model = harness.world.CreateTemplateObject("Model");
        model->AddComponent<engine::MeshFilter>();
        model->AddComponent<engine::MeshRenderer>();
        // No mesh is assigned here, so the scale alone sets the measured size that the slot counts
        // below depend on.
        model->transform().SetLocalScale(size);
        auto product = std::make_unique<Product>();
        product->productId = id;
        product->name = "Thing" + std::to_string(id);
        product->priceInCents = 250;
        product->model = model;
        // Holding products through unique_ptr keeps earlier references valid when the vector
        // grows, so a test can make a second product and go on using the first.
        products.push_back(std::move(product));
        return *products.back();
    }

    Shelf& MakeShelf(const engine::Vector3& size, const char* name = "Shelf") {
        engine::GameObject* go = harness.world.CreateObject(name);
        go->AddComponent<engine::BoxCollider>()->size = size;
        Shelf* shelf = go->AddComponent<Shelf>();
        // The label sits on the shelf's own object rather than on a child, so a count of the
        // shelf's children finds just the models.
        shelf->infoText = go->AddComponent<engine::TextLabel3D>();
        return *shelf;
    }

    engine::GameObject& NewModel(const Product& p) { return *engine::Instantiate(*p.Model()); }

    std::string Label(const Shelf& shelf) const { return shelf.infoText->text(); }

    DataManager* data = nullptr;
    std::vector<std::unique_ptr<Product>> products;
};

// Compares per axis within 1e-4, which absorbs the rounding of expected values such as 0.35 / 3
// written as 0.11667. A failure is reported at these lines, so the text in what has to identify
// the slot.
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST_F(ContainerTest, SlotsFillARowAlongZThenUpThenTheNextColumn) {
    Product& p = MakeProduct({0.1f, 0.2f, 0.1f});
    Shelf& shelf = MakeShelf({0.35f, 0.45f, 0.25f});
    shelf.Initialize(&p);
    // Whole products per axis: 0.35 / 0.1 gives 3, 0.45 / 0.2 gives 2 and 0.25 / 0.1 gives 2.
    ASSERT_EQ(shelf.Capacity(), 12) << "3 x 2 x 2";
    const auto& slots = shelf.ProductPositions();
    // Columns share the width evenly, 0.35 / 3 = 0.11667 apart and centred on zero; depth does the
    // same with 0.25 / 2 = 0.125. Height instead stacks from 0 in steps of the product's own 0.2.
    ExpectNear(slots[0], {-0.11667f, 0, -0.0625f}, "slot 0");
    ExpectNear(slots[1], {-0.11667f, 0, 0.0625f}, "slot 1");
    ExpectNear(slots[2], {-0.11667f, 0.2f, -0.0625f}, "slot 2");
    ExpectNear(slots[4], {0, 0, -0.0625f}, "slot 4");
    // With z fastest, then y, then x, the index is x * 4 + y * 2 + z, so the last slot is 2 * 4 +
    // 1 * 2 + 1 = 11.
    ExpectNear(slots[11], {0.11667f, 0.2f, 0.0625f}, "slot 11");
}

TEST_F(ContainerTest, ModelsComeOffInReverseOrderAndTheNextGoesToTheFreedSlot) {
    Product& p = MakeProduct({0.1f, 0.2f, 0.1f});
    Shelf& shelf = MakeShelf({0.35f, 0.45f, 0.25f});
    shelf.Initialize(&p);
    std::vector<engine::GameObject*> placed;
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& model = NewModel(p);
        engine::Vector3 slot;
        ASSERT_TRUE(shelf.PlaceProductModel(model, slot));
        ExpectNear(slot, shelf.ProductPositions()[std::size_t(i)], "slot of the new model");
        placed.push_back(&model);
    }
    EXPECT_EQ(shelf.TakeProductModel(), placed[4]);
    EXPECT_EQ(shelf.TakeProductModel(), placed[3]);
    EXPECT_EQ(shelf.Quantity(), 3);
    // No frame has been stepped since the models moved, so placing and taking must rewrite the
    // label themselves.
    EXPECT_EQ(Label(shelf), "[3/12] $2.50");

    engine::Vector3 slot;
    // Three models remain, in slots 0 to 2, so the next one belongs at index 3.
    ASSERT_TRUE(shelf.PlaceProductModel(NewModel(p), slot));
    ExpectNear(slot, shelf.ProductPositions()[3], "fourth slot again");

    while (shelf.Quantity() > 0) shelf.TakeProductModel();
    EXPECT_EQ(shelf.Product(), nullptr) << "an emptied shelf holds no kind";
    EXPECT_EQ(Label(shelf), "[-/-] $--.--");
    EXPECT_EQ(shelf.Capacity(), 12) << "the grid stays until the next Initialize";
    EXPECT_EQ(shelf.TakeProductModel(), nullptr);
}

TEST_F(ContainerTest, WhatDoesNotFitIsRefusedAsAFullShelf) {
    struct Case {
        const char* what;
        engine::Vector3 product;
        int capacity;
    };
    const Case cases[] = {
        {"larger than the shelf on one axis", {0.5f, 0.2f, 0.1f}, 0},
        {"a model without size", {0, 0, 0}, 0},
        {"exactly one", {0.35f, 0.45f, 0.25f}, 1},
    };
    for (const Case& c : cases) {
        Product& p = MakeProduct(c.product);
        Shelf& shelf = MakeShelf({0.35f, 0.45f, 0.25f});
        shelf.Initialize(&p);
        EXPECT_EQ(shelf.Capacity(), c.capacity) << c.what;
        for (int i = 0; i < c.capacity; ++i) {
            engine::Vector3 slot;
            EXPECT_TRUE(shelf.PlaceProductModel(NewModel(p), slot)) << c.what;
        }
        engine::GameObject& extra = NewModel(p);
        // The odd starting value shows that a refusal resets the slot to zero instead of leaving
        // the caller's value untouched.
        engine::Vector3 slot{9, 9, 9};
        EXPECT_FALSE(shelf.PlaceProductModel(extra, slot)) << c.what;
        EXPECT_EQ(slot, engine::Vector3()) << c.what;
        EXPECT_EQ(shelf.Quantity(), c.capacity) << c.what;
    }
}

TEST_F(ContainerTest, RestoringNeverMakesMoreModelsThanSlots) {
    Product& p = MakeProduct({0.1f, 0.2f, 0.1f});
    Shelf& shelf = MakeShelf({0.35f, 0.45f, 0.25f});
    // Initialize is not called first: restoring lays out the grid itself and cuts the requested 50
    // down to the 12 slots.
    shelf.RestoreProducts(&p, 50);
    EXPECT_EQ(shelf.Quantity(), 12);
    EXPECT_EQ(shelf.transform().Children().size(), 12u);
    for (std::size_t i = 0; i < 12; ++i)
        ExpectNear(shelf.ProductModels()[i]->transform().localPosition(),
                   shelf.ProductPositions()[i], "each model stands in its slot");
}

TEST_F(ContainerTest, AHugeColliderGivesNoSlotsAndNamesItsTemplate) {
    Product& p = MakeProduct({0.1f, 0.2f, 0.1f});
    engine::GameObject* unit = harness.world.CreateObject("GiantShelf");
    // About 1e7 x 5e6 x 1e7 products would fit, or 5e20 slots, more than a 64-bit integer can
    // hold. The bound therefore has to work without an overflowing product.
    Shelf& shelf = MakeShelf({1e6f, 1e6f, 1e6f}, "Shelf3");
    shelf.transform().SetParent(&unit->transform());
    const auto start = std::chrono::steady_clock::now();
    shelf.RestoreProducts(&p, 10);
    // The time limit catches code that walks or allocates the huge grid before giving up.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(shelf.Capacity(), 0);
    EXPECT_EQ(shelf.Quantity(), 0);
    EXPECT_TRUE(harness.log.ContainsError("GiantShelf/Shelf3")) << "the template is named";

    // The bound sits far above anything a real shelf holds.
    Shelf& large = MakeShelf({2.0f, 1.0f, 1.0f});
    // These sizes are exact in binary, so the divisions come out at exactly 32, 16 and 16, which
    // makes 8192 slots.
    large.Initialize(&MakeProduct({0.0625f, 0.0625f, 0.0625f}, 102));
    EXPECT_EQ(large.Capacity(), 32 * 16 * 16);
}

TEST_F(ContainerTest, TheLabelFollowsPricesOfItsOwnProductOnly) {
    Product& p = MakeProduct({0.1f, 0.2f, 0.1f}, 101);
    Shelf& shelf = MakeShelf({0.35f, 0.45f, 0.25f});
    harness.Step(); // the shelf starts: label written, prices followed
    EXPECT_EQ(Label(shelf), "[-/-] $--.--");
    shelf.RestoreProducts(&p, 3);
    shelf.UpdateInfoText();
    EXPECT_EQ(Label(shelf), "[3/12] $2.50");

    data->AddCustomProductPrice({999, 100});
    // A marker text reveals a rewrite that would otherwise put back the same words.
    shelf.infoText->SetText("untouched");
    EXPECT_EQ(Label(shelf), "untouched") << "another product's price";
    data->AddCustomProductPrice({101, 1234567});
    EXPECT_EQ(Label(shelf), "[3/12] $12345.67") << "no group separators";

    shelf.SetEnabled(false);
    shelf.SetEnabled(true);
    // A shelf still following prices would show $3.00 here.
    data->AddCustomProductPrice({101, 300});
    EXPECT_EQ(Label(shelf), "[3/12] $12345.67") << "a shelf once disabled stops following";
}

} // namespace
