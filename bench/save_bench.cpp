// Save and load of a large store (LargeStore.h, 662 KB of save): through the file as the game
// does it (at most 10 ms each, the disk included), and the format alone in memory (at most 2 ms
// to save, 3 ms to load). The cost per byte must stay flat, within 1.5 times, from a quarter
// of that store to sixteen times it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchClock.h"
#include "BenchTarget.h"
#include "LargeStore.h"
#include "game/Data/SaveSystem.h"

using namespace Veltrane::Marlowick;
using marlowick_bench::LargeStore;

namespace {

std::filesystem::path BenchFile() {
    return std::filesystem::temp_directory_path() /
           ("marlowick-save-bench-" + std::to_string(::getpid()) + ".dat");
}

void BM_SaveLargeStore(benchmark::State& state) {
    const GameData store = LargeStore();
    const std::filesystem::path path = BenchFile();
    for (auto _ : state) SaveSystem::SaveFile(store, path);
    state.counters["file_bytes"] = double(std::filesystem::file_size(path));
    marlowick_bench::TimeAtMost(state, 10);
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveLargeStore)->Unit(benchmark::kMillisecond);

void BM_LoadLargeStore(benchmark::State& state) {
    const std::filesystem::path path = BenchFile();
    SaveSystem::SaveFile(LargeStore(), path);
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::LoadFile(path));
    state.counters["file_bytes"] = double(std::filesystem::file_size(path));
    marlowick_bench::TimeAtMost(state, 10);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLargeStore)->Unit(benchmark::kMillisecond);

// The same without the disk: what the format itself costs.
void BM_SerializeLargeStore(benchmark::State& state) {
    const GameData store = LargeStore();
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::Serialize(store));
    marlowick_bench::TimeAtMost(state, 2);
}
BENCHMARK(BM_SerializeLargeStore)->Unit(benchmark::kMillisecond);

void BM_DeserializeLargeStore(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = SaveSystem::Serialize(LargeStore());
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::Deserialize(bytes));
    marlowick_bench::TimeAtMost(state, 3);
}
BENCHMARK(BM_DeserializeLargeStore)->Unit(benchmark::kMillisecond);

// Nanoseconds per byte for stores of a quarter to sixteen times the large one; the figure is
// the dearest size's cost over the cheapest's. The sizes take turns, one run each per round,
// and each keeps its fastest run in CPU time: a burst of load on the machine then falls on
// every size alike instead of on whichever one was being measured, and the largest size gets
// as many runs as the smallest.
void CostPerByteSpread(benchmark::State& state, bool load) {
    constexpr double Scales[] = {0.25, 1.0, 4.0, 16.0};
    constexpr int Rounds = 15;
    struct Size {
        GameData store;
        std::vector<std::uint8_t> bytes;
        double fastestNs = 1e300;
    };
    std::vector<Size> sizes;
    for (const double scale : Scales) {
        Size& size = sizes.emplace_back();
        size.store = LargeStore(scale);
        size.bytes = SaveSystem::Serialize(size.store);
    }
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            for (Size& size : sizes) {
                const double start = marlowick_bench::ThreadMicros();
                if (load)
                    benchmark::DoNotOptimize(SaveSystem::Deserialize(size.bytes));
                else
                    benchmark::DoNotOptimize(SaveSystem::Serialize(size.store));
                const double ns = (marlowick_bench::ThreadMicros() - start) * 1000;
                size.fastestNs = std::min(size.fastestNs, ns);
            }
        }
    }
    double cheapest = 1e300, dearest = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const double perByte = sizes[i].fastestNs / double(sizes[i].bytes.size());
        state.counters["ns/byte x" + std::to_string(Scales[i]).substr(0, 4)] = perByte;
        cheapest = std::min(cheapest, perByte);
        dearest = std::max(dearest, perByte);
    }
    marlowick_bench::FigureAtMost(state, dearest / cheapest, 1.5);
    state.SetLabel("dearest over cheapest cost per byte, 0.25x to 16x");
}

void BM_SaveCostPerByteSpread(benchmark::State& state) {
    CostPerByteSpread(state, false);
}
void BM_LoadCostPerByteSpread(benchmark::State& state) {
    CostPerByteSpread(state, true);
}
BENCHMARK(BM_SaveCostPerByteSpread)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCostPerByteSpread)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
