// bench/save_bench.cpp
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "game/Data/SaveSystem.h"

using namespace Veltrane::Marlowick;

namespace {

// A large store: 1,000 furniture pieces with 4 shelves each, 5,000 boxes, 300 custom prices and
// 500 licensed ids. Saving and loading it must each stay under 10 ms.
GameData LargeStore() {
    GameData g;
    g.StoreName = "RAREDAZ AVAV";
    g.PlayerMoney = engine::Decimal::Parse("123456.78").value();
    g.CurrentLevel = 20;
    g.SavedFurnitures.emplace();
    for (int i = 0; i < 1000; ++i) {
        FurnitureData f;
        f.FurnitureID = 1 + i % 12;
        f.Name = "Furniture " + std::to_string(f.FurnitureID);
        f.Location.X = float(i % 40) * 1.5f;
        f.Location.Z = float(i / 40) * 2.0f;
        f.Orientation.W = 1.0f;
        f.SavedShelves.emplace();
        for (int s = 0; s < 4; ++s) {
            ShelfData shelf;
            shelf.ProductID = 1 + (i * 4 + s) % 200;
            shelf.Quantity = 1 + s * 3;
            f.SavedShelves->Add(shelf);
        }
        g.SavedFurnitures->Add(f);
    }
    g.SavedBoxes.emplace();
    for (int i = 0; i < 5000; ++i) {
        BoxData b;
        b.Name = i % 2 ? "Box_Big" : "Box_Small";
        b.Location.X = float(i % 100) * 0.5f;
        b.Location.Y = float(i / 100) * 0.3f;
        b.Orientation.W = 1.0f;
        b.ProductID = 1 + i % 200;
        b.Quantity = i % 24;
        b.IsOpen = i % 3 == 0;
        g.SavedBoxes->Add(b);
    }
    g.CustomPrices.emplace();
    for (int i = 0; i < 300; ++i) g.CustomPrices->Add({i + 1, 199 + i * 7});
    g.LicensedProducts.emplace();
    for (int i = 0; i < 500; ++i) g.LicensedProducts->Add(i + 1);
    g.TotalDays = 120;
    g.TotalMinutes = 600;
    g.CurrentSummary = SummaryData(g.PlayerMoney);
    g.CurrentMission = MissionData(2);
    return g;
}

std::filesystem::path BenchFile() {
    return std::filesystem::temp_directory_path() /
           ("marlowick-save-bench-" + std::to_string(::getpid()) + ".dat");
}

void BM_SaveLargeStore(benchmark::State& state) {
    const GameData store = LargeStore();
    const std::filesystem::path path = BenchFile();
    for (auto _ : state) SaveSystem::SaveFile(store, path);
    state.counters["file_bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveLargeStore)->Unit(benchmark::kMillisecond);

void BM_LoadLargeStore(benchmark::State& state) {
    const std::filesystem::path path = BenchFile();
    SaveSystem::SaveFile(LargeStore(), path);
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::LoadFile(path));
    state.counters["file_bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLargeStore)->Unit(benchmark::kMillisecond);

// The same without the disk: what the format itself costs.
void BM_SerializeLargeStore(benchmark::State& state) {
    const GameData store = LargeStore();
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::Serialize(store));
}
BENCHMARK(BM_SerializeLargeStore)->Unit(benchmark::kMillisecond);

void BM_DeserializeLargeStore(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = SaveSystem::Serialize(LargeStore());
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::Deserialize(bytes));
}
BENCHMARK(BM_DeserializeLargeStore)->Unit(benchmark::kMillisecond);

} // namespace
