// The cutoff's searches on the pool, with the share of the passes made that
// the bisection's path did not need (counted in this build only,
// speculation_count.h) beside each one's time.
#include <benchmark/benchmark.h>

#include "cutoff.h"
#include "parallel.h"
#include "speculation_count.h"

namespace {

void Search(benchmark::State& state, TSimInput input, std::int64_t maxPasses) {
  const int jobs = int(state.range(0));
  TPool pool;
  FindCutoff(input, maxPasses, jobs, pool);  // the pool's threads started
  SpeculationCount.Made = 0;
  SpeculationCount.Needed = 0;
  for (auto _ : state) benchmark::DoNotOptimize(FindCutoff(input, maxPasses, jobs, pool));
  const double made = double(SpeculationCount.Made), needed = double(SpeculationCount.Needed);
  state.counters["thrown_away"] = made > 0 ? 1 - needed / made : 0;
  state.counters["passes_made"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
}

void DefaultCutoff(benchmark::State& state) { Search(state, {0, 50, 10, 0}, MaxPasses); }
void TangentialCutoff(benchmark::State& state) { Search(state, {0, 50, 10, 1.5707963}, MaxPasses); }

/// The curve of `cutoff --U 10:200:20`: its 20 searches side by side.
void CurveSearches(benchmark::State& state) {
  const int jobs = int(state.range(0));
  constexpr std::int64_t values = 20;
  const auto inputOf = [](std::int64_t i) { return TSimInput{0, 10 + 10 * double(i), 10, 0}; };
  const auto take = [](std::int64_t, const TCutoff& cutoff) {
    benchmark::DoNotOptimize(cutoff);
    return true;
  };
  TPool pool;
  FindCutoff(inputOf(0), MaxPasses, jobs, pool);  // the pool's threads started
  SpeculationCount.Made = 0;
  SpeculationCount.Needed = 0;
  for (auto _ : state) FindCutoffs(values, inputOf, MaxPasses, jobs, pool, take, [](std::int64_t) {});
  const double made = double(SpeculationCount.Made), needed = double(SpeculationCount.Needed);
  state.counters["thrown_away"] = made > 0 ? 1 - needed / made : 0;
}

BENCHMARK(DefaultCutoff)->Arg(1)->Arg(4)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TangentialCutoff)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(CurveSearches)->Arg(1)->Arg(4)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
