// The fixed-step integration of the electron's equations of motion, one run
// at a time: the window's Start and every run that must be exact alone.
//
// The pass itself is in pass.h; the run's errors are read from the
// floating-point unit's flags once the loop has stopped, and the positions
// handed to the plot are exactly those before the failing step.
//
// A pass is one long chain of dependent operations, so the loop is arranged
// for the processor to overlap everything else with it: the position goes to
// the plot just after the step that leaves it has been computed (the step
// only touches locals and flags that are read after the loop, so the plot
// sees the same positions in the same order), the stored doubles stay in
// memory where the rounding store put them, and the square root for R is
// taken only where R can decide something.
#include "trajectory.h"

#include <cmath>
#include <type_traits>

#include "errors.h"
#include "extended.h"
#include "fp_control.h"
#include "fp_errors.h"
#include "pass.h"

namespace {

// Cosine and sine as the unit's fcos and fsin give them: the unit reduces the
// argument with its own 66-bit pi, so near multiples of pi/2 and for large
// angles they differ from a correctly rounded library's, and the program's
// figures are the unit's. It cannot reduce 2^63 or more at all; such an
// angle gives 0.
Extended Cosine(double angle) {
  if (std::fabs(angle) >= UnreducibleAngle) return 0.0L;
  Extended x = angle;
  asm("fcos" : "+t"(x));
  return x;
}

Extended Sine(double angle) {
  if (std::fabs(angle) >= UnreducibleAngle) return 0.0L;
  Extended x = angle;
  asm("fsin" : "+t"(x));
  return x;
}

bool IsNaN(const TSimInput& in) {
  return std::isnan(in.B) || std::isnan(in.U) || std::isnan(in.Vo) || std::isnan(in.Angle);
}

}  // namespace

double Ratio() {
  const TModelPrecision precision;
  return Store(static_cast<Extended>(Ra) / Rk);
}

Extended LogRatio() {
  static const Extended value = [] {
    const TModelPrecision precision;
    return std::log(static_cast<Extended>(Ratio()));
  }();
  return value;
}

TVelocity LaunchVelocity(const TSimInput& input) {
  const TModelPrecision precision;
  return {Store(Cosine(input.Angle) * input.Vo), Store(Sine(input.Angle) * input.Vo)};
}

TElectronState StartState(const TSimInput& input) {
  const TModelPrecision precision;
  TElectronState s;
  s.X = Store(1 / static_cast<Extended>(Ratio()));
  s.Y = 0;
  s.R = s.X;  // what a run of no pass reports: the start's distance from the axis
  const TVelocity launch = LaunchVelocity(input);
  s.Vx = launch.Vx;
  s.Vy = launch.Vy;
  return s;
}

double MagneticCoefficient(double B) {
  const TModelPrecision precision;
  return Store(static_cast<Extended>(FieldFactor) * B);
}

model_pass::TRunStart model_pass::StartRun(const TSimInput& input) {
  // Quiet NaNs pass through arithmetic without a flag; the unit would have
  // refused them as operands.
  if (IsNaN(input)) throw EInvalidOp();
  ClearFloatingPointErrors();
  TRunStart start{};
  start.Ratio = Ratio();
  start.State = StartState(input);
  const double K = MagneticCoefficient(input.B);
  RaiseFloatingPointErrors();
  start.Field = {input.U, K, LogRatio()};
  return start;
}

namespace {

/// The set-up and the loop; a run with nothing to draw gets a plot the
/// compiler can see through.
template <class TPlot>
TRunResult Run(const TSimInput& input, TPlot plot, std::int64_t maxPasses) {
  const TModelPrecision precision;
  const model_pass::TRunStart start = model_pass::StartRun(input);
  TElectronState s = start.State;
  const model_pass::TFieldConstants field = start.Field;
  const double ratio = start.Ratio;
  std::int64_t passes = 0;
  bool returned = false;
  for (;;) {
    if (passes >= maxPasses) {
      if (passes > 0) model_pass::MeasureAndReturned(s, ratio);  // R of the last pass
      return {s, passes, TRunEnd::Limit};
    }
    if constexpr (std::is_invocable_v<TPlot, const TElectronState&>) {
      const TElectronState before = s;
      model_pass::Step(s, field);
      plot(before);  // the state this pass started from
    } else {
      const double X = s.X, Y = s.Y;
      model_pass::Step(s, field);
      plot(X, Y);  // the position this pass started from
    }
    ++passes;
    if (model_pass::Ends(s, ratio, returned)) break;
  }

  RaiseFloatingPointErrors();
  return {s, passes, returned ? TRunEnd::Cathode : TRunEnd::Anode};
}

}  // namespace

TRunResult RunTrajectory(const TSimInput& input, TPositionCallback plot, std::int64_t maxPasses) {
  return Run(input, plot, maxPasses);
}

TRunResult RunTrajectory(const TSimInput& input, TStateCallback visit, std::int64_t maxPasses) {
  return Run(input, visit, maxPasses);
}

double DistanceFromAxis(const TElectronState& state) {
  const TModelPrecision precision;
  return Store(std::sqrt(model_pass::SquaredDistance(state)));
}

TRunResult RunTrajectory(const TSimInput& input, std::int64_t maxPasses) {
  return Run(
      input, [](double, double) {}, maxPasses);
}
