// Licences, expansions, the cashier and the cleaner bought on the shipped store scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavMeshSurface.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "game/GameConfig.h"
#include "game/Store/Expansion.h"
#include "game/UI/PC/ProductListing.h"
#include "tests/game/Store/ComputerScene.h"

namespace computertest {
namespace {

// Prices, levels and rooms are read from the loaded game data and not written into the tests, so
// retuning the game leaves these checks valid. Exceptions are the number of expansions and the
// fixed sums of money, which must stay above the costs they pay for.
class StorePurchases : public ComputerScene {
protected:
    // Finds the first licence that is neither owned from the start nor bought. If there is none,
    // the test is marked as failed but goes on with the first licence, because a reference has to
    // be returned; the list must therefore not be empty.
    License& UnownedLicense() const {
        for (License* license : data->LicenseDB())
            if (!license->IsOwnedByDefault() && !license->CheckPurchased()) return *license;
        ADD_FAILURE() << "every licence is owned";
        return *data->LicenseDB().front();
    }
    std::size_t ProductRows() const { return monitor->productListingParent->Children().size(); }
    // True when the store's navigation surface has a walkable point within 0.3 of the given one. A
    // store without a surface gives false.
    bool OnNavMesh(const engine::Vector3& point) const {
        engine::Vector3 hit;
        const auto* surface = store->GetComponent<engine::NavMeshSurface>();
        return surface && surface->SamplePosition(point, 0.3f, hit);
    }
    // Uses the box that belongs to the first product and restores it with a count of zero, so the
    // box is empty although it was given a product.
    Box& EmptyBoxAt(const engine::Vector3& at) {
        Product& goods = *data->ProductDB().front();
        Box* box = engine::Instantiate(*goods.Box(), at, engine::Quaternion::identity);
        box->RestoreProducts(&goods, 0);
        return *box;
    }
};

TEST_F(StorePurchases, ALicenceCostsItsPriceOnceAndListsItsProducts) {
    License& license = UnownedLicense();
    const Decimal price(license.Price());
    std::vector<License*> bought;
    // The token is declared after the list it fills, so the subscription ends before the list is
    // destroyed.
    auto token =
        store->OnLicensePurchased.SubscribeScoped([&](License* l) { bought.push_back(l); });
    const std::size_t rows = ProductRows();

    data->SetPlayerMoney(price - Money("0.01"));
    EXPECT_FALSE(store->PurchaseLicense(license));
    EXPECT_EQ(TakeToast(), Red("You don't have enough money!"));
    EXPECT_FALSE(license.CheckPurchased());

    data->SetPlayerMoney(price);
    // The result is dropped on purpose: reading the sounds clears earlier ones, so the next read
    // holds just those of the purchase.
    Sounds();
    EXPECT_TRUE(store->PurchaseLicense(license));
    EXPECT_EQ(data->PlayerMoney(), Decimal());
    EXPECT_TRUE(license.CheckPurchased());
    EXPECT_EQ(bought, std::vector<License*>{&license});
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Kaching"});
    Step();
    // Rows are counted after a frame has run. The purchase adds one row per product, and the last
    // row shows the licence's last product, so new rows go to the end.
    EXPECT_EQ(ProductRows(), rows + license.Products().size());
    const auto& children = monitor->productListingParent->Children();
    EXPECT_EQ(children.back()->gameObject().GetComponent<ProductListing>()->product(),
              license.Products().back().Get());

    // Owned already: nothing more is charged and the listings stay as they are.
    data->SetPlayerMoney(price);
    // True here means the licence is owned, not that money was taken, so a caller cannot use the
    // result to tell whether a charge was made.
    EXPECT_TRUE(store->PurchaseLicense(license));
    EXPECT_EQ(data->PlayerMoney(), price);
    EXPECT_EQ(bought.size(), 1u);
    EXPECT_EQ(ProductRows(), rows + license.Products().size());
}

TEST_F(StorePurchases, ExpansionsAreBoughtInOrderAndEachOpensItsRoom) {
    const auto& expansions = store->Expansions();
    // Guards the indexing below; the list of levels at the end passes only with exactly three
    // expansions.
    ASSERT_GE(expansions.size(), 3u);
    const std::int32_t base = GameConfig::Instance().BaseMaxCustomers();
    std::int32_t cap = base;
    EXPECT_EQ(store->maxCustomers(), base);
    std::vector<std::int32_t> levels;
    auto token =
        store->OnExpansionPurchased.SubscribeScoped([&](std::int32_t l) { levels.push_back(l); });
    for (std::size_t i = 0; i < expansions.size(); ++i) {
        SCOPED_TRACE(i);
        Expansion& room = *expansions[i];
        // The room's centre must be off the walkable floor and outside the store before the
        // purchase, so that the same checks afterwards show what the purchase changed. The floor
        // is probed at height 0 and the store's bounds at height 1.
        const engine::Vector3 inside{room.area.center.x, 0, room.area.center.z};
        EXPECT_FALSE(OnNavMesh(inside));
        EXPECT_FALSE(store->IsWithinStore({inside.x, 1, inside.z}));
        // The look is recorded before the refused attempt as well. If the refusal flipped the
        // children, the real purchase would flip them back and the comparison below would fail.
        std::vector<bool> look;
        for (engine::Transform* child : room.transform().Children())
            look.push_back(child->gameObject().activeSelf());

        data->SetPlayerMoney(Decimal(room.UnlockPrice()) - Money("0.01"));
        EXPECT_FALSE(store->PurchaseExpansion());
        EXPECT_EQ(TakeToast(), Red("You don't have enough money!"));
        EXPECT_TRUE(store->IsCurrentExpansion(room));

        data->SetPlayerMoney(Decimal(room.UnlockPrice()));
        Sounds();
        EXPECT_TRUE(store->PurchaseExpansion());
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"Kaching", "Construction"}));
        EXPECT_EQ(data->PlayerMoney(), Decimal());
        EXPECT_TRUE(store->IsExpansionPurchased(room));
        EXPECT_FALSE(store->IsCurrentExpansion(room));
        // The last room has no successor to become current.
        if (i + 1 < expansions.size()) {
            EXPECT_TRUE(store->IsCurrentExpansion(*expansions[i + 1]));
        }
        cap += room.AdditionalCustomers();
        EXPECT_EQ(store->maxCustomers(), cap);
        // Children are compared by position, so a purchase must keep their order and number. Every
        // child has to change, whichever state it started in.
        std::size_t k = 0;
        for (engine::Transform* child : room.transform().Children())
            EXPECT_NE(child->gameObject().activeSelf(), look[k++]) << child->gameObject().GetName();
        EXPECT_TRUE(OnNavMesh(inside)) << "the new floor is walkable";
        EXPECT_TRUE(store->IsWithinStore({inside.x, 1, inside.z}));
    }
    // The event carries the level after the purchase, so the first room reports 1.
    EXPECT_EQ(levels, (std::vector<std::int32_t>{1, 2, 3}));

    // Nothing left to buy: refused, nothing taken, nothing flipped.
    data->SetPlayerMoney(Money("100000"));
    EXPECT_FALSE(store->PurchaseExpansion());
    EXPECT_EQ(data->PlayerMoney(), Money("100000"));
    EXPECT_EQ(data->Data().ExpansionLevel, 3);
    EXPECT_EQ(levels.size(), 3u);
}

