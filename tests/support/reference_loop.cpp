// The integrator written the plain way, kept as the benchmarks' yardstick.
#include "reference_loop.h"

#include <cmath>

namespace {

/// Cosine and sine of the angle by the unit's fsincos; the unit cannot reduce
/// 2^63 or more, and such an angle launches at rest.
void UnitCosineSine(double angle, long double& cosine, long double& sine) {
  cosine = 0;
  sine = 0;
  if (std::fabs(angle) >= 0x1p63) return;
  cosine = angle;
  // The instruction takes the angle from the top of the x87 stack and leaves the cosine there with
  // the sine beneath it, hence the read-write "t" operand and the "u" output.
  asm("fsincos" : "+t"(cosine), "=u"(sine));
}

template <bool LogOnce>
TRunResult Loop(const TSimInput& input, const std::function<void(double, double)>& plot,
                std::int64_t maxPasses) {
  using LD = long double;
  const double ratio = Ratio();
  TRunResult run;
  TElectronState& s = run.State;
  s.X = double(1 / LD(ratio));
  s.Y = 0;
  LD cosine, sine;
  UnitCosineSine(input.Angle, cosine, sine);
  s.Vx = double(cosine * input.Vo);
  s.Vy = double(sine * input.Vo);
  const double K = double(LD(FieldFactor) * input.B);
  // Read only when LogOnce is true, hence maybe_unused.
  [[maybe_unused]] const LD lnRatio = std::log(LD(ratio));
  bool returned = false;
  do {
    // Tested before plotting, so a limit of 0 plots nothing; this return leaves End as TRunResult
    // set it.
    if (run.Passes >= maxPasses) return run;
    plot(s.X, s.Y);
    ++run.Passes;
    if constexpr (LogOnce) {
      // Both accelerations are formed before either velocity changes, so Ay still sees the old Vx.
      s.Ax = double(LD(input.U) * s.X / ((LD(s.X) * s.X + LD(s.Y) * s.Y) * lnRatio) -
                    LD(K) * s.Vy);
      s.Ay = double(LD(input.U) * s.Y / ((LD(s.X) * s.X + LD(s.Y) * s.Y) * lnRatio) +
                    LD(K) * s.Vx);
    } else {
      s.Ax = double(LD(input.U) * s.X / ((LD(s.X) * s.X + LD(s.Y) * s.Y) * std::log(LD(ratio))) -
                    LD(K) * s.Vy);
      s.Ay = double(LD(input.U) * s.Y / ((LD(s.X) * s.X + LD(s.Y) * s.Y) * std::log(LD(ratio))) +
                    LD(K) * s.Vx);
    }
    // Velocity moves first and the position then uses the new velocity; swapping the two steps
    // would give another trajectory.
    s.Vx = double(s.Vx + LD(s.Ax) * Dt);
    s.Vy = double(s.Vy + LD(s.Ay) * Dt);
    s.X = double(s.X + LD(s.Vx) * Dt);
    s.Y = double(s.Y + LD(s.Vy) * Dt);
    s.R = double(std::sqrt(LD(s.X) * s.X + LD(s.Y) * s.Y));
    returned = 1 / LD(ratio) > s.R;
    // A return inside radius 1/ratio ends the loop by forcing R past 1.0, so R is then 2.0 and not
    // a distance, and only the flag tells the two ends apart.
    if (returned) s.R = 2.0;
  } while (s.R <= 1.0);
  run.End = returned ? TRunEnd::Cathode : TRunEnd::Anode;
  return run;
}

}  // namespace

TRunResult ReferenceRun(const TSimInput& input, const std::function<void(double, double)>& plot,
                        std::int64_t maxPasses) {
  return Loop<false>(input, plot, maxPasses);
}

TRunResult ReferenceRunLogOnce(const TSimInput& input,
                               const std::function<void(double, double)>& plot,
                               std::int64_t maxPasses) {
  return Loop<true>(input, plot, maxPasses);
}
