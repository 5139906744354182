// Conversion time against the length of a box's text: a run of digits (which
// ends beyond the extended range), a run of spaces (no number) and a number
// padded with spaces. The fitted complexity shows the time is linear.
#include <benchmark/benchmark.h>

#include <string>

#include "errors.h"
#include "str_to_float.h"

namespace {

void Convert(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(StrToFloat(text, ","));
    } catch (const Exception& e) {
      benchmark::DoNotOptimize(e.what());
    }
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}

void Digits(benchmark::State& state) { Convert(state, std::string(state.range(0), '7')); }
void Spaces(benchmark::State& state) { Convert(state, std::string(state.range(0), ' ')); }
void PaddedNumber(benchmark::State& state) {
  const std::string pad(state.range(0) / 2, ' ');
  Convert(state, pad + "0,05" + pad);
}

constexpr std::int64_t Shortest = 1 << 10, Longest = 1 << 20;

BENCHMARK(Digits)->RangeMultiplier(4)->Range(Shortest, Longest)->Complexity(benchmark::oN);
BENCHMARK(Spaces)->RangeMultiplier(4)->Range(Shortest, Longest)->Complexity(benchmark::oN);
BENCHMARK(PaddedNumber)->RangeMultiplier(4)->Range(Shortest, Longest)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
