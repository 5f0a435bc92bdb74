/*
 * Loads fixture assets by path, through the database and through Resources, and checks identity,
 * type filtering, order and logging. Both routes hand out the same cached object; database paths
 * include the Resources folder, while Resources paths start inside it. Each test gets its own
 * world and database, so nothing loaded in one test is still cached in the next.
 */
#include "AssetTestSupport.h"

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"

namespace assettest {
namespace {

// Takes a list of pointers to anything with GetName, so one helper serves assets and components
// alike.
std::vector<std::string> Names(const auto& objects) {
    std::vector<std::string> names;
    for (const auto* object : objects) names.push_back(object->GetName());
    return names;
}

TEST_F(AssetTest, DataAssetsAreReadOnceAndSharedByEveryReference) {
    auto* milk = dynamic_cast<Product*>(database.Load("Resources/Products/Milk"));
    ASSERT_NE(milk, nullptr);
    EXPECT_EQ(milk->GetName(), "Milk");
    EXPECT_EQ(milk->displayName, "Milk");
    EXPECT_EQ(milk->priceCents, 129);
    EXPECT_EQ(database.Load("Resources/Products/Milk"), milk);
    // The path is normalized before the cache is searched; otherwise this spelling would build a
    // second Milk.
    EXPECT_EQ(database.Load("Resources/Products/../Products/Milk"), milk);
    EXPECT_EQ(Resources::Load<Product>("Products/Milk"), milk);

    auto* bread = Resources::Load<Product>("Products/Bread");
    ASSERT_NE(bread, nullptr);
    // References resolve through the same cache, so comparing pointers is enough to prove sharing.
    EXPECT_EQ(bread->substitute.Get(), milk);

    auto* catalogue = Resources::Load<Catalogue>("Products/Catalogue");
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->products.size(), 2u);
    EXPECT_EQ(catalogue->products[0].Get(), milk);
    EXPECT_EQ(catalogue->products[1].Get(), bread);
    EXPECT_EQ(catalogue->display.Get(), Resources::Load<GameObject>("Templates/Sign"));
}

TEST_F(AssetTest, LoadReturnsOnlyWhatTheRequestedTypeCanBe) {
    LogCapture log;
    GameObject* sign = Resources::Load<GameObject>("Templates/Sign");
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->IsTemplate());
    EXPECT_EQ(sign->GetName(), "Price Sign");
    EXPECT_EQ(world.ObjectCount(), 0u); // templates are not scene objects
    EXPECT_TRUE(Journal().empty());     // and never wake

    // Asking for a component type finds the component on the template's object.
    auto* marker = Resources::Load<Marker>("Templates/Sign");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(&marker->gameObject(), sign);
    EXPECT_EQ(marker->value, 7);

    // A file that exists but holds another type gives null in silence: the log check at the end
    // covers all these calls.
    EXPECT_EQ(Resources::Load<ShelfUnit>("Templates/Sign"), nullptr);
    EXPECT_EQ(Resources::Load<Catalogue>("Products/Milk"), nullptr);
    EXPECT_EQ(Resources::Load<GameObject>("Products/Milk"), nullptr);
    EXPECT_EQ(Resources::Load<Product>("Templates/Sign"), nullptr);
    // A base type is accepted, so the filter asks what the object can be cast to, not for an exact
    // type name.
    EXPECT_NE(Resources::Load<DataAsset>("Products/Milk"), nullptr);
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0u);
}

TEST_F(AssetTest, LoadOfNothingWarnsAndOfABadFileLogsTheError) {
    LogCapture log;
    // A missing file is a warning, while a file that is there but cannot be parsed is an error.
    EXPECT_EQ(Resources::Load<Product>("Products/Nope"), nullptr);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("Resources/Products/Nope"));
    EXPECT_EQ(log.Count(LogType::Error), 0u);

    log.Clear();
    EXPECT_EQ(Resources::Load<Product>("Mixed/Bad"), nullptr);
    EXPECT_TRUE(log.ContainsError("Resources/Mixed/Bad.json: bad JSON"));
}

TEST_F(AssetTest, LoadAllSortsBytewiseByPathAndFiltersByType) {
    // Byte order, not the file system's nor path-element order: '-' < '/' < 'M' < 'e'.
    EXPECT_EQ(Names(Resources::LoadAll<Product>("Products")),
              (std::vector<std::string>{"Bread", "Dairy-Free", "Cheese", "Milk", "eggs"}));
    EXPECT_EQ(
        Names(Resources::LoadAll<DataAsset>("Products")),
        (std::vector<std::string>{"Bread", "Catalogue", "Dairy-Free", "Cheese", "Milk", "eggs"}));
    EXPECT_EQ(Names(Resources::LoadAll<Catalogue>("Products")),
              (std::vector<std::string>{"Catalogue"}));
    // The path is matched as a folder, not as a text prefix: Dairy-Free begins the same way but is
    // left out, and only Cheese remains.
    EXPECT_EQ(Resources::LoadAll<Product>("Products/Dairy").size(), 1u);
    // The name listed for a component is that of the object it sits on.
    EXPECT_EQ(Names(Resources::LoadAll<Marker>("")), (std::vector<std::string>{"Price Sign"}));
    EXPECT_EQ(Resources::LoadAll<Product>("Products").front(),
              Resources::Load<Product>("Products/Bread"));

    LogCapture log;
    EXPECT_TRUE(Resources::LoadAll<Product>("Nope").empty());
    // Unlike Load, LoadAll does not warn when it finds nothing.
    EXPECT_EQ(log.Entries().size(), 0u);
    // A bad file is logged and skipped; files that are not .json are not assets at all.
    EXPECT_EQ(Names(Resources::LoadAll<Product>("Mixed")), (std::vector<std::string>{"Good"}));
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.ContainsError("Resources/Mixed/Bad.json"));
}

} // namespace
} // namespace assettest
