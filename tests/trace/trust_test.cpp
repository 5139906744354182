// How far the tool's results are to be trusted, against the physics: the
// drifted runs it flags with the energy-keeping method's answer beside, the
// Boris rotation's cutoff against the conservation laws, and the window of
// reaching B under a retarding field.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "boris.h"
#include "cutoff.h"
#include "cutoff_report.h"
#include "electron_trace.h"

namespace {

/// The tool's output for `args`, which must succeed; one thread, so the
/// runs are counted as one after another.
std::string Tool(std::vector<std::string> args) {
  std::ostringstream out, err;
  EXPECT_EQ(0, ElectronTrace(args, out, err)) << err.str();
  return out.str();
}

nlohmann::json Json(std::vector<std::string> args) {
  args.push_back("--json");
  return nlohmann::json::parse(Tool(args));
}

double RelativeDifference(double value, double law) { return std::fabs(value - law) / law; }

TEST(DriftedTrace, SaysSoWithTheEnergyKeepingRunBeside) {
  struct TCase {
    std::vector<std::string> Args;
    bool Drifted;
    std::string Line, KeptOutcome;
  };
  const TCase cases[] = {
      // The laws' cutoff at Angle 1.52 is 0.0432 < 0.05: the electron cannot reach the anode.
      {{"--B", "0.05", "--Angle", "1.52"},
       true,
       "drifted: the energy grew by 92.2 % of its scale, more than 1 %; the path is then the time step's, not "
       "the physics'\nwith a step that keeps the energy (--method boris) the electron returned to the cathode in "
       "pass 25158",
       "cathode"},
      // Cyclotron radius 1.7e-7: back on the cathode at once, whatever E did in one pass.
      {{"--B", "1e5"},
       true,
       "drifted: K Dt is 586, above 0.1, so no pass's magnetic kick is a small rotation",
       "cathode"},
      {{"--B", "10"}, true, "drifted: the energy grew by 9.99 % of its scale", "cathode"},
      {{"--B", "0.05"}, false, "", ""},
      {{"--B", "0.1"}, false, "", ""},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args = {"--separator", "."};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const std::string text = Tool(args);
    const nlohmann::json json = Json(args);
    EXPECT_EQ(c.Drifted, json["drifted"]) << c.Args[1];
    if (!c.Drifted) {
      EXPECT_EQ(std::string::npos, text.find("drifted")) << text;
      EXPECT_TRUE(json["energy_keeping"].is_null()) << c.Args[1];
      continue;
    }
    EXPECT_NE(std::string::npos, text.find(c.Line)) << text;
    EXPECT_EQ(c.KeptOutcome, json["energy_keeping"]["outcome"]) << c.Args[1];
    EXPECT_LE(std::fabs(json["energy_keeping"]["E_relative_change"].get<double>()), 1e-5) << c.Args[1];
  }
}

TEST(DriftedTrace, FinalRIsTheDistanceFromTheAxis) {
  // Back on the cathode the model marks R with 2; the report gives the distance.
  const nlohmann::json json = Json({"--separator", ".", "--B", "0.1"});
  const double X = json["final"]["X"], Y = json["final"]["Y"], R = json["final"]["R"];
  EXPECT_EQ("cathode", json["outcome"]);
  EXPECT_NEAR(std::hypot(X, Y), R, 1e-15);
  EXPECT_LT(R, 0.2);
  EXPECT_NE(std::string::npos, Tool({"--separator", ".", "--B", "0.1"}).find(", R 0.19995842698183983\n"));
}

TEST(DriftedSweep, RowsSayWhichRunsDrifted) {
  const std::string rows = Tool({"sweep", "--separator", ".", "--B", "0.05", "--Angle", "1.48:1.52:2", "--jobs", "2"});
  EXPECT_NE(std::string::npos, rows.find("\n1.48,cathode,24987,")) << rows;
  EXPECT_NE(std::string::npos, rows.find(",false,,\n1.52,anode,9870605,")) << rows;
  EXPECT_NE(std::string::npos, rows.find(",true,cathode,25158\n")) << rows;
}

/// Inputs drawn once at random: U in [5, 200], Vo in [0, 30], Angle in
/// [-1.4, 1.4]; every one reaches the anode at B 0.
const TSimInput RandomInputs[] = {
    {0, 185.3, 28.46, 1.099},  {0, 21.29, 17.76, -0.2135}, {0, 108.4, 3.909, -0.8624}, {0, 91.69, 6.631, -0.1259},
    {0, 9.83, 2.573, 0.588},   {0, 87.14, 15.38, 0.6558},  {0, 75, 1.727, 0.7927},     {0, 119.9, 19.74, 0.3388},
    {0, 194.3, 10.88, 0.7274}, {0, 76.89, 17.16, 0.4495},
};

TEST(BorisCutoff, MeetsTheConservationLawAndConvergesAsTheStepsSquare) {
  for (const TSimInput& input : RandomInputs) {
    const double law = *ConservationCutoff(input);
    const TCutoff model = FindCutoffBy(input, {TMethod::Boris, Dt}, MaxPasses, 4, TPool::Process());
    const TCutoff fine = FindCutoffBy(input, {TMethod::Boris, Dt / 10}, MaxPasses, 4, TPool::Process());
    ASSERT_EQ(TCutoffKind::Found, model.Kind) << input.U;
    ASSERT_EQ(TCutoffKind::Found, fine.Kind) << input.U;
    EXPECT_LE(RelativeDifference(model.StoppingB, law), 1e-4) << "U " << input.U << ", Vo " << input.Vo;
    EXPECT_LE(RelativeDifference(fine.StoppingB, law), 1e-6) << "U " << input.U << ", Vo " << input.Vo;
  }
}

TEST(BorisCutoff, IsTheSameWhateverTheThreads) {
  const TSimInput input{0, 50, 10, 0.4};
  const TCutoff one = FindCutoffBy(input, {TMethod::Boris, Dt}, MaxPasses, 1, TPool::Process());
  for (const int jobs : {2, 3, 7, 15}) {
    const TCutoff many = FindCutoffBy(input, {TMethod::Boris, Dt}, MaxPasses, jobs, TPool::Process());
    EXPECT_EQ(one.StoppingB, many.StoppingB) << jobs;
    EXPECT_EQ(one.ReachingB, many.ReachingB) << jobs;
    EXPECT_EQ(one.Runs, many.Runs) << jobs;
  }
}

/// The energy-keeping search as plain steps, one run after another: B = 0,
/// doubling from the laws' cutoff (65 doublings at most), then bisection.
TCutoff PlainBorisCutoff(const TSimInput& input, double step, std::int64_t maxPasses) {
  TCutoff cutoff;
  auto reaches = [&](double B) {
    TSimInput at = input;
    at.B = B;
    ++cutoff.Runs;
    return RunBoris(at, step, maxPasses).End == TRunEnd::Anode;
  };
  cutoff.Kind = TCutoffKind::NeverReachesAnode;
  if (!reaches(0)) return cutoff;
  cutoff.Kind = TCutoffKind::ReachesAnodeAlways;
  double B = *ConservationCutoff(input);
  for (int doublings = 0; !cutoff.HasStoppingB; ++doublings, B *= 2) {
    if (doublings > 64 || B > std::numeric_limits<double>::max() / FieldFactor) return cutoff;
    (reaches(B) ? cutoff.ReachingB : cutoff.StoppingB) = B;
    cutoff.HasStoppingB = cutoff.StoppingB == B;
  }
  for (;;) {
    const double a = cutoff.ReachingB, b = cutoff.StoppingB, m = a + (b - a) / 2;
    if (!(b - a > CutoffRelativeWidth * b) || m == a || m == b) break;
    (reaches(m) ? cutoff.ReachingB : cutoff.StoppingB) = m;
  }
  cutoff.Kind = TCutoffKind::Found;
  return cutoff;
}

TEST(BorisCutoff, IsPlainDoublingThenBisectionWhereverTheEdgeLies) {
  // The doubling's first two runs and the bisection between them go at
  // once; each way the doubling may come out must give plain search's bits.
  struct TCase {
    const char* Name;
    TSimInput Input;
    double Step;
    std::int64_t MaxPasses;
  };
  const TCase cases[] = {
      {"the laws' B passes, twice it does not", {0, 50, 10, 0}, Dt, MaxPasses},
      {"the same, the laws' B on the edge", {0, 50, 10, 1.2}, Dt, MaxPasses},
      {"the laws' B does not pass within the bound", {0, 50, 10, 1.5707963}, Dt, 60'000},
      {"twice the laws' B passes too", {0, 50, 10, 0}, 0.07, MaxPasses},
      {"every doubling passes", {0, 50, 10, 0}, 0.1, MaxPasses},
      {"not even B = 0 passes", {0, 50, 10, 1.5707963}, Dt, 1000},
  };
  for (const TCase& c : cases) {
    const TCutoff plain = PlainBorisCutoff(c.Input, c.Step, c.MaxPasses);
    for (const int jobs : {1, 15}) {
      const TCutoff search = FindCutoffBy(c.Input, {TMethod::Boris, c.Step}, c.MaxPasses, jobs, TPool::Process());
      EXPECT_EQ(plain.Kind, search.Kind) << c.Name << ", jobs " << jobs;
      EXPECT_EQ(plain.ReachingB, search.ReachingB) << c.Name << ", jobs " << jobs;
      EXPECT_EQ(plain.StoppingB, search.StoppingB) << c.Name << ", jobs " << jobs;
      EXPECT_EQ(plain.Runs, search.Runs) << c.Name << ", jobs " << jobs;
    }
  }
}

TEST(DriftedCutoff, TheGrazingRunSaysSoWithTheEnergyKeepingCutoffBeside) {
  struct TCase {
    std::vector<std::string> Args;
    bool Drifted;
  };
  const TCase cases[] = {
      {{"--Angle", "1.515"}, true},         // found 0.04819 where the law says 0.04318
      {{"--U", "1e8", "--Vo", "0"}, true},  // "always", up to 9.27e20, where the law says 50.28
      {{"--Angle", "0"}, false},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args = {"cutoff", "--separator", ".", "--jobs", "4"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const nlohmann::json json = Json(args);
    EXPECT_EQ(c.Drifted, json["grazing_drifted"]) << c.Args[1];
    if (!c.Drifted) {
      EXPECT_TRUE(json["energy_keeping"].is_null());
      continue;
    }
    EXPECT_EQ("found", json["energy_keeping"]["result"]) << c.Args[1];
    // At U 1e8 the speed is 1.4e4: the model's step is coarse even for the Boris rotation.
    EXPECT_LE(std::fabs(json["energy_keeping"]["relative_difference"].get<double>()), 3e-3) << c.Args[1];
    EXPECT_NE(std::string::npos, Tool(args).find("the cutoff found is then the time step's, not the physics'"));
  }
}

// The Boris search started beside a drifting exact search, on threads of
// its own, finds what it finds made after it: the same report to the bit,
// whatever the threads; and a search that does not drift reports none.
TEST(DriftedCutoff, TheEnergyKeepingSearchBesideTheExactOneGivesItsOwnBits) {
  struct TCase {
    const char* Name;
    TSimInput Input;
    std::int64_t MaxPasses;
  };
  const TCase cases[] = {
      {"Angle 1.57, 3e5 passes", {0, 50, 10, 1.57}, 300000},
      {"defaults, no drift", {0, 50, 10, 0}, MaxPasses},
  };
  for (const TCase& c : cases) {
    TCutoffResult after = CutoffResultOf(c.Input, FindCutoffBy(c.Input, {}, c.MaxPasses, 1, TPool::Process()),
                                         ConservationCutoff(c.Input));
    JudgeCutoff(after, {}, c.MaxPasses, 1);
    for (int jobs : {1, 2, 8}) {
      const TCutoffResult beside = FindJudgedCutoff(c.Input, {}, c.MaxPasses, jobs, TPool::Process());
      EXPECT_EQ(CutoffJson(after), CutoffJson(beside)) << c.Name << ", jobs " << jobs;
      EXPECT_EQ(after.Drifted, beside.EnergyKeeping.has_value()) << c.Name << ", jobs " << jobs;
    }
  }
}

// What starts the Boris search beside: said once where the grazing run
// drifts, and never on a launch whose runs keep their energy.
TEST(DriftedCutoff, TheSearchSaysOnceThatItsGrazingRunIsLikelyToDrift) {
  struct TCase {
    const char* Name;
    TSimInput Input;
    std::int64_t MaxPasses;
    bool Drifts;
  };
  const TCase cases[] = {
      {"Angle 1.57, 3e5 passes", {0, 50, 10, 1.57}, 300000, true},
      {"defaults", {0, 50, 10, 0}, MaxPasses, false},
      {"U 100, Vo 5", {0, 100, 5, 0}, MaxPasses, false},
  };
  for (const TCase& c : cases) {
    for (int jobs : {1, 8}) {
      std::atomic<int> said{0};
      FindCutoff(c.Input, c.MaxPasses, jobs, TPool::Process(), nullptr, nullptr, [&] { ++said; });
      EXPECT_EQ(c.Drifts ? 1 : 0, said.load()) << c.Name << ", jobs " << jobs;
    }
  }
}

TEST(RetardingWindow, BothEdgesFoundAndTheUpperOneIsTheLaws) {
  // U < 0: B 0 turns the electron back; the field turns an inward launch so
  // that it reaches the anode from B_lo up to the cutoff.
  const TSimInput cases[] = {{0, -49, 10, -1.5}, {0, -198, 20, -1.4}, {0, -12.3, 5, -1.3}};
  for (const TSimInput& input : cases) {
    const double law = *ConservationCutoff(input), floor = *ConservationWindowFloor(input);
    ASSERT_GT(floor, 0) << input.U;
    const TCutoff cutoff = FindCutoffBy(input, {TMethod::Boris, Dt}, MaxPasses, 4, TPool::Process());
    ASSERT_EQ(TCutoffKind::Found, cutoff.Kind) << input.U;
    ASSERT_TRUE(cutoff.Window) << input.U;
    EXPECT_LE(RelativeDifference(cutoff.StoppingB, law), 1e-6) << input.U;
    // The laws' floor is a bound the electron may not reach; where it does, the edge lies on it.
    EXPECT_GE(cutoff.WindowFrom, floor * (1 - 1e-3)) << input.U;
    EXPECT_LT(cutoff.WindowFrom, cutoff.StoppingB) << input.U;
    EXPECT_EQ(TRunEnd::Cathode, cutoff.ZeroField) << input.U;
  }
  // The exact method finds the same window, within its step's error.
  const TSimInput issue{0, -49, 10, -1.5};
  const TCutoff exact = FindCutoffBy(issue, {}, MaxPasses, 4, TPool::Process());
  ASSERT_TRUE(exact.Window);
  EXPECT_LE(RelativeDifference(exact.StoppingB, *ConservationCutoff(issue)), 1e-3);
  EXPECT_LT(exact.WindowFrom, 0.008);  // the tool's own trace at B 0.008 passes the anode
}

TEST(RetardingWindow, NoCutoffOnlyIfNoBReachesAndThenItSaysWhatItTried) {
  // Ten passes reach nothing, so no B reaches the anode.
  const std::vector<std::string> args = {"cutoff", "--separator",  ".",  "--U",    "-49", "--Angle",
                                         "-1.5",   "--max-passes", "10", "--jobs", "2"};
  const std::string text = Tool(args);
  EXPECT_NE(std::string::npos, text.find("no cutoff: the electron reaches the anode at no B tried, B 0 and 47 values "
                                         "from 1.2120319736850137e-8 to 0.012120319736850137"))
      << text;
  const nlohmann::json json = Json(args);
  EXPECT_EQ("never_reaches_anode", json["result"]);
  EXPECT_EQ(47, json["scanned"]["count"]);
}

}  // namespace
