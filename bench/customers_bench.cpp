// bench/customers_bench.cpp
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/core/World.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "game/Customer/Customer.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/ProductContainer/Shelf.h"
#include "game/Products/Product.h"
#include "game/Store/StoreManager.h"
#include "tests/support/StoreFixture.h"

#include "BenchTarget.h"

using namespace Veltrane::Marlowick;

namespace {

constexpr std::size_t Crowd = 30;

// The frame's own work, without the time a busy machine gives to other processes.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void StockEveryShelf() {
    const DataManager* data = DataManager::TryInstance();
    for (ShelvingUnit* unit : engine::FindObjectsOfType<ShelvingUnit>()) {
        Product* product = nullptr;
        for (Product* p : data->ProductDB())
            if (p && p->Section() == unit->Section()) product = p;
        if (product)
            for (const auto& shelf : unit->Shelves())
                if (shelf) shelf->RestoreProducts(product, 1000);
        StoreManager::TryInstance()->ValidateShelvingUnit(*unit);
    }
}

// Keeps the store at 30 customers, each running its whole visit: walking in, reserving,
// picking, queueing and paying a hired cashier, walking out.
void TopUp(std::vector<engine::Handle<Customer>>& crowd, std::size_t& made) {
    std::erase_if(crowd, [](const engine::Handle<Customer>& c) { return !c; });
    const StoreManager& store = *StoreManager::TryInstance();
    while (crowd.size() < Crowd) {
        const Customer* templ =
            store.customerTemplates[made % store.customerTemplates.size()].Get();
        const engine::Transform* point = store.spawnPoints[made % store.spawnPoints.size()].Get();
        crowd.emplace_back(engine::Instantiate(*templ, point->position(), point->rotation()));
        ++made;
    }
}

// The shipped store, headless at 60 frames a second, with 30 customers shopping, queueing
// and paying: the frame (customers, agents, animation, counter, store manager) must average
// at most 1 ms and never pass 3 ms of the thread's own time.
void BM_ThirtyCustomers(benchmark::State& state) {
    double meanMs = 0, worstMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::StoreFixture scene;
        if (!scene.LoadStore() || !StoreManager::TryInstance()) {
            state.SkipWithError("the store scene does not load");
            return;
        }
        scene.harness.Step(10);
        StoreManager::TryInstance()->ToggleOpenState(false); // the bench brings its own crowd
        StoreManager::TryInstance()->checkoutCounter->SetHasCashier(true);
        StockEveryShelf();
        std::vector<engine::Handle<Customer>> crowd;
        std::size_t made = 0;
        // Let the first crowd spread over the store before measuring.
        for (int i = 0; i < 60 * 20; ++i) {
            TopUp(crowd, made);
            scene.harness.Step();
        }
        state.ResumeTiming();

        const int frames = 60 * 60;
        std::vector<double> times, walls;
        times.reserve(frames);
        walls.reserve(frames);
        for (int i = 0; i < frames; ++i) {
            TopUp(crowd, made);
            const auto begin = std::chrono::steady_clock::now();
            const double cpuBegin = ThreadMs();
            scene.harness.Step();
            times.push_back(ThreadMs() - cpuBegin);
            const auto end = std::chrono::steady_clock::now();
            walls.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        }
        double total = 0;
        for (double t : times) total += t;
        meanMs = total / frames;
        worstMs = *std::max_element(times.begin(), times.end());
        state.counters["mean_ms"] = meanMs;
        state.counters["worst_ms"] = worstMs;
        state.counters["customers_made"] = double(made);
        std::sort(times.begin(), times.end());
        double wallTotal = 0;
        for (double t : walls) wallTotal += t;
        std::fprintf(stderr,
                     "30 customers, frame cpu: mean %.3f ms, worst %.3f ms, 99th percentile %.3f "
                     "ms; wall: mean %.3f ms, worst %.3f ms\n",
                     meanMs, worstMs, times[times.size() * 99 / 100], wallTotal / frames,
                     *std::max_element(walls.begin(), walls.end()));
    }
    marlowick_bench::FigureAtMost(state, meanMs, 1.0);
    marlowick_bench::AlsoFigureAtMost(state, "worst", worstMs, 3.0);
}
BENCHMARK(BM_ThirtyCustomers)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
