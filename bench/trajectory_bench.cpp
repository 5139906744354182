// Nanoseconds per pass of the integrator, beside the straightforward loop in
// the same run, so that the figures can be quoted as ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "boris.h"
#include "boris_lanes.h"
#include "canvas.h"
#include "lanes.h"
#include "plot.h"
#include "reference_loop.h"
#include "trajectory.h"

namespace {

const TSimInput Default{0.05, 50, 10, 0};
const TSimInput Long{0.05, 50, 10, 1.5707963};  // almost tangential: 9.87 million passes
const TSimInput Still{0.05, 0, 0, 0};           // nothing moves: only the bound ends it

/// The drawing area as a run finds it: background, then the electrodes.
struct TImagePlot {
  TCanvas Canvas = NewDrawingArea();
  TImagePlot() { DrawElectrodes(Canvas, Ratio()); }
  void operator()(double X, double Y) { PlotPoint(Canvas, X, Y); }
};

void ReportPasses(benchmark::State& state, std::int64_t passes) {
  // The inverse of the rate of passes: seconds per pass, shown as ns.
  state.counters["per_pass"] = benchmark::Counter(
      double(passes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["passes"] = double(passes);
}

template <class F>
void Measure(benchmark::State& state, F run) {
  std::int64_t passes = 0;
  for (auto _ : state) passes = run().Passes;
  ReportPasses(state, passes);
}

void Default_NoPlot(benchmark::State& state) {
  Measure(state, [] { return RunTrajectory(Default); });
}
void Default_EmptyCallback(benchmark::State& state) {
  auto nothing = [](double, double) {};
  Measure(state, [&] { return RunTrajectory(Default, TPositionCallback::From(nothing)); });
}
void Default_ImagePlot(benchmark::State& state) {
  TImagePlot plot;
  Measure(state, [&] { return RunTrajectory(Default, TPositionCallback::From(plot)); });
}
void Long_ImagePlot(benchmark::State& state) {
  TImagePlot plot;
  Measure(state, [&] { return RunTrajectory(Long, TPositionCallback::From(plot)); });
}
/// A run nothing ends but the pass bound: how long the window stays blocked.
void Capped_ImagePlot(benchmark::State& state) {
  TImagePlot plot;
  Measure(state, [&] { return RunTrajectory(Still, TPositionCallback::From(plot)); });
}

void Reference_Default_NoPlot(benchmark::State& state) {
  const std::function<void(double, double)> nothing = [](double, double) {};
  Measure(state, [&] { return ReferenceRun(Default, nothing); });
}
void Reference_Default_ImagePlot(benchmark::State& state) {
  TImagePlot image;
  const std::function<void(double, double)> plot = [&image](double X, double Y) { image(X, Y); };
  Measure(state, [&] { return ReferenceRun(Default, plot); });
}
void ReferenceLogOnce_Default_ImagePlot(benchmark::State& state) {
  TImagePlot image;
  const std::function<void(double, double)> plot = [&image](double X, double Y) { image(X, Y); };
  Measure(state, [&] { return ReferenceRunLogOnce(Default, plot); });
}
void Reference_Long_ImagePlot(benchmark::State& state) {
  TImagePlot image;
  const std::function<void(double, double)> plot = [&image](double X, double Y) { image(X, Y); };
  Measure(state, [&] { return ReferenceRun(Long, plot); });
}

/// The same run `count` times over, for the lanes.
class TRepeatFeed : public TLaneFeed {
 public:
  TRepeatFeed(const TSimInput& input, std::int64_t maxPasses, int count)
      : input_(input), maxPasses_(maxPasses), left_(count) {}
  bool Take(TLaneJob& job, int /*running*/) override {
    if (left_ == 0) return false;
    --left_;
    job = {input_, maxPasses_};
    return true;
  }
  void Give(const TLaneJob&, const TLaneResult& result) override { Passes += result.Run.Passes; }
  std::int64_t Passes = 0;

 private:
  TSimInput input_;
  std::int64_t maxPasses_;
  int left_;
};

/// Nanoseconds per pass of each run with `state.range(0)` lanes on one
/// thread: the near-tangential launch, capped, a run per lane at once.
template <bool Plot>
void Lanes_Long(benchmark::State& state) {
  const int width = int(state.range(0));
  TImagePlot image;
  std::int64_t passes = 0;
  for (auto _ : state) {
    TRepeatFeed feed(Long, 1'000'000, width);
    RunLanes(feed, width, Plot ? TPositionCallback::From(image) : TPositionCallback{});
    passes = feed.Passes;
  }
  ReportPasses(state, passes);
}

BENCHMARK(Lanes_Long<false>)->Name("Lanes_Long_NoPlot")->DenseRange(1, MaxLanes)->Unit(benchmark::kMillisecond);
BENCHMARK(Lanes_Long<true>)->Name("Lanes_Long_ImagePlot")->DenseRange(1, MaxLanes)->Unit(benchmark::kMillisecond);

/// The same for the Boris rotation's lanes (at Dt, as a job's Method has it).
void BorisLanes_Long(benchmark::State& state) {
  const int width = int(state.range(0));
  std::int64_t passes = 0;
  for (auto _ : state) {
    TRepeatFeed feed(Long, 1'000'000, width);
    RunBorisLanes(feed, width);
    passes = feed.Passes;
  }
  ReportPasses(state, passes);
}
BENCHMARK(BorisLanes_Long)->DenseRange(1, MaxBorisLanes)->Unit(benchmark::kMillisecond);

// The two methods side by side, per pass: the Boris rotation in double
// precision against the exact method in extended precision, on the default
// run and on a million passes of the nearly tangential one.
constexpr std::int64_t MethodPasses = 1'000'000;
void Exact_Default(benchmark::State& state) {
  Measure(state, [] { return RunTrajectory(Default); });
}
void Boris_Default(benchmark::State& state) {
  Measure(state, [] { return RunBoris(Default, Dt); });
}
void Exact_Long(benchmark::State& state) {
  Measure(state, [] { return RunTrajectory(Long, MethodPasses); });
}
void Boris_Long(benchmark::State& state) {
  Measure(state, [] { return RunBoris(Long, Dt, MethodPasses); });
}
BENCHMARK(Exact_Default);
BENCHMARK(Boris_Default);
BENCHMARK(Exact_Long)->Unit(benchmark::kMillisecond);
BENCHMARK(Boris_Long)->Unit(benchmark::kMillisecond);

BENCHMARK(Reference_Default_NoPlot);
BENCHMARK(Default_NoPlot);
BENCHMARK(Default_EmptyCallback);
BENCHMARK(Reference_Default_ImagePlot);
BENCHMARK(ReferenceLogOnce_Default_ImagePlot);
BENCHMARK(Default_ImagePlot);
BENCHMARK(Reference_Long_ImagePlot)->Unit(benchmark::kMillisecond);
BENCHMARK(Long_ImagePlot)->Unit(benchmark::kMillisecond);
BENCHMARK(Capped_ImagePlot)->Unit(benchmark::kMillisecond)->Iterations(3);

bool SameResult(const TRunResult& a, const TRunResult& b) {
  return a.Passes == b.Passes && a.End == b.End &&
         std::memcmp(&a.State, &b.State, sizeof a.State) == 0;
}

/// The yardstick only counts if it computes the same path to the bit.
bool ReferenceAgrees() {
  const auto nothing = [](double, double) {};
  for (const TSimInput& input : {Default, Long, Still}) {
    const std::int64_t bound = 200'000;
    const TRunResult run = RunTrajectory(input, bound);
    if (!SameResult(run, ReferenceRun(input, nothing, bound)) ||
        !SameResult(run, ReferenceRunLogOnce(input, nothing, bound)))
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!ReferenceAgrees()) {
    std::fputs("the reference loop and RunTrajectory disagree\n", stderr);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
