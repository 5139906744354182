// The integrator's figures, its errors and its pass bound.
#include "trajectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "errors.h"
#include "expect_throw_msg.h"

namespace {

// Runs the trajectory integrator on one default input and small variations of it, then checks how
// many passes it took, which electrode or bound ended it, and the final state. With derives an
// input by changing one field, and TRecordedRun passes a callback to RunTrajectory and keeps the
// positions it receives next to the result. Two parameterized suites are driven by tables, one of
// expected endings and one of arithmetic errors. The closing test runs the same inputs through the
// position callback and the state callback and expects identical results.
const TSimInput Defaults{0.05, 50, 10, 0};

// Works on a copy, so Defaults stays as it is for the other tests: With(&TSimInput::B, 0) gives
// {0, 50, 10, 0}.
TSimInput With(double TSimInput::*field, double value) {
  TSimInput input = Defaults;
  input.*field = value;
  return input;
}

/// A run that records every position handed to the plot.
struct TRecordedRun {
  std::vector<std::pair<double, double>> Positions;
  TRunResult Result;

  // Positions is already constructed when the body runs, so the lambda may append to it through
  // this. If RunTrajectory throws, the constructor does not finish and the positions are lost with
  // it, which is why TrajectoryErrors collects into a vector of its own.
  explicit TRecordedRun(const TSimInput& input, std::int64_t maxPasses = MaxPasses) {
    auto record = [this](double X, double Y) { Positions.emplace_back(X, Y); };
    Result = RunTrajectory(input, TPositionCallback::From(record), maxPasses);
  }
};

struct TFigure {
  std::string Name;
  TSimInput Input;
  std::int64_t Passes;
  TRunEnd End;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; otherwise it would dump
// the struct's raw bytes as the parameter.
void PrintTo(const TFigure& figure, std::ostream* os) { *os << figure.Name; }

class TrajectoryFigures : public testing::TestWithParam<TFigure> {};

// One position is plotted per pass, so the two counts must agree. A cathode ending reports R as
// exactly 2.0, which also exceeds 1.0, so only End tells the two electrodes apart.
TEST_P(TrajectoryFigures, EndsInItsPass) {
  const TFigure& figure = GetParam();
  const TRecordedRun run(figure.Input);
  EXPECT_EQ(figure.Passes, run.Result.Passes);
  EXPECT_EQ(figure.End, run.Result.End);
  EXPECT_EQ(run.Result.Passes, std::int64_t(run.Positions.size()));
  if (figure.End == TRunEnd::Cathode) {
    EXPECT_EQ(2.0, run.Result.State.R);
  } else {
    EXPECT_GT(run.Result.State.R, 1.0);
  }
}

// Angles are in radians: cos(90) is about -0.45, so that launch heads from X = 0.2 back into the
// cathode and ends in pass 1. The names become parts of test names and must stay unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Figures, TrajectoryFigures,
    testing::Values(TFigure{"Defaults", Defaults, 9864, TRunEnd::Anode},
                    TFigure{"NoField", With(&TSimInput::B, 0), 6343, TRunEnd::Anode},
                    TFigure{"StrongField", With(&TSimInput::B, 0.1), 9123, TRunEnd::Cathode},
                    TFigure{"AtRest", With(&TSimInput::Vo, 0), 28052, TRunEnd::Cathode},
                    TFigure{"NinetyRadians", With(&TSimInput::Angle, 90), 1, TRunEnd::Cathode}),
    [](const auto& param) { return param.param.Name; });

TEST(Trajectory, RatioIsExactlyFive) { EXPECT_EQ(5.0, Ratio()); }

TEST(Trajectory, StartsOnTheCathodeSurface) {
  const TRecordedRun run(Defaults);
  ASSERT_FALSE(run.Positions.empty());
  // The first position is the start point itself, because a pass plots before it moves the
  // electron.
  EXPECT_EQ(0.2, run.Positions.front().first);
  EXPECT_EQ(0.0, run.Positions.front().second);
}

TEST(Trajectory, DefaultPathCurlsCounterClockwiseToTheAnode) {
  const TElectronState s = RunTrajectory(Defaults).State;
  EXPECT_NEAR(0.354, s.X, 5e-4);
  EXPECT_NEAR(0.935, s.Y, 5e-4);
  EXPECT_NEAR(1.000005, s.R, 1e-6);
  EXPECT_EQ(std::sqrt(s.X * s.X + s.Y * s.Y), s.R);
}

// Every stored value of the default run, to the bit: a change in the order of
// the stores or in where they round shows here first.
TEST(Trajectory, DefaultFinalStateToTheBit) {
  const TElectronState s = RunTrajectory(Defaults).State;
  // Hexadecimal literals state the double exactly, with no decimal rounding in between; this one
  // is about 0.3538.
  EXPECT_EQ(0x1.6a523b536a6f7p-2, s.X);
  EXPECT_EQ(0x1.dee1b26ae8a95p-1, s.Y);
  EXPECT_EQ(-0x1.93edee95a7146p+3, s.Vx);
  EXPECT_EQ(0x1.98de98e0ff29fp+2, s.Vy);
  EXPECT_EQ(-0x1.6093f183878f4p+7, s.Ax);
  EXPECT_EQ(-0x1.54bd8c83d5a2bp+8, s.Ay);
  EXPECT_EQ(0x1.000058f9cb6fp+0, s.R);
}

// With no field and a launch angle of 0 nothing pushes along Y, so Y must be exactly zero, not
// just small, and R equals X.
TEST(Trajectory, WithoutFieldThePathStaysOnTheAxis) {
  const TRecordedRun run(With(&TSimInput::B, 0));
  for (const auto& [X, Y] : run.Positions) ASSERT_EQ(0.0, Y) << "at X = " << X;
  EXPECT_EQ(0.0, run.Result.State.Y);
  EXPECT_EQ(run.Result.State.X, run.Result.State.R);
}

TEST(Trajectory, EveryPlottedPositionLiesBetweenTheElectrodes) {
  for (const TSimInput& input : {Defaults, With(&TSimInput::B, 0.1), With(&TSimInput::Vo, 0)}) {
    // The loop binds to a member of the temporary TRecordedRun, which keeps the whole object alive
    // until the loop ends. A function call returning a reference in its place would not.
    for (const auto& [X, Y] : TRecordedRun(input).Positions) {
      const double r = std::sqrt(X * X + Y * Y);
      // The slack at 0.2 allows for rounding when the radius is recomputed from X and Y. The upper
      // limit needs none: the move that crosses 1.0 ends the run before another position is
      // plotted.
      ASSERT_GE(r, 0.2 - 1e-15);
      ASSERT_LE(r, 1.0);
    }
  }
}

TEST(Trajectory, AnglesBeyondTwoToTheSixtyThreeLaunchAtRest) {
  const TRunResult atRest = RunTrajectory(With(&TSimInput::Vo, 0));
  for (double angle : {std::ldexp(1.0, 63), -std::ldexp(1.0, 63), 1e300}) {
    const TRunResult run = RunTrajectory(With(&TSimInput::Angle, angle));
    EXPECT_EQ(atRest.Passes, run.Passes) << angle;
    EXPECT_EQ(atRest.State.X, run.State.X) << angle;
    EXPECT_EQ(atRest.State.Y, run.State.Y) << angle;
  }
  // Just below the limit the angle still turns the launch.
  EXPECT_NE(atRest.Passes, RunTrajectory(With(&TSimInput::Angle, std::ldexp(1.0, 62))).Passes);
}

// The run with another field in between would expose anything kept from one call to the next.
TEST(Trajectory, EachRunStartsAfresh) {
  const TRunResult first = RunTrajectory(Defaults);
  RunTrajectory(With(&TSimInput::B, 0.1));
  const TRunResult again = RunTrajectory(Defaults);
  EXPECT_EQ(first.Passes, again.Passes);
  EXPECT_EQ(first.State.X, again.State.X);
  EXPECT_EQ(first.State.Vy, again.State.Vy);
}

// The pass bound ends runs that would never end and leaves the others alone.
TEST(TrajectoryBound, NothingMovingEndsAtMaxPasses) {
  // Without voltage or launch speed the electron stays at 0.2, on the cathode surface. Standing
  // there must not count as hitting the cathode, so only the bound can end the run.
  const TRunResult run = RunTrajectory({0.05, 0, 0, 0});
  EXPECT_EQ(MaxPasses, run.Passes);
  EXPECT_EQ(TRunEnd::Limit, run.End);
  EXPECT_EQ(0.2, run.State.X);
  EXPECT_EQ(0.2, run.State.R);
}

// The default run needs 9864 passes. A bound of exactly that must still report the anode, while
// one pass fewer reports the limit with R not yet beyond 1.0.
TEST(TrajectoryBound, ABoundAtTheLastPassStillLetsTheRunEndByItself) {
  const TRecordedRun exact(Defaults, 9864);
  EXPECT_EQ(TRunEnd::Anode, exact.Result.End);
  const TRecordedRun short_(Defaults, 9863);
  EXPECT_EQ(TRunEnd::Limit, short_.Result.End);
  EXPECT_EQ(9863u, short_.Positions.size());
  EXPECT_LE(short_.Result.State.R, 1.0);
}

TEST(TrajectoryBound, TheDistanceIsThatOfTheLastPass) {
  // Mid-way between the electrodes, where nothing is decided by R.
  const TRunResult run = RunTrajectory(With(&TSimInput::Angle, 1.5707963), 1000);
  ASSERT_EQ(TRunEnd::Limit, run.End);
  const TElectronState& s = run.State;
  // The sum and root are taken in long double and rounded once to double; rounding in between
  // could change the last bit.
  EXPECT_EQ(double(std::sqrt((long double)s.X * s.X + (long double)s.Y * s.Y)), s.R);
  EXPECT_GT(s.R, 0.2);
  EXPECT_LT(s.R, 1.0);
}

TEST(TrajectoryBound, ZeroOrNegativeBoundPlotsNothing) {
  for (std::int64_t bound : {std::int64_t(0), std::int64_t(-5)}) {
    const TRecordedRun run(Defaults, bound);
    EXPECT_TRUE(run.Positions.empty());
    EXPECT_EQ(TRunEnd::Limit, run.Result.End);
  }
}

// Arithmetic errors end the run where they arise; what was plotted stays.
struct TFailingRun {
  std::string Name;
  TSimInput Input;
  std::string Message;
  // Positions handed over before the error, counting the failing pass if it had already plotted.
  std::size_t Plotted;
};

void PrintTo(const TFailingRun& failing, std::ostream* os) { *os << failing.Name; }

class TrajectoryErrors : public testing::TestWithParam<TFailingRun> {};

// The vector lives outside the call, so the positions recorded before the throw can still be
// counted and checked.
TEST_P(TrajectoryErrors, StopWithTheirMessage) {
  const TFailingRun& failing = GetParam();
  std::vector<std::pair<double, double>> plotted;
  auto record = [&](double X, double Y) { plotted.emplace_back(X, Y); };
  EXPECT_THROW_MSG(RunTrajectory(failing.Input, TPositionCallback::From(record)), EMathError, failing.Message);
  EXPECT_EQ(failing.Plotted, plotted.size());
  for (const auto& [X, Y] : plotted) EXPECT_TRUE(std::isfinite(X) && std::isfinite(Y));
}

const double Infinity = std::numeric_limits<double>::infinity();
// K = FieldFactor * B just below the largest double: the first pass is fine,
// the second multiplies it by the speed the first pass gave.
const double NearLargestField = 1e308 / FieldFactor;

// The plotted count shows where each error arises. 1e306 overflows when multiplied by FieldFactor,
// before a pass begins, so 0 are plotted. 1e300 survives that but overflows against the speed of
// 1e10, after pass one has plotted. An infinite field multiplies without overflow, then meets the
// zero Vy of a launch at angle 0, and infinity times zero is invalid.
INSTANTIATE_TEST_SUITE_P(
    Errors, TrajectoryErrors,
    testing::Values(
        TFailingRun{"FieldOverflowsBeforeAnything", With(&TSimInput::B, 1e306),
                    "Floating point overflow", 0},
        TFailingRun{"AccelerationOverflowsInPassOne", {1e300, 50, 1e10, 0},
                    "Floating point overflow", 1},
        TFailingRun{"AccelerationOverflowsInPassTwo", {NearLargestField, 1e6, 0, 0},
                    "Floating point overflow", 2},
        TFailingRun{"InfiniteFieldTimesZeroSpeed", With(&TSimInput::B, Infinity),
                    "Invalid floating point operation", 1},
        TFailingRun{"NotANumber", With(&TSimInput::U, std::numeric_limits<double>::quiet_NaN()),
                    "Invalid floating point operation", 0}),
    [](const auto& param) { return param.param.Name; });

TEST(TrajectoryErrorsThrow, AsMathErrors) {
  EXPECT_THROW(RunTrajectory(With(&TSimInput::B, 1e306)), EOverflow);
  EXPECT_THROW(RunTrajectory(With(&TSimInput::B, Infinity)), EInvalidOp);
}

}  // namespace

