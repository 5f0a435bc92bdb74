/*
 * Checks how customers form the line at the checkout counter and move up in it, and how they go
 * when asked to leave. Customers are made with their component disabled; each test starts the
 * routine it needs as a coroutine and steps the headless scene until a condition holds or time
 * runs out. Random draws are pushed before the call that uses them, so the choice of unit is
 * known. The leaving tests read reservations from the store's count of free units.
 */
#include <vector>

#include "engine/tween/TweenSystem.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "tests/game/Customer/CustomerTestSupport.h"

namespace customertest {
namespace {

using engine::Vector3;

// Must run before the next step of the scene, so that the customer's own start does not compete
// with the routine the test starts. Coroutines still run on the disabled component.
Customer& Still(Customer& customer) {
    customer.SetEnabled(false);
    return customer;
}

// Dropping the height first makes the angle compare headings alone, not tilt.
Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v.normalized();
}

class CustomerQueue : public CustomerScene {
protected:
    CheckoutCounter& Counter() const { return *store->checkoutCounter.Get(); }

    // Standing at place n and looking where that place looks.
    void ExpectAtPlace(const Customer& customer, std::int32_t n) const {
        Vector3 look;
        const Vector3 place = Counter().GetQueuePosition(n, look);
        const Vector3 at = customer.transform().position();
        EXPECT_EQ(customer.queueNumber(), n);
        EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, {place.x, 0, place.z}), 0.15f) << n;
        EXPECT_LT(Vector3::Angle(Flat(customer.transform().forward()), Flat(look)), 2.0f) << n;
    }

    // A path that was just requested shows up as pending before it exists, and the turn after a
    // walk is a tween without a path, so all three have to be checked.
    bool AllStill(const std::vector<Customer*>& line) const {
        for (const Customer* c : line)
            if (c->agent()->hasPath() || c->agent()->pathPending() ||
                engine::IsTweening(c->transform()))
                return false;
        return true;
    }
};

TEST_F(CustomerQueue, TakesPlacesInTurnFacesTheTillAndMovesUpAsTheHeadLeaves) {
    std::vector<Customer*> line;
    std::vector<engine::Coroutine> queueing;
    for (int i = 0; i < 3; ++i) {
        // The three start at x of -1.0, -0.4 and 0.2, each from a different template.
        Customer& c = Still(Make({-1.0f + float(i) * 0.6f, 0, 3}, std::size_t(i)));
        line.push_back(&c);
        queueing.push_back(c.StartCoroutine(c.UpdateQueue()));
    }
    ASSERT_TRUE(StepUntil([&] { return !queueing[0].IsRunning() && AllStill(line); }, 20));
    StepSeconds(0.6); // a walk that just ended is followed by a half-second turn
    for (int n = 0; n < 3; ++n) ExpectAtPlace(*line[std::size_t(n)], n);
    EXPECT_TRUE(queueing[1].IsRunning()) << "those behind keep asking for a better place";

    engine::Handle<Customer> head(line[0]);
    line[0]->StartCoroutine(store->CustomerLeave(head));
    // The handles in queueing are not shifted along with the line, so from here line[0] belongs to
    // queueing[1].
    line.erase(line.begin());
    // Lets the others react to the free place before standing still is taken to mean that they
    // have moved up.
    StepSeconds(0.2);
    ASSERT_TRUE(StepUntil([&] { return !queueing[1].IsRunning() && AllStill(line); }, 15));
    StepSeconds(0.6);
    ExpectAtPlace(*line[0], 0);
    ExpectAtPlace(*line[1], 1);
    ASSERT_TRUE(StepUntil([&] { return !head; }, 40)) << "the old head walks out and is removed";
}

// ---- leaving at closing --------------------------------------------------------------------

class CustomerLeaving : public CustomerScene {
protected:
    engine::Routine Visit(Customer& customer) {
        co_await customer.FindShelvingUnit();
        co_await customer.PickProduct();
    }
};

TEST_F(CustomerLeaving, ASecondRequestDoesNotRestartTheWayOut) {
    ShelvingUnit& unit = *units.front();
    StockOnly(unit, ShelfProduct(), 3);
    Customer& customer = Still(Make({0, 0, 4}));
    engine::Handle<Customer> alive(&customer);
    Draws().Push(0); // the unit
    customer.StartCoroutine(Visit(customer));
    StepSeconds(0.3);
    ASSERT_EQ(FreeUnits(), 0u) << "reserved on the way there";

    Draws().Push(0); // the first spawn point
    customer.AskToLeave();
    EXPECT_TRUE(customer.IsLeaving());
    EXPECT_EQ(FreeUnits(), 1u) << "the reserved unit is free again";
    Step(2);
    // Taken after two frames, so the walk out has its destination; an equal value later shows that
    // no new one was chosen.
    const Vector3 out = customer.agent()->destination();
    Draws().Push(0.99f); // another spawn point, were the walk to start again
    customer.AskToLeave();
    Step(2);
    EXPECT_EQ(customer.agent()->destination(), out);
    EXPECT_EQ(FreeUnits(), 1u);
    ASSERT_TRUE(StepUntil([&] { return !alive; }, 40));
}

TEST_F(CustomerLeaving, GivesBackOnlyAUnitItStillHoldsAndTheStoreWouldTake) {
    ShelvingUnit& unit = *units.front();
    Product& product = ShelfProduct();
    StockOnly(unit, product, 3);
    data->AddCustomProductPrice({product.ProductID(), 1'000'000});
    Customer& first = Still(Make(FrontOf(unit)));
    Draws().Push(0);
    const engine::Coroutine look = first.StartCoroutine(Visit(first));
    ASSERT_TRUE(StepUntil([&] { return !look.IsRunning(); }, 5)) << "too dear: nothing taken";
    // The visit is over and its reservation released, yet the customer still refers to the unit.
    // That stale reference must not free the unit once somebody else has reserved it.
    ASSERT_EQ(first.shelvingUnit(), &unit) << "the unit it chose last";

    Customer& second = Still(Make(FrontOf(unit) + Vector3(0.6f, 0, 0)));
    Draws().Push(0);
    second.StartCoroutine(Visit(second));
    // No step is needed: a coroutine runs up to its first wait inside StartCoroutine, and the unit
    // is reserved by then.
    ASSERT_EQ(second.shelvingUnit(), &unit);
    first.AskToLeave();
    EXPECT_EQ(FreeUnits(), 0u) << "the second customer's reservation stands";

    Customer& third = Still(Make({0, 0, 4}));
    second.AskToLeave();
    EXPECT_EQ(FreeUnits(), 1u) << "its holder gives it back";
    Draws().Push(0);
    third.StartCoroutine(Visit(third));
    ASSERT_EQ(third.shelvingUnit(), &unit);
    unit.transform().SetPosition({40, 0, 40}); // out of the store while reserved
    third.AskToLeave();
    EXPECT_EQ(FreeUnits(), 0u) << "a unit outside the store is not free";
}

TEST_F(CustomerLeaving, ACustomerWithGoodsStaysToPay) {
    Customer& customer = Still(Make({0, 0, 4}));
    customer.Inventory().push_back(&ShelfProduct());
    customer.AskToLeave();
    EXPECT_FALSE(customer.IsLeaving());
    // Long enough for a walk to the exit to show as a change of position, were one started.
    StepSeconds(1);
    EXPECT_EQ(customer.transform().position().z, 4.0f);
}

} // namespace
} // namespace customertest
