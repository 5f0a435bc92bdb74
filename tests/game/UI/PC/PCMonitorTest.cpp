// The computer's order screen and its rows on the shipped store scene: tabs, the cart panel,
// the listings' texts and steppers, and the licence and expansion gates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Format.h"
#include "game/GameConfig.h"
#include "game/Store/Expansion.h"
#include "game/UI/PC/CartItem.h"
#include "game/UI/PC/ExpansionListing.h"
#include "game/UI/PC/FurnitureListing.h"
#include "game/UI/PC/LicenseListing.h"
#include "game/UI/PC/ProductListing.h"
#include "tests/game/Store/ComputerScene.h"
#include "tests/support/TempDir.h"

namespace computertest {
namespace {

// Collects the rows among the direct children, in child order, and skips children without that
// component. Tests rely on the order when they take the first or last row. The pointers are not
// owned, so collect again after a row has been removed.
template <class Row>
std::vector<Row*> Rows(const engine::Transform& parent) {
    std::vector<Row*> rows;
    for (engine::Transform* child : parent.Children())
        if (Row* row = child->gameObject().GetComponent<Row>()) rows.push_back(row);
    return rows;
}

TEST(ListingTexts, CategoryNamesReadAsWords) {
    using C = Product::Category;
    const std::pair<C, const char*> cases[] = {
        {C::FoodAndBeverages, "Food & Beverages"},
        {C::PersonalCareAndHygiene, "Personal Care & Hygiene"},
        {C::HouseholdItems, "Household Items"},
        {C::HealthAndWellness, "Health & Wellness"},
        {C::ElectronicsAndAccessories, "Electronics & Accessories"},
        {C::Miscellaneous, "Miscellaneous"},
    };
    for (const auto& [category, text] : cases)
        EXPECT_EQ(Product::CategoryDisplayName(category), text);
}

// Both texts are static and depend on their arguments alone, so no scene is needed. Reaching the
// required level exactly is enough, as the 5 of 5 cases show.
TEST(ListingTexts, GatesReadTheirColoursAndLevels) {
    EXPECT_EQ(LicenseListing::RequirementText(4, 5), "<color=red>UNAVAILABLE\nRequires Level 5");
    EXPECT_EQ(LicenseListing::RequirementText(5, 5), "<color=green>AVAILABLE\nRequires Level 5");
    struct Case {
        int level, required;
        bool next;
        const char* text;
    };
    // Each condition line takes its own colour, while the headline turns green only when both
    // conditions hold. The first case has level 9 for a required 5 and still reads UNAVAILABLE,
    // because the previous expansion is missing.
    const Case cases[] = {
        {9, 5, false,
         "<color=red>UNAVAILABLE\n<color=green>Requires Level 5\n<color=red>Purchase previous "
         "expansion"},
        {4, 5, false,
         "<color=red>UNAVAILABLE\n<color=red>Requires Level 5\n<color=red>Purchase previous "
         "expansion"},
        {4, 5, true,
         "<color=red>UNAVAILABLE\n<color=red>Requires Level 5\n<color=green>Previous expansion "
         "purchased"},
        {5, 5, true,
         "<color=green>AVAILABLE\n<color=green>Requires Level 5\n<color=green>Previous expansion "
         "purchased"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpansionListing::RequirementText(c.level, c.required, c.next), c.text)
            << c.level << c.next;
    // An expansion that adds no customers leaves out the capacity line instead of printing +0.
    EXPECT_EQ(ExpansionListing::DescriptionText(0), "• Add more room to your store");
    EXPECT_EQ(ExpansionListing::DescriptionText(3),
              "• Add more room to your store\n• Customer capacity +3");
}

// Buttons answer only on screen, so the monitor is shown as the computer shows it.
class PCMonitorTest : public ComputerScene {
protected:
    void SetUp() override {
        ComputerScene::SetUp();
        monitor->Display();
    }
};

TEST_F(PCMonitorTest, EachTabShowsItsScreenAndOnlyTheFirstTwoShowTheCart) {
    // Stops here if screens are missing, since later tests open screens by fixed index. Tabs and
    // screens are paired by position.
    ASSERT_GE(monitor->screens.size(), 5u);
    for (std::int32_t index = 0; index < std::int32_t(monitor->screens.size()); ++index) {
        monitor->tabs[std::size_t(index)]->Press();
        EXPECT_EQ(monitor->CartScreen->activeSelf(), index < 2) << index;
        for (std::size_t k = 0; k < monitor->screens.size(); ++k) {
            // Every pair is checked after each press, so a screen left open from the previous tab
            // is caught. The selected tab's button is the one that cannot be pressed.
            EXPECT_EQ(monitor->screens[k]->activeSelf(), std::int32_t(k) == index) << index << k;
            EXPECT_EQ(monitor->tabs[k]->interactable, std::int32_t(k) != index) << index << k;
        }
    }
    monitor->ToggleActiveScreen(17); // no such tab: nothing changes
    // The loop ended on the last tab, so that one must still be active.
    EXPECT_EQ(monitor->ActiveScreen(), std::int32_t(monitor->screens.size()) - 1);
}

TEST_F(PCMonitorTest, TheCartPanelShowsItsRowsTotalAndCount) {
    EXPECT_EQ(monitor->totalPriceText->text(), "Total: $0.00");
    // Prices are given in cents per piece: 12 pieces at 1.50 make a pack of $18.00, and two packs
    // make $36.00. With the furniture at $40.00 the total is $76.00.
    Product& goods = BoxedProduct(12, 150);
    Furniture& piece = Piece(4000);
    pc->AddToCart(goods, 2);
    pc->AddToCart(piece, 1);
    Step();
    EXPECT_EQ(monitor->totalPriceText->text(), "Total: $76.00");
    // The count adds up amounts, 2 + 1, and not the two rows.
    EXPECT_EQ(monitor->cartLabel->text(), "Cart<color=#FFB414> (3)");
    const auto rows = Rows<CartItem>(*monitor->cartItemsParent);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->nameText->text(), goods.Name());
    EXPECT_EQ(rows[0]->amountText->text(), "2");
    EXPECT_EQ(rows[0]->totalText->text(), "$36.00");
    EXPECT_EQ(rows[1]->totalText->text(), "$40.00");
    // Removing takes the whole line with both packs, so the total falls by 36 to 40.
    rows[0]->removeButton->Press();
    Step();
    EXPECT_EQ(monitor->totalPriceText->text(), "Total: $40.00");
    EXPECT_EQ(Rows<CartItem>(*monitor->cartItemsParent).size(), 1u);
    monitor->clearCartButton->Press();
    Step();
    EXPECT_EQ(monitor->totalPriceText->text(), "Total: $0.00");
    // An empty cart drops the count altogether instead of showing (0).
    EXPECT_EQ(monitor->cartLabel->text(), "Cart");
}

TEST_F(PCMonitorTest, AProductRowSellsPacksOfOneToTen) {
    // A pack costs 16 x 1.25 = $20.00.
    Product& goods = BoxedProduct(16, 125);
    monitor->CreateProductListing(goods); // a row of the case's price, at the end
    ProductListing* row = Rows<ProductListing>(*monitor->productListingParent).back();
    ASSERT_EQ(row->product(), &goods);
    EXPECT_EQ(row->priceText->text(), "Price: $20.00");
    EXPECT_EQ(row->quantityText->text(), "<sprite=12> <size=30>16 pcs/pack");
    EXPECT_EQ(row->sectionText->text(), std::string("Section: ") + SectionName(goods.Section()));
    EXPECT_EQ(row->amountText->text(), "Amount: 1");
    // The result is thrown away on purpose: it clears the sounds played so far, so the later count
    // covers this test's presses alone.
    Sounds();
    // The amount is already at its lowest, so this press must leave it at 1.
    row->decreaseButton->Press();
    EXPECT_EQ(row->amount(), 1);
    // Twelve presses from 1 would reach 13, so the last three meet the upper limit of 10.
    for (int i = 0; i < 12; ++i) row->increaseButton->Press();
    EXPECT_EQ(row->amount(), 10);
    // One decrease and twelve increases make 13, including the presses that changed nothing.
    EXPECT_EQ(Sounds().size(), 13u) << "each press clicks";
    // The first argument is a change, not a new amount: 10 - 7 = 3 packs, or $60.00.
    row->UpdateAmount(-7, false);
    EXPECT_EQ(row->totalText->text(), "Total: $60.00");
    data->SetPlayerMoney(Money("1000"));
    row->BuyButton->Press();
    EXPECT_EQ(data->PlayerMoney(), Money("940.00"));
    // Each pack becomes an order of its own, so three packs give three orders.
    EXPECT_EQ(pc->PurchaseOrders().size(), 3u);
    EXPECT_EQ(row->amount(), 3) << "the amount stays after buying";
}

TEST_F(PCMonitorTest, FurnitureRowsShowTheirSectionUnlessGeneral) {
    const auto rows = Rows<FurnitureListing>(*monitor->furnitureListingParent);
    // Without this check an empty list would let the loop pass with nothing tested.
    ASSERT_FALSE(rows.empty());
    for (FurnitureListing* row : rows) {
        const Furniture& piece = *row->furniture();
        const bool general = piece.Section() == Section::General;
        EXPECT_EQ(row->sectionText->gameObject().activeSelf(), !general) << piece.Name();
        if (!general) {
            EXPECT_EQ(row->sectionText->text(),
                      std::string("Section: ") + SectionName(piece.Section()));
        }
        // A row exists for furniture whose licence is not bought too; it is merely switched off,
        // which lets a later purchase reveal it.
        EXPECT_EQ(row->gameObject().activeSelf(), piece.licence_purchased) << piece.Name();
    }
}

TEST_F(PCMonitorTest, StaffOffersReadTheTuning) {
    const GameConfig& config = GameConfig::Instance();
    // The expected texts are built from the configuration, so they follow a change of tuning.
    EXPECT_EQ(monitor->cashierPriceText->text(),
              "Price: $" + engine::FormatN(Decimal(config.CashierCost()), 2));
    EXPECT_EQ(monitor->cashierLVLText->text(),
              std::to_string(config.CashierLVL()) + " LEVEL REQUIRED");
    EXPECT_EQ(monitor->cleanerPriceText->text(),
              "Price: $" + engine::FormatN(Decimal(config.CleanerCost()), 2));
    EXPECT_EQ(monitor->cleanerLVLText->text(),
              std::to_string(config.CleanerLVL()) + " LEVEL REQUIRED");
    // These two lines pin one real value, so a fault shared by the configuration reading and the
    // expected text would still be noticed. A change of the cashier's cost has to be made here as
    // well.
    EXPECT_EQ(config.CashierCost(), 500);
    EXPECT_EQ(monitor->cashierPriceText->text(), "Price: $500.00");
}

TEST_F(PCMonitorTest, ALicenceRowOpensAtItsLevelWithoutReopening) {
    // The licence screen must be open, or the presses further down would not be answered.
    monitor->ToggleActiveScreen(2);
    LicenseListing* row = nullptr;
    // Any licence that still has to be bought will do; the loop keeps the last one.
    for (LicenseListing* r : Rows<LicenseListing>(*monitor->licenseListingParent))
        if (!r->license()->IsOwnedByDefault() && !r->license()->CheckPurchased()) row = r;
    ASSERT_NE(row, nullptr);
    License& license = *row->license();
    const std::int32_t required = license.Level();
    // Keeps required - 1 at level 1 or above.
    ASSERT_GT(required, 1);
    // Writing the level directly notifies nobody, so the row is told by hand on the next line.
    data->Data().CurrentLevel = required - 1;
    row->UpdatePurchaseAvailability(required - 1);
    EXPECT_FALSE(row->purchaseButton->interactable);
    EXPECT_EQ(row->requirementText->text(),
              LicenseListing::RequirementText(required - 1, required));
    data->Data().CurrentLevel = required;
    // This time the row is not called directly: it has to hear of the new level through the event.
    data->OnLevelUp.Invoke(required);
    EXPECT_TRUE(row->purchaseButton->interactable);
    EXPECT_EQ(row->requirementText->text(), LicenseListing::RequirementText(required, required));

    // One cent short: the level gate is open, so the button answers the press, but the purchase
    // must be refused.
    data->SetPlayerMoney(Decimal(license.Price()) - Money("0.01"));
    row->purchaseButton->Press();
    EXPECT_TRUE(row->purchaseButton->gameObject().activeSelf()) << "a refusal keeps the row";
    // Exactly the price is enough.
    data->SetPlayerMoney(Decimal(license.Price()));
    row->purchaseButton->Press();
    EXPECT_FALSE(row->purchaseButton->gameObject().activeSelf());
    EXPECT_FALSE(row->priceText->gameObject().activeSelf());
    EXPECT_EQ(row->requirementText->text(), "You already own this license.");
    // Its furniture is now offered.
    for (const auto& templ : license.furniture()) {
        // The licence holds furniture templates, while a row's furniture may be another object, so
        // the two are matched by name.
        const Furniture* piece = templ->GetComponent<Furniture>();
        EXPECT_TRUE(piece->licence_purchased);
        bool shown = false;
        for (FurnitureListing* r : Rows<FurnitureListing>(*monitor->furnitureListingParent))
            shown |= r->furniture()->gameObject().GetName() == templ->GetName() &&
                     r->gameObject().activeSelf();
        EXPECT_TRUE(shown) << templ->GetName();
    }
}

TEST_F(PCMonitorTest, TheSecondExpansionWaitsForTheFirst) {
    monitor->ToggleActiveScreen(3);
    const auto rows = Rows<ExpansionListing>(*monitor->expansionListingParent);
    // Rows are expected one for each expansion, in the same order, so the first two can be taken
    // by index.
    ASSERT_EQ(rows.size(), store->Expansions().size());
    ExpansionListing& first = *rows[0];
    ExpansionListing& second = *rows[1];
    // A level this high takes the level gate out of play and leaves the order of purchase as the
    // one thing holding the second row back.
    data->Data().CurrentLevel = 99;
    data->OnLevelUp.Invoke(99);
    EXPECT_TRUE(first.purchaseButton->interactable);
    EXPECT_FALSE(second.purchaseButton->interactable);
    EXPECT_NE(second.requirementText->text().find("Purchase previous expansion"),
              std::string::npos);
    // Enough money that the price cannot be the reason for a refusal.
    data->SetPlayerMoney(Money("100000"));
    first.purchaseButton->Press();
    EXPECT_EQ(first.requirementText->text(), "You already own this expansion.");
    EXPECT_FALSE(first.purchaseButton->gameObject().activeSelf());
    // The second row opens as a result of the first purchase, with no new level and no reopening
    // of the screen.
    EXPECT_TRUE(second.purchaseButton->interactable);
    EXPECT_EQ(second.requirementText->text(),
              ExpansionListing::RequirementText(99, second.expansion()->RequiredLevel(), true));
    EXPECT_EQ(first.priceText->text(),
              "Price: $" + engine::FormatN(Decimal(first.expansion()->UnlockPrice()), 2));
}

TEST_F(PCMonitorTest, OnlyThePressedExtraScreenShowsAndItsButtonIsOpaque) {
    std::vector<engine::Image*> images;
    // The checks below use the same index for images and for the monitor's list, so this relies on
    // that list being empty in the scene.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* button = scene.harness.world.CreateObject("SkinButton");
        images.push_back(button->AddComponent<engine::Image>());
        engine::GameObject* screen = scene.harness.world.CreateObject("SkinScreen");
        monitor->SkinsButton.push_back({button, screen});
    }
    // The pressed button is identified by its image; the matching entry's screen opens and the
    // others close.
    monitor->SetButton_Transprancy(*images[1]);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(images[i]->color().a, i == 1 ? 1.0f : 0.5f) << i;
        EXPECT_EQ(monitor->SkinsButton[i].Screen->activeSelf(), i == 1) << i;
    }
}

