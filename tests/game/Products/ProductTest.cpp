/*
 * Checks product prices, names and box counts, and when a licence counts as bought. The price and
 * name tests need no asset files, while the fixture tests load a small set of test assets through
 * Resources, so their numbers do not depend on the shipped catalogue. Licence state follows the
 * product ids in the data manager's saved data, which is why that test adds the manager before
 * asking.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "game/ProductContainer/Box.h"
#include "game/Products/License.h"
#include "game/Products/Product.h"
#include "support/MinimalScene.h"

using namespace Veltrane::Marlowick;
using engine::Decimal;

namespace {

TEST(Product, PriceAndMarketPriceAreExact) {
    engine::TestHarness h;
    Product p;
    p.priceInCents = 250;
    // Compared as text so that the number of decimals counts too.
    EXPECT_EQ(p.Price().ToString(), "2.50");
    struct Case {
        Product::Category category;
        const char* market;
    };
    // The factor on 2.50 rises by 0.05 per category, from 1.25 (3.1250) to 1.50 (3.7500).
    const Case cases[] = {
        {Product::Category::FoodAndBeverages, "3.1250"},
        {Product::Category::PersonalCareAndHygiene, "3.2500"},
        {Product::Category::HouseholdItems, "3.3750"},
        {Product::Category::HealthAndWellness, "3.5000"},
        {Product::Category::ElectronicsAndAccessories, "3.6250"},
        {Product::Category::Miscellaneous, "3.7500"},
    };
    for (const Case& c : cases) {
        p.category = c.category;
        EXPECT_EQ(p.MarketPrice().ToString(), c.market) << int(c.category);
    }
}

TEST(Product, CategoryNamesAsTheListingShowsThem) {
    EXPECT_EQ(Product::CategoryDisplayName(Product::Category::FoodAndBeverages),
              "Food & Beverages");
    EXPECT_EQ(Product::CategoryDisplayName(Product::Category::ElectronicsAndAccessories),
              "Electronics & Accessories");
    EXPECT_EQ(Product::CategoryDisplayName(Product::Category::Miscellaneous), "Miscellaneous");
    EXPECT_STREQ(SectionName(Section::Freezer), "Freezer");
}

class CatalogueFixture : public ::testing::Test, public testsupport::MinimalScene {
protected:
    CatalogueFixture() : MinimalScene(testsupport::FixtureAssets()) {}
};

TEST_F(CatalogueFixture, BoxCountsAndSizes) {
    Product* soup = engine::Resources::Load<Product>("Products/Soup");
    ASSERT_NE(soup, nullptr);
    const engine::Vector3 size = soup->Size();
    EXPECT_GT(size.x, 0.0f);
    const Box* box = soup->Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Size(), engine::Vector3(0.4f, 0.4f, 0.2f)) << "floored to the 0.1 grid";
    const FitCounts fit = soup->FitOnContainer(box->Size());
    EXPECT_EQ(soup->GetBoxQuantity(), fit.x * fit.y * fit.z);
    // Each axis is counted on its own: half a width holds none, and that 0 does not clear the 3
    // and 2 of the other axes.
    EXPECT_EQ(soup->FitOnContainer({size.x * 0.5f, size.y * 3, size.z * 2}), (FitCounts{0, 3, 2}));
    // Partial items are dropped, so the quotient is truncated, not rounded.
    EXPECT_EQ(soup->FitOnContainer({1, 1, 1}).x, int(1 / size.x));

    Product noModel;
    noModel.name = "Ghost";
    EXPECT_EQ(noModel.Size(), engine::Vector3());
    EXPECT_EQ(noModel.FitOnContainer({1, 1, 1}), (FitCounts{0, 0, 0})) << "no division by zero";
    EXPECT_EQ(noModel.GetBoxQuantity(), -1);
    EXPECT_TRUE(harness.log.Contains("Model is not assigned for product Ghost"));
}

TEST_F(CatalogueFixture, LicencesCountAsBoughtWhenAllTheirProductsAre) {
    DataManager& data = AddDataManager();
    License* basics = engine::Resources::Load<License>("Licenses/Basics");
    License* luxury = engine::Resources::Load<License>("Licenses/Luxury");
    EXPECT_TRUE(basics->CheckPurchased()) << "owned by default, so granted";
    EXPECT_FALSE(luxury->CheckPurchased());
    EXPECT_FALSE(data.GetProductById(9)->HasLicense());
    // The id is written straight into the saved data. The same licence and product objects must
    // then answer differently, so neither may keep its earlier answer.
    data.Data().LicensedProducts->Add(9);
    EXPECT_TRUE(luxury->CheckPurchased());
    EXPECT_TRUE(data.GetProductById(9)->HasLicense());
    License empty;
    EXPECT_TRUE(empty.CheckPurchased()) << "a licence without products counts as bought";
}

} // namespace
