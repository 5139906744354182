// The Boris rotation against the physics, not against its own output: the
// speed a magnetic field alone keeps, the energy a static field keeps, the
// outcome the conservation laws fix for a nearly tangential launch, and an
// error that falls as the step's square.
#include "boris.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "conserved.h"
#include "errors.h"
#include "expect_throw_msg.h"

namespace {

const TSimInput Defaults{0.05, 50, 10, 0};

double Speed(const TElectronState& s) { return std::hypot(s.Vx, s.Vy); }

TEST(Boris, AMagneticFieldAloneKeepsTheSpeedToRounding) {
  // No voltage: only the rotation acts, at any K Dt, even far beyond the
  // exact method's small-rotation bound.
  struct TCase {
    double B, Vo, Angle;
  };
  const TCase cases[] = {{0.05, 10, 0}, {0.1, 3, 1.2}, {10, 10, 0.5}, {1e5, 10, 0}, {-2, 40, -2.5}, {0.5, 1e-3, 1}};
  for (const TCase& c : cases) {
    const TSimInput input{c.B, 0, c.Vo, c.Angle};
    const TRunResult run = RunBoris(input, Dt, 200'000);
    EXPECT_NEAR(c.Vo, Speed(run.State), 1e-12 * c.Vo) << "B " << c.B << ", Vo " << c.Vo << ", Angle " << c.Angle;
  }
}

TEST(Boris, KeepsTheEnergyOfTheDefaultRun) {
  // The exact method moves E by 7.4e-4 here, the magnetic kick's drift.
  const TRunResult run = RunBoris(Defaults, Dt);
  EXPECT_EQ(TRunEnd::Anode, run.End);
  EXPECT_LE(std::fabs(Conservation(Defaults, run.State).ERelativeChange), 1e-4);
}

TEST(Boris, TheNearlyTangentialLaunchFallsBackOnTheCathode) {
  // The laws' cutoff at Angle 1.52 is 0.0432 < 0.05, so the electron cannot
  // reach the anode; the exact method's drift carries it there in pass
  // 9,870,605 with 92 % more energy.
  const TSimInput input{0.05, 50, 10, 1.52};
  const TRunResult run = RunBoris(input, Dt);
  EXPECT_EQ(TRunEnd::Cathode, run.End);
  EXPECT_NEAR(25'158.0, double(run.Passes), 100.0);
  EXPECT_LE(std::fabs(Conservation(input, run.State).ERelativeChange), 1e-5);
  EXPECT_EQ(2.0, run.State.R);  // the model's marker, as the exact method stores it
}

/// The largest change of E at twenty points along the run: the measured
/// velocity is brought to the position's time, so at the run's end the
/// change is at rounding's level, and the step's error shows on the way.
double LargestEnergyError(const TSimInput& input, double step) {
  const std::int64_t passes = RunBoris(input, step).Passes;
  double largest = 0;
  for (std::int64_t k = 1; k < 20; ++k) {
    const TRunResult run = RunBoris(input, step, passes * k / 20);
    largest = std::max(largest, std::fabs(Conservation(input, run.State).ERelativeChange));
  }
  return largest;
}

TEST(Boris, TheEnergyErrorFallsAsTheStepsSquare) {
  // A tenth of the step: about a hundredth of the error; at least a
  // thirtieth, for the rounding that a ten times longer run gathers.
  const TSimInput cases[] = {Defaults, {0.02, 20, 5, 0.7}, {0.04, 50, 10, 1.52}};
  for (const TSimInput& input : cases) {
    const double coarse = LargestEnergyError(input, Dt), fine = LargestEnergyError(input, Dt / 10);
    EXPECT_LT(fine, coarse / 30) << "B " << input.B << ": " << coarse << " then " << fine;
  }
}

TEST(Boris, EndsAsTheExactMethodDoes) {
  struct TCase {
    TSimInput Input;
    TRunEnd End;
  };
  // A launch inward is back inside the cathode after one pass; without a
  // field the path is radial and Y stays exactly 0; nothing moves at rest.
  const TCase cases[] = {
      {{0.05, 50, 10, 3.14159}, TRunEnd::Cathode}, {{0, 50, 10, 0}, TRunEnd::Anode}, {{0.05, 0, 0, 0}, TRunEnd::Limit}};
  for (const TCase& c : cases) EXPECT_EQ(c.End, RunBoris(c.Input, Dt, 50'000).End) << c.Input.Angle;
  EXPECT_EQ(1, RunBoris(cases[0].Input, Dt).Passes);
  EXPECT_EQ(0.0, RunBoris(cases[1].Input, Dt).State.Y);
  EXPECT_EQ(0, RunBoris(Defaults, Dt, 0).Passes);
}

TEST(Boris, ArithmeticErrorsAreTheModels) {
  EXPECT_THROW_MSG(RunBoris({1e308, 50, 10, 0}, Dt), EOverflow, "Floating point overflow");
  EXPECT_THROW_MSG(RunBoris({NAN, 50, 10, 0}, Dt), EInvalidOp, "Invalid floating point operation");
  // A field beyond a double's range: the same pass makes infinities and,
  // from them, a NaN, which the unit's flags report first.
  EXPECT_THROW_MSG(RunBoris({0.05, 1e308, 10, 0}, Dt), EInvalidOp, "Invalid floating point operation");
}

TEST(Boris, StopsSoonAfterItsCancelTurnsTrue) {
  const std::atomic<bool> cancel{true};
  const TRunResult run = RunBoris({0.05, 0, 0, 0}, Dt, TPositionCallback{}, MaxPasses, &cancel);
  EXPECT_EQ(TRunEnd::Limit, run.End);
  EXPECT_LT(run.Passes, 10'000);
}

}  // namespace
