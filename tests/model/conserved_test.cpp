// The conserved quantities against what the physics fixes without the code:
// the start's energy, a radial launch without a field, and the drift of the
// fixed step, which the magnetic kick taken with the old velocity drives.
#include "conserved.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const TSimInput Defaults{0.05, 50, 10, 0};

/// Units in the last place of `scale` between the two.
double UlpsApart(double expected, double actual, double scale) {
  return std::fabs(expected - actual) / (std::nextafter(scale, HUGE_VAL) - scale);
}

TEST(Conserved, EnergyAtTheStartIsKineticPlusTheVoltage) {
  // On the cathode ln(R) / ln(Ratio) is -1, so E = Vo^2 / 2 + U whatever the
  // angle; to a few units in the last place of the larger term, since the
  // start is the double nearest 0.2 (1 + 3e-16 of it) and the velocity's
  // components are rounded.
  const TSimInput cases[] = {
      {0.05, 50, 10, 0},    {0, 50, 10, 0},      {0.05, 50, 10, 1.5707963}, {0.1, 20, 3.5, -2.5},
      {0.05, -50, 10, 0.3}, {0.05, 0, 7, 1},     {0.05, 50, 0, 0},          {0.05, 1e-4, 2e-5, 0},
      {0.05, 1e6, 1e3, 3},  {-0.05, 50, -10, 0}, {2, 0.5, 0.25, 100},
  };
  for (const TSimInput& input : cases) {
    const double expected = double(0.5L * input.Vo * input.Vo + input.U);
    const double scale = double(0.5L * input.Vo * input.Vo + std::fabs(input.U));
    const double E = Conserved(input, StartState(input)).E;
    EXPECT_LE(UlpsApart(expected, E, scale), 4)
        << "U " << input.U << ", Vo " << input.Vo << ", Angle " << input.Angle << ": " << E << " against " << expected;
  }
}

TEST(Conserved, ARadialLaunchWithoutAFieldKeepsLExactlyZeroAtEveryPass) {
  // Y, Vy and K are exactly 0 throughout, so X Vy - Y Vx - K R^2 / 2 is 0.
  const TSimInput input{0, 50, 10, 0};
  const std::int64_t passes = RunTrajectory(input).Passes;
  for (std::int64_t n = 0; n <= passes; ++n) {
    const TRunResult run = RunTrajectory(input, n);
    const TConservation c = Conservation(input, run.State);
    ASSERT_EQ(0.0, c.Final.L) << "after pass " << n;
    ASSERT_EQ(0.0, c.LChange) << "after pass " << n;
  }
  // Outward or inward, slow or fast, without a voltage.
  for (const TSimInput other : {TSimInput{0, 50, -10, 0}, TSimInput{0, 0, 30, 0}, TSimInput{0, 5000, 0, 0}}) {
    EXPECT_EQ(0.0, Conservation(other, RunTrajectory(other).State).LChange) << other.U << " " << other.Vo;
  }
}

TEST(Conservation, IsDefinedForEveryRun) {
  // Nothing moves without a voltage and a speed: no change, not 0 / 0.
  const TSimInput atRest{0.05, 0, 0, 0};
  const TConservation still = Conservation(atRest, RunTrajectory(atRest, 1000).State);
  EXPECT_EQ(0.0, still.ERelativeChange);
  EXPECT_EQ(0.0, still.LChange);
  // No pass run: the start is the end.
  const TConservation none = Conservation(Defaults, RunTrajectory(Defaults, 0).State);
  EXPECT_EQ(none.Start.E, none.Final.E);
  EXPECT_EQ(0.0, none.ERelativeChange);
  // U = -Vo^2 / 2 makes the start's E 0; the change is taken against |U| plus the kinetic energy.
  const TSimInput zeroEnergy{0.05, -50, 10, 0};
  const TConservation balanced = Conservation(zeroEnergy, RunTrajectory(zeroEnergy).State);
  EXPECT_NEAR(0.0, balanced.Start.E, 1e-13);
  EXPECT_TRUE(std::isfinite(balanced.ERelativeChange));
  EXPECT_LT(std::fabs(balanced.ERelativeChange), 1e-2);
}

/// The growth of the speed the magnetic kick gives in one pass: the kick
/// K (-Vy, Vx) Dt taken with the old velocity turns it and lengthens it by
/// sqrt(1 + (K Dt)^2), so the kinetic energy grows by (K Dt)^2 of itself.
double KickGrowthPerPass(const TSimInput& input) {
  const double KDt = MagneticCoefficient(input.B) * Dt;
  return KDt * KDt;
}

TEST(Conservation, TheDefaultRunDriftsAsTheMagneticKickPredicts) {
  const TRunResult run = RunTrajectory(Defaults);
  const TConservation c = Conservation(Defaults, run.State);
  // The kinetic energy stays below the start's E (100) on the way out, so
  // the kick alone moves E by less than passes (K Dt)^2 of it; the figure
  // is 7.43e-4 against 8.47e-4. L moves by 2.6e-3 of its start, -0.586.
  const double bound = double(run.Passes) * KickGrowthPerPass(Defaults);
  EXPECT_GT(c.ERelativeChange, 0.8 * bound);
  EXPECT_LT(c.ERelativeChange, bound);
  EXPECT_GT(c.LChange, 0.002);
  EXPECT_LT(c.LChange, 0.003);
  // Without a field there is no kick: what is left is the electric step's error.
  const TSimInput noField{0, 50, 10, 0};
  const TConservation straight = Conservation(noField, RunTrajectory(noField).State);
  EXPECT_GT(straight.ERelativeChange, 0);
  EXPECT_LT(straight.ERelativeChange, 1e-4);
}

TEST(Conservation, TheDriftGrowsWithTheFlightTimeTowardATangentialLaunch) {
  // The nearly tangential launch loops between the electrodes; its energy
  // climbs pass after pass until the electron reaches the anode.
  const TSimInput tangential{0.05, 50, 10, 1.5707963};
  double previous = 0;
  for (const std::int64_t passes : {10'000, 100'000, 1'000'000, 3'000'000}) {
    const TConservation c = Conservation(tangential, RunTrajectory(tangential, passes).State);
    EXPECT_GT(c.ERelativeChange, 3 * previous) << passes << " passes";
    EXPECT_GT(c.LChange, 0) << passes << " passes";
    previous = c.ERelativeChange;
  }
  // Across the angles toward it the runs last longer and drift further.
  double previousTime = 0, previousDrift = 0;
  for (const double angle : {0.0, 1.0, 1.5707963}) {
    TSimInput input = Defaults;
    input.Angle = angle;
    const TRunResult run = RunTrajectory(input);
    const TConservation c = Conservation(input, run.State);
    EXPECT_GT(double(run.Passes), previousTime) << "Angle " << angle;
    EXPECT_GT(c.ERelativeChange, previousDrift) << "Angle " << angle;
    previousTime = double(run.Passes);
    previousDrift = c.ERelativeChange;
  }
  EXPECT_GT(previousDrift, 0.9);  // the full run's 9.87 million passes: 92 %
}

}  // namespace
