// bench/store_day_bench.cpp
// The shipped store scene, HUD included, headless at 60 frames a second: the shelves stocked
// and priced as a player leaves them, the store open in the morning with the game's own
// clock and spawn timer and a cashier hired, customers come until the cap stands in the
// store, then a minute of frames that begin with the cap in the store. The game logic plus
// the widget layer must average at most 1 ms a frame; the worst frame and the share of a
// frame the layout takes are reported beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/GameConfig.h"
#include "game/ProductContainer/Shelf.h"
#include "game/Products/Product.h"
#include "game/Store/StoreManager.h"
#include "tests/support/StoreFixture.h"

#include "BenchTarget.h"

using namespace Veltrane::Marlowick;

namespace {

constexpr int MeasuredFrames = 60 * 60;
// The spawner waits 5 to 15 s per customer, and customers pay and leave meanwhile; the day
// itself closes after fourteen minutes.
constexpr int MaxFramesToCap = 60 * 60 * 10;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

std::size_t Present(const StoreManager& store) {
    return store.Customers().size();
}

// Every shelf full of a product of its unit's section, each product priced at its market
// price, as a player sets the price tags.
void StockAndPriceShelves() {
    DataManager& data = DataManager::Instance();
    for (ShelvingUnit* unit : engine::FindObjectsOfType<ShelvingUnit>()) {
        Product* product = nullptr;
        for (Product* p : data.ProductDB())
            if (p && p->HasLicense() && p->Section() == unit->Section()) product = p;
        if (!product) continue;
        for (const auto& shelf : unit->Shelves())
            if (shelf) shelf->RestoreProducts(product, std::numeric_limits<int>::max()); // full
        StoreManager::Instance().ValidateShelvingUnit(*unit);
        const std::int64_t cents = (product->MarketPrice() * engine::Decimal(100)).ToInt64();
        data.AddCustomProductPrice({product->ProductID(), cents});
    }
}

// The first opening minute of the day, with the spawn timer the day starts.
void OpenInTheMorning(engine::TestHarness& h) {
    const TimeRange& open = GameConfig::Instance().OpenTime();
    testsupport::StoreFixture::SetClock(open.StartHour, open.StartMinute);
    h.Step(2);
}

void BM_StoreDayAtCustomerCap(benchmark::State& state) {
    testsupport::StoreFixture scene;
    if (!scene.LoadStore()) {
        state.SkipWithError("the store scene did not load");
        return;
    }
    engine::TestHarness& h = scene.harness;
    h.Step(10);
    OpenInTheMorning(h);
    StockAndPriceShelves();
    StoreManager* store = &StoreManager::Instance();
    if (CheckoutCounter* counter = store->checkoutCounter.Get()) counter->SetHasCashier(true);
    if (!store->IsOpen() || !store->IsSpawning()) {
        state.SkipWithError("the store is not open and spawning in the morning");
        return;
    }
    const std::size_t cap = std::size_t(std::max(0, store->maxCustomers()));
    const auto atCap = [&] { return Present(*store) >= cap; };
    const auto open = [&] { return store->IsOpenTime() && !store->IsTodayEnded(); };
    const bool reached = h.StepUntil([&] { return atCap() || !open(); }, MaxFramesToCap) && atCap();
    engine::UiSystem& ui = engine::UiSystem::Of(h.world);
    double meanMs = 0, worstMs = 0, layoutMs = 0;
    int measured = 0, stepped = 0;
    for (auto _ : state) {
        double total = 0, layout = 0;
        worstMs = 0;
        // Customers pay and go and others come: only the frames that begin with the cap in
        // the store count, until a minute of them is in or the store closes.
        while (reached && measured < MeasuredFrames && open()) {
            const bool counted = atCap();
            const Clock::time_point begin = Clock::now();
            h.Step();
            const double ms = MsSince(begin);
            ++stepped;
            if (!counted) continue;
            ++measured;
            total += ms;
            worstMs = std::max(worstMs, ms);
            // The frame's own layout pass again, with nothing changed since: what layout
            // costs a frame in which no widget changed.
            const Clock::time_point layoutBegin = Clock::now();
            ui.UpdateLayout();
            layout += MsSince(layoutBegin);
        }
        meanMs = measured > 0 ? total / measured : 0;
        layoutMs = measured > 0 ? layout / measured : 0;
    }
    marlowick_bench::FigureAtMost(state, meanMs, 1.0);
    state.counters["worst_ms"] = worstMs;
    state.counters["layout_share"] = meanMs > 0 ? layoutMs / meanMs : 0;
    state.counters["customer_cap"] = double(cap);
    state.counters["frames_at_cap"] = measured;
    state.counters["share_at_cap"] = stepped > 0 ? double(measured) / stepped : 0;
    if (!reached)
        state.SkipWithError(fmt::format("the store never reached its customer cap ({} of {} "
                                        "present, {} free shelving units)",
                                        Present(*store), cap, store->FreeShelvingUnitCount())
                                .c_str());
    else if (measured < MeasuredFrames)
        state.SkipWithError(
            fmt::format("the store held its cap for only {} frames before closing", measured)
                .c_str());
}
BENCHMARK(BM_StoreDayAtCustomerCap)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