// Whether a licence is owned decides whether its furniture reads purchased and is offered:
// owned from the start, owned through the saved game, or not owned.
TEST(PCMonitorSavedLicences, ASavedGameLoadsWithTheFurnitureOfItsOwnedLicencesPurchased) {
    const std::string bought = "Frozen Foods";
    // Declared before the scene that loads from it, so the directory is removed after the scene is
    // gone.
    testsupport::TempDir dir;
    testsupport::SaveStoreAt(dir.Path(), 9, 0, [&](DataManager& data) {
        for (const License* license : data.LicenseDB())
            if (license->Name() == bought)
                for (const auto& product : license->Products())
                    data.Data().LicensedProducts->Add(product->ProductID());
    });
    testsupport::StoreFixture scene(dir.Path());
    ASSERT_TRUE(scene.LoadStore());
    const DataManager& data = DataManager::Instance();
    // Read as soon as the game is loaded, and again once the order screen has its rows.
    const auto check = [&](bool rows) {
        int checked = 0;
        for (const License* license : data.LicenseDB()) {
            const bool owned = license->IsOwnedByDefault() || license->CheckPurchased();
            // Guards both ways: the bought licence must read as owned, and no other licence may
            // become owned along with it.
            EXPECT_EQ(owned, license->IsOwnedByDefault() || license->Name() == bought)
                << license->Name();
            for (const auto& object : license->furniture()) {
                SCOPED_TRACE(license->Name() + " / " + object->GetName() +
                             (rows ? " with rows" : " at load"));
                // The purchased flag is checked on the licence's own object and then on the
                // catalogue piece of the same name, since other code may read either.
                EXPECT_EQ(object->GetComponent<Furniture>()->licence_purchased, owned);
                for (const Furniture* piece : data.FurnitureDB())
                    if (piece->gameObject().GetName() == object->GetName()) {
                        EXPECT_EQ(piece->licence_purchased, owned);
                        ++checked;
                    }
                // At load there are no rows yet, so the monitor is not touched on the first pass.
                if (!rows) continue;
                const PCMonitor& monitor = *UIManager::Instance().PCMonitor();
                for (FurnitureListing* row :
                     Rows<FurnitureListing>(*monitor.furnitureListingParent))
                    if (row->furniture()->gameObject().GetName() == object->GetName()) {
                        EXPECT_EQ(row->gameObject().activeSelf(), owned);
                    }
            }
        }
        // A piece in no licence would lower this count and a piece in two would raise it. It also
        // shows that the name matching above really found something.
        EXPECT_EQ(checked, int(data.FurnitureDB().size())) << "every piece in one licence";
    };
    check(false);
    // Gives the order screen a few frames to create its rows.
    scene.Step(3);
    check(true);
}

