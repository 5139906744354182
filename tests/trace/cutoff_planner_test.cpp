// The planner on made-up runs, with no threads: lanes simulated a tick at a
// time, each run taking the passes a table gives it. Whatever the lanes and
// the durations, the bisection finds what it finds alone; the plan stays
// within its slots, and what it keeps below the root stays small.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "cutoff_planner.h"

namespace {

/// A made-up cutoff and how long each run takes, in passes.
struct TMadeUpRuns {
  const char* Name;
  double Cutoff;
  std::function<std::int64_t(double B)> Passes;
};

const TMadeUpRuns Runs[] = {
    {"all alike", 0.05, [](double) { return std::int64_t(30000); }},
    // As near the tangent: runs that stop end at once, runs that pass the anode go long.
    {"stopping at once", 0.05, [](double B) { return B < 0.05 ? std::int64_t(300000) : std::int64_t(1); }},
    // Ever longer near the cutoff, as grazing runs are.
    {"longest near the cutoff", 0.05, [](double B) { return std::int64_t(2000 + 1e-3 / (1e-9 + std::abs(B - 0.05))); }},
    {"uneven", 0.0503, [](double B) { return std::int64_t(1000 + std::int64_t(B * 1e9) % 50000); }},
};

struct TLane {
  int Candidate = -1;
  std::int64_t Done = 0;
};

/// What a simulated search saw.
struct TSimulated {
  TCutoff Cutoff;
  int Steps = 0, Started = 0;
  int MostQueued = 0;
  int Ticks = 0;                ///< until the search was over: its time, in the lanes' checks
  int MadeBeforeFirstStep = 0;  ///< candidates made before the bisection's first answer came
  bool TreeWithinBound = true;
};

/// The live candidates below the root and the depth of their tree.
void LiveTree(const TCutoffPlanner& planner, int at, int depth, int& size, int& deepest) {
  if (at < 0 || planner.Candidate(at).State == TRunState::RuledOut) return;
  ++size;
  deepest = std::max(deepest, depth);
  LiveTree(planner, planner.Follower(at, true), depth + 1, size, deepest);
  LiveTree(planner, planner.Follower(at, false), depth + 1, size, deepest);
}

/// The planner driving `lanes` simulated lanes that each advance
/// PassesPerCheck passes a tick and look at their stop flag between ticks.
TSimulated Simulate(const TMadeUpRuns& runs, int lanes, double guess, int mostCandidates = MostCandidates,
                    TCutoffPlanner::TEstimateOf estimate = {}) {
  TCutoffPlanner planner(guess, guess, lanes, mostCandidates, std::move(estimate));
  std::vector<TLane> inLanes(static_cast<std::size_t>(lanes));
  auto progress = [&](int at) {
    for (const TLane& lane : inLanes)
      if (lane.Candidate == at) return lane.Done;
    return std::int64_t(0);
  };
  TSimulated seen;
  planner.Plan(progress);
  for (int tick = 0; !planner.Over() && tick < 1000000; ++tick) {
    seen.Ticks = tick + 1;
    for (TLane& lane : inLanes) {
      if (lane.Candidate < 0) {
        if (const std::optional<int> at = planner.Start()) lane = {*at, 0}, ++seen.Started;
        continue;
      }
      if (planner.StopWanted(lane.Candidate)) {
        planner.Stopped(std::exchange(lane.Candidate, -1));
        planner.Plan(progress);
        continue;
      }
      const double B = planner.Candidate(lane.Candidate).B;
      lane.Done += PassesPerCheck;
      if (lane.Done < runs.Passes(B)) continue;
      TRunAnswer answer = TRunAnswer::Assumed(B < runs.Cutoff);
      answer.Run.Passes = runs.Passes(B);
      planner.Finished(std::exchange(lane.Candidate, -1), answer);
      planner.Plan(progress);
      if (planner.Steps() == 0) seen.MadeBeforeFirstStep = std::max(seen.MadeBeforeFirstStep, planner.Made());
      int size = 0, deepest = 0;
      LiveTree(planner, planner.Root(), 1, size, deepest);
      if (size > 2 * lanes * deepest) seen.TreeWithinBound = false;
    }
    planner.Plan(progress);
    planner.TakeStopChanges();
  }
  seen.Cutoff = planner.Search().Cutoff();
  seen.Steps = planner.Steps();
  return seen;
}

/// The bisection alone on the same made-up answers.
TSimulated Alone(const TMadeUpRuns& runs, double guess) {
  TBisection search(guess);
  TSimulated alone;
  while (const std::optional<double> B = search.Next()) {
    TRunAnswer answer = TRunAnswer::Assumed(*B < runs.Cutoff);
    answer.Run.Passes = runs.Passes(*B);
    search.Take(*B, answer);
    ++alone.Steps;
  }
  alone.Cutoff = search.Cutoff();
  return alone;
}

TEST(CutoffPlanner, FindsWhatTheBisectionFindsAloneWhateverTheLanesAndDurations) {
  for (const TMadeUpRuns& runs : Runs) {
    for (double guess : {0.05, 0.0502, 0.03}) {
      const TSimulated alone = Alone(runs, guess);
      for (int lanes : {1, 2, 3, 8, 30}) {
        SCOPED_TRACE(std::string(runs.Name) + ", guess " + std::to_string(guess) + ", lanes " + std::to_string(lanes));
        const TSimulated planned = Simulate(runs, lanes, guess);
        EXPECT_EQ(alone.Cutoff.Kind, planned.Cutoff.Kind);
        EXPECT_EQ(alone.Cutoff.ReachingB, planned.Cutoff.ReachingB);
        EXPECT_EQ(alone.Cutoff.StoppingB, planned.Cutoff.StoppingB);
        EXPECT_EQ(alone.Cutoff.ReachingRun.Passes, planned.Cutoff.ReachingRun.Passes);
        EXPECT_EQ(alone.Steps, planned.Steps);
        EXPECT_TRUE(planned.TreeWithinBound) << "the live tree below the root outgrew 2 x slots x its depth";
      }
    }
  }
}

// The bisection's own run slow to come back while those below it answer at
// once (a pass bound of 0, a thread the system set aside): each answer
// leads to more candidates, which without a bound grow far past a small
// share (the plan's least chance keeps them to the likely answers' chains,
// so the share here is small and the lanes many). Within the bound the
// search still finds what the bisection finds alone.
TEST(CutoffPlanner, MakesNoMoreCandidatesThanItsShareWhileItsOwnRunIsSlow) {
  // Every B passes the anode, so the doubling goes on to the largest double
  // and each B below the first run's branches into a bisection of its own.
  const TMadeUpRuns slowFirst = {"the first run slow, the others at once", std::numeric_limits<double>::infinity(),
                                 [](double B) { return B == 0 ? std::int64_t(2000) * PassesPerCheck : 1; }};
  constexpr int Share = 16, Lanes = 30;
  const TSimulated alone = Alone(slowFirst, 0.05);
  const TSimulated unbounded = Simulate(slowFirst, Lanes, 0.05, 1 << 30);
  ASSERT_GT(unbounded.MadeBeforeFirstStep, 4 * Share) << "the made-up runs do not show the growth";
  const TSimulated bounded = Simulate(slowFirst, Lanes, 0.05, Share);
  // The share, and the first run's two followers.
  EXPECT_LE(bounded.MadeBeforeFirstStep, Share + 2);
  EXPECT_EQ(alone.Cutoff.Kind, bounded.Cutoff.Kind);
  EXPECT_EQ(alone.Cutoff.ReachingB, bounded.Cutoff.ReachingB);
  EXPECT_EQ(alone.Cutoff.StoppingB, bounded.Cutoff.StoppingB);
  EXPECT_EQ(alone.Steps, bounded.Steps);
}

/// Ranges a run that passed the anode might tell, for the made-up cutoff `at`.
struct TMadeUpEstimate {
  const char* Name;
  std::function<std::optional<TCutoffRange>(double at)> Range;
};

const TMadeUpEstimate Estimates[] = {
    {"close about it",
     [](double at) {
       return TCutoffRange{at * (1 - 1e-8), at * (1 + 2e-8)};
     }},
    {"narrow but off",
     [](double at) {
       return TCutoffRange{at * (1 + 1e-3), at * (1 + 1e-3 + 1e-9)};
     }},
    {"far below",
     [](double at) {
       return TCutoffRange{at / 4, at / 3};
     }},
    {"a point",
     [](double at) {
       return TCutoffRange{at, at};
     }},
    {"none", [](double) { return std::optional<TCutoffRange>(); }},
};

// What the runs that passed the anode tell only decides which runs go
// ahead: right, wrong or missing, the search finds what the bisection does.
TEST(CutoffPlanner, FindsWhatTheBisectionFindsAloneWhateverTheEstimate) {
  for (const TMadeUpEstimate& estimate : Estimates) {
    for (const TMadeUpRuns& runs : Runs) {
      const TSimulated alone = Alone(runs, 0.0502);
      for (int lanes : {2, 16}) {
        SCOPED_TRACE(std::string(estimate.Name) + ", " + runs.Name + ", lanes " + std::to_string(lanes));
        const TSimulated planned = Simulate(runs, lanes, 0.0502, MostCandidates,
                                            [&](double, const TRunResult&) { return estimate.Range(runs.Cutoff); });
        EXPECT_EQ(alone.Cutoff.Kind, planned.Cutoff.Kind);
        EXPECT_EQ(alone.Cutoff.ReachingB, planned.Cutoff.ReachingB);
        EXPECT_EQ(alone.Cutoff.StoppingB, planned.Cutoff.StoppingB);
        EXPECT_EQ(alone.Steps, planned.Steps);
      }
    }
  }
}

// A range close about the cutoff makes the bisection's later steps plain,
// so fewer runs go ahead beside its path than on the formula's guess alone.
TEST(CutoffPlanner, StartsFewerRunsWithAnEstimateCloseAboutTheCutoff) {
  const TMadeUpRuns& runs = Runs[0];
  const auto close = [&](double, const TRunResult&) { return Estimates[0].Range(runs.Cutoff); };
  const TSimulated guessed = Simulate(runs, 16, 0.0502), estimated = Simulate(runs, 16, 0.0502, MostCandidates, close);
  EXPECT_EQ(guessed.Steps, estimated.Steps);
  EXPECT_LT(estimated.Started, guessed.Started * 2 / 3);
}

// Near a tangent the laws' cutoff lies far below the fixed step's: the
// runs up to it pass the anode soon, those beyond it but below the cutoff
// go long, and those above end at once. The runs' lengths must then
// outweigh the guess, and runs an early plan started on a branch found
// unlikely since must give their lanes back, or the path's long runs come
// one after another.
TEST(CutoffPlanner, GoesByTheRunsLengthsWhereTheGuessIsFarOff) {
  constexpr double Cutoff = 0.05, Laws = 0.6 * Cutoff;
  constexpr std::int64_t Long = 1000 * PassesPerCheck;
  const TMadeUpRuns tangent = {"as at a tangent", Cutoff, [](double B) {
                                 return B <= Laws ? 4 * PassesPerCheck : B < Cutoff ? Long : std::int64_t(1);
                               }};
  const int alone = Alone(tangent, Laws).Steps;
  for (int lanes : {16, 30}) {
    const TSimulated planned = Simulate(tangent, lanes, Laws);
    EXPECT_EQ(alone, planned.Steps);
    EXPECT_LT(planned.Ticks, 2 * Long / PassesPerCheck)
        << lanes << " lanes: the path's long runs went one after another";
  }
}

// A run an early plan started keeps its lane past its young passes while
// it is still fairly likely to be wanted, and gives it up, however far it
// got, once the answers and the runs' lengths make it all but unwanted.
TEST(CutoffPlanner, WithdrawsAnOldRunOnceItIsAllButUnwanted) {
  TCutoffPlanner planner(0.05, 0.05, 3);
  std::int64_t going = 0;
  const auto progress = [&](int) { return going; };
  planner.Plan(progress);
  const int zero = *planner.Start(), guess = *planner.Start(), doubled = *planner.Start();
  ASSERT_EQ(0.1, planner.Candidate(doubled).B) << "the guess doubled, wanted if the guess passes the anode";
  TRunAnswer reached = TRunAnswer::Assumed(true);
  reached.Run.Passes = 10 * YoungPasses;
  planner.Finished(zero, reached);
  going = YoungPasses;
  planner.Plan(progress);
  EXPECT_FALSE(planner.StopWanted(doubled)) << "past its young passes and still an even chance";
  EXPECT_FALSE(planner.StopWanted(guess));
  // The guess's run going on a hundred times longer than the one that
  // passed the anode: it is all but sure to stop short of it.
  going = 1000 * YoungPasses;
  planner.Plan(progress);
  EXPECT_TRUE(planner.StopWanted(doubled));
  EXPECT_FALSE(planner.StopWanted(guess));
}

TEST(CutoffPlanner, OnOneSlotRunsOnlyTheBisectionsPath) {
  for (const TMadeUpRuns& runs : Runs) {
    const TSimulated planned = Simulate(runs, 1, 0.05);
    EXPECT_EQ(planned.Steps, planned.Started) << runs.Name;
  }
}

TEST(CutoffPlanner, QueuesNoMoreThanItsSlotsLikeliestFirst) {
  TCutoffPlanner planner(0.05, 0.05, 4);
  const auto none = [](int) { return std::int64_t(0); };
  EXPECT_EQ(4, planner.Plan(none));
  // B = 0 is all but sure to pass the anode: it, then the guess, then the guess's two followers.
  std::vector<double> started;
  while (const std::optional<int> at = planner.Start()) started.push_back(planner.Candidate(*at).B);
  ASSERT_EQ(4u, started.size());
  EXPECT_EQ(0.0, started[0]);
  EXPECT_EQ(0.05, started[1]);
  EXPECT_EQ(0, planner.Plan(none)) << "all four in lanes: nothing new to queue";
  EXPECT_FALSE(planner.Start());
}

// Searches side by side hand each other lanes as they end: a plan keeps
// to the share it was last given, both when it shrinks and when it grows.
TEST(CutoffPlanner, QueuesWithinTheShareOfSlotsItWasLastGiven) {
  TCutoffPlanner planner(0.05, 0.05, 8);
  const auto none = [](int) { return std::int64_t(0); };
  planner.ShareSlots(1);
  EXPECT_EQ(1, planner.Plan(none));
  EXPECT_EQ(0.0, planner.Candidate(*planner.Start()).B) << "the bisection's own B first";
  EXPECT_FALSE(planner.Start());
  planner.ShareSlots(3);
  EXPECT_EQ(2, planner.Plan(none)) << "the one in a lane counts against the share";
  int started = 0;
  while (planner.Start()) ++started;
  EXPECT_EQ(2, started);
}

TEST(CutoffPlanner, WithdrawsAYoungRunLeftOutAndTakesItBackWhenWantedAgain) {
  TCutoffPlanner planner(0.05, 0.05, 2);
  std::int64_t done = 0;
  const auto progress = [&](int) { return done; };
  planner.Plan(progress);
  const int zero = *planner.Start();
  planner.Plan(progress);
  const int guess = *planner.Start();
  // B = 0 stops short of the anode against all odds: the guess's run is ruled out.
  planner.Finished(zero, TRunAnswer::Assumed(false));
  EXPECT_TRUE(planner.Over());
  EXPECT_TRUE(planner.StopWanted(guess));
  EXPECT_EQ(TCutoffKind::NeverReachesAnode, planner.Search().Cutoff().Kind);
}

}  // namespace
