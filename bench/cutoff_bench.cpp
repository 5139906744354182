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

BENCHMARK(DefaultCutoff)->Arg(1)->Arg(4)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TangentialCutoff)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