// Scene data that does not fit the code is left out with a warning, never a crash.
TEST_F(PCMonitorTest, RowsSurviveDataThatDoesNotFit) {
    monitor->ToggleActiveScreen(2);
    LicenseListing* row = Rows<LicenseListing>(*monitor->licenseListingParent).front();
    License& license = *row->license();
    // More than two products are needed, or cutting the icon slots to two would not leave any
    // product without one.
    ASSERT_GT(license.Products().size(), 2u);
    row->ProductsImages.resize(2); // fewer icon slots than products
    row->Initialize(license);
    EXPECT_TRUE(row->ProductsImages[1]->gameObject().activeSelf());

    ExpansionListing* expansion = Rows<ExpansionListing>(*monitor->expansionListingParent).back();
    expansion->Icon.clear(); // no icon for its place
    // Nothing is expected afterwards: the test passes here if the call returns.
    expansion->Initialize(*expansion->expansion());

    // A licence naming a furniture template the catalogue lacks adds no row for it.
    engine::GameObject* stray = scene.harness.world.CreateTemplateObject("NoSuchFurniture");
    // Marked as purchased so that the missing row can be put down to the catalogue alone and not
    // to an unbought licence.
    stray->AddComponent<Furniture>()->licence_purchased = true;
    License odd;
    odd.name = "Odd";
    odd.Furniture = {stray};
    const std::size_t rows = monitor->furnitureListingParent->Children().size();
    monitor->UpdateProductListing(odd);
    EXPECT_EQ(monitor->furnitureListingParent->Children().size(), rows);
}

} // namespace
} // namespace computertest
