// A whole day of the shipped store, headless and fast: a hired cashier at the counter,
// every shelf stocked, customers spawned by the store itself. The books must balance.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "game/Customer/Customer.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/ProductContainer/Shelf.h"
#include "game/Products/Product.h"
#include "game/Store/StoreManager.h"
#include "game/TimeSystem/TimeManager.h"
#include "game/UI/SummaryScreen.h"
#include "game/UI/UIManager.h"
#include "tests/support/StoreFixture.h"

namespace customertest {
namespace {

using namespace Veltrane::Marlowick;
using engine::Decimal;

// Game seconds a customer may take from its spawn to the line or the way out.
constexpr double StuckBound = 150;

// Runs a day and keeps two independent records of it. SetUp notes what was put on each shelf, and
// SoldValue and SoldCount work out the sales from what is missing later. Watch runs once a frame
// and notes each customer it finds, which gives the customer count and the set of those that took
// too long.
class StoreWholeDay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.LoadStore());
        // The managers are looked up after these frames, once the store's start has run.
        scene.harness.Step(10);
        store = StoreManager::TryInstance();
        data = DataManager::TryInstance();
        ASSERT_NE(store, nullptr);
        ASSERT_NE(store->checkoutCounter.Get(), nullptr);
        // With a cashier the line is served without a player, which the day needs in order to end
        // by itself.
        store->checkoutCounter->SetHasCashier(true);
        for (ShelvingUnit* unit : engine::FindObjectsOfType<ShelvingUnit>()) {
            // Filled before it is put to the store, so no customer is sent to an empty unit at the
            // start.
            Stock(*unit);
            store->ValidateShelvingUnit(*unit);
        }
    }

    // The first match in the catalogue, or null if the section has no product; Stock then leaves
    // the unit as it is and records nothing.
    Product* ProductFor(Section section) const {
        for (Product* product : data->ProductDB())
            if (product && product->Section() == section) return product;
        return nullptr;
    }

    void Stock(ShelvingUnit& unit) {
        Product* product = ProductFor(unit.Section());
        if (!product) return;
        for (const auto& shelf : unit.Shelves())
            if (shelf) {
                shelf->RestoreProducts(product, 1000);
                // The quantity is read back from the shelf and not taken as the 1000 asked for,
                // because it is the starting point for counting what was sold.
                stocked[shelf.Get()] = {product, shelf->Quantity()};
            }
    }

    // A shelf recorded with 30 that now holds 27 adds three times the product's price. The price
    // is the one in force at the time of the call, so prices must stay unchanged during the day.
    Decimal SoldValue() const {
        Decimal sold;
        for (const auto& [shelf, record] : stocked) {
            const int taken = record.quantity - shelf->Quantity();
            for (int i = 0; i < taken; ++i) sold += data->GetCustomProductPrice(*record.product);
        }
        return sold;
    }

    int SoldCount() const {
        int taken = 0;
        for (const auto& [shelf, record] : stocked) taken += record.quantity - shelf->Quantity();
        return taken;
    }

    // Each frame: who is present, since when, and whether it has reached the line or left.
    void Watch(double now) {
        for (const auto& handle : store->Customers())
            if (Customer* c = handle.Get()) {
                // try_emplace leaves an existing record alone, so since keeps the time of the
                // first sighting however often the customer is seen again.
                auto [it, added] = seen.try_emplace(c->GetInstanceID(), Seen{handle, now});
                if (c->queueNumber() != Customer::NotInLine || c->IsLeaving())
                    it->second.done = true;
            }
        for (auto& [id, record] : seen) {
            // A customer that no longer exists counts as done. The mark is permanent, so one that
            // joined the line and left it again is not timed afterwards.
            if (!record.customer || record.done) {
                record.done = true;
                continue;
            }
            if (now - record.since > StuckBound) stuck.insert(id);
        }
    }

    struct Stocked {
        Product* product = nullptr;
        int quantity = 0;
    };
    struct Seen {
        engine::Handle<Customer> customer;
        double since = 0;
        bool done = false;
    };

    // Declared before the maps and therefore destroyed after them, so the handles in seen go while
    // the scene still exists.
    testsupport::StoreFixture scene;
    StoreManager* store = nullptr;
    DataManager* data = nullptr;
    std::map<Shelf*, Stocked> stocked;
    std::map<std::int64_t, Seen> seen;
    std::set<std::int64_t> stuck;
};

TEST_F(StoreWholeDay, EveryCustomerIsCountedEverySaleBookedAndNobodyIsLeftOrStuck) {
    TimeManager* clock = TimeManager::TryInstance();
    const TimeRange hours = store->OpenTime();
    clock->SetTime(hours.StartHour, hours.StartMinute);
    // The whole day in a few game minutes, still many customers' visits long.
    clock->SetTimeScale(4);
    // One frame for the store to take in the new time before it is asked whether the day has
    // ended.
    scene.harness.Step();
    ASSERT_FALSE(store->IsTodayEnded());
    const Decimal opening = data->PlayerMoney();
    const std::int32_t experience = data->Data().CurrentExperience;

    double now = 0;
    // Watch has to run on every frame, so it is called from the condition itself, ahead of the
    // test for the end of the day.
    const auto dayOver = [&] {
        now += scene.harness.FrameTime();
        Watch(now);
        const UIManager* ui = UIManager::TryInstance();
        return store->IsTodayEnded() && ui && ui->SummaryScreen() && ui->SummaryScreen()->IsShown();
    };
    // 72,000 frames, which is twenty minutes at 60 frames a second.
    ASSERT_TRUE(scene.harness.StepUntil(dayOver, 60 * 60 * 20)) << "the day ends";

    const SummaryData& summary = *data->Data().CurrentSummary;
    EXPECT_GT(seen.size(), 10u) << "a busy day";
    EXPECT_EQ(summary.TotalCustomers, std::int32_t(seen.size())) << "every customer is counted";
    EXPECT_GT(SoldCount(), 0);
    // Compares money with goods: an item taken from a shelf but not paid for, or one paid for
    // twice, would make the two sides differ.
    EXPECT_EQ(data->PlayerMoney() - opening, SoldValue()) << "every sale booked once, exactly";
    EXPECT_EQ(summary.TotalRevenues, SoldValue());
    EXPECT_EQ(data->Data().CurrentExperience, experience) << "a cashier's sales earn no experience";
    // The store's list is empty before the last customers are gone from the scene, so the objects
    // are looked up separately below.
    EXPECT_EQ(store->Customers().size(), 0u);
    for (const Customer* c : engine::FindObjectsOfType<Customer>())
        EXPECT_TRUE(c->IsLeaving() || c->queueNumber() != Customer::NotInLine)
            << "only those on their way out are still about";
    EXPECT_TRUE(scene.harness.StepUntil(
        [] { return engine::FindObjectsOfType<Customer>().empty(); }, 60 * 40))
        << "and they are gone soon after";
    EXPECT_TRUE(stuck.empty()) << stuck.size() << " customers neither queued nor left in time";
    EXPECT_EQ(scene.harness.log.Count(engine::LogType::Error), 0u);
}

} // namespace
} // namespace customertest
