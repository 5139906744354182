// Runs advanced side by side in lanes give what each gives alone, to the bit:
// final state, passes, how it ended, its error and every plotted position.
#include "lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "errors.h"
#include "fp_control.h"

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Infinity = std::numeric_limits<double>::infinity();

struct TCase {
  TSimInput Input;
  std::int64_t MaxPasses = 200'000;
};

/// Inputs of every kind of run: ordinary ones of unequal lengths, ones the
/// bound ends (before they would end by themselves, at rest, at 0 or a
/// negative bound), ones that fail at a store or in the set-up, NaN, huge
/// and infinite inputs, angles the unit cannot reduce.
std::vector<TCase> Cases() {
  std::vector<TCase> cases = {
      {{0.05, 50, 10, 0}},
      {{0.1, 50, 10, 0}},
      {{0, 50, 10, 0}},
      {{0.05, 50, 0, 0}},
      {{0.05, 50, 10, 90}},                  // back on the cathode after one pass
      {{0.05, 50, -10, 0}},                  // launched inwards
      {{0.05, 50, 10, 1.5707963}, 300'000},  // near-tangential: the bound ends it
      {{0.05, 0, 0, 0}, 5000},               // at rest
      {{0.05, 50, 10, 0}, 9864},             // the bound at the pass it ends in
      {{0.05, 50, 10, 0}, 9863},             // one short of it
      {{0.05, 50, 10, 0}, 0},
      {{0.05, 50, 10, 0}, -5},
      {{1e306, 50, 10, 0}},                // K overflows in the set-up
      {{1e300, 50, 1e10, 0}},              // the acceleration overflows in pass one
      {{1e308 / FieldFactor, 1e6, 0, 0}},  // in pass two
      {{Infinity, 50, 10, 0}},             // infinite field times zero speed
      {{0.05, NaN, 10, 0}},
      {{NaN, 50, 10, 0}},
      {{0.05, 50, 10, NaN}},
      {{0.05, Infinity, 10, 0}},
      {{0.05, 50, Infinity, 0}},
      {{0.05, 1e308, 10, 0}},
      {{0.05, -1e308, 10, 0}},
      {{0.05, 50, 1e200, 0}},
      {{1e300, 0, 1e150, 0}},
      {{0.05, 50, 10, 1e300}},  // beyond 2^63: at rest
      {{0.05, 50, 1e-300, 1e-300}},
      {{-0.05, 50, 10, -1.5}},
      {{0.05, 5e-324, 10, 0}},
  };
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> B(-0.2, 0.2), U(-100, 100), Vo(-20, 20), Angle(-7, 7);
  for (int i = 0; i < 60; ++i) cases.push_back({{B(random), U(random), Vo(random), Angle(random)}, 50'000});
  return cases;
}

using TPositions = std::map<std::pair<double, double>, int>;

struct TAlone {
  TLaneResult Result;
  TPositions Positions;
};

TAlone RunAlone(const TCase& c) {
  TAlone alone;
  auto record = [&](double X, double Y) { ++alone.Positions[{X, Y}]; };
  try {
    alone.Result.Run = RunTrajectory(c.Input, TPositionCallback::From(record), c.MaxPasses);
  } catch (const EMathError& error) {
    alone.Result.Error = error.Message();
    for (const auto& [position, count] : alone.Positions) alone.Result.Run.Passes += count;
  }
  return alone;
}

/// Hands out the cases in order, keeps each result by its case.
class TCaseFeed : public TLaneFeed {
 public:
  explicit TCaseFeed(const std::vector<TCase>& cases) : cases_(cases), results(cases.size()) {}
  bool Take(TLaneJob& job, int /*running*/) override {
    if (next_ == cases_.size()) return false;
    job = TLaneJob{};
    job.Input = cases_[next_].Input;
    job.MaxPasses = cases_[next_].MaxPasses;
    job.Index = std::int64_t(next_);
    ++next_;
    return true;
  }
  void Give(const TLaneJob& job, const TLaneResult& result) override {
    results[std::size_t(job.Index)].push_back(result);
  }

 private:
  const std::vector<TCase>& cases_;
  std::size_t next_ = 0;

 public:
  std::vector<std::vector<TLaneResult>> results;
};

bool SameBits(const TElectronState& a, const TElectronState& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Lanes, GiveTheBitsOfEachRunAlone) {
  const std::vector<TCase> cases = Cases();
  std::vector<TAlone> alone;
  TPositions allAlone;
  for (const TCase& c : cases) {
    alone.push_back(RunAlone(c));
    for (const auto& [position, count] : alone.back().Positions) allAlone[position] += count;
  }
  for (int width = 1; width <= MaxLanes; ++width) {
    TCaseFeed feed(cases);
    TPositions plotted;
    auto record = [&](double X, double Y) { ++plotted[{X, Y}]; };
    // Started on a thread at 53 bits, as a new thread on Windows starts.
    std::thread([&] {
      SetUnitControlWord(0x027F);
      RunLanes(feed, width, TPositionCallback::From(record));
      EXPECT_EQ(0x027F, UnitControlWord()) << "the caller's precision comes back";
    }).join();
    for (std::size_t i = 0; i < cases.size(); ++i) {
      ASSERT_EQ(1u, feed.results[i].size()) << "case " << i << " in " << width << " lanes";
      const TLaneResult& lanes = feed.results[i].front();
      const TLaneResult& expected = alone[i].Result;
      EXPECT_EQ(expected.Error, lanes.Error) << "case " << i << " in " << width << " lanes";
      EXPECT_EQ(expected.Run.Passes, lanes.Run.Passes) << "case " << i << " in " << width << " lanes";
      EXPECT_FALSE(lanes.Cancelled);
      if (!expected.Error.empty()) continue;
      EXPECT_EQ(expected.Run.End, lanes.Run.End) << "case " << i << " in " << width << " lanes";
      EXPECT_TRUE(SameBits(expected.Run.State, lanes.Run.State)) << "case " << i << " in " << width << " lanes";
      // The start a lane hands on stands in for StartState in the energy's change.
      if (lanes.Start) {
        EXPECT_TRUE(SameBits(StartState(cases[i].Input), *lanes.Start)) << "case " << i << " in " << width << " lanes";
      }
    }
    EXPECT_TRUE(allAlone == plotted) << "every position of every run, once, in " << width << " lanes";
  }
}

// The flags a lane's failing pass raises are shared: the runs ending in the
// same pass beside it keep their own outcome, the one that failed its error.
TEST(Lanes, AFailureBesideRunsEndingInTheSamePassIsTheFailingRunsAlone) {
  // Pass one: the first overflows, the second is back on the cathode.
  const std::vector<TCase> cases = {
      {{1e300, 50, 1e10, 0}}, {{0.05, 50, 10, 90}}, {{1e300, 50, 1e10, 0}}, {{0.05, 50, 10, 90}}};
  TCaseFeed feed(cases);
  RunLanes(feed, 4);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TLaneResult& result = feed.results[i].at(0);
    EXPECT_EQ(1, result.Run.Passes) << i;
    EXPECT_EQ(i % 2 == 0 ? "Floating point overflow" : "", result.Error) << i;
  }
}

/// Cases whose Cancel is set once `after` results have come back.
class TCancellingFeed : public TCaseFeed {
 public:
  TCancellingFeed(const std::vector<TCase>& cases, std::size_t after) : TCaseFeed(cases), after_(after) {}
  bool Take(TLaneJob& job, int running) override {
    if (!TCaseFeed::Take(job, running)) return false;
    job.Cancel = &cancel_;
    return true;
  }
  void Give(const TLaneJob& job, const TLaneResult& result) override {
    TCaseFeed::Give(job, result);
    if (++given_ == after_) cancel_ = true;
  }

 private:
  std::atomic<bool> cancel_{false};
  std::size_t after_, given_ = 0;
};

TEST(Lanes, DropCancelledRunsWithinAFewThousandPasses) {
  // One short run, then runs only the bound would end.
  std::vector<TCase> cases = {{{0.05, 50, 10, 90}}};
  for (int i = 0; i < 6; ++i) cases.push_back({{0.05, 0, 0, 0}, MaxPasses});
  for (int width : {1, 2, 4}) {
    TCancellingFeed feed(cases, 1);
    RunLanes(feed, width);
    EXPECT_FALSE(feed.results[0].at(0).Cancelled);
    for (std::size_t i = 1; i < cases.size(); ++i) EXPECT_TRUE(feed.results[i].at(0).Cancelled) << i;
  }
}

/// Records, at each look between groups, the progress stored for each case.
class TProgressFeed : public TCaseFeed {
 public:
  explicit TProgressFeed(const std::vector<TCase>& cases)
      : TCaseFeed(cases), progress_(cases.size()), seen(cases.size()) {}
  bool Take(TLaneJob& job, int running) override {
    if (!TCaseFeed::Take(job, running)) return false;
    job.Progress = &progress_[std::size_t(job.Index)];
    return true;
  }
  void Progressed() override {
    for (std::size_t i = 0; i < progress_.size(); ++i) {
      const std::int64_t done = progress_[i].load();
      if (done > 0 && (seen[i].empty() || seen[i].back() != done)) seen[i].push_back(done);
    }
  }

 private:
  std::vector<std::atomic<std::int64_t>> progress_;

 public:
  std::vector<std::vector<std::int64_t>> seen;
};

TEST(Lanes, StoreEachRunsProgressBetweenGroupsOfPasses) {
  // A run of a few tens of thousands of passes, one the bound ends, one of a single pass.
  const std::vector<TCase> cases = {{{0.05, 50, 10, 0}}, {{0.05, 0, 0, 0}, 3 * PassesPerCheck + 5}, {{0, -50, 0, 0}}};
  for (int width : {1, 3}) {
    TProgressFeed feed(cases);
    RunLanes(feed, width);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const std::int64_t passes = feed.results[i].at(0).Run.Passes;
      const std::vector<std::int64_t>& seen = feed.seen[i];
      EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << i << " on " << width;
      if (passes <= PassesPerCheck) {
        EXPECT_TRUE(seen.empty()) << i << " on " << width;
        continue;
      }
      ASSERT_FALSE(seen.empty()) << i << " on " << width;
      EXPECT_LT(seen.back(), passes) << i << " on " << width;
      EXPECT_LE(passes - seen.back(), PassesPerCheck) << i << " on " << width;
      EXPECT_GE(std::int64_t(seen.size()), (passes - 1) / PassesPerCheck) << i << " on " << width;
    }
  }
}

}  // namespace
