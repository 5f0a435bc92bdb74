// One customer's whole road in the shipped store, headless: in from the street, a pick,
// the line, a hired cashier, and out again, with the sale booked once.
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "game/Store/EntranceDoor.h"
#include "tests/game/Customer/CustomerTestSupport.h"

namespace customertest {
namespace {

using engine::Decimal;

// This customer is not disabled, so its own start drives the whole visit and the test merely
// watches. Money, revenue, experience and level are noted beforehand, and the checks are made on
// the differences.
TEST_F(CustomerScene, FromTheStreetToTheTillAndOutWithTheSaleBookedOnce) {
    CheckoutCounter& counter = *store->checkoutCounter.Get();
    counter.SetHasCashier(true);
    Product& product = ShelfProduct();
    Shelf& shelf = StockOnly(*units.front(), product, 6);
    const Decimal price = data->GetCustomProductPrice(product);
    const Decimal opening = data->PlayerMoney();
    const Decimal revenues = data->Data().CurrentSummary->TotalRevenues;
    const std::int32_t experience = data->Data().CurrentExperience;
    const std::int32_t level = data->Data().CurrentLevel;

    // A handle, because the customer is destroyed at the end of its road and the handle then tests
    // false.
    engine::Handle<Customer> customer(&Make(store->spawnPoints.front()->position()));
    ASSERT_TRUE(StepUntil([&] { return customer && customer->queueNumber() == 0; }, 90))
        << "shops and reaches the head of the line";
    // Read at the head of the line, while the goods are still in the inventory, since the customer
    // is gone by the time the sale is checked.
    const std::size_t bought = customer->Inventory().size();
    ASSERT_GE(bought, 1u);
    EXPECT_EQ(shelf.Quantity(), 6 - int(bought));
    for (const EntranceDoor* wing : engine::FindObjectsOfType<EntranceDoor>())
        EXPECT_TRUE(wing->isOpen()) << "the customer opened the shut door on the way in";
    ASSERT_TRUE(StepUntil([&] { return !customer; }, 90)) << "pays and walks out";

    // Summed in Decimal, so the comparison is exact: three items at 1.25 give 3.75 with no
    // rounding.
    Decimal sale;
    for (std::size_t i = 0; i < bought; ++i) sale += price;
    EXPECT_EQ(data->PlayerMoney(), opening + sale);
    EXPECT_EQ(data->Data().CurrentSummary->TotalRevenues, revenues + sale);
    EXPECT_EQ(data->Data().CurrentExperience, experience) << "a cashier's sale earns none";
    EXPECT_EQ(data->Data().CurrentLevel, level);
    StepSeconds(5);
    EXPECT_EQ(data->PlayerMoney(), opening + sale) << "nothing more is booked later";
    EXPECT_EQ(counter.CurrentState(), CheckoutCounter::State::Standby);
    EXPECT_EQ(FreeUnits(), 1u);
}

} // namespace
} // namespace customertest
