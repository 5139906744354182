// One pass of the fixed-step integration and the set-up before the first,
// shared by the single run (trajectory.cpp) and the lanes (lanes.cpp), so the
// two compute the same operations in the same order and round at the same
// stores: their results are the same bits.
//
// Every formula is evaluated in extended precision and rounded to a double
// where it is stored (see extended.h). A result that overflows at a store is
// infinite, so R is infinite or not a number in that same pass and the run
// stops there: a pass that raises an error flag is always its run's last.
#pragma once

#include <cmath>

#include "extended.h"
#include "trajectory.h"

namespace model_pass {

/// What a pass needs besides the state. The voltage and K are the stored
/// doubles, widened exactly where they are used; only the logarithm needs
/// all 64 bits.
struct TFieldConstants {
  double U;          ///< the voltage, unchanged (no charge-to-mass factor)
  double K;          ///< magnetic coefficient FieldFactor * B, as stored
  Extended LnRatio;  ///< ln(Ratio); the same value in every pass
};

/// X^2 + Y^2 in extended precision.
inline Extended SquaredDistance(const TElectronState& s) {
  return static_cast<Extended>(s.X) * s.X + static_cast<Extended>(s.Y) * s.Y;
}

/// Rounds `value` into `slot` with the unit's own store. The compiler then
/// holds no extended copy of the double to carry across the plot's call (it
/// would spill and reload all 80 bits, slowly); the next use loads the slot.
inline void StoreTo(double& slot, Extended value) { asm("fstpl %0" : "=m"(slot) : "t"(value) : "st"); }

/// One pass of the semi-implicit (symplectic) Euler method, kick then drift:
/// the acceleration at the present position and velocity, the velocity moved
/// by it (kick), then the position moved with the new velocity (drift), each
/// stored in that order. First-order accurate; for a force of position alone
/// it keeps the energy bounded, oscillating about its true value, where the
/// explicit method (drift with the old velocity) lets it grow pass by pass.
inline void Step(TElectronState& s, const TFieldConstants& c) {
  // Radial field of a coaxial capacitor, U / (r ln Ratio) along (X/r, Y/r).
  // Both components share the divisor r^2 ln Ratio, so it is formed once.
  const Extended divisor = SquaredDistance(s) * c.LnRatio;
  // The magnetic term K (-Vy, Vx) is perpendicular to the velocity; Ay uses
  // the same X, Y and Vx as Ax.
  StoreTo(s.Ax, static_cast<Extended>(c.U) * s.X / divisor - static_cast<Extended>(c.K) * s.Vy);
  StoreTo(s.Ay, static_cast<Extended>(c.U) * s.Y / divisor + static_cast<Extended>(c.K) * s.Vx);
  StoreTo(s.Vx, s.Vx + static_cast<Extended>(s.Ax) * Dt);
  StoreTo(s.Vy, s.Vy + static_cast<Extended>(s.Ay) * Dt);
  StoreTo(s.X, s.X + static_cast<Extended>(s.Vx) * Dt);
  StoreTo(s.Y, s.Y + static_cast<Extended>(s.Vy) * Dt);
}

/// Squared distances whose rounded root lies strictly between the cathode
/// test's 0.2 and 1.0 (above 0.20024 and below 0.99995): the run surely goes
/// on, and the root, which raises no error there, can wait until R is wanted.
/// Outside them (and for infinities and NaNs) the pass takes it at once.
inline constexpr double SurelyInsideFrom = 0.0401, SurelyInsideTo = 0.9999;

inline bool SurelyInside(Extended squares) { return squares > SurelyInsideFrom && squares < SurelyInsideTo; }

/// Stores R, the distance from the axis, or the marker 2.0 once inside the
/// cathode radius, and says whether the electron came back there; the strict
/// test against 1 / Ratio to 64 bits lets an electron exactly on the surface
/// go on.
inline bool MeasureAndReturned(TElectronState& s, double ratio) {
  s.R = Store(std::sqrt(SquaredDistance(s)));
  const bool returned = 1 / static_cast<Extended>(ratio) > s.R;
  if (returned) s.R = 2.0;
  return returned;
}

/// Whether a pass that just stored `s` ends the run: it passed the anode, or
/// came back inside the cathode (`returned`). R is measured only where it can
/// decide; beyond 1 also stops on a NaN, which the flags then report.
inline bool Ends(TElectronState& s, double ratio, bool& returned) {
  if (SurelyInside(SquaredDistance(s))) return false;
  returned = MeasureAndReturned(s, ratio);
  return !(s.R <= 1.0);
}

/// A run before its first pass: the electron on the cathode with its launch
/// velocity, and the field.
struct TRunStart {
  TElectronState State;
  TFieldConstants Field;
  double Ratio;
};

/// The set-up under the model's precision (the caller holds a
/// TModelPrecision). Throws EInvalidOp for a NaN input, and the error of
/// any flag the set-up raises; it clears the flags first.
TRunStart StartRun(const TSimInput& input);

}  // namespace model_pass
