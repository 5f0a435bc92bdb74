/*
 * Checks the store's rules separately: opening hours, what lets the spawn loop add a customer,
 * expansions, free shelving units, the queue and the value of unpaid baskets. Each test builds a
 * fresh StoreScene, changes the store, the saved game or the tuning values directly, and then
 * steps the harness or asks the store at once. Spawn tests set the shortest and longest wait to
 * the same value, so arrival times can be worked out exactly. Values pushed to the harness's
 * random source are used up in order, so they have to be pushed in the order the store draws them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/Store/StoreScene.h"

using namespace storetest;

namespace {

TEST(StoreOpeningHours, FollowTheTuningAssetAcrossMidnight) {
    struct Sample {
        int hour, minute;
        bool open;
    };
    struct Case {
        TimeRange hours;
        std::vector<Sample> samples;
    };
    // The opening minute is inside the hours and the closing minute is outside: for 8:00 to 20:00,
    // 8:00 and 19:59 are open while 20:00 and 7:59 are closed.
    const Case cases[] = {
        {{8, 0, 20, 0},
         {{8, 0, true}, {19, 59, true}, {20, 0, false}, {7, 59, false}, {0, 0, false}}},
        // Closing after midnight: open on both sides of it.
        {{20, 0, 2, 0},
         {{20, 0, true}, {23, 30, true}, {1, 59, true}, {2, 0, false}, {12, 0, false}}},
        // Equal ends: never open.
        {{6, 0, 6, 0}, {{6, 0, false}, {5, 59, false}, {12, 0, false}}},
    };
    for (const Case& c : cases) {
        StoreSetup setup;
        setup.openTime = c.hours;
        StoreScene scene(setup);
        for (const Sample& s : c.samples) {
            // No frame runs between setting the clock and asking, so the answer has to come from
            // the current time and not from a value refreshed once a frame.
            scene.clock->SetTime(s.hour, s.minute);
            EXPECT_EQ(scene.store->IsOpenTime(), s.open)
                << c.hours.StartHour << "-" << c.hours.EndHour << " at " << s.hour << ":"
                << s.minute;
        }
    }
}

// ---- spawning --------------------------------------------------------------------------------

TEST(StoreSpawning, TheWaitComesFirstThenOneCustomerAtARandomSpawnPoint) {
    StoreSetup setup;
    setup.minSpawnTime = 5;
    setup.maxSpawnTime = 5;
    StoreScene scene(setup);
    // The wait takes a random value even though both limits are 5 s. Without this push the two
    // values below would each be used one draw too early.
    scene.h.random.Push(0.0f); // the wait
    scene.h.random.Push(0.0f); // the template
    // With two spawn points, 0.9 times 2 is 1.8, which picks index 1.
    scene.h.random.Push(0.9f); // the second spawn point
    // Starting from 3 shows that a spawn adds to the day's count and does not overwrite it.
    scene.Game().CurrentSummary->TotalCustomers = 3;
    scene.h.StepSeconds(4.9);
    EXPECT_EQ(scene.PresentCount(), 0u) << "no customer at the moment the loop starts";
    // The two steps straddle the wait: nobody at 4.9 s, one customer at 5.2 s. The later step
    // reaches 10.2 s, just past the second wait.
    scene.h.StepSeconds(0.3);
    ASSERT_EQ(scene.PresentCount(), 1u);
    const engine::Vector3 at = scene.Present(0).transform().position();
    EXPECT_EQ(at, scene.spawnB->position());
    EXPECT_EQ(scene.Game().CurrentSummary->TotalCustomers, 4) << "the day counts the customer";
    scene.h.StepSeconds(5.0);
    EXPECT_EQ(scene.PresentCount(), 2u) << "at most one per wait";
}

TEST(StoreSpawning, EachGateHoldsBackNewCustomers) {
    struct Case {
        const char* name;
        int baseMaxCustomers;
        std::function<void(StoreScene&)> arrange;
        std::size_t customers; // after three 5 s waits
    };
    const Case cases[] = {
        {"open, a free unit, room", 5, [](StoreScene&) {}, 3},
        {"at the cap", 2, [](StoreScene&) {}, 2},
        {"no free shelving unit: it stands outside the store", 5,
         [](StoreScene& s) {
             // The unit was registered as the scene was built and is moved before the first frame,
             // without telling the store. It must still not count as free.
             s.unit->transform().SetPosition({30, 0, 30});
         },
         0},
        {"no free shelving unit: taken away after it started", 5,
         [](StoreScene& s) {
             // The first frame runs before the removal, so nothing done at scene start can come
             // later and put the unit back.
             s.h.Step();
             s.store->UnregisterShelvingUnit(*s.unit);
         },
         0},
        {"a destroyed unit is not free", 5,
         [](StoreScene& s) { s.h.world.DestroyImmediate(&s.unit->gameObject()); }, 0},
        {"sign closed", 5,
         [](StoreScene& s) {
             s.h.Step(); // every scene start opens the sign
             s.store->ToggleOpenState(false);
         },
         0},
        {"a bought expansion raises the cap", 2,
         [](StoreScene& s) {
             auto* room = s.h.world.CreateObject("Room")->AddComponent<Expansion>();
             // One extra place on a base of 2 makes a cap of 3, just enough for the customers of
             // all three waits.
             room->additionalCustomers = 1;
             s.store->expansions = {room};
             s.Game().ExpansionLevel = 1;
         },
         3},
    };
    for (const Case& c : cases) {
        StoreSetup setup;
        setup.minSpawnTime = 5;
        setup.maxSpawnTime = 5;
        setup.baseMaxCustomers = c.baseMaxCustomers;
        StoreScene scene(setup);
        c.arrange(scene);
        // The waits end at 5, 10 and 15 s, so 16 s covers three of them and stops before a fourth
        // at 20 s.
        scene.h.StepSeconds(16.0);
        EXPECT_EQ(scene.PresentCount(), c.customers) << c.name;
        // Nobody leaves during the run, so the day's count must equal the customers present; a
        // held-back spawn must not be counted either.
        EXPECT_EQ(std::size_t(scene.Game().CurrentSummary->TotalCustomers), c.customers) << c.name;
        EXPECT_EQ(scene.store->IsTodayEnded(), false) << c.name << ": the clock runs on";
    }
}

TEST(StoreSpawning, ABoostCountsFromTheNextWait) {
    StoreSetup setup;
    setup.minSpawnTime = 10;
    setup.maxSpawnTime = 10;
    StoreScene scene(setup);
    scene.h.StepSeconds(1.0);
    // The shared tuning values change 1 s into the first wait, which has already drawn its length.
    GameConfig::Instance().Initialize_Value(1, 9); // 1 s to 1 s
    scene.h.StepSeconds(9.2);
    EXPECT_EQ(scene.PresentCount(), 1u) << "the running wait keeps its 10 s";
    // The first customer came at 10 s and the next waits are 1 s long, so two more arrive at 11
    // and 12 s, before the 12.3 s reached here.
    scene.h.StepSeconds(2.1);
    EXPECT_EQ(scene.PresentCount(), 3u) << "then one per second";
}

// ---- expansions and free units ---------------------------------------------------------------

TEST(StoreStart, BoughtExpansionsFlipTheirLookOnce) {
    StoreScene scene;
    std::vector<engine::GameObject*> shown, hidden;
    std::vector<engine::Handle<Expansion>> rooms;
    for (int i = 0; i < 2; ++i) {
        auto* room = scene.h.world.CreateObject("Room")->AddComponent<Expansion>();
        engine::GameObject* wall = scene.h.world.CreateObject("OldWall");
        engine::GameObject* floor = scene.h.world.CreateObject("NewFloor");
        wall->transform().SetParent(&room->transform());
        floor->transform().SetParent(&room->transform());
        // A room is built with its old wall active and its new floor inactive. Buying it swaps the
        // two, so the children's starting states decide what appears.
        floor->SetActive(false);
        shown.push_back(wall);
        hidden.push_back(floor);
        rooms.emplace_back(room);
    }
    scene.store->expansions = rooms;
    // The level is the number of rooms bought, counted from the front of the list: 1 covers index
    // 0 and leaves index 1 alone.
    scene.Game().ExpansionLevel = 1;
    scene.h.Step(3);
    EXPECT_FALSE(shown[0]->activeSelf());
    EXPECT_TRUE(hidden[0]->activeSelf()) << "the bought room shows";
    EXPECT_TRUE(shown[1]->activeSelf());
    EXPECT_FALSE(hidden[1]->activeSelf()) << "the next one stays as built";
    // The rooms keep the default additionalCustomers, so the cap stays at the setup's 5.
    EXPECT_EQ(scene.store->maxCustomers(), 5);
}

TEST(StoreShelvingUnits, OnlyUnitsInsideTheStoreAreFreeAndEachOnce) {
    StoreScene scene;
    StoreManager& store = *scene.store;
    auto* outside = scene.h.world.CreateObject("Outside")->AddComponent<ShelvingUnit>();
    outside->transform().SetPosition({30, 0, 0});
    auto* inside = scene.h.world.CreateObject("Inside")->AddComponent<ShelvingUnit>();
    // The store reaches 5 m from its centre along x and z, so 4.9 is just inside and the 6 used
    // further down is outside.
    inside->transform().SetPosition({4.9f, 0, -4.9f});

    store.ValidateShelvingUnit(*outside);
    store.ValidateShelvingUnit(*inside);
    // Registering a unit that validation has already added must not list it twice, or it would be
    // picked more often than the others.
    store.RegisterShelvingUnit(*inside);
    EXPECT_EQ(store.FreeShelvingUnitCount(), 2u) << "the fixture's unit and the inside one";
    scene.h.random.Push(0.99f);
    EXPECT_EQ(store.GetShelvingUnit(), inside) << "the last of two";

    inside->transform().SetPosition({6, 0, 0}); // placed outside
    // Validation works both ways: it adds a unit standing inside and drops a listed one that now
    // stands outside.
    store.ValidateShelvingUnit(*inside);
    store.UnregisterShelvingUnit(*scene.unit);
    EXPECT_EQ(store.FreeShelvingUnitCount(), 0u);
    // With no free unit the result is null, so callers have to check it.
    EXPECT_EQ(store.GetShelvingUnit(), nullptr);
}

// ---- the line, leaving and saving ------------------------------------------------------------

TEST(StoreQueue, NumbersCloseUpAsTheHeadLeaves) {
    StoreScene scene;
    scene.h.Step();
    Customer* first = engine::Instantiate(*scene.customerTemplate);
    Customer* second = engine::Instantiate(*scene.customerTemplate);
    const QueuePlace a = scene.store->GetQueueNumber(*first);
    const QueuePlace b = scene.store->GetQueueNumber(*second);
    EXPECT_EQ(a.number, 0);
    EXPECT_EQ(b.number, 1);
    // The counter stands at (4, 0, 0) and its checkout point is offset by (0, 0, 1), giving (4, 0,
    // 1). The next place lies 0.5 further along the lining direction, at z 1.5, and looks the
    // opposite way.
    EXPECT_EQ(a.position, engine::Vector3(4, 0, 1)) << "the counter's checkout point";
    EXPECT_EQ(b.position, engine::Vector3(4, 0, 1.5f)) << "half a metre down the line";
    EXPECT_EQ(b.lookDirection, engine::Vector3(0, 0, -1)) << "facing the head of the line";
    EXPECT_EQ(scene.store->GetQueueNumber(*first).number, 0) << "asking again keeps the place";

    // A handle is kept because the raw pointer dangles once the customer is removed, while the
    // handle can be tested for that.
    engine::Handle<Customer> gone(first);
    first->StartCoroutine(scene.store->Checkout(first));
    scene.h.Step(); // the counter is in standby: the sale is closed, the customer leaves
    EXPECT_EQ(scene.store->GetQueueNumber(*second).number, 0);
    scene.h.Step(2);
    EXPECT_FALSE(gone) << "walked out to a spawn point and removed";
}

TEST(StoreSaving, UnpaidBasketsAreWrittenAtTheirSellingPrice) {
    StoreSetup setup;
    setup.minSpawnTime = 1;
    setup.maxSpawnTime = 1;
    StoreScene scene(setup);
    Product cheap;
    cheap.productId = 2;
    cheap.priceInCents = 199;
    scene.data->AddCustomProductPrice({1, 310});
    scene.h.Step();
    // A leftover value is planted so that the save has to write zero over it, not merely leave the
    // field untouched.
    scene.Game().UnpaidProductsValue = engine::Decimal(99);
    scene.data->SaveGameData();
    EXPECT_EQ(scene.Game().UnpaidProductsValue, engine::Decimal())
        << "no customers: nothing unpaid";

    scene.h.StepSeconds(2.1);
    ASSERT_EQ(scene.PresentCount(), 2u);
    scene.Present(0).Inventory() = {&scene.goods, &scene.goods};
    scene.Present(1).Inventory() = {&cheap};
    scene.data->SaveGameData();
    // Each item counts, not each distinct product. The goods cost 250 cents by default but have a
    // custom price of 310; the cheap product has none and keeps 199. The sum is 819 cents.
    EXPECT_EQ(scene.Game().UnpaidProductsValue, engine::Decimal::FromCents(310 + 310 + 199));
}

} // namespace