namespace {

// Both runs get the same bound, so they stay comparable pass by pass.
TEST(StateCallback, HandsTheSameRunWithTheVelocityAtEachPass) {
  // The tool's CSV takes whole states; the run must stay the window's to the bit.
  for (const TSimInput& input : {Defaults, TSimInput{0.1, 50, 10, 0}, TSimInput{0.05, 50, 10, 1.5707963}}) {
    const TRecordedRun positions(input, 200'000);
    std::vector<TElectronState> states;
    auto visit = [&states](const TElectronState& s) { states.push_back(s); };
    const TRunResult run = RunTrajectory(input, TStateCallback::From(visit), 200'000);
    ASSERT_EQ(positions.Positions.size(), states.size()) << input.Angle;
    EXPECT_EQ(positions.Result.Passes, run.Passes);
    // Comparing bytes is stricter than ==, which would accept 0.0 for -0.0.
    EXPECT_EQ(0, std::memcmp(&positions.Result.State, &run.State, sizeof run.State)) << input.Angle;
    for (std::size_t i = 0; i < states.size(); ++i) {
      ASSERT_EQ(positions.Positions[i], std::make_pair(states[i].X, states[i].Y)) << i;
      // Each pass starts with the velocity the previous pass drifted by.
      if (i > 0) {
        // A pass hands over its state, updates the velocity and then moves by the new velocity.
        // State i therefore carries the velocity that led from position i - 1 to position i.
        ASSERT_NEAR(states[i - 1].X + states[i].Vx * Dt, states[i].X, 1e-15) << i;
      }
    }
    EXPECT_EQ(StartState(input).Vx, states.front().Vx);
    EXPECT_EQ(StartState(input).Vy, states.front().Vy);
  }
}

}  // namespace
