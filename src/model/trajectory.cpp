// The fixed-step integration of the electron's equations of motion.
//
// Every formula is evaluated in extended precision and rounded to a double
// where it is stored (see extended.h); the run's errors are read from the
// floating-point unit's flags once the loop has stopped. A result that
// overflows at a store is infinite, so R is infinite or not a number in that
// same pass and the loop stops there: the positions handed to the plot are
// exactly those before the failing step.
#include "trajectory.h"

#include <cmath>

#include "errors.h"
#include "extended.h"
#include "fp_errors.h"

namespace {

// The floating-point unit cannot reduce an argument of 2^63 or more; for such
// angles the runtime's cosine and sine give 0.
constexpr Extended UnreducibleAngle = 9223372036854775808.0L;

Extended Cosine(double angle) {
  return std::fabs(angle) >= UnreducibleAngle ? 0.0L : std::cos(static_cast<Extended>(angle));
}

Extended Sine(double angle) {
  return std::fabs(angle) >= UnreducibleAngle ? 0.0L : std::sin(static_cast<Extended>(angle));
}

struct TFieldConstants {
  Extended U;         ///< the voltage, unchanged (no charge-to-mass factor)
  Extended K;         ///< magnetic coefficient FieldFactor * B, as stored
  Extended LnRatio;   ///< ln(Ratio); the same value in every pass
  Extended Cathode;   ///< 1 / Ratio to 64 bits, the cathode radius
};

/// Acceleration, velocity and position of one pass, in the order they are stored.
void Step(TElectronState& s, const TFieldConstants& c) {
  // Radial field of a coaxial capacitor, U / (r ln Ratio) along (X/r, Y/r).
  // Both components share the divisor r^2 ln Ratio, so it is formed once.
  const Extended divisor =
      (static_cast<Extended>(s.X) * s.X + static_cast<Extended>(s.Y) * s.Y) * c.LnRatio;
  // The magnetic term K (-Vy, Vx) is perpendicular to the velocity; Ay uses
  // the same X, Y and Vx as Ax.
  s.Ax = Store(c.U * s.X / divisor - c.K * s.Vy);
  s.Ay = Store(c.U * s.Y / divisor + c.K * s.Vx);
  // The velocity moves first, the position then moves with the new velocity.
  s.Vx = Store(s.Vx + static_cast<Extended>(s.Ax) * Dt);
  s.Vy = Store(s.Vy + static_cast<Extended>(s.Ay) * Dt);
  s.X = Store(s.X + static_cast<Extended>(s.Vx) * Dt);
  s.Y = Store(s.Y + static_cast<Extended>(s.Vy) * Dt);
}

/// Distance from the axis, or the marker 2.0 once inside the cathode radius;
/// the strict test lets an electron exactly on the surface go on.
bool Measure(TElectronState& s, const TFieldConstants& c) {
  s.R = Store(std::sqrt(static_cast<Extended>(s.X) * s.X + static_cast<Extended>(s.Y) * s.Y));
  const bool returned = c.Cathode > s.R;
  if (returned) s.R = 2.0;
  return returned;
}

bool IsNaN(const TSimInput& in) {
  return std::isnan(in.B) || std::isnan(in.U) || std::isnan(in.Vo) || std::isnan(in.Angle);
}

}  // namespace

double Ratio() { return Store(static_cast<Extended>(Ra) / Rk); }

TRunResult RunTrajectory(const TSimInput& input, TPlotPoint plot, std::int64_t maxPasses) {
  // Quiet NaNs pass through arithmetic without a flag; the unit would have
  // refused them as operands.
  if (IsNaN(input)) throw EInvalidOp();
  ClearFloatingPointErrors();

  const double ratio = Ratio();
  TRunResult run;
  TElectronState& s = run.State;
  s.X = Store(1 / static_cast<Extended>(ratio));
  s.Y = 0;
  s.Vx = Store(Cosine(input.Angle) * input.Vo);
  s.Vy = Store(Sine(input.Angle) * input.Vo);
  const double K = Store(static_cast<Extended>(FieldFactor) * input.B);
  RaiseFloatingPointErrors();

  const TFieldConstants field{input.U, K, std::log(static_cast<Extended>(ratio)),
                              1 / static_cast<Extended>(ratio)};
  bool returned = false;
  do {
    if (run.Passes >= maxPasses) {
      run.End = TRunEnd::Limit;
      return run;
    }
    plot(s.X, s.Y);
    ++run.Passes;
    Step(s, field);
    returned = Measure(s, field);
  } while (s.R <= 1.0);  // also stops on a NaN, which the flags then report

  RaiseFloatingPointErrors();
  run.End = returned ? TRunEnd::Cathode : TRunEnd::Anode;
  return run;
}

TRunResult RunTrajectory(const TSimInput& input, std::int64_t maxPasses) {
  return RunTrajectory(input, TPlotPoint{[](void*, double, double) {}, nullptr}, maxPasses);
}
