// The electron's path between the electrodes of a cylindrical capacitor in an
// axial magnetic field, integrated with a fixed time step in normalised
// coordinates (unit of length: the anode radius).
#pragma once

#include <cstdint>

#include "constants.h"
#include "extended.h"

/// The four numbers the user types.
struct TSimInput {
  double B = 0;      ///< magnetic induction along the axis
  double U = 0;      ///< voltage between anode and cathode
  double Vo = 0;     ///< initial speed
  double Angle = 0;  ///< launch angle, in radians
};

/// The state of a run.
struct TElectronState {
  double X = 0, Y = 0;    ///< position
  double Vx = 0, Vy = 0;  ///< velocity
  double Ax = 0, Ay = 0;  ///< acceleration of the latest step
  double R = 0;           ///< distance from the axis, or 2.0 after a return to the cathode
};

/// Anode radius over cathode radius, 5.0.
double Ratio();
/// ln(Ratio()) in extended precision, taken once: every run and every
/// measure of its energy divides by it.
Extended LogRatio();

/// Angles of this magnitude or more cannot be reduced by the floating-point
/// unit; for them cosine and sine give 0, and the electron starts at rest.
inline constexpr double UnreducibleAngle = 0x1p63;

struct TVelocity {
  double Vx = 0, Vy = 0;
};

/// The start velocity (cos(Angle) Vo, sin(Angle) Vo), the angle in radians,
/// each component in extended precision and stored as a double.
TVelocity LaunchVelocity(const TSimInput& input);

/// The electron as a run sets it up: on the cathode surface at (1/Ratio, 0)
/// with the launch velocity, R its distance from the axis, no acceleration yet.
TElectronState StartState(const TSimInput& input);

/// K = FieldFactor B in extended precision, stored as a double; infinite
/// when it overflows (the run then raises the overflow).
double MagneticCoefficient(double B);

/// How a run ended.
enum class TRunEnd {
  Anode,    ///< passed the anode radius
  Cathode,  ///< came back inside the cathode radius
  Limit,    ///< neither, within the pass bound
};

struct TRunResult {
  TElectronState State;
  std::int64_t Passes = 0;  ///< passes of the loop, one plotted position each
  TRunEnd End = TRunEnd::Limit;
};

/// Receives the position at the start of each pass. A plain function pointer
/// with a context keeps the per-pass call cheap.
///
/// The run reads its arithmetic errors from the floating-point unit's sticky
/// flags after the loop, so the callback must leave the flags as it found
/// them: code that may raise or clear them (a toolkit's drawing, say) runs
/// inside a TFloatingPointGuard (fp_errors.h).
struct TPositionCallback {
  void (*Call)(void* context, double X, double Y) = nullptr;
  void* Context = nullptr;

  void operator()(double X, double Y) const { Call(Context, X, Y); }

  /// Wraps any callable `f(X, Y)`; `f` must outlive the run.
  template <class F>
  static TPositionCallback From(F& f) {
    return {[](void* c, double X, double Y) { (*static_cast<F*>(c))(X, Y); }, &f};
  }
};

/// Receives the whole state at the start of each pass, for a reader that
/// wants the velocity beside the position (the tool's CSV rows); the same
/// rules for the flags as TPositionCallback's.
struct TStateCallback {
  void (*Call)(void* context, const TElectronState& state) = nullptr;
  void* Context = nullptr;

  void operator()(const TElectronState& state) const { Call(Context, state); }

  /// Wraps any callable `f(state)`; `f` must outlive the run.
  template <class F>
  static TStateCallback From(F& f) {
    return {[](void* c, const TElectronState& state) { (*static_cast<F*>(c))(state); }, &f};
  }
};

/// Sets up the electron on the cathode and runs passes until it passes the
/// anode, returns to the cathode or `maxPasses` passes are done. Throws
/// EOverflow, EInvalidOp or EZeroDivide where the arithmetic fails; positions
/// already handed to `plot` stay handed.
TRunResult RunTrajectory(const TSimInput& input, TPositionCallback plot, std::int64_t maxPasses = MaxPasses);

/// The same run handing `visit` the state each pass starts from (its
/// acceleration the previous pass's); the same passes and final state.
TRunResult RunTrajectory(const TSimInput& input, TStateCallback visit, std::int64_t maxPasses = MaxPasses);

/// A run with nothing to draw.
TRunResult RunTrajectory(const TSimInput& input, std::int64_t maxPasses = MaxPasses);

/// The electron's distance from the axis in `state`, whatever its R holds
/// (the model's marker 2.0 after a return to the cathode): what a report
/// shows as the final R.
double DistanceFromAxis(const TElectronState& state);
