/*
 * Plays store days headlessly around closing time, through the night and up to the next opening.
 * Most tests start the saved clock shortly before closing, let the harness step until the day
 * ends, and then act on the summary screen or the skip dialog. The path runs from closing, through
 * the last customer leaving, to the summary; Continue then either starts the new day at once or
 * lets the night run behind the dialog. The clock stands still between closing and Continue, so a
 * test that moves it with SetTime does so after Continue.
 */
#include <gtest/gtest.h>

#include "game/Store/StoreScene.h"

using namespace storetest;

namespace {

// Icon and bar must both have switched, so a display that changed only one of them counts as
// neither day nor night.
bool ShowsNight(const StoreScene& s) {
    return s.icon->sprite().texture == "Sprites/Night" &&
           s.bar->color() == StoreManager::NightBarColor;
}
bool ShowsDay(const StoreScene& s) {
    return s.icon->sprite().texture == "Sprites/Day" && s.bar->color() == StoreManager::DayBarColor;
}

TEST(StoreDay, EndsAtClosingWaitsForTheLastCustomerThenShowsTheSummary) {
    StoreSetup setup;
    setup.startHour = 19;
    setup.startMinute = 57; // three game minutes are three seconds
    // With a fixed 0.8 s wait, customers come at 0.8, 1.6 and 2.4 s, which makes three by 2.5 s.
    // The next would be due at 3.2 s, after closing at 3.0 s.
    setup.minSpawnTime = 0.8f;
    setup.maxSpawnTime = 0.8f;
    StoreScene scene(setup);
    StoreManager& store = *scene.store;
    scene.h.StepSeconds(2.5);
    ASSERT_EQ(scene.PresentCount(), 3u);
    EXPECT_EQ(scene.Music(), scene.DayMusic());
    EXPECT_TRUE(ShowsDay(scene));
    // The middle of the three is picked; once the other two have left it must be found at index 0.
    Customer& buyer = scene.Present(1);
    buyer.Inventory().push_back(&scene.goods);
    scene.counter->SetHasCashier(true);

    ASSERT_TRUE(scene.h.StepUntil([&] { return store.IsTodayEnded(); }));
    EXPECT_EQ(scene.Minute(), 20 * 60);
    EXPECT_FALSE(scene.clock->AllowTimeUpdate()) << "the clock stops";
    EXPECT_FALSE(store.IsSpawning());
    EXPECT_TRUE(ShowsNight(scene));
    scene.h.Step(2);
    ASSERT_EQ(scene.PresentCount(), 1u) << "the empty-handed leave at once";
    EXPECT_EQ(&scene.Present(0), &buyer) << "the one with goods stays to pay";

    // A running clock would move on five minutes here, so the unchanged 20:00 below shows that it
    // waits for the buyer.
    scene.h.StepSeconds(5.0);
    EXPECT_FALSE(scene.summary->IsShown()) << "not while a customer is in the store";
    EXPECT_TRUE(scene.counter->HasCashier());
    EXPECT_EQ(scene.Minute(), 20 * 60);

    // The scene's customers are disabled and never walk to the counter themselves, so the test
    // starts the checkout coroutine on the buyer by hand.
    buyer.StartCoroutine(store.Checkout(&buyer));
    ASSERT_TRUE(scene.h.StepUntil([&] { return scene.summary->IsShown(); }, 10));
    EXPECT_EQ(scene.PresentCount(), 0u);
    EXPECT_FALSE(scene.counter->HasCashier()) << "the cashier works for one day";
    // The total counts customers who came, not those who paid: three were spawned and one bought
    // something.
    EXPECT_EQ(scene.summary->ShownData().TotalCustomers, 3);
    // The clip gets 1.6 s to change; the test says nothing about what plays in between.
    scene.h.StepSeconds(1.6);
    EXPECT_EQ(scene.Music(), scene.NightMusic());

    scene.summary->Continue(false);
    EXPECT_TRUE(scene.clock->AllowTimeUpdate()) << "continue lets the clock run again";
    EXPECT_TRUE(scene.dialog->IsShown());
    scene.h.StepSeconds(2.0);
    EXPECT_EQ(scene.Minute(), 20 * 60 + 2);
    EXPECT_TRUE(store.IsTodayEnded()) << "the night runs";
    EXPECT_TRUE(ShowsNight(scene));

    // The money changes during the night, so PreviousBalance below can match only if it is read
    // when the new day starts and not at closing.
    scene.data->SetPlayerMoney(engine::Decimal(2345));
    scene.clock->SetTime(7, 59);
    ASSERT_TRUE(scene.h.StepUntil([&] { return !store.IsTodayEnded(); }, 4000));
    EXPECT_EQ(scene.Minute(), 8 * 60) << "the new day starts by itself at the opening hour";
    EXPECT_FALSE(scene.dialog->IsShown());
    EXPECT_TRUE(store.IsSpawning());
    const SummaryData& today = *scene.Game().CurrentSummary;
    EXPECT_EQ(today.PreviousBalance, engine::Decimal(2345));
    // The ended day had counted three customers, so a zero here means the new day has begun its
    // own summary.
    EXPECT_EQ(today.TotalCustomers, 0);
    EXPECT_EQ(today.TotalRevenues, engine::Decimal());
    scene.h.Step();
    EXPECT_TRUE(ShowsDay(scene));
    scene.h.StepSeconds(1.6);
    EXPECT_EQ(scene.Music(), scene.DayMusic());
}

TEST(StoreDay, AStoreOpenedAfterHoursEndsTheSavedDayOnItsFirstFrame) {
    StoreSetup setup;
    setup.startHour = 22;
    StoreScene scene(setup);
    // Set before the first frame, this stands for a count loaded from a save; the summary must
    // show it and not start again from zero.
    scene.Game().CurrentSummary->TotalCustomers = 7;
    scene.h.Step();
    EXPECT_TRUE(scene.store->IsTodayEnded());
    EXPECT_FALSE(scene.clock->AllowTimeUpdate());
    // The store is empty, so nothing delays the summary past the second frame.
    scene.h.Step();
    EXPECT_TRUE(scene.summary->IsShown());
    EXPECT_EQ(scene.summary->ShownData().TotalCustomers, 7) << "the summary of the saved day";
    EXPECT_FALSE(scene.store->IsSpawning());
    scene.h.StepSeconds(1.6);
    EXPECT_EQ(scene.Music(), scene.NightMusic());
}

TEST(StoreDay, ClosingTheSignStopsNewCustomersButNotTheDay) {
    StoreSetup setup;
    setup.startHour = 19;
    setup.startMinute = 50;
    setup.minSpawnTime = 1;
    setup.maxSpawnTime = 1;
    StoreScene scene(setup);
    scene.h.StepSeconds(2.5);
    ASSERT_EQ(scene.PresentCount(), 2u);
    scene.Present(0).Inventory().push_back(&scene.goods);
    scene.store->ToggleOpenState(false);
    scene.h.Step(2);
    EXPECT_EQ(scene.PresentCount(), 1u) << "empty-handed customers leave at once";
    // Closing was ten game minutes after the start, so 20 s runs well past it. The customer
    // holding goods is still the one present.
    scene.h.StepSeconds(20.0);
    EXPECT_EQ(scene.PresentCount(), 1u) << "nobody new comes";
    EXPECT_TRUE(scene.store->IsTodayEnded()) << "the day still ends at closing time";
}

// ---- skipping the night ---------------------------------------------------------------------

TEST(StoreNight, ASkipAddsADayOnlyWhenTheJumpPassesMidnight) {
    enum class Skip { AtSummary, InTheDialogAt, AfterRunningPastMidnight };
    struct Case {
        const char* name;
        TimeRange hours;
        Skip skip;
        int hour, minute; // where the dialog's skip happens
        int daysAdded;    // since the day ended, by the clock and the skip together
    };
    // The expected day count follows from the two times. From 20:00 to an 8:00 opening the jump
    // crosses midnight and adds one day; from 2:00 to a 20:00 opening it stays on the same date
    // and adds none. After midnight the clock has already added the day, so the skip must not add
    // a second.
    const Case cases[] = {
        {"closing 20:00, skipped at once", {8, 0, 20, 0}, Skip::AtSummary, 0, 0, 1},
        {"closing 20:00, skipped at 23:00", {8, 0, 20, 0}, Skip::InTheDialogAt, 23, 0, 1},
        {"closing 20:00, skipped after midnight",
         {8, 0, 20, 0},
         Skip::AfterRunningPastMidnight,
         0,
         0,
         1},
        {"closing 02:00, skipped at once", {20, 0, 2, 0}, Skip::AtSummary, 0, 0, 0},
        {"closing 02:00, skipped at 03:00", {20, 0, 2, 0}, Skip::InTheDialogAt, 3, 0, 0},
        {"closing 06:00, skipped at 12:00", {22, 0, 6, 0}, Skip::InTheDialogAt, 12, 0, 0},
    };
    for (const Case& c : cases) {
        StoreSetup setup;
        setup.openTime = c.hours;
        // Starts one minute before closing, which relies on the closing times in the table falling
        // on a full hour. A 2:00 closing gives 1:59, and a midnight closing would wrap to 23:59.
        setup.startHour = c.hours.EndHour == 0 ? 23 : c.hours.EndHour - 1;
        setup.startMinute = 59;
        setup.minSpawnTime = setup.maxSpawnTime = 1000; // an empty store
        StoreScene scene(setup);
        ASSERT_TRUE(scene.h.StepUntil([&] { return scene.summary->IsShown(); }, 4000)) << c.name;
        const int daysAtEnd = scene.Game().TotalDays;
        switch (c.skip) {
        case Skip::AtSummary:
            scene.summary->Continue(true);
            break;
        case Skip::InTheDialogAt:
            scene.summary->Continue(false);
            // The jumps in the table go forward within the same date, so moving the clock here
            // passes no midnight.
            scene.clock->SetTime(c.hour, c.minute);
            scene.h.Step();
            scene.dialog->PerfomeTask(); // the rewarded ad's reward
            break;
        case Skip::AfterRunningPastMidnight:
            scene.summary->Continue(false);
            scene.clock->SetTime(23, 59);
            // From 23:59, 31 s carries the clock over midnight to about 0:30.
            scene.h.StepSeconds(31.0);
            ASSERT_EQ(scene.Game().TotalDays, daysAtEnd + 1)
                << c.name << ": the clock counted midnight";
            scene.dialog->PerfomeTask();
            break;
        }
        scene.h.Step(2);
        EXPECT_EQ(scene.Game().TotalDays - daysAtEnd, c.daysAdded) << c.name;
        EXPECT_EQ(scene.Minute(), c.hours.StartMinutes()) << c.name;
        EXPECT_FALSE(scene.store->IsTodayEnded()) << c.name;
        EXPECT_FALSE(scene.dialog->IsShown()) << c.name;
        EXPECT_TRUE(scene.clock->AllowTimeUpdate()) << c.name;
    }
}

TEST(StoreNight, TheSkipButtonWithoutAnAdSkipsNothing) {
    StoreSetup setup;
    setup.startHour = 19;
    setup.startMinute = 59;
    StoreScene scene(setup);
    ASSERT_TRUE(scene.h.StepUntil([&] { return scene.summary->IsShown(); }, 4000));
    scene.summary->Continue(false);
    // Pressing the button must not skip by itself; in the test above the skip comes from
    // PerfomeTask.
    scene.dialog->skipButton->Press();
    scene.h.StepSeconds(1.0);
    EXPECT_TRUE(scene.dialog->IsShown());
    EXPECT_TRUE(scene.store->IsTodayEnded());
    EXPECT_GT(scene.Minute(), 20 * 60) << "the night runs on";
}

TEST(StoreNight, ARestartedDayRunsOneSpawnLoop) {
    StoreSetup setup;
    setup.minSpawnTime = 5;
    setup.maxSpawnTime = 5;
    // The cap is far above the expected two, so it cannot hide customers from a surplus loop.
    setup.baseMaxCustomers = 20;
    StoreScene scene(setup);
    scene.h.StepSeconds(2.0);
    ASSERT_TRUE(scene.store->IsSpawning());
    scene.store->RestartDay();
    scene.store->RestartDay();
    // The loop from the last restart spawns at 5 and 10 s. A surviving first loop, started 2 s
    // earlier, would add customers at 3 and 8 s.
    scene.h.StepSeconds(11.0);
    EXPECT_EQ(scene.PresentCount(), 2u) << "one customer per wait, counted from the last restart";
}

} // namespace
