// Round-number axes: the steps a reader expects, the range in whole steps,
// labels with the decimals the step needs.
#include "axis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RoundAxis, TakesWholeStepsOfOneTwoOrFive) {
  const struct {
    double Low, High;
    TAxis Axis;
  } cases[] = {
      {0, 100, {0, 100, 20}},
      {5, 100, {0, 100, 20}},
      {0, 0.0502865, {0, 0.06, 0.01}},
      {0, 1.5707963, {0, 1.6, 0.2}},
      {-1, 1, {-1, 1, 0.5}},
      {0.0355, 0.0355, {0.031, 0.04, 0.001}},  // one value: a tenth of it either side
      {0, 0, {-1, 1, 0.5}},
      {7, 3, {3, 7, 0.5}},  // reversed
  };
  for (const auto& c : cases) {
    const TAxis axis = RoundAxis(c.Low, c.High);
    EXPECT_NEAR(c.Axis.Step, axis.Step, 1e-12 * c.Axis.Step) << c.Low << " to " << c.High;
    EXPECT_NEAR(c.Axis.From, axis.From, 1e-12) << c.Low << " to " << c.High;
    EXPECT_NEAR(c.Axis.To, axis.To, 1e-12) << c.Low << " to " << c.High;
  }
  const TAxis none = RoundAxis(0, HUGE_VAL);
  EXPECT_EQ(0, none.From);
  EXPECT_EQ(1, none.To);
}

// Ranges a sweep's colour bar or a curve's chart meets at the doubles'
// edges: each gives a few ticks within the axis and returns (they hung).
TEST(RoundAxis, GivesAFewTicksAtTheEdgesOfTheDoubles) {
  const struct {
    double Low, High;
    std::size_t Least = 2;
  } cases[] = {
      {1e300, 1e308},                                        // the exponent of the largest values
      {1e300, 1.0000000000000002e300},                       // one unit of the last place apart
      {-1e308, 1e308},                                       // a span beyond the largest double
      {-1.7976931348623157e308, 1.7976931348623157e308, 0},  // round ends beyond it: no ticks
      {0, 5e-324},                                           // the smallest denormal
      {-5e-324, 5e-324},
      {1e-320, 2e-320},
  };
  for (const auto& c : cases) {
    const TAxis axis = RoundAxis(c.Low, c.High);
    const std::vector<double> ticks = Ticks(axis);
    EXPECT_GE(ticks.size(), c.Least) << c.Low << " to " << c.High;
    EXPECT_LE(ticks.size(), 20u) << c.Low << " to " << c.High;
    for (const double tick : ticks) {
      EXPECT_TRUE(std::isfinite(tick)) << c.Low << " to " << c.High;
      EXPECT_LE(axis.From, tick) << c.Low << " to " << c.High;
      EXPECT_GE(axis.To, tick) << c.Low << " to " << c.High;
    }
  }
}

TEST(Ticks, RunFromEndToEnd) {
  const std::vector<double> ticks = Ticks({0, 0.06, 0.01});
  ASSERT_EQ(7u, ticks.size());
  EXPECT_EQ(0, ticks.front());
  EXPECT_DOUBLE_EQ(0.06, ticks.back());
}

TEST(TickLabels, HaveTheDecimalsTheStepNeedsInOneFormPerAxis) {
  const struct {
    TAxis Axis;
    std::vector<std::string> Labels;
  } cases[] = {
      {{0, 0.06, 0.02}, {"0.00", "0.02", "0.04", "0.06"}},
      {{0, 60, 20}, {"0", "20", "40", "60"}},
      {{-1, 1, 0.5}, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
      {{0.03, 0.04, 0.005}, {"0.030", "0.035", "0.040"}},
      {{1.2, 1.6, 0.2}, {"1.2", "1.4", "1.6"}},
      // A tick beyond 1e7 puts every label of its axis in the exponent form,
      // the mantissas alike and the origin plain.
      {{0, 1e8, 2e7}, {"0", "2.0e+7", "4.0e+7", "6.0e+7", "8.0e+7", "1.0e+8"}},
      {{1e155, 3e155, 1e155}, {"1e+155", "2e+155", "3e+155"}},
      {{2e-7, 4e-7, 1e-7}, {"2e-7", "3e-7", "4e-7"}},
      {{-5e6, 1e7, 5e6}, {"-5.0e+6", "0", "5.0e+6", "1.0e+7"}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Labels, TickLabels(c.Axis)) << c.Axis.From << " to " << c.Axis.To;
}

}  // namespace
