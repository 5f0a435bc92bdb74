// bench/player_bench.cpp
// The player's own frame in a full store: walking, looking and every aiming ray, among 40
// shelving units and 100 boxes. Only the player's Update is timed, between two stopwatches
// that update just before and just after it; it must stay under 0.2 ms.
#include <benchmark/benchmark.h>

#include "BenchTarget.h"

#include <chrono>

#include "tests/game/PlayerScene.h"

using namespace playertest;
using Clock = std::chrono::steady_clock;

namespace {

class Stopwatch final : public engine::Behaviour {
public:
    Clock::time_point* mark = nullptr;

protected:
    void Update() override { *mark = Clock::now(); }
};

void AddStopwatch(const char* name, Clock::time_point& mark) {
    engine::GameObject::Create(name)->AddComponent<Stopwatch>()->mark = &mark;
}

// Eight rows of five units two metres apart around the player, and the boxes on the floor
// in the aisles between them, where a downward look finds them.
void FurnishStore(PlayerScene& scene) {
    engine::GameObject* unit = scene.assets.LoadTemplate("Resources/Furnitures/ShelvingUnit");
    engine::GameObject* box = scene.assets.LoadTemplate("Resources/Boxes/MediumBox");
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 5; ++column)
            engine::Instantiate(*unit, {column * 2.0f - 4.0f, 0, row * 2.0f - 7.0f},
                                engine::Quaternion::Euler(0, 90.0f * float(row % 2), 0));
    for (int i = 0; i < 100; ++i)
        engine::Instantiate(*box, {(i % 10) * 0.8f - 4.0f, 0.01f, (i / 10) * 1.4f - 6.3f},
                            engine::Quaternion::identity);
}

void BM_PlayerUpdate(benchmark::State& state) {
    PlayerScene scene(1.0f / 60.0f);
    Clock::time_point before, after;
    AddStopwatch("before the player", before);
    PlayerController& player = scene.AddPlayer({1, 0, 0});
    AddStopwatch("after the player", after);
    FurnishStore(scene);
    scene.harness.Step(120); // the boxes settle and sleep
    scene.input.SetAxis("Vertical", 0.05f);
    scene.input.SetAxis("Look X", 1.5f); // three degrees a frame: the focus keeps changing
    double totalMs = 0;
    std::int64_t frames = 0, focused = 0;
    for (auto _ : state) {
        // Now down at the boxes, now up at the shelves.
        scene.input.SetAxis("Look Y", (frames / 30) % 2 ? 1.0f : -1.0f);
        scene.harness.Step();
        const double seconds = std::chrono::duration<double>(after - before).count();
        state.SetIterationTime(seconds);
        totalMs += seconds * 1000;
        ++frames;
        focused += player.lastInteractable ? 1 : 0;
    }
    const double frameMs = totalMs / double(frames);
    state.counters["player_ms"] = frameMs;
    // The rays must find things for the figure to mean anything.
    state.counters["focused_share"] = double(focused) / double(frames);
    marlowick_bench::TimeAtMost(state, 200);
}
BENCHMARK(BM_PlayerUpdate)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
