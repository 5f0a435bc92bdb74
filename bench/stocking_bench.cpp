// bench/stocking_bench.cpp
// Stocking in the shipped store: 1,000 products placed one by one from full boxes onto the
// shelves of a row of shelving units, each placement with its model's hop, sound and price
// label, as the place button does it. Only the placements are timed; all 1,000 must take
// at most 2 ms.
#include <benchmark/benchmark.h>

#include "BenchTarget.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/assets/Resources.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/ProductContainer/Box.h"
#include "game/ProductContainer/Shelf.h"
#include "tests/support/StoreFixture.h"

using namespace Veltrane::Marlowick;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Products = 1000;
constexpr std::int32_t Pasta = 8;

std::vector<Shelf*> ShelvesFor(const Product& product, testsupport::StoreFixture& scene) {
    engine::GameObject* unit = scene.assets.LoadTemplate("Resources/Furnitures/ShelvingUnit");
    std::vector<Shelf*> shelves;
    int capacity = 0;
    for (int i = 0; capacity < Products; ++i) {
        engine::GameObject* placed =
            engine::Instantiate(*unit, {float(i) * 1.3f, 0, 20}, engine::Quaternion::identity);
        for (const auto& shelf : placed->GetComponent<ShelvingUnit>()->Shelves()) {
            shelf->Initialize(const_cast<Product*>(&product));
            capacity += shelf->Capacity();
            shelves.push_back(shelf.Get());
        }
    }
    return shelves;
}

std::vector<Box*> FullBoxes(Product& product) {
    std::vector<Box*> boxes;
    for (int filled = 0; filled < Products; filled += product.GetBoxQuantity()) {
        engine::GameObject* object = engine::Instantiate(product.Box()->gameObject(),
                                                         {float(boxes.size()) * 0.5f, 0.01f, 24},
                                                         engine::Quaternion::identity);
        Box* box = object->GetComponent<Box>();
        box->RestoreProducts(&product, product.GetBoxQuantity());
        boxes.push_back(box);
    }
    return boxes;
}

void BM_PlaceThousandProducts(benchmark::State& state) {
    testsupport::StoreFixture scene;
    if (!scene.LoadStore()) {
        state.SkipWithError("the store scene does not load");
        return;
    }
    scene.harness.Step(3);
    Product& pasta = *DataManager::Instance().GetProductById(Pasta);
    const std::vector<Shelf*> shelves = ShelvesFor(pasta, scene);
    std::vector<double> rounds;
    for (auto _ : state) {
        std::vector<Box*> boxes = FullBoxes(pasta);
        scene.harness.Step();
        std::size_t shelf = 0, box = 0;
        int placed = 0;
        const Clock::time_point start = Clock::now();
        while (placed < Products) {
            if (boxes[box]->Quantity() == 0) ++box;
            if (shelves[shelf]->Quantity() == shelves[shelf]->Capacity()) ++shelf;
            if (boxes[box]->Place(*shelves[shelf])) ++placed;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        rounds.push_back(seconds * 1000);
        // Empty everything again for the next round.
        for (Shelf* s : shelves)
            while (engine::GameObject* model = s->TakeProductModel()) engine::Destroy(model);
        for (Box* b : boxes) engine::Destroy(&b->gameObject());
        scene.harness.Step();
    }
    // The median round: the first rounds warm caches and allocators, and a shared machine
    // stalls some at random.
    std::sort(rounds.begin(), rounds.end());
    const double median = rounds[rounds.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["best_ms"] = rounds.front();
    marlowick_bench::FigureAtMost(state, median, 2.0);
}
BENCHMARK(BM_PlaceThousandProducts)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);

} // namespace
