// bench/text_bench.cpp
#include <benchmark/benchmark.h>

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
}
BENCHMARK(BM_DecimalTillTotal);

void BM_DecimalDivideRepeating(benchmark::State& state) {
    const Decimal a(2);
    const Decimal b(3);
    for (auto _ : state) benchmark::DoNotOptimize(a / b);
}
BENCHMARK(BM_DecimalDivideRepeating);

void BM_DecimalParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Decimal::Parse("12345.6789"));
}
BENCHMARK(BM_DecimalParse);

void BM_FormatMoneyN2(benchmark::State& state) {
    const Decimal value = Decimal::FromCents(123456789);
    for (auto _ : state) benchmark::DoNotOptimize(engine::FormatN(value, 2));
}
BENCHMARK(BM_FormatMoneyN2);

void BM_FormatGeneralFloat(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::FormatGeneral(0.1f));
}
BENCHMARK(BM_FormatGeneralFloat);

} // namespace
