// bench/text_bench.cpp
// The money and text paths a frame of the till and the price labels runs many times; each
// within about twice what it takes on a quiet machine, so a slip shows.
#include <benchmark/benchmark.h>

#include "BenchTarget.h"

#include "engine/text/Decimal.h"
#include "engine/text/Format.h"

using engine::Decimal;

namespace {

// A till total: a price times a quantity added up, the game's commonest money path.
void BM_DecimalTillTotal(benchmark::State& state) {
    const Decimal price = Decimal::FromCents(1299);
    for (auto _ : state) {
        Decimal total;
        for (int quantity = 1; quantity <= 16; ++quantity) total += price * quantity;
        benchmark::DoNotOptimize(total);
    }
    marlowick_bench::TimeAtMost(state, 500);
}
BENCHMARK(BM_DecimalTillTotal);

void BM_DecimalDivideRepeating(benchmark::State& state) {
    const Decimal a(2);
    const Decimal b(3);
    for (auto _ : state) benchmark::DoNotOptimize(a / b);
    marlowick_bench::TimeAtMost(state, 200);
}
BENCHMARK(BM_DecimalDivideRepeating);

void BM_DecimalParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Decimal::Parse("12345.6789"));
    marlowick_bench::TimeAtMost(state, 100);
}
BENCHMARK(BM_DecimalParse);

void BM_FormatMoneyN2(benchmark::State& state) {
    const Decimal value = Decimal::FromCents(123456789);
    for (auto _ : state) benchmark::DoNotOptimize(engine::FormatN(value, 2));
    marlowick_bench::TimeAtMost(state, 400);
}
BENCHMARK(BM_FormatMoneyN2);

void BM_FormatGeneralFloat(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::FormatGeneral(0.1f));
    marlowick_bench::TimeAtMost(state, 200);
}
BENCHMARK(BM_FormatGeneralFloat);

} // namespace
