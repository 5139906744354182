// The cutoff: bisection on full runs against the conservation laws, and the
// cases with no cutoff.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cutoff.h"
#include "cutoff_curve.h"
#include "electron_trace.h"
#include "errors.h"

namespace {

constexpr double FormulaTolerance = 1e-3;  // the integrator's error at this time step

const TSimInput Defaults{0.05, 50, 10, 0};

/// The cutoff command's output, which must succeed.
/// The cutoff command's output, its runs one after another as they count them.
/// What the cutoff prints, exiting with `status` (1 when a run failed).
std::string Cutoff(std::vector<std::string> args, int status = 0) {
  args.insert(args.begin(), {"cutoff", "--separator", ",", "--jobs", "1"});
  std::ostringstream out, err;
  EXPECT_EQ(status, ElectronTrace(args, out, err)) << err.str();
  EXPECT_EQ("", err.str());
  return out.str();
}

nlohmann::json CutoffJson(std::vector<std::string> args, int status = 0) {
  args.push_back("--json");
  return nlohmann::json::parse(Cutoff(args, status));
}

bool ReachesAnode(TSimInput input, double B) {
  input.B = B;
  return RunTrajectory(input).End == TRunEnd::Anode;
}

TEST(ConservationCutoff, IsTheCriticalCoefficientOverFieldFactor) {
  // K_c = 2 (sqrt(Vo^2 + 2U) - Vo sin(Angle) / 5) / (1 - 1/25), B_c = K_c / 586,
  // worked out to 17 digits beforehand in 30-digit decimal arithmetic.
  const struct {
    TSimInput Input;
    double Cutoff;
  } cases[] = {
      {{0, 50, 10, 0}, 0.050277785920545188},
      {{0, 50, 10, 1}, 0.044294630454049906},
      {{0, 50, 0, 0}, 0.035551763367463026},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.Cutoff, *ConservationCutoff(c.Input), 1e-17) << c.Input.Angle;
}

TEST(ConservationCutoff, NoneWhereTheElectronCannotReachTheAnode) {
  EXPECT_FALSE(ConservationCutoff({0, 0, 0, 0}));     // at rest, no field
  EXPECT_FALSE(ConservationCutoff({0, -50, 10, 0}));  // not energy enough
}

TEST(FindCutoff, DefaultsLieJustBelowItAndItMatchesTheFormula) {
  const TCutoff cutoff = FindCutoff(Defaults);
  ASSERT_EQ(TCutoffKind::Found, cutoff.Kind);
  EXPECT_LE(cutoff.StoppingB - cutoff.ReachingB, CutoffRelativeWidth * cutoff.StoppingB);
  EXPECT_TRUE(ReachesAnode(Defaults, cutoff.ReachingB));
  EXPECT_FALSE(ReachesAnode(Defaults, cutoff.StoppingB));
  const double formula = *ConservationCutoff(Defaults);
  EXPECT_NEAR(1, cutoff.StoppingB / formula, FormulaTolerance);
  // The window's B of 0.05 passes the anode just below the cutoff (R ends at 1.000005).
  EXPECT_LT(0.05, cutoff.ReachingB);
  EXPECT_LT(cutoff.StoppingB, 0.051);
  EXPECT_LT(cutoff.Runs, 40);
}

TEST(FindCutoff, AcrossVoltagesAndSpeedsItFollowsTheFormula) {
  const TSimInput inputs[] = {{0, 50, 0, 0}, {0, 100, 10, 0}, {0, 0, 10, 0}, {0, 50, 10, -1.5}, {0, 50, 10, 0.5}};
  for (const TSimInput& input : inputs) {
    const TCutoff cutoff = FindCutoff(input);
    ASSERT_EQ(TCutoffKind::Found, cutoff.Kind) << input.U << " " << input.Vo << " " << input.Angle;
    EXPECT_NEAR(1, cutoff.StoppingB / *ConservationCutoff(input), FormulaTolerance)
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
  EXPECT_TRUE(ReachesAnode({0, 1e10, 10, 0}, cutoff.ReachingB));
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
    EXPECT_FALSE(cutoff.HasStoppingB);
    TSimInput failing = c.Input;
    failing.B = cutoff.FailsAt;
    EXPECT_THROW(RunTrajectory(failing), EOverflow);
    if (c.ReachedAtZero) {
      EXPECT_LT(cutoff.ReachingB, cutoff.FailsAt);
      EXPECT_TRUE(ReachesAnode(c.Input, cutoff.ReachingB));
    }
  }
}

TEST(FindCutoff, SeesAnElectronThatNeverLeavesTheCathode) {
  // Launched inward, it is back inside the cathode after its first pass.
  const TCutoff inward = FindCutoff({0, 50, -10, 0});
  EXPECT_EQ(TCutoffKind::NeverReachesAnode, inward.Kind);
  EXPECT_EQ(1, inward.ZeroFieldPasses);
  EXPECT_TRUE(CutoffResultOf({0, 50, -10, 0}, inward, std::nullopt).FallsBackAtOnce);
  // Short of energy, it sets out and falls back later.
  const TCutoff weak = FindCutoff({0, -50, 10, 0});
  EXPECT_EQ(TRunEnd::Cathode, weak.ZeroField);
  EXPECT_LT(1, weak.ZeroFieldPasses);
  EXPECT_FALSE(CutoffResultOf({0, -50, 10, 0}, weak, std::nullopt).FallsBackAtOnce);
}

TEST(FindCutoff, EndsAtOnceOnARequestMadeBeforeItAndThePoolGoesOn) {
  // Near-tangential runs loop for millions of passes: a search that went on would take seconds.
  const TSimInput tangential{0, 50, 10, 1.5707963};
  TCancel cancel;
  cancel.Request();
  const TCutoff cancelled = FindCutoff(tangential, MaxPasses, 2, nullptr, &cancel);
  EXPECT_EQ(0, cancelled.Runs);
  EXPECT_EQ(0, FindCutoffBy(tangential, {}, MaxPasses, 2, TPool::Process(), nullptr, &cancel).Runs);
  // The same pool then serves a whole search.
  const TCutoff next = FindCutoff(Defaults, MaxPasses, 2);
  EXPECT_EQ(TCutoffKind::Found, next.Kind);
  EXPECT_EQ(FindCutoff(Defaults).StoppingB, next.StoppingB);
}

TEST(CutoffCommand, SaysPlainlyWhereRunsFail) {
  EXPECT_NE(std::string::npos, Cutoff({"--Vo", "1e150", "--U", "0"}, 1)
                                   .find("no cutoff found: the electron passes the anode at every B tried, up to "
                                         "2.3858384527872583e+155; the run at B 4.771676905574517e+155 fails with: "
                                         "Floating point overflow. (29 runs)\n"));
  const nlohmann::json object = CutoffJson({"--Vo", "1e150", "--U", "0"}, 1);
  EXPECT_EQ("run_fails", object["result"]);
  EXPECT_EQ("Floating point overflow.", object["error"]);
  EXPECT_EQ(4.771676905574517e+155, object["failing_B"]);
  EXPECT_EQ(2.3858384527872583e+155, object["reaches_anode_at"]);
  EXPECT_TRUE(object["cutoff"].is_null());
  EXPECT_TRUE(object["does_not_reach_anode_at"].is_null());
  EXPECT_EQ("anode", object["outcome_at_zero_field"]);

  const nlohmann::json zero = CutoffJson({"--U", "1e308"}, 1);
  EXPECT_EQ("error", zero["outcome_at_zero_field"]);
  EXPECT_TRUE(zero["reaches_anode_at"].is_null());
  EXPECT_EQ(0, zero["failing_B"]);
}

TEST(CutoffCommand, PrintsBothValuesAndTheirDifference) {
  const nlohmann::json json = CutoffJson({});
  const TCutoff cutoff = FindCutoff(Defaults);
  const double formula = *ConservationCutoff(Defaults);
  EXPECT_EQ("found", json["result"]);
  EXPECT_EQ(cutoff.StoppingB, json["cutoff"]);
  EXPECT_EQ(formula, json["formula"]);
  EXPECT_EQ((cutoff.StoppingB - formula) / formula, json["relative_difference"]);
  EXPECT_EQ(cutoff.Runs, json["runs"]);
}

TEST(CutoffCommand, SaysPlainlyWhenThereIsNone) {
  EXPECT_NE(std::string::npos,
            Cutoff({"--U", "0", "--Vo", "0", "--max-passes", "1000"})
                .find("no cutoff: the electron does not reach the anode even at B 0"));
  const nlohmann::json json = CutoffJson({"--U", "-50"});
  EXPECT_EQ("never_reaches_anode", json["result"]);
  EXPECT_EQ("cathode", json["outcome_at_zero_field"]);
  EXPECT_TRUE(json["cutoff"].is_null());
  EXPECT_TRUE(json["formula"].is_null());
}

TEST(CutoffCommand, DoesNotReadTheBBox) {
  // The B box's default "0,05" would fail under "." settings; cutoff has no B.
  std::ostringstream out, err;
  EXPECT_EQ(0, ElectronTrace({"cutoff", "--separator", ".", "--json"}, out, err)) << err.str();
}

}  // namespace
