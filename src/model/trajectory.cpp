// The fixed-step integration of the electron's equations of motion.
//
// Every formula is evaluated in extended precision and rounded to a double
// where it is stored (see extended.h); the run's errors are read from the
// floating-point unit's flags once the loop has stopped. A result that
// overflows at a store is infinite, so R is infinite or not a number in that
// same pass and the loop stops there: the positions handed to the plot are
// exactly those before the failing step.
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

#include "errors.h"
#include "extended.h"
#include "fp_control.h"
#include "fp_errors.h"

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

/// What a pass needs besides the state. The voltage and K are the stored
/// doubles, widened exactly where they are used; only the logarithm needs
/// all 64 bits.
struct TFieldConstants {
  double U;          ///< the voltage, unchanged (no charge-to-mass factor)
  double K;          ///< magnetic coefficient FieldFactor * B, as stored
  Extended LnRatio;  ///< ln(Ratio); the same value in every pass
};

/// X^2 + Y^2 in extended precision.
Extended SquaredDistance(const TElectronState& s) {
  return static_cast<Extended>(s.X) * s.X + static_cast<Extended>(s.Y) * s.Y;
}

/// Rounds `value` into `slot` with the unit's own store. The compiler then
/// holds no extended copy of the double to carry across the plot's call (it
/// would spill and reload all 80 bits, slowly); the next use loads the slot.
void StoreTo(double& slot, Extended value) { asm("fstpl %0" : "=m"(slot) : "t"(value) : "st"); }

/// Acceleration, velocity and position of one pass, in the order they are stored.
void Step(TElectronState& s, const TFieldConstants& c) {
  // Radial field of a coaxial capacitor, U / (r ln Ratio) along (X/r, Y/r).
  // Both components share the divisor r^2 ln Ratio, so it is formed once.
  const Extended divisor = SquaredDistance(s) * c.LnRatio;
  // The magnetic term K (-Vy, Vx) is perpendicular to the velocity; Ay uses
  // the same X, Y and Vx as Ax.
  StoreTo(s.Ax, static_cast<Extended>(c.U) * s.X / divisor - static_cast<Extended>(c.K) * s.Vy);
  StoreTo(s.Ay, static_cast<Extended>(c.U) * s.Y / divisor + static_cast<Extended>(c.K) * s.Vx);
  // The velocity moves first, the position then moves with the new velocity.
  StoreTo(s.Vx, s.Vx + static_cast<Extended>(s.Ax) * Dt);
  StoreTo(s.Vy, s.Vy + static_cast<Extended>(s.Ay) * Dt);
  StoreTo(s.X, s.X + static_cast<Extended>(s.Vx) * Dt);
  StoreTo(s.Y, s.Y + static_cast<Extended>(s.Vy) * Dt);
}

/// Squared distances whose rounded root lies strictly between the cathode
/// test's 0.2 and 1.0 (above 0.20024 and below 0.99995): the run surely goes
/// on, and the root, which raises no error there, can wait until R is wanted.
/// Outside them (and for infinities and NaNs) the pass takes it at once.
constexpr double SurelyInsideFrom = 0.0401, SurelyInsideTo = 0.9999;

bool SurelyInside(Extended squares) {
  return squares > SurelyInsideFrom && squares < SurelyInsideTo;
}

/// Distance from the axis, or the marker 2.0 once inside the cathode radius;
/// the strict test against 1 / Ratio to 64 bits lets an electron exactly on
/// the surface go on.
bool Measure(TElectronState& s, double ratio) {
  s.R = Store(std::sqrt(SquaredDistance(s)));
  const bool returned = 1 / static_cast<Extended>(ratio) > s.R;
  if (returned) s.R = 2.0;
  return returned;
}

bool IsNaN(const TSimInput& in) {
  return std::isnan(in.B) || std::isnan(in.U) || std::isnan(in.Vo) || std::isnan(in.Angle);
}

}  // namespace

double Ratio() {
  const TModelPrecision precision;
  return Store(static_cast<Extended>(Ra) / Rk);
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

namespace {

/// The set-up and the loop; a run with nothing to draw gets a plot the
/// compiler can see through.
template <class TPlot>
TRunResult Run(const TSimInput& input, TPlot plot, std::int64_t maxPasses) {
  // Quiet NaNs pass through arithmetic without a flag; the unit would have
  // refused them as operands.
  if (IsNaN(input)) throw EInvalidOp();
  const TModelPrecision precision;
  ClearFloatingPointErrors();

  const double ratio = Ratio();
  TElectronState s = StartState(input);
  const double K = MagneticCoefficient(input.B);
  RaiseFloatingPointErrors();

  const TFieldConstants field{input.U, K, std::log(static_cast<Extended>(ratio))};
  std::int64_t passes = 0;
  bool returned = false;
  for (;;) {
    if (passes >= maxPasses) {
      if (passes > 0) Measure(s, ratio);  // R of the last pass
      return {s, passes, TRunEnd::Limit};
    }
    const double X = s.X, Y = s.Y;
    Step(s, field);
    plot(X, Y);  // the position this pass started from
    ++passes;
    if (SurelyInside(SquaredDistance(s))) continue;
    returned = Measure(s, ratio);
    if (!(s.R <= 1.0)) break;  // also stops on a NaN, which the flags then report
  }

  RaiseFloatingPointErrors();
  return {s, passes, returned ? TRunEnd::Cathode : TRunEnd::Anode};
}

}  // namespace

TRunResult RunTrajectory(const TSimInput& input, TPlotPoint plot, std::int64_t maxPasses) {
  return Run(input, plot, maxPasses);
}

TRunResult RunTrajectory(const TSimInput& input, std::int64_t maxPasses) {
  return Run(input, [](double, double) {}, maxPasses);
}
