// The range a run that passed the anode tells, against the fixed step's
// own cutoff that the bisection finds.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "cutoff_bisection.h"
#include "cutoff_estimate.h"

namespace {

struct TLaunch {
  const char* Name;
  TSimInput Input;  ///< B unused
};

const TLaunch Launches[] = {
    {"the defaults", {0, 50, 10, 0}},        {"slow, high voltage", {0, 100, 5, 0}},
    {"fast, at an angle", {0, 20, 30, 0.5}}, {"near the tangent", {0, 50, 10, 1.5}},
    {"a retarding field", {0, -5, 10, 0}},
};

/// The fixed step's cutoff of `launch`, found by the bisection alone.
double StepCutoff(const TLaunch& launch) {
  const TCutoff cutoff = SerialCutoff(launch.Input);
  EXPECT_EQ(TCutoffKind::Found, cutoff.Kind) << launch.Name;
  return cutoff.StoppingB;
}

/// The run at `below` (relative) under `B`.
std::pair<double, TRunResult> RunBelow(const TLaunch& launch, double B, double below) {
  TSimInput at = launch.Input;
  at.B = B * (1 - below);
  return {at.B, RunTrajectory(at)};
}

TEST(CutoffEstimate, HoldsTheFixedStepsCutoffFromARunJustBelowIt) {
  for (const TLaunch& launch : Launches) {
    const double B = StepCutoff(launch), formula = *ConservationCutoff(launch.Input);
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

// Two runs in either order, near or far below the cutoff: the range told
// holds the step's cutoff, inside the higher run's own range and, once the
// two are near, far narrower than it.
TEST(CutoffEstimate, TwoRunsHoldTheFixedStepsCutoffInANarrowerRange) {
  const struct {
    double Lower, Higher;  ///< below the cutoff, relative
    double Narrower;       ///< at least this many times the higher run's width
  } pairs[] = {{3e-2, 1e-2, 1}, {1e-3, 1e-4, 4}, {1e-4, 1e-5, 2}, {1e-5, 1e-6, 1}, {1e-6, 1e-8, 1}};
  for (const TLaunch& launch : Launches) {
    const double B = StepCutoff(launch);
    for (const auto& pair : pairs) {
      const auto lower = RunBelow(launch, B, pair.Lower), higher = RunBelow(launch, B, pair.Higher);
      TSimInput at = launch.Input;
      at.B = higher.first;
      const TCutoffRange alone = *CutoffFromReachingRun(at, higher.second);
      for (bool higherFirst : {false, true}) {
        SCOPED_TRACE(std::string(launch.Name) + ", " + std::to_string(pair.Lower) + " and " +
                     std::to_string(pair.Higher) + (higherFirst ? " below, the higher first" : " below"));
        TCutoffEstimator estimator(launch.Input);
        const auto first = higherFirst ? higher : lower, second = higherFirst ? lower : higher;
        ASSERT_TRUE(estimator.Tell(first.first, first.second));
        const std::optional<TCutoffRange> range = estimator.Tell(second.first, second.second);
        ASSERT_TRUE(range);
        EXPECT_LE(range->Low, B);
        EXPECT_GE(range->High, B);
        EXPECT_GE(range->Low, alone.Low);
        EXPECT_LE(range->High, alone.High);
        EXPECT_LE((range->High - range->Low) * pair.Narrower, alone.High - alone.Low);
      }
    }
  }
}

// Runs that tell nothing leave the range as the others told it.
TEST(CutoffEstimate, TwoRunsKeepTheRangeARunThatTellsNothingLeaves) {
  const double B = StepCutoff(Launches[0]);
  const auto reached = RunBelow(Launches[0], B, 1e-4);
  TCutoffEstimator estimator(Launches[0].Input);
  TRunResult returned;
  returned.End = TRunEnd::Cathode;
  EXPECT_FALSE(estimator.Tell(B * 1.01, returned));
  const std::optional<TCutoffRange> alone = estimator.Tell(reached.first, reached.second);
  ASSERT_TRUE(alone);
  const std::optional<TCutoffRange> after = estimator.Tell(B * 1.01, returned);
  ASSERT_TRUE(after);
  EXPECT_EQ(alone->Low, after->Low);
  EXPECT_EQ(alone->High, after->High);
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
