/*
 * Checks a customer's visit to a shelving unit: whether a price is accepted, how the product is
 * picked, what happens when the pick or the price fails, and how the unit is reserved and
 * released. Most tests make one unit free, script the random draws, run Visit as a coroutine on a
 * disabled customer and step until it ends. The draws are used up in order, so they must be pushed
 * in the order in which the visit asks for them. One plain test covers the product name in the
 * complaint lines.
 */
#include <string>

#include "engine/anim/Animator.h"
#include "engine/text/Decimal.h"
#include "game/UI/ChatBubble.h"
#include "tests/game/Customer/CustomerTestSupport.h"

namespace customertest {
namespace {

using engine::Decimal;

// One visit to a unit without the rest of the day: the customer's own start stays off.
engine::Routine Visit(Customer& customer) {
    co_await customer.FindShelvingUnit();
    co_await customer.PickProduct();
}

// A visit draws the unit, then the shelf, then the price test's r.
void ScriptVisit(engine::ScriptedRandom& draws, float r) {
    draws.Push(0);
    draws.Push(0);
    draws.Push(r);
}

// Applied straight after Make, before a frame passes, so that Visit is the one routine moving the
// customer.
Customer& Still(Customer& customer) {
    customer.SetEnabled(false);
    return customer;
}

// Rounds down, so the result is the last whole cent within the value: 12.5125 becomes 1251.25 and
// then 1251. Adding one cent to it is therefore above the limit. The multiplication and the floor
// are done in Decimal, before the change to double.
std::int64_t Cents(const Decimal& value) {
    return std::int64_t(Decimal::Floor(value * Decimal(100)).ToDouble());
}

TEST_F(CustomerScene, TakesAProductPricedUpToTheMarketPriceTimesOnePlusRSquared) {
    Product& product = ShelfProduct();
    const Decimal market = product.MarketPrice();
    Customer& customer = Still(Make({0, 0, -12}));
    struct Case {
        float r;
        const char* factor;
    };
    // Each factor is 1 + r * r, so 0.75 gives 1 + 0.5625. They are kept as text and parsed to
    // Decimal, which avoids float rounding right at the limit.
    const Case cases[] = {{0.0f, "1"}, {0.5f, "1.25"}, {0.75f, "1.5625"}, {1.0f, "2"}};
    for (const Case& c : cases) {
        const Decimal limit = market * *Decimal::Parse(c.factor);
        const std::int64_t atLimit = Cents(limit);
        data->AddCustomProductPrice({product.ProductID(), atLimit});
        Draws().Push(c.r);
        EXPECT_TRUE(customer.IsWillingToBuy(product)) << "r " << c.r << " at " << atLimit;
        data->AddCustomProductPrice({product.ProductID(), atLimit + 1});
        // The first call has used up its draw, so the same r is pushed again for the second price.
        Draws().Push(c.r);
        EXPECT_FALSE(customer.IsWillingToBuy(product)) << "r " << c.r << " a cent above";
    }
}

TEST_F(CustomerScene, PicksWithTheAnimationForTheShelfHeightAndKeepsTheProduct) {
    Product& product = ShelfProduct();
    ShelvingUnit& unit = *units.front();
    struct Case {
        float y;
        const char* state;
    };
    // Both ends of the middle band belong to it: 0.5 and 1.5 still give PickMedium, while a
    // hundredth beyond either end changes the state.
    const Case cases[] = {
        {0.49f, "PickLow"}, {0.5f, "PickMedium"}, {1.5f, "PickMedium"}, {1.51f, "PickHigh"}};
    for (const Case& c : cases) {
        // Two products, so that one is left on the shelf and the count can show that exactly one
        // was taken.
        Shelf& shelf = StockOnly(unit, product, 2);
        engine::Vector3 at = shelf.transform().position();
        shelf.transform().SetPosition({at.x, c.y, at.z});
        Customer& customer = Still(Make(FrontOf(unit)));
        // The last model is the one the pick takes. The handle follows it from the shelf to the
        // hand and tests false after it is destroyed.
        const engine::Handle<engine::GameObject> model = shelf.ProductModels().back();
        ScriptVisit(Draws(), 0);
        customer.StartCoroutine(Visit(customer));
        EXPECT_EQ(FreeUnits(), 0u) << "reserved while the customer is there";
        // rfind from position 0 is a prefix test: it waits for whichever pick state comes first,
        // so that a wrong one fails in the comparison below and not as a timeout.
        ASSERT_TRUE(StepUntil(
            [&] {
                return customer.animator()->GetCurrentAnimatorStateInfo(0).name.rfind("Pick", 0) ==
                       0;
            },
            5))
            << c.y;
        EXPECT_EQ(customer.animator()->GetCurrentAnimatorStateInfo(0).name, c.state) << c.y;
        ASSERT_TRUE(StepUntil(
            [&] {
                return model && model->transform().parent() == customer.handAttachments->Grip();
            },
            3))
            << "the pick's event puts the model in the hand";
        ASSERT_TRUE(StepUntil([&] { return FreeUnits() == 1; }, 6)) << "released after the pick";
        EXPECT_EQ(customer.Inventory(), std::vector<Product*>{&product});
        EXPECT_EQ(shelf.Quantity(), 1) << "one model off the shelf";
        EXPECT_FALSE(model) << "the model in the hand is gone once the pick is over";
        while (engine::GameObject* left = shelf.TakeProductModel()) engine::Destroy(left);
        engine::Destroy(&customer.gameObject());
        Step();
        // StockOnly registers the unit again in the next round, so it has to be taken off the
        // store's list here.
        store->UnregisterShelvingUnit(unit);
    }
}

TEST_F(CustomerScene, APickWhoseHandNeverReachesTheShelfGivesUp) {
    Product& product = ShelfProduct();
    ShelvingUnit& unit = *units.front();
    StockOnly(unit, product, 3);
    Customer& customer = Still(Make(FrontOf(unit)));
    // An animation that never raises its event: the pick state holds for ever.
    customer.animator()->SetEnabled(false);
    ScriptVisit(Draws(), 0);
    const engine::Coroutine visit = customer.StartCoroutine(Visit(customer));
    // Room for two full timeouts within one pick, plus three seconds for the rest of the visit.
    ASSERT_TRUE(StepUntil([&] { return !visit.IsRunning(); }, Customer::PickTimeout * 2 + 3))
        << "the visit ends";
    EXPECT_EQ(customer.Inventory().size(), 1u) << "the product off the shelf stays bought";
    EXPECT_EQ(FreeUnits(), 1u) << "and the unit is free again";
}

TEST_F(CustomerScene, AnOverpricedProductIsLeftWithAComplaintNamingIt) {
    Product& product = ShelfProduct();
    ShelvingUnit& unit = *units.front();
    Shelf& shelf = StockOnly(unit, product, 2);
    data->AddCustomProductPrice({product.ProductID(), Cents(product.MarketPrice() * 3)});
    Customer& customer = Still(Make(FrontOf(unit)));
    // With r at 1 the limit is twice the market price, the highest in the table above, so a price
    // of three times the market is refused.
    ScriptVisit(Draws(), 1);
    const engine::Coroutine visit = customer.StartCoroutine(Visit(customer));
    ASSERT_TRUE(StepUntil([&] { return !visit.IsRunning(); }, 5));
    EXPECT_TRUE(customer.Inventory().empty());
    EXPECT_EQ(shelf.Quantity(), 2);
    EXPECT_EQ(FreeUnits(), 1u);
    ASSERT_NE(customer.chatBubble(), nullptr);
    EXPECT_NE(customer.chatBubble()->Text().find(product.Name()), std::string::npos)
        << customer.chatBubble()->Text();
    EXPECT_EQ(customer.chatBubble()->Text().find("{product}"), std::string::npos);
}

TEST(CustomerLines, EveryProductMarkerIsReplaced) {
    struct Case {
        const char* line;
        const char* said;
    };
    const Case cases[] = {
        {"{product} at that price?", "Milk at that price?"},
        {"{product}, {product}!", "Milk, Milk!"},
        {"Nothing here.", "Nothing here."},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Customer::WithProductName(c.line, "Milk"), c.said);
    EXPECT_EQ(Customer::WithProductName("{product}", "{product}"), "{product}")
        << "a name that holds the marker is not replaced again";
}

TEST_F(CustomerScene, TwoCustomersNeverShareTheOneFreeUnit) {
    Product& product = ShelfProduct();
    ShelvingUnit& unit = *units.front();
    StockOnly(unit, product, 5);
    Customer& first = Still(Make(FrontOf(unit)));
    Customer& second = Still(Make(FrontOf(unit) + engine::Vector3(0.5f, 0, 0)));
    ScriptVisit(Draws(), 0);
    const engine::Coroutine a = first.StartCoroutine(Visit(first));
    const engine::Coroutine b = second.StartCoroutine(Visit(second));
    // Both claims are already settled here without a step, because each coroutine runs to its
    // first wait when started. The first one started gets the unit.
    EXPECT_EQ(first.shelvingUnit(), &unit);
    EXPECT_EQ(second.shelvingUnit(), nullptr) << "nothing free for the second";
    Step();
    EXPECT_FALSE(b.IsRunning()) << "an empty search ends at once";
    ASSERT_TRUE(StepUntil([&] { return !a.IsRunning(); }, 8));
    EXPECT_EQ(FreeUnits(), 1u);
    ScriptVisit(Draws(), 0);
    // The same customer searches again, which shows that an empty search leaves nothing behind
    // that would block a later one.
    const engine::Coroutine again = second.StartCoroutine(Visit(second));
    EXPECT_EQ(second.shelvingUnit(), &unit) << "the released unit can be found again";
    ASSERT_TRUE(StepUntil([&] { return !again.IsRunning(); }, 8));
    EXPECT_EQ(second.Inventory().size(), 1u);
}

} // namespace
} // namespace customertest