TEST_F(StorePurchases, ABoughtExpansionLooksTheSameAfterARestart) {
    Expansion& first = *store->Expansions().front();
    data->SetPlayerMoney(Decimal(first.UnlockPrice()));
    ASSERT_TRUE(store->PurchaseExpansion());
    std::vector<bool> look;
    for (engine::Transform* child : first.transform().Children())
        look.push_back(child->gameObject().activeSelf());
    data->SaveGameData();

    // A second store is loaded from the same data folder, so it sees what was just saved.
    testsupport::StoreFixture again(scene.DataDir());
    ASSERT_TRUE(again.LoadStore());
    again.harness.Step(3);
    // The store is fetched again through the singleton, because the fixture's own pointer still
    // refers to the first scene.
    const Expansion& reloaded = *StoreManager::TryInstance()->Expansions().front();
    std::vector<bool> after;
    for (engine::Transform* child : reloaded.transform().Children())
        after.push_back(child->gameObject().activeSelf());
    // Buying flips the children in the running scene, loading flips them from the saved level.
    // Both must end in the same state, so loading has to flip each child exactly once.
    EXPECT_EQ(after, look);
    EXPECT_EQ(StoreManager::TryInstance()->maxCustomers(),
              GameConfig::Instance().BaseMaxCustomers() + first.AdditionalCustomers());
}

