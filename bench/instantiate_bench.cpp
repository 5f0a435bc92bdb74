// Instantiating a 20-object template 1,000 times (a store's worth of shelves and stock).
// Target: at most 20 ms for the 1,000 copies.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchTarget.h"

#include "engine/core/World.h"

namespace {

using namespace engine;

class Part : public Behaviour {
public:
    int index = 0;
    float weight = 1;
    std::string label;
    Handle<Part> parentPart; // inside the tree: remapped on every copy
    Handle<GameObject> root;

    void Reflect(FieldVisitor& v) override {
        Behaviour::Reflect(v);
        v("index", index);
        v("weight", weight);
        v("label", label);
        v("parentPart", parentPart);
        v("root", root);
    }
};

// A root, four rows and fifteen items below them: twenty objects.
GameObject* BuildTemplate(World& world) {
    GameObject* root = world.CreateTemplateObject("Shelf");
    Part* rootPart = root->AddComponent<Part>();
    rootPart->label = "shelf";
    rootPart->root = root;
    int index = 1;
    for (int row = 0; row < 4; ++row) {
        GameObject* rowObject = world.CreateTemplateObject("Row " + std::to_string(row));
        rowObject->transform().SetParent(&root->transform(), false);
        rowObject->transform().SetLocalPosition({0, float(row) * 0.4f, 0});
        Part* rowPart = rowObject->AddComponent<Part>();
        rowPart->index = index++;
        rowPart->label = "row";
        rowPart->parentPart = rootPart;
        rowPart->root = root;
        const int items = row == 3 ? 3 : 4;
        for (int item = 0; item < items; ++item) {
            GameObject* itemObject = world.CreateTemplateObject("Item " + std::to_string(item));
            itemObject->transform().SetParent(&rowObject->transform(), false);
            itemObject->transform().SetLocalPosition({float(item) * 0.25f, 0, 0});
            Part* part = itemObject->AddComponent<Part>();
            part->index = index++;
            part->weight = 0.5f;
            part->label = "item";
            part->parentPart = rowPart;
            part->root = root;
        }
    }
    return root;
}

void BM_InstantiateTemplate1000(benchmark::State& state) {
    World world;
    ScopedWorld scope(world);
    GameObject* shelf = BuildTemplate(world);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(world.Instantiate(*shelf));
        state.PauseTiming();
        world.DestroySceneObjects(world.activeScene());
        world.Step(0.02f); // drops the copies' queued Starts
        state.ResumeTiming();
    }
    state.counters["objects"] = 20 * 1000;
    marlowick_bench::TimeAtMost(state, 20);
}
BENCHMARK(BM_InstantiateTemplate1000)->Unit(benchmark::kMillisecond);

// The same into a world that has freed nothing yet: the gap to the figure above is what
// the allocator's reuse of 20,000 freed objects costs.
void BM_InstantiateTemplate1000FreshWorld(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        ScopedWorld scope(*world);
        GameObject* shelf = BuildTemplate(*world);
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(world->Instantiate(*shelf));
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = 20 * 1000;
    marlowick_bench::TimeAtMost(state, 20);
}
BENCHMARK(BM_InstantiateTemplate1000FreshWorld)->Unit(benchmark::kMillisecond);

} // namespace
