// The cutoff's bisection alone, on made-up answers: the Bs it asks for, its
// bracket, how it ends, and the search on real runs one after another.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "cutoff_bisection.h"

namespace {

/// The answer of a made-up run: it passes the anode below `cutoff`, its
/// passes standing for its B so that a test can tell which run an answer is.
TRunAnswer Answer(double B, double cutoff) {
  TRunAnswer answer = TRunAnswer::Assumed(B < cutoff);
  answer.Run.Passes = std::int64_t(B * 1e6);
  return answer;
}

/// The bisection run to its end on made-up answers; the Bs it asked for.
std::vector<double> Bisect(TBisection& search, double cutoff, double failsAt = -1) {
  std::vector<double> asked;
  while (const std::optional<double> B = search.Next()) {
    EXPECT_EQ(*B, *search.Next()) << "asking changes nothing";
    asked.push_back(*B);
    TRunAnswer answer = Answer(*B, cutoff);
    if (*B == failsAt) {
      answer.Failed = true;
      answer.Error = "Floating point overflow.";
    }
    search.Take(*B, answer);
    if (asked.size() > 200) break;
  }
  return asked;
}

TEST(Bisection, ZeroThenDoublingThenHalvingTheBracket) {
  TBisection search(1);
  const std::vector<double> asked = Bisect(search, 3);
  ASSERT_GE(asked.size(), 5u);
  EXPECT_EQ((std::vector<double>{0, 1, 2, 4, 3}), std::vector<double>(asked.begin(), asked.begin() + 5));
  const TCutoff& cutoff = search.Cutoff();
  EXPECT_EQ(TCutoffKind::Found, cutoff.Kind);
  EXPECT_TRUE(cutoff.HasStoppingB);
  EXPECT_LT(cutoff.ReachingB, 3);
  EXPECT_GE(cutoff.StoppingB, 3);
  EXPECT_LE(cutoff.StoppingB - cutoff.ReachingB, CutoffRelativeWidth * cutoff.StoppingB);
  // The bracket's lower end keeps its own run, the grazing one.
  EXPECT_EQ(std::int64_t(cutoff.ReachingB * 1e6), cutoff.ReachingRun.Passes);
}

TEST(Bisection, EndsWithoutABracketWhereNoneCanBeMade) {
  const struct {
    const char* Name;
    double Cutoff, FailsAt;
    TCutoffKind Kind;
    std::size_t Runs;
  } cases[] = {
      {"stops at zero field", 0, -1, TCutoffKind::NeverReachesAnode, 1},
      {"reaches at every B", std::numeric_limits<double>::infinity(), -1, TCutoffKind::ReachesAnodeAlways,
       2 + MaxDoublings},
      {"fails at zero field", 3, 0, TCutoffKind::RunFails, 1},
      {"fails while doubling", 3, 2, TCutoffKind::RunFails, 3},
  };
  for (const auto& c : cases) {
    TBisection search(1);
    EXPECT_EQ(c.Runs, Bisect(search, c.Cutoff, c.FailsAt).size()) << c.Name;
    EXPECT_EQ(c.Kind, search.Cutoff().Kind) << c.Name;
    EXPECT_FALSE(search.Cutoff().HasStoppingB) << c.Name;
    if (c.Kind == TCutoffKind::RunFails) {
      EXPECT_EQ(c.FailsAt, search.Cutoff().FailsAt) << c.Name;
    }
  }
}

TEST(Bisection, StopsWhereNoDoubleIsLeftInsideTheBracket) {
  // A cutoff just above the smallest double: the bracket cannot narrow below one step.
  const double tiny = std::numeric_limits<double>::denorm_min();
  TBisection search(tiny);
  Bisect(search, 2 * tiny);
  EXPECT_EQ(TCutoffKind::Found, search.Cutoff().Kind);
  EXPECT_EQ(2 * tiny, search.Cutoff().StoppingB);
  EXPECT_EQ(tiny, search.Cutoff().ReachingB);
}

TEST(SerialCutoff, TakesThirtyThreeRunsAtTheDefaults) {
  // B = 0, the conservation laws' guess, its double, then 30 levels of bisection.
  const TCutoff cutoff = SerialCutoff({0, 50, 10, 0});
  EXPECT_EQ(TCutoffKind::Found, cutoff.Kind);
  EXPECT_EQ(33, cutoff.Runs);
  TSimInput grazing{cutoff.ReachingB, 50, 10, 0};
  const TRunResult again = RunTrajectory(grazing);
  EXPECT_EQ(TRunEnd::Anode, again.End);
  EXPECT_EQ(again.Passes, cutoff.ReachingRun.Passes);
  EXPECT_EQ(again.State.X, cutoff.ReachingRun.State.X);
  EXPECT_EQ(again.State.Vy, cutoff.ReachingRun.State.Vy);
}

}  // namespace
