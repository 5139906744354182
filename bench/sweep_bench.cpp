// A sweep of many short runs on the pool, its rows written to a stream that
// keeps nothing: how the time of a row (its runs' hundred passes, E, L and
// its text) goes as the threads grow. Compare the rows' times of one thread
// and of many in the same run (docs/speed.md).
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <string>

#include "options.h"
#include "parallel.h"
#include "sweep.h"

namespace {

/// A stream buffer that takes every byte and keeps none, counting them.
class TDiscard : public std::streambuf {
 public:
  std::int64_t Bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override {
    Bytes += count;
    return count;
  }
  int_type overflow(int_type c) override {
    ++Bytes;
    return traits_type::not_eof(c);
  }
};

void ShortRuns(benchmark::State& state) {
  const std::string jobs = std::to_string(state.range(0)), steps = std::to_string(state.range(1));
  const TOptions options = ParseOptions(
      {"sweep", "--separator", ",", "--B", "0:0,1:" + steps, "--max-passes", "100", "--quiet", "--jobs", jobs});
  TPool pool;
  TDiscard discard;
  std::ostream out(&discard), err(&discard);
  SweepCommand(options, out, err, pool);  // the pool's threads started
  for (auto _ : state) benchmark::DoNotOptimize(SweepCommand(options, out, err, pool));
  state.SetItemsProcessed(state.iterations() * state.range(1));
}

BENCHMARK(ShortRuns)
    ->Args({1, 100000})
    ->Args({15, 100000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