TEST_F(StorePurchases, TheCashierNeedsMoneyAndLevelAndIsHiredOnce) {
    CheckoutCounter& counter = *store->checkoutCounter;
    const GameConfig& config = GameConfig::Instance();
    const std::string refusal = Red("You don't have enough money! OR Dont Have Enough Level");
    struct Case {
        const char* name;
        std::int32_t level;
        Decimal money;
        std::string toast;
        bool hired;
    };
    // The rows share one store and run in order: the last depends on the cashier hired by the row
    // before it. A missing level and missing money give the same message.
    const Case cases[] = {
        {"level 19", config.CashierLVL() - 1, Money("10000"), refusal, false},
        {"a cent short", config.CashierLVL(), Decimal(config.CashierCost()) - Money("0.01"),
         refusal, false},
        {"both enough", config.CashierLVL(), Decimal(config.CashierCost()),
         White("Cashier hired successfully!"), true},
        {"hired already", config.CashierLVL(), Money("10000"), White("A cashier is already hired."),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->Data().CurrentLevel = c.level;
        data->SetPlayerMoney(c.money);
        store->HireCashier();
        EXPECT_EQ(TakeToast(), c.toast);
        EXPECT_EQ(counter.HasCashier(), c.hired);
        // The toast decides whether money was taken, because the hired flag is also true in the
        // last row, where nothing may be charged.
        const bool charged = c.toast == White("Cashier hired successfully!");
        EXPECT_EQ(data->PlayerMoney(), charged ? Decimal() : c.money);
    }
}

TEST_F(StorePurchases, TheCleanerTakesOnlyEmptyBoxesLyingInTheStore) {
    const GameConfig& config = GameConfig::Instance();
    data->Data().CurrentLevel = config.CleanerLVL();
    data->SetPlayerMoney(Money("1000"));
    // The shipped scene may bring its own boxes. Destruction takes effect with the frame, so one
    // must run before the store counts as clean.
    for (Box* box : Boxes()) engine::Destroy(&box->gameObject());
    Step();
    store->HireCleaner();
    EXPECT_EQ(TakeToast(), White("Your store is already clean."));
    EXPECT_EQ(data->PlayerMoney(), Money("1000"));

    Box& empty = EmptyBoxAt({0, 0.3f, 0});
    Box& full = EmptyBoxAt({1, 0.3f, 0});
    // The same helper makes the full box: it starts empty and then gets a single product, which is
    // enough to keep it.
    full.RestoreProducts(data->ProductDB().front(), 1);
    Box& held = EmptyBoxAt({2, 0.3f, 0});
    ASSERT_NE(player, nullptr);
    held.Interact(*player); // picked up
    Step();
    ASSERT_EQ(held.Player(), player);
    // Boxes the cleaner removes would leave the references dangling, so the checks below go
    // through handles.
    const engine::Handle<Box> emptyHandle(&empty), fullHandle(&full), heldHandle(&held);

    // The player has 1000 and is one level short, yet the refusal speaks only of money; the text
    // cannot tell the two causes apart.
    data->Data().CurrentLevel = config.CleanerLVL() - 1;
    store->HireCleaner();
    EXPECT_EQ(TakeToast(), Red("You don't have enough money!"));
    EXPECT_TRUE(emptyHandle);

    data->Data().CurrentLevel = config.CleanerLVL();
    store->HireCleaner();
    Step();
    EXPECT_EQ(TakeToast(), White("Cleaner hired successfully!"));
    EXPECT_EQ(data->PlayerMoney(), Money("1000") - Decimal(config.CleanerCost()));
    EXPECT_FALSE(emptyHandle);
    EXPECT_TRUE(fullHandle);
    EXPECT_TRUE(heldHandle) << "the box in the player's hands stays";

    held.Throw(); // on its way to wherever it lands
    // One frame is enough to start the flight but not to land, so the empty box is neither held
    // nor lying when the cleaner comes.
    Step();
    store->HireCleaner();
    Step();
    EXPECT_TRUE(heldHandle) << "a box still flying from a throw stays";
}

} // namespace
} // namespace computertest
