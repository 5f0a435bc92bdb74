// Our save and load of the large store against the runtime's own binary formatter on the same
// graph, side by side in one run: the C# helper of tests/peer, run under mono, reads our file
// and times its formatter saving and loading that graph in memory. Ours must be at least 30
// times faster both ways. Where the build found no mono the benches say so and are not run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "BenchTarget.h"
#include "LargeStore.h"
#include "game/Data/SaveSystem.h"

using namespace Veltrane::Marlowick;

namespace {

// Set by bench/CMakeLists.txt; empty where the build found no mono or no C# compiler.
constexpr std::string_view Mono = MARLOWICK_PEER_MONO;
constexpr std::string_view Helper = MARLOWICK_PEER_HELPER;
constexpr int Runs = 30;

struct RuntimeTimes {
    double saveMs = 0;
    double loadMs = 0;
};

std::optional<std::string> WhyNoPeer() {
    if (Mono.empty() || Helper.empty())
        return "no mono or C# compiler when the build was configured";
    if (!std::filesystem::exists(Helper)) return "the C# helper was not built";
    return std::nullopt;
}

std::optional<RuntimeTimes> TimeRuntime(const std::filesystem::path& file, std::string& error) {
    const std::string command = "'" + std::string(Mono) + "' '" + std::string(Helper) +
                                "' bench '" + file.string() + "' " + std::to_string(Runs) + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        error = "cannot start mono";
        return std::nullopt;
    }
    std::string output;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), pipe)) output += buffer.data();
    if (::pclose(pipe) != 0) {
        error = "the helper failed: " + output;
        return std::nullopt;
    }
    std::istringstream in(output);
    RuntimeTimes t;
    if (!(in >> t.saveMs >> t.loadMs)) {
        error = "unexpected helper output: " + output;
        return std::nullopt;
    }
    return t;
}

template <class Work>
double FastestMs(Work work) {
    double best = 1e300;
    for (int i = 0; i < Runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void AgainstRuntime(benchmark::State& state, bool load) {
    if (const std::optional<std::string> why = WhyNoPeer()) {
        state.SkipWithError(why->c_str());
        return;
    }
    const GameData store = marlowick_bench::LargeStore();
    const std::vector<std::uint8_t> bytes = SaveSystem::Serialize(store);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("marlowick-peer-bench-" + std::to_string(::getpid()) + ".dat");
    SaveSystem::SaveFile(store, file);
    double ours = 0;
    std::optional<RuntimeTimes> runtime;
    std::string error;
    for (auto _ : state) {
        ours = load ? FastestMs([&] { benchmark::DoNotOptimize(SaveSystem::Deserialize(bytes)); })
                    : FastestMs([&] { benchmark::DoNotOptimize(SaveSystem::Serialize(store)); });
        runtime = TimeRuntime(file, error);
    }
    std::filesystem::remove(file);
    if (!runtime) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double theirs = load ? runtime->loadMs : runtime->saveMs;
    state.counters["ours_ms"] = ours;
    state.counters["runtime_ms"] = theirs;
    marlowick_bench::FigureAtLeast(state, theirs / ours, 30);
    state.SetLabel(load ? "the runtime's load time over ours"
                        : "the runtime's save time over ours");
}

void BM_SaveAgainstRuntime(benchmark::State& state) {
    AgainstRuntime(state, false);
}
void BM_LoadAgainstRuntime(benchmark::State& state) {
    AgainstRuntime(state, true);
}
BENCHMARK(BM_SaveAgainstRuntime)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAgainstRuntime)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
