// bench/store_day_bench.cpp
// The shipped store scene, HUD included, headless at 60 frames a second: the store opens,
// customers come until the cap stands in the store, then a minute of play at the cap. The
// game logic plus the widget layer must average at most 1 ms a frame; the worst frame and
// the share of a frame the layout takes (at most 5 %) are reported beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include <fmt/format.h>

#include "engine/ui/UiSystem.h"
#include "game/Store/StoreManager.h"
#include "tests/support/StoreFixture.h"

#include "BenchTarget.h"

using namespace Veltrane::Marlowick;

namespace {

constexpr int MeasuredFrames = 60 * 60;
constexpr int MaxFramesToCap = 60 * 60 * 3; // the spawner waits 5 to 15 s per customer

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

std::size_t Present(const StoreManager& store) {
    return store.Customers().size();
}

void BM_StoreDayAtCustomerCap(benchmark::State& state) {
    testsupport::StoreFixture scene;
    if (!scene.LoadStore()) {
        state.SkipWithError("the store scene did not load");
        return;
    }
    engine::TestHarness& h = scene.harness;
    h.Step(10);
    const StoreManager* store = &StoreManager::Instance();
    const std::size_t cap = std::size_t(std::max(0, store->maxCustomers()));
    // Measured all the same when the cap is never reached, so the figure stands beside the
    // reason.
    const bool atCap = h.StepUntil([&] { return Present(*store) >= cap; }, MaxFramesToCap);
    engine::UiSystem& ui = engine::UiSystem::Of(h.world);
    double meanMs = 0, worstMs = 0, layoutMs = 0;
    std::size_t fewest = cap;
    for (auto _ : state) {
        double total = 0, layout = 0;
        worstMs = 0;
        for (int frame = 0; frame < MeasuredFrames; ++frame) {
            const Clock::time_point begin = Clock::now();
            h.Step();
            const double ms = MsSince(begin);
            total += ms;
            worstMs = std::max(worstMs, ms);
            fewest = std::min(fewest, Present(*store));
            // The frame's own layout pass again, with nothing changed since: what layout
            // costs a frame in which no widget changed.
            const Clock::time_point layoutBegin = Clock::now();
            ui.UpdateLayout();
            layout += MsSince(layoutBegin);
        }
        meanMs = total / MeasuredFrames;
        layoutMs = layout / MeasuredFrames;
    }
    marlowick_bench::FigureAtMost(state, meanMs, 1.0);
    state.counters["worst_ms"] = worstMs;
    state.counters["layout_share"] = meanMs > 0 ? layoutMs / meanMs : 0;
    state.counters["customer_cap"] = double(cap);
    state.counters["fewest_present"] = double(fewest);
    if (!atCap) {
        const std::string why =
            fmt::format("the store never reached its customer cap ({} of {} "
                        "present, {} free shelving units); frame mean {:.3f} ms, "
                        "worst {:.3f} ms",
                        Present(*store), cap, store->FreeShelvingUnitCount(), meanMs, worstMs);
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_StoreDayAtCustomerCap)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
