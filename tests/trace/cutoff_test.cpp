// The cutoff: bisection on full runs against the conservation laws, and the
// cases with no cutoff.
#include <cmath>

#include "cutoff.h"
#include "errors.h"
#include "tool.h"

namespace {

constexpr double FormulaTolerance = 1e-3;  // the integrator's error at this time step

const TSimInput Defaults{0.05, 50, 10, 0};

bool ReachesAnode(TSimInput input, double B) {
  input.B = B;
  return RunTrajectory(input).End == TRunEnd::Anode;
}

TEST(ConservationCutoff, IsTheCriticalCoefficientOverFieldFactor) {
  // K_c = 2 (sqrt(Vo^2 + 2U) - Vo sin(Angle) / 5) / (1 - 1/25)
  EXPECT_NEAR(2 * std::sqrt(200.0) / 0.96 / 586, *ConservationCutoff(Defaults), 1e-15);
  EXPECT_NEAR(2 * (std::sqrt(200.0) - 10 * std::sin(1.0) / 5) / 0.96 / 586,
              *ConservationCutoff({0, 50, 10, 1.0}), 1e-15);
  EXPECT_NEAR(2 * std::sqrt(100.0) / 0.96 / 586, *ConservationCutoff({0, 50, 0, 0}), 1e-15);
}

TEST(ConservationCutoff, NoneWhereTheElectronCannotReachTheAnode) {
  EXPECT_FALSE(ConservationCutoff({0, 0, 0, 0}));     // at rest, no field
  EXPECT_FALSE(ConservationCutoff({0, -50, 10, 0}));  // not energy enough
}

TEST(FindCutoff, DefaultsLieJustBelowItAndItMatchesTheFormula) {
  const TCutoff cutoff = FindCutoff(Defaults);
  ASSERT_EQ(TCutoffKind::Found, cutoff.Kind);
  EXPECT_LE(cutoff.Stops - cutoff.Reaches, CutoffRelativeWidth * cutoff.Stops);
  EXPECT_TRUE(ReachesAnode(Defaults, cutoff.Reaches));
  EXPECT_FALSE(ReachesAnode(Defaults, cutoff.Stops));
  const double formula = *ConservationCutoff(Defaults);
  EXPECT_NEAR(1, cutoff.Stops / formula, FormulaTolerance);
  // The window's B of 0.05 passes the anode just below the cutoff (R ends at 1.000005).
  EXPECT_LT(0.05, cutoff.Reaches);
  EXPECT_LT(cutoff.Stops, 0.051);
  EXPECT_LT(cutoff.Runs, 40);
}

TEST(FindCutoff, AcrossVoltagesAndSpeedsItFollowsTheFormula) {
  const TSimInput inputs[] = {{0, 50, 0, 0}, {0, 100, 10, 0}, {0, 0, 10, 0}, {0, 50, 10, -1.5}, {0, 50, 10, 0.5}};
  for (const TSimInput& input : inputs) {
    const TCutoff cutoff = FindCutoff(input);
    ASSERT_EQ(TCutoffKind::Found, cutoff.Kind) << input.U << " " << input.Vo << " " << input.Angle;
    EXPECT_NEAR(1, cutoff.Stops / *ConservationCutoff(input), FormulaTolerance)
        << input.U << " " << input.Vo << " " << input.Angle;
  }
}

TEST(FindCutoff, NoneWhenEvenNoFieldStopsShortOfTheAnode) {
  const struct {
    TSimInput Input;
    TRunEnd ZeroField;
  } cases[] = {{{0, 0, 0, 0}, TRunEnd::Limit}, {{0, -50, 10, 0}, TRunEnd::Cathode}};
  for (const auto& c : cases) {
    const TCutoff cutoff = FindCutoff(c.Input);
    EXPECT_EQ(TCutoffKind::NeverReachesAnode, cutoff.Kind);
    EXPECT_EQ(c.ZeroField, cutoff.ZeroField);
    EXPECT_EQ(1, cutoff.Runs);
  }
}

TEST(FindCutoff, SaysSoWhenEveryFieldTriedPassesTheAnode) {
  // At U = 1e10 the formula's B (about 500) makes K Dt about 3: the step is
  // too long for the turning and the path spirals out at every B tried.
  const TCutoff cutoff = FindCutoff({0, 1e10, 10, 0});
  EXPECT_EQ(TCutoffKind::ReachesAnodeAlways, cutoff.Kind);
  EXPECT_TRUE(ReachesAnode({0, 1e10, 10, 0}, cutoff.Reaches));
}

TEST(FindCutoff, StopsWhereARunEndsInAnArithmeticError) {
  const struct {
    TSimInput Input;
    int Runs;
    bool ReachedAtZero;
  } cases[] = {
      // Doubling B from the formula's value, K Vy overflows before any B stops the electron.
      {{0, 0, 1e150, 0}, 29, true},
      // The run at B = 0 itself overflows.
      {{0, 1e308, 10, 0}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Input.U);
    const TCutoff cutoff = FindCutoff(c.Input);
    EXPECT_EQ(TCutoffKind::RunFails, cutoff.Kind);
    EXPECT_EQ("Floating point overflow.", cutoff.Error);
    EXPECT_EQ(c.Runs, cutoff.Runs);
    EXPECT_FALSE(cutoff.HasStops);
    TSimInput failing = c.Input;
    failing.B = cutoff.FailsAt;
    EXPECT_THROW(RunTrajectory(failing), EOverflow);
    if (c.ReachedAtZero) {
      EXPECT_LT(cutoff.Reaches, cutoff.FailsAt);
      EXPECT_TRUE(ReachesAnode(c.Input, cutoff.Reaches));
    }
  }
}

TEST(CutoffCommand, SaysPlainlyWhereRunsFail) {
  const TToolRun text = RunTool({"cutoff", "--separator", ",", "--Vo", "1e150", "--U", "0"});
  EXPECT_EQ(0, text.Status);
  EXPECT_EQ("", text.Err);
  EXPECT_NE(std::string::npos,
            text.Out.find("no cutoff found: the electron passes the anode at every B tried, up to "
                          "2.3858384527872583e+155; the run at B 4.771676905574517e+155 fails with: "
                          "Floating point overflow. (29 runs)\n"))
      << text.Out;
  const TToolRun json = RunTool({"cutoff", "--separator", ",", "--Vo", "1e150", "--U", "0", "--json"});
  EXPECT_EQ(0, json.Status);
  const QJsonObject object = JsonObject(json.Out);
  EXPECT_EQ("run_fails", object["result"].toString());
  EXPECT_EQ("Floating point overflow.", object["error"].toString());
  EXPECT_EQ(4.771676905574517e+155, object["failing_B"].toDouble());
  EXPECT_EQ(2.3858384527872583e+155, object["reaches_anode_at"].toDouble());
  EXPECT_TRUE(object["cutoff"].isNull());
  EXPECT_TRUE(object["does_not_reach_anode_at"].isNull());
  EXPECT_EQ("anode", object["outcome_at_zero_field"].toString());

  const TToolRun atZero = RunTool({"cutoff", "--separator", ",", "--U", "1e308", "--json"});
  EXPECT_EQ(0, atZero.Status);
  const QJsonObject zero = JsonObject(atZero.Out);
  EXPECT_EQ("error", zero["outcome_at_zero_field"].toString());
  EXPECT_TRUE(zero["reaches_anode_at"].isNull());
  EXPECT_EQ(0, zero["failing_B"].toDouble());
}

TEST(CutoffCommand, PrintsBothValuesAndTheirDifference) {
  const TToolRun run = RunTool({"cutoff", "--separator", ",", "--json"});
  ASSERT_EQ(0, run.Status) << run.Err;
  const QJsonObject json = JsonObject(run.Out);
  const TCutoff cutoff = FindCutoff(Defaults);
  const double formula = *ConservationCutoff(Defaults);
  EXPECT_EQ("found", json["result"].toString());
  EXPECT_EQ(cutoff.Stops, json["cutoff"].toDouble());
  EXPECT_EQ(formula, json["formula"].toDouble());
  EXPECT_EQ((cutoff.Stops - formula) / formula, json["relative_difference"].toDouble());
  EXPECT_EQ(cutoff.Runs, json["runs"].toInt());
}

TEST(CutoffCommand, SaysPlainlyWhenThereIsNone) {
  const TToolRun run = RunTool({"cutoff", "--separator", ",", "--U", "0", "--Vo", "0"});
  ASSERT_EQ(0, run.Status) << run.Err;
  EXPECT_NE(std::string::npos, run.Out.find("no cutoff: the electron does not reach the anode even at B 0"))
      << run.Out;
  const QJsonObject json = JsonObject(RunTool({"cutoff", "--separator", ",", "--U", "-50", "--json"}).Out);
  EXPECT_EQ("never_reaches_anode", json["result"].toString());
  EXPECT_EQ("cathode", json["outcome_at_zero_field"].toString());
  EXPECT_TRUE(json["cutoff"].isNull());
  EXPECT_TRUE(json["formula"].isNull());
}

TEST(CutoffCommand, DoesNotReadTheBBox) {
  // The B box's default "0,05" would fail under "." settings; cutoff has no B.
  EXPECT_EQ(0, RunTool({"cutoff", "--separator", ".", "--json"}).Status);
}

}  // namespace
