// The Boris rotation (Boris 1970), leapfrog form: the position at whole
// passes, the velocity half a pass behind it. Every formula is in double
// precision: the method keeps the energy by its form, not by carrying bits.
#include "boris.h"

#include <cmath>
#include <type_traits>

#include "fp_control.h"
#include "fp_errors.h"
#include "pass.h"

namespace {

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
void Rotation(double K, double h, double& cosine, double& sine) {
  const double t = K * h / 2;
  const double denominator = 1 + t * t;
  cosine = (1 - t * t) / denominator;
  sine = 2 * t / denominator;
}

TBorisField Field(const model_pass::TRunStart& start, double step) {
  TBorisField f{};
  f.U = start.Field.U;
  f.LnRatio = double(start.Field.LnRatio);
  f.HalfKick = step / 2;
  Rotation(start.Field.K, step, f.Cos, f.Sin);
  Rotation(start.Field.K, step / 2, f.HalfCos, f.HalfSin);
  return f;
}

/// The radial field of a coaxial capacitor, U / (r ln Ratio) along (X/r, Y/r).
void Electric(const TBorisField& f, double X, double Y, double& Ex, double& Ey) {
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
void HalfPass(const TBorisField& f, double X, double Y, double& Vx, double& Vy, int direction) {
  double Ex, Ey;
  Electric(f, X, Y, Ex, Ey);
  const double kick = direction * f.HalfKick / 2, sine = direction * f.HalfSin;
  const double mx = Vx + Ex * kick, my = Vy + Ey * kick;
  Vx = f.HalfCos * mx - sine * my + Ex * kick;
  Vy = sine * mx + f.HalfCos * my + Ey * kick;
}

/// The state as the reports take it: the velocity at the position's time.
TElectronState Reported(const TBorisState& s, const TBorisField& f) {
  TElectronState state;
  state.X = s.X;
  state.Y = s.Y;
  state.Vx = s.Wx;
  state.Vy = s.Wy;
  HalfPass(f, s.X, s.Y, state.Vx, state.Vy, +1);
  state.R = std::sqrt(s.X * s.X + s.Y * s.Y);
  return state;
}

/// Passes between looks at the cancel flag.
constexpr std::int64_t BorisPassesPerCheck = 2048;

template <class TPlot>
TRunResult Run(const TSimInput& input, double step, TPlot plot, std::int64_t maxPasses,
               const std::atomic<bool>* cancel) {
  const TModelPrecision precision;
  const model_pass::TRunStart start = model_pass::StartRun(input);
  const TBorisField f = Field(start, step);
  const double cathode = start.State.X;  // the start's own radius: an electron on the surface goes on
  TBorisState s{start.State.X, start.State.Y, start.State.Vx, start.State.Vy};
  HalfPass(f, s.X, s.Y, s.Wx, s.Wy, -1);
  std::int64_t passes = 0;
  TRunEnd end = TRunEnd::Limit;
  while (passes < maxPasses) {
    if (cancel && passes % BorisPassesPerCheck == 0 && cancel->load(std::memory_order_relaxed)) break;
    if constexpr (std::is_invocable_v<TPlot, const TElectronState&>) plot(Reported(s, f));
    else plot(s.X, s.Y);
    BorisPass(s, f, step);
    ++passes;
    const double squares = s.X * s.X + s.Y * s.Y;
    if (model_pass::SurelyInside(squares)) continue;
    const double R = std::sqrt(squares);
    if (R < cathode) end = TRunEnd::Cathode;
    else if (!(R <= 1.0)) end = TRunEnd::Anode;
    else continue;
    break;
  }
  RaiseFloatingPointErrors();
  TElectronState state = passes > 0 ? Reported(s, f) : start.State;
  if (end == TRunEnd::Cathode) state.R = 2.0;  // the model's marker, as the exact method stores it
  return {state, passes, end};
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
