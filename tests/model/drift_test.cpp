// Which runs count as drifted: by their energy's change, and by a kick too
// large to be a small rotation, whose bound one pass measures.
#include "drift.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// The B whose K Dt is `kick`.
double FieldOfKick(double kick) { return kick / (FieldFactor * Dt); }

TEST(Drift, OnePassCrossesTheThresholdAtTheKickBound) {
  // All the scale kinetic (U 0): the worst case of one pass.
  for (const double share : {0.99, 1.01}) {
    const TSimInput input{FieldOfKick(LargeKickBound * share), 0, 10, 0.3};
    const TConservation c = Conservation(input, RunTrajectory(input, 1).State);
    EXPECT_EQ(share > 1, IsDrifted(c)) << share << ": " << c.ERelativeChange;
  }
}

TEST(Drift, RunsJudgedByEnergyAndKick) {
  struct TCase {
    std::string Name;
    TSimInput Input;
    std::int64_t MaxPasses;
    bool Drifted;
  };
  const TCase cases[] = {
      {"the defaults, 0.074 %", {0.05, 50, 10, 0}, MaxPasses, false},
      {"no field", {0, 50, 10, 0}, MaxPasses, false},
      {"nearly tangential, E up 92 %", {0.05, 50, 10, 1.52}, MaxPasses, true},
      {"B 10, E 10 % off", {10, 50, 10, 0}, MaxPasses, true},
      // Its first pass moves E by less than the threshold, but the kick is no rotation.
      {"B 1e5, from its first pass", {1e5, 50, 10, 0}, 1, true},
      {"K Dt just above the bound, one pass", {FieldOfKick(LargeKickBound * 1.001), 50, 0, 0}, 1, true},
      {"a negative field as large", {-FieldOfKick(LargeKickBound * 1.001), 50, 0, 0}, 1, true},
      {"K Dt just below it, one pass", {FieldOfKick(LargeKickBound * 0.999), 50, 0, 0}, 1, false},
  };
  for (const TCase& c : cases) {
    const TRunResult run = RunTrajectory(c.Input, c.MaxPasses);
    EXPECT_EQ(c.Drifted, IsDrifted(Conservation(c.Input, run.State), MagneticCoefficient(c.Input.B))) << c.Name;
  }
}

TEST(Drift, ANaNChangeCountsAsDrifted) {
  TConservation c;
  c.ERelativeChange = NAN;
  EXPECT_TRUE(IsDrifted(c));
  c.ERelativeChange = -DriftThreshold;
  EXPECT_FALSE(IsDrifted(c));
}

}  // namespace
