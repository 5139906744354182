// The range a run that passed the anode tells, against the fixed step's
// own cutoff that the bisection finds.
#include <gtest/gtest.h>

#include <string>

#include "cutoff_bisection.h"
#include "cutoff_estimate.h"

namespace {

struct TLaunch {
  const char* Name;
  TSimInput Input;  ///< B unused
};

const TLaunch Launches[] = {
    {"the defaults", {0, 50, 10, 0}},
    {"slow, high voltage", {0, 100, 5, 0}},
    {"fast, at an angle", {0, 20, 30, 0.5}},
};

TEST(CutoffEstimate, HoldsTheFixedStepsCutoffFromARunJustBelowIt) {
  for (const TLaunch& launch : Launches) {
    const TCutoff cutoff = SerialCutoff(launch.Input);
    ASSERT_EQ(TCutoffKind::Found, cutoff.Kind) << launch.Name;
    const double B = cutoff.StoppingB, formula = *ConservationCutoff(launch.Input);
    for (double below : {1e-4, 1e-6, 1e-8}) {
      SCOPED_TRACE(std::string(launch.Name) + ", " + std::to_string(below) + " below");
      TSimInput at = launch.Input;
      at.B = B * (1 - below);
      const std::optional<TCutoffRange> range = CutoffFromReachingRun(at, RunTrajectory(at));
      ASSERT_TRUE(range);
      EXPECT_LE(range->Low, B);
      EXPECT_GE(range->High, B);
      // Far narrower than the formula's distance from the cutoff, which is what it is for.
      EXPECT_LT(range->High - range->Low, std::abs(B - formula) / 10);
    }
  }
}

TEST(CutoffEstimate, TellsNothingFromARunThatDidNotPassTheAnode) {
  TSimInput at = Launches[0].Input;
  at.B = 0.06;
  const TRunResult returned = RunTrajectory(at);
  ASSERT_EQ(TRunEnd::Cathode, returned.End);
  EXPECT_FALSE(CutoffFromReachingRun(at, returned));
  TRunResult none;
  none.End = TRunEnd::Anode;  // no passes: the start, not an end
  EXPECT_FALSE(CutoffFromReachingRun(at, none));
}

// Near a tangential launch the energy grows by several times its scale and
// the laws tell nothing of the step's cutoff: an end as fast as that is no estimate.
TEST(CutoffEstimate, TellsNothingFromARunThatDrifted) {
  TSimInput at = Launches[0].Input;
  at.B = 0.05;
  TRunResult reached = RunTrajectory(at);
  ASSERT_EQ(TRunEnd::Anode, reached.End);
  ASSERT_TRUE(CutoffFromReachingRun(at, reached));
  reached.State.Vx *= 1.5;
  reached.State.Vy *= 1.5;
  EXPECT_FALSE(CutoffFromReachingRun(at, reached));
}

}  // namespace
