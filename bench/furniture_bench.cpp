// bench/furniture_bench.cpp
// Carrying and placing furniture in the shipped store filled to 200 pieces. The carried ghost
// sweeps along a row, touching and leaving pieces as it goes; each timed frame is one physics
// step with the contacts it raises and the ghost's recolouring, which must stay within
// 0.1 ms. Placing the piece, with the walkable surface rebuilt around all 200, must stay
// within 20 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Furnitures/Furniture.h"
#include "game/PlayerController.h"
#include "tests/support/StoreFixture.h"

#include "BenchTarget.h"

using namespace Veltrane::Marlowick;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Pieces = 200;
constexpr float RowZ = 4.0f; // where the carried piece sweeps

// Fills the store with pieces in rows until it holds `Pieces`, leaving the row the carried
// piece sweeps with pieces at every other place.
void FillStore(testsupport::StoreFixture& scene) {
    const char* templates[] = {"Resources/Furnitures/PottedPlant",
                               "Resources/Furnitures/FloorLamp"};
    int count = int(engine::FindObjectsOfType<Furniture>().size());
    for (int row = 0; count < Pieces; ++row)
        for (int column = 0; column < 24 && count < Pieces; ++column, ++count) {
            engine::GameObject* templ = scene.assets.LoadTemplate(templates[(row + column) % 2]);
            const float z = row == 0 ? RowZ : -5.5f + 0.6f * float(row - 1);
            const float x = -7.5f + 0.62f * float(column) + (row == 0 ? 0.31f : 0);
            engine::Instantiate(*templ, {x, 0, z}, engine::Quaternion::identity);
        }
    scene.harness.Step(2);
}

Furniture& TakePiece(testsupport::StoreFixture& scene) {
    engine::GameObject* templ = scene.assets.LoadTemplate("Resources/Furnitures/SmallShelf");
    auto* piece = engine::Instantiate(*templ, {-7, 0, RowZ}, engine::Quaternion::identity)
                      ->GetComponent<Furniture>();
    scene.harness.Step();
    piece->Interact(*engine::FindObjectOfType<PlayerController>());
    scene.harness.Step();
    return *piece;
}

double Median(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_CarryThroughAFullStore(benchmark::State& state) {
    testsupport::StoreFixture scene;
    if (!scene.LoadStore()) return state.SkipWithError("the store scene does not load");
    scene.harness.Step(3);
    FillStore(scene);
    Furniture& piece = TakePiece(scene);
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(scene.harness.world);
    std::vector<double> frames;
    std::size_t touched = 0;
    float x = -7;
    for (auto _ : state) {
        x = x > 7 ? -7 : x + 0.05f;
        piece.transform().SetPosition({x, 0, RowZ});
        const Clock::time_point start = Clock::now();
        physics.FixedStep(1.0f / 60.0f);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1000);
        touched += piece.ContactCount() > 0 ? 1 : 0;
    }
    const double median = Median(frames);
    state.counters["median_ms"] = median;
    state.counters["blocked_frames"] = double(touched);
    marlowick_bench::FigureAtMost(state, median, 0.1);
    if (touched == 0) state.SkipWithError("the carried piece never touched another");
}
BENCHMARK(BM_CarryThroughAFullStore)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

void BM_PlaceInAFullStore(benchmark::State& state) {
    testsupport::StoreFixture scene;
    if (!scene.LoadStore()) return state.SkipWithError("the store scene does not load");
    scene.harness.Step(3);
    FillStore(scene);
    Furniture& piece = TakePiece(scene);
    std::vector<double> rounds;
    for (auto _ : state) {
        piece.transform().SetPosition({0, 0, 2.5f});
        scene.harness.Step(2);
        const Clock::time_point start = Clock::now();
        piece.Place();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        rounds.push_back(seconds * 1000);
        if (piece.IsMoving()) return state.SkipWithError("the piece could not be placed");
        piece.Interact(*engine::FindObjectOfType<PlayerController>());
        scene.harness.Step();
    }
    const double median = Median(rounds);
    state.counters["median_ms"] = median;
    marlowick_bench::FigureAtMost(state, median, 20);
}
BENCHMARK(BM_PlaceInAFullStore)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace
