// One pass of the Boris rotation and the set-up around it, shared by the
// single run (boris.cpp) and the lanes (boris_lanes.cpp), so the two compute
// the same operations in the same order: their results are the same bits.
//
// Every formula is in double precision. Where an operation of a pass raises
// an error flag, its infinity or NaN reaches the stored X or Y in that same
// pass (every intermediate flows into the velocity, and the velocity into
// the position, through sums and products that keep a value non-finite), so
// the end test stops the run there: a pass that raises a flag is always its
// run's last. Only the set-up and the final half pass raise flags elsewhere.
#pragma once

#include <cmath>
#include <cstdint>

#include "pass.h"

namespace boris_pass {

/// The field of the run and the step's fixed factors.
struct TBorisField {
  double U;                 ///< the voltage, unchanged
  double LnRatio;           ///< ln(Ratio)
  double HalfKick;          ///< step / 2: a half electric kick is E HalfKick
  double Cos, Sin;          ///< the magnetic rotation by K step, as Boris takes it
  double HalfCos, HalfSin;  ///< the rotation of half a step, to bring the velocity in time
};

/// A rotation whose tangent of half its angle is K h / 2: the angle is
/// K h to second order, and for any K h it stays a rotation, so the speed
/// is kept where the exact method's kick lengthens it.
inline void Rotation(double K, double h, double& cosine, double& sine) {
  const double t = K * h / 2;
  const double denominator = 1 + t * t;
  cosine = (1 - t * t) / denominator;
  sine = 2 * t / denominator;
}

inline TBorisField Field(const model_pass::TRunStart& start, double step) {
  TBorisField f{};
  f.U = start.Field.U;
  f.LnRatio = double(start.Field.LnRatio);
  f.HalfKick = step / 2;
  Rotation(start.Field.K, step, f.Cos, f.Sin);
  Rotation(start.Field.K, step / 2, f.HalfCos, f.HalfSin);
  return f;
}

/// The radial field of a coaxial capacitor, U / (r ln Ratio) along (X/r, Y/r).
inline void Electric(const TBorisField& f, double X, double Y, double& Ex, double& Ey) {
  // U X / (r^2 ln Ratio) rather than (U / (r^2 ln Ratio)) X, so that Y = 0
  // gives Ey = 0 even where the first factor overflows, as in the exact method.
  const double inverse = 1 / ((X * X + Y * Y) * f.LnRatio);
  Ex = f.U * X * inverse;
  Ey = f.U * Y * inverse;
}

/// The leapfrog's state: the position now, the velocity half a pass before.
struct TBorisState {
  double X, Y;    ///< position
  double Wx, Wy;  ///< velocity half a pass behind the position
};

/// One pass: half kick, rotation, half kick, drift.
inline void BorisPass(TBorisState& s, const TBorisField& f, double step) {
  double Ex, Ey;
  Electric(f, s.X, s.Y, Ex, Ey);
  const double mx = s.Wx + Ex * f.HalfKick, my = s.Wy + Ey * f.HalfKick;
  s.Wx = f.Cos * mx - f.Sin * my + Ex * f.HalfKick;
  s.Wy = f.Sin * mx + f.Cos * my + Ey * f.HalfKick;
  s.X += s.Wx * step;
  s.Y += s.Wy * step;
}

/// The velocity half a pass ahead of `w` at the position (X, Y), or behind
/// it for `direction` -1: half the kicks and half the rotation, so that
/// going back and forth gives the same velocity again.
inline void HalfPass(const TBorisField& f, double X, double Y, double& Vx, double& Vy, int direction) {
  double Ex, Ey;
  Electric(f, X, Y, Ex, Ey);
  const double kick = direction * f.HalfKick / 2, sine = direction * f.HalfSin;
  const double mx = Vx + Ex * kick, my = Vy + Ey * kick;
  Vx = f.HalfCos * mx - sine * my + Ex * kick;
  Vy = sine * mx + f.HalfCos * my + Ey * kick;
}

/// The leapfrog's first state: the start's velocity taken half a pass back.
inline TBorisState FirstState(const TElectronState& start, const TBorisField& f) {
  TBorisState s{start.X, start.Y, start.Vx, start.Vy};
  HalfPass(f, s.X, s.Y, s.Wx, s.Wy, -1);
  return s;
}

/// The state as the reports take it: the velocity at the position's time.
inline TElectronState Reported(const TBorisState& s, const TBorisField& f) {
  TElectronState state;
  state.X = s.X;
  state.Y = s.Y;
  state.Vx = s.Wx;
  state.Vy = s.Wy;
  HalfPass(f, s.X, s.Y, state.Vx, state.Vy, +1);
  state.R = std::sqrt(s.X * s.X + s.Y * s.Y);
  return state;
}

/// Whether the pass that left `s` ends the run, and how into `end`: back
/// inside `cathode` (the start's own radius, so an electron on the surface
/// goes on) or past the anode, a NaN included.
inline bool Ends(const TBorisState& s, double cathode, TRunEnd& end) {
  const double squares = s.X * s.X + s.Y * s.Y;
  if (model_pass::SurelyInside(squares)) return false;
  const double R = std::sqrt(squares);
  if (R < cathode) end = TRunEnd::Cathode;
  else if (!(R <= 1.0)) end = TRunEnd::Anode;
  else return false;
  return true;
}

/// The run's result once it is over after `passes` passes: the reported
/// state (the start's when no pass was made), R the marker 2.0 when it came
/// back on the cathode, as the exact method stores it.
inline TRunResult Result(const TBorisState& s, const TBorisField& f, const TElectronState& start, std::int64_t passes,
                         TRunEnd end) {
  TElectronState state = passes > 0 ? Reported(s, f) : start;
  if (end == TRunEnd::Cathode) state.R = 2.0;
  return {state, passes, end};
}

/// Passes between looks at the cancel flag: a run looks before each pass
/// whose count of passes done is a multiple of it.
inline constexpr std::int64_t PassesPerCancelCheck = 2048;

}  // namespace boris_pass
