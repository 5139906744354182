// The Boris rotation (Boris 1970), leapfrog form: the position at whole
// passes, the velocity half a pass behind it. Every formula is in double
// precision: the method keeps the energy by its form, not by carrying bits.
#include "boris.h"

#include <cmath>
#include <type_traits>

#include "boris_pass.h"
#include "fp_control.h"
#include "fp_errors.h"

namespace {

using namespace boris_pass;

template <class TPlot>
TRunResult Run(const TSimInput& input, double step, TPlot plot, std::int64_t maxPasses,
               const std::atomic<bool>* cancel) {
  const TModelPrecision precision;
  const model_pass::TRunStart start = model_pass::StartRun(input);
  const TBorisField f = Field(start, step);
  const double cathode = start.State.X;  // the start's own radius: an electron on the surface goes on
  TBorisState s = FirstState(start.State, f);
  std::int64_t passes = 0;
  TRunEnd end = TRunEnd::Limit;
  while (passes < maxPasses) {
    if (cancel && passes % PassesPerCancelCheck == 0 && cancel->load(std::memory_order_relaxed)) break;
    if constexpr (std::is_invocable_v<TPlot, const TElectronState&>) plot(Reported(s, f));
    else plot(s.X, s.Y);
    BorisPass(s, f, step);
    ++passes;
    if (Ends(s, cathode, end)) break;
  }
  RaiseFloatingPointErrors();  // the final half pass's flags are not the run's
  return Result(s, f, start.State, passes, end);
}

}  // namespace

TRunResult RunBoris(const TSimInput& input, double step, TPositionCallback plot, std::int64_t maxPasses,
                    const std::atomic<bool>* cancel) {
  if (plot.Call) return Run(input, step, plot, maxPasses, cancel);
  return Run(
      input, step, [](double, double) {}, maxPasses, cancel);
}

TRunResult RunBoris(const TSimInput& input, double step, TStateCallback visit, std::int64_t maxPasses,
                    const std::atomic<bool>* cancel) {
  return Run(input, step, visit, maxPasses, cancel);
}

TRunResult RunBoris(const TSimInput& input, double step, std::int64_t maxPasses) {
  return Run(
      input, step, [](double, double) {}, maxPasses, nullptr);
}

TRunResult RunByMethod(const TSimInput& input, const TMethodChoice& method, TPositionCallback plot,
                       std::int64_t maxPasses) {
  if (method.Method == TMethod::Boris) return RunBoris(input, method.Step, plot, maxPasses);
  if (plot.Call) return RunTrajectory(input, plot, maxPasses);
  return RunTrajectory(input, maxPasses);
}

TRunResult RunByMethod(const TSimInput& input, const TMethodChoice& method, TStateCallback visit,
                       std::int64_t maxPasses) {
  if (method.Method == TMethod::Boris) return RunBoris(input, method.Step, visit, maxPasses);
  return RunTrajectory(input, visit, maxPasses);
}
