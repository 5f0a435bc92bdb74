// Moving products between boxes and the shelves of the shipped store: every refusal with its
// toast, the happy paths with their buttons, hold-to-repeat, and the faults of the transfer
// rules that were mended (emptied shelves, empty boxes, shelves too small, boxes that fit
// nothing, shelves no unit owns).
#include <functional>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/ProductContainer/StockingScene.h"

namespace stockingtest {
namespace {

// Exercises Place and Take between boxes and shelves in the loaded store, checking what a transfer
// or a refusal does to both containers, the toast, the buttons and the sounds. Tests call the box
// directly or press the on-screen button whose action an earlier transfer or the test itself has
// set. EmptyShelf picks the first empty shelf of a section, so a test that loops must empty its
// shelf again before the next round. The ids below have to match the shipped catalogue, including
// section and box size, because the expected refusals follow from them.
constexpr std::int32_t Pasta = 8;     // shelf goods, medium box
constexpr std::int32_t Coffee = 10;   // shelf goods, medium box
constexpr std::int32_t Tomatoes = 9;  // shelf goods, small box
constexpr std::int32_t Milk = 1;      // fridge goods
constexpr std::int32_t IceCream = 15; // freezer goods

class StockingTest : public StockingScene {};

TEST_F(StockingTest, EveryRefusalMovesNothingAndSaysWhy) {
    struct Case {
        const char* what;
        std::int32_t boxProduct; // 0: an empty medium box
        int boxQuantity;         // -1: full
        std::int32_t shelfProduct;
        int shelfQuantity; // -1: full
        bool take;         // else place
        const char* toast;
    };
    // The rows set up one obstacle at a time. In the last one, for example, the medium box is
    // empty, so neither its kind nor its fill can refuse the tomatoes, which leaves the box size
    // as the reason.
    const Case cases[] = {
        {"fridge goods on a shelf", Milk, -1, 0, 0, false,
         "Product doesn't belong in this section."},
        {"freezer goods on a shelf", IceCream, 3, 0, 0, false,
         "Product doesn't belong in this section."},
        {"shelf holds another kind", Pasta, -1, Coffee, 2, false,
         "Shelf contains a different product."},
        {"shelf full", Pasta, -1, Pasta, -1, false, "Shelf is full!"},
        {"box full", Pasta, -1, Pasta, 2, true, "Box is full."},
        {"box holds another kind", Pasta, 3, Coffee, 2, true, "Box contains a different product."},
        {"empty box of another size", 0, 0, Tomatoes, 2, true, "Incompatible box size."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Box& box = c.boxProduct ? MakeBox(ProductById(c.boxProduct), c.boxQuantity)
                                : MakeEmptyBox("MediumBox");
        Shelf& shelf = EmptyShelf(Section::Shelf);
        if (c.shelfProduct) {
            // The grid must exist before the next statement, which reads Capacity() to turn a
            // quantity of -1 into a full shelf.
            shelf.Initialize(&ProductById(c.shelfProduct));
            shelf.RestoreProducts(&ProductById(c.shelfProduct),
                                  c.shelfQuantity < 0 ? shelf.Capacity() : c.shelfQuantity);
        }
        // Counts and kind are recorded after the setup, so the checks below compare against the
        // state just before the attempt.
        const int boxBefore = box.Quantity(), shelfBefore = shelf.Quantity();
        const Product* shelfKind = shelf.Product();
        ClearToast();
        EXPECT_FALSE(c.take ? box.Take(shelf) : box.Place(shelf));
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_EQ(ToastColourTag(), "<color=#FFFFFFFF>") << "the default colour";
        EXPECT_EQ(box.Quantity(), boxBefore);
        EXPECT_EQ(shelf.Quantity(), shelfBefore);
        EXPECT_EQ(shelf.Product(), shelfKind);
        Step();
        // Sounds() hands over what has played since its last call, so this also leaves a clean
        // start for the next case.
        EXPECT_EQ(Sounds(), std::vector<std::string>{});
        // The cases share one scene. Removing the box and emptying the shelf lets EmptyShelf find
        // an unoccupied shelf of no kind for the next row.
        engine::Destroy(&box.gameObject());
        while (shelf.Quantity() > 0) engine::Destroy(shelf.TakeProductModel());
        Step();
    }
}

TEST_F(StockingTest, PlacingFillsAnEmptyShelfAndOffersTakeBackFromIt) {
    Box& box = MakeBox(ProductById(Pasta));
    Shelf& shelf = EmptyShelf(Section::Shelf);
    const int full = box.Quantity();
    ASSERT_GT(full, 2);
    // Models leave a box from the back, so this is the one Place should move. Comparing its
    // pointer later proves the object itself changes hands rather than being replaced by a copy.
    engine::GameObject* model = box.ProductModels().back().Get();

    ASSERT_TRUE(box.Place(shelf));
    EXPECT_EQ(shelf.Product(), &ProductById(Pasta));
    EXPECT_EQ(shelf.Quantity(), 1);
    EXPECT_EQ(box.Quantity(), full - 1);
    EXPECT_EQ(shelf.ProductModels().back().Get(), model);
    EXPECT_EQ(&model->transform().parent()->gameObject(), &shelf.gameObject());
    EXPECT_EQ(model->layer(), 0) << "Default";
    EXPECT_TRUE(Shown(ui->takeButton.Get())) << "the first product offers take";
    // Long enough for the model's hop to end; its position is compared with the slot after that.
    StepSeconds(0.6);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Draw"});
    EXPECT_NEAR((model->transform().localPosition() - shelf.ProductPositions()[0]).magnitude(), 0,
                1e-4)
        << "landed in the first slot";

    // The take button now moves it back into the box.
    Click(ui->takeButton.Get());
    // No frame is stepped after the click, so counts, kind and button must already be right when
    // the press returns.
    EXPECT_EQ(shelf.Quantity(), 0);
    EXPECT_EQ(shelf.Product(), nullptr);
    EXPECT_EQ(box.Quantity(), full);
    EXPECT_FALSE(Shown(ui->takeButton.Get())) << "nothing left to take";
}

TEST_F(StockingTest, AnEmptyBoxOfTheProductsOwnSizeTakesFromTheShelf) {
    const Product& pasta = ProductById(Pasta);
    Box& box = MakeEmptyBox("MediumBox");
    Shelf& shelf = EmptyShelf(Section::Shelf);
    // RestoreProducts takes a non-const product, hence the cast; the test itself changes nothing
    // in it.
    shelf.RestoreProducts(const_cast<Product*>(&pasta), 2);

    ASSERT_TRUE(box.Take(shelf));
    EXPECT_EQ(box.Product(), &pasta);
    EXPECT_EQ(box.Capacity(), pasta.GetBoxQuantity()) << "the grid is laid out for the product";
    EXPECT_EQ(box.Quantity(), 1);
    EXPECT_TRUE(Shown(ui->placeButton.Get())) << "the first product in offers place";
    // The shelf went from 2 to 1 with the take, and this press brings it back to 2 while emptying
    // the box.
    Click(ui->placeButton.Get());
    EXPECT_EQ(box.Quantity(), 0);
    EXPECT_EQ(box.Product(), nullptr) << "an emptied box holds no kind";
    EXPECT_FALSE(Shown(ui->placeButton.Get()));
    EXPECT_EQ(shelf.Quantity(), 2);
}

TEST_F(StockingTest, HoldingPlaceEmptiesTheBoxOneProductPerRepeat) {
    Box& box = MakeBox(ProductById(Pasta), 3);
    Shelf& shelf = EmptyShelf(Section::Shelf);
    // The button is wired by hand because no shelf is being aimed at in this test.
    ui->TogglePlaceButton(true, [&] { box.Place(shelf); });
    HoldButton* place = ui->placeButton.Get();
    // No matching pointer-up is sent, so the repeating can end only because the emptied box hides
    // the button.
    place->OnPointerDown({});
    StepSeconds(0.45);
    EXPECT_EQ(shelf.Quantity(), 0) << "no repeat before 0.5 s";
    // Time held so far is 0.55 s, just past the first repeat at 0.5 s. The later checks fall at
    // 1.00 s, after the second repeat at about 0.95 s, and at 1.42 s, by which time the third has
    // come.
    StepSeconds(0.1);
    EXPECT_EQ(shelf.Quantity(), 1);
    StepSeconds(0.45);
    EXPECT_EQ(shelf.Quantity(), 2) << "the second repeat comes 0.45 s later";
    StepSeconds(0.42);
    EXPECT_EQ(shelf.Quantity(), 3);
    EXPECT_EQ(box.Product(), nullptr);
    EXPECT_FALSE(Shown(place)) << "the last product hides the button";
    EXPECT_FALSE(place->IsHolding()) << "a hidden button stops repeating";
}

TEST_F(StockingTest, TakeFromAShelfACustomerJustEmptiedFailsAndHidesTake) {
    Box& box = MakeBox(ProductById(Pasta), 2);
    Shelf& shelf = EmptyShelf(Section::Shelf);
    shelf.RestoreProducts(&ProductById(Pasta), 1);
    // Take is shown first so that the failed attempt has a button to hide.
    ui->ToggleTakeButton(true, [&] { box.Take(shelf); });
    engine::Destroy(shelf.TakeProductModel()); // the customer's pick
    ClearToast();
    EXPECT_FALSE(box.Take(shelf));
    EXPECT_FALSE(Shown(ui->takeButton.Get()));
    EXPECT_EQ(box.Quantity(), 2);
    EXPECT_EQ(Toast(), "");
}

TEST_F(StockingTest, PlaceWithAnEmptyBoxFailsQuietly) {
    Box& box = MakeEmptyBox("MediumBox");
    Shelf& shelf = EmptyShelf(Section::Shelf);
    ClearToast();
    EXPECT_FALSE(box.Place(shelf));
    // A box without a product must not give the shelf a kind, or the shelf would then refuse other
    // goods while standing empty.
    EXPECT_EQ(shelf.Product(), nullptr);
    EXPECT_EQ(Toast(), "");
}

TEST_F(StockingTest, AShelfTooSmallForTheProductKeepsNoKind) {
    Shelf& shelf = EmptyShelf(Section::Shelf);
    // Shrinking the collider leaves room for zero products, so the shelf has no slots although it
    // is empty.
    shelf.boxCollider()->size = {0.01f, 0.01f, 0.01f};
    Box& pasta = MakeBox(ProductById(Pasta), 2);
    EXPECT_FALSE(pasta.Place(shelf));
    EXPECT_EQ(Toast(), "Shelf is full!");
    // Place has to set the shelf's kind to learn how many fit. If that kind stayed after the
    // refusal, the coffee below would be turned away as a different product.
    EXPECT_EQ(shelf.Product(), nullptr) << "rolled back to no product";
    Box& coffee = MakeBox(ProductById(Coffee), 2, {1, 0.01f, 3});
    // Both attempts end in the same words, so the toast is cleared to prove that the second one
    // wrote its own.
    ClearToast();
    EXPECT_FALSE(coffee.Place(shelf));
    EXPECT_EQ(Toast(), "Shelf is full!") << "not \"Shelf contains a different product.\"";
    EXPECT_EQ(pasta.Quantity(), 2);
}

TEST_F(StockingTest, ABoxThatFitsNoneOfTheProductRefusesIt) {
    // Shelf goods whose model fits the shelf but not their own medium box.
    engine::GameObject* model = scene.harness.world.CreateTemplateObject("LongThing");
    model->AddComponent<engine::MeshFilter>();
    model->AddComponent<engine::MeshRenderer>();
    model->transform().SetLocalScale({0.5f, 0.1f, 0.1f});
    Product wide;
    wide.productId = 900;
    wide.name = "Long Thing";
    wide.section = Section::Shelf;
    wide.model = model;
    // Sharing pasta's medium box gets this product past the box size check, so the refusal must
    // come from a grid with no slots.
    wide.box = ProductById(Pasta).Box();
    Shelf& shelf = EmptyShelf(Section::Shelf);
    shelf.RestoreProducts(&wide, 2);
    ASSERT_EQ(shelf.Quantity(), 2);

    Box& box = MakeEmptyBox("MediumBox");
    EXPECT_FALSE(box.Take(shelf));
    EXPECT_EQ(Toast(), "Box is full.");
    EXPECT_EQ(box.Quantity(), 0);
    // The box was tried with this product and must return to holding no kind, just as a shelf does
    // when nothing fits.
    EXPECT_EQ(box.Product(), nullptr);
    EXPECT_EQ(shelf.Quantity(), 2);
}

TEST_F(StockingTest, AShelfNoUnitOwnsIsNeverStocked) {
    engine::GameObject* deco = scene.harness.world.CreateObject("DecorationShelf");
    // The collider is roomy and there is no shelving unit above it, so the missing owner, not a
    // lack of space, is what stops the transfer.
    deco->AddComponent<engine::BoxCollider>()->size = {1, 0.5f, 0.5f};
    Shelf* shelf = deco->AddComponent<Shelf>();
    Box& box = MakeBox(ProductById(Pasta), 3);
    ClearToast();
    EXPECT_FALSE(box.CheckProduct_Type(*shelf));
    EXPECT_FALSE(box.Place(*shelf));
    EXPECT_EQ(shelf->Quantity(), 0);
    // Restoring works without a unit, which gives Take something to move and makes its refusal
    // meaningful.
    shelf->RestoreProducts(&ProductById(Pasta), 2);
    EXPECT_FALSE(box.Take(*shelf));
    EXPECT_EQ(shelf->Quantity(), 2);
    EXPECT_EQ(box.Quantity(), 3);
    EXPECT_EQ(Toast(), "");
}

TEST_F(StockingTest, AModelTakenBackInMidHopLandsInTheBox) {
    Box& box = MakeBox(ProductById(Pasta), 2);
    Shelf& shelf = EmptyShelf(Section::Shelf);
    ASSERT_TRUE(box.Place(shelf));
    engine::GameObject* model = shelf.ProductModels().back().Get();
    // Stops partway through the hop to the shelf, so Take has to redirect a model that is still
    // moving.
    StepSeconds(0.2);
    ASSERT_TRUE(box.Take(shelf));
    StepSeconds(0.6);
    EXPECT_EQ(&model->transform().parent()->gameObject(), &box.gameObject());
    // The box kept one model in slot 0, so the returned one belongs in slot 1. A leftover hop
    // towards the shelf would pull it away from there.
    EXPECT_NEAR((model->transform().localPosition() - box.ProductPositions()[1]).magnitude(), 0,
                1e-4);
}

} // namespace
} // namespace stockingtest
