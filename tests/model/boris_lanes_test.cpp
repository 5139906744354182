// Boris runs advanced side by side in lanes give what RunBoris gives each
// alone, to the bit: final state, passes, how it ended, its error, and where
// a cancellation stops it.
#include "boris_lanes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "boris.h"
#include "boris_pass.h"
#include "errors.h"
#include "fp_control.h"

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Infinity = std::numeric_limits<double>::infinity();
const TSimInput Defaults{0.05, 50, 10, 0};
const TSimInput Tangential{0.05, 50, 10, 1.5707963};

struct TCase {
  TSimInput Input;
  std::int64_t MaxPasses = 60'000;
  double Step = Dt;
};

/// Runs of every kind: passing, returning, tangential to the bound, other
/// steps, the bound at and one short of a run's end, 0 and negative bounds,
/// failures in the set-up and in a pass, NaN, huge and infinite inputs.
std::vector<TCase> Cases() {
  const std::int64_t defaultPasses = RunBoris(Defaults, Dt).Passes;
  std::vector<TCase> cases = {
      {Defaults},
      {{0.05, 50, 10, 1.52}},         // back on the cathode after about 25,000 passes
      {{0.05, 50, 10, 3.14159}},      // launched inwards: back after one pass
      {Tangential, 300'000},          // the bound ends it
      {{0, 50, 10, 0}},               // no field
      {{0.05, 0, 0, 0}, 5000},        // at rest
      {Defaults, 60'000, Dt / 10},    // a finer step
      {Defaults, 60'000, 3 * Dt},     // a coarser one
      {Defaults, defaultPasses},      // the bound at the pass it ends in
      {Defaults, defaultPasses - 1},  // one short of it
      {Defaults, 0},
      {Defaults, -5},
      {{1e308, 50, 10, 0}},     // K overflows in the set-up
      {{1e200, 50, 10, 0}},     // the rotation's square does
      {{1e200, 50, 10, 0}, 0},  // and fails without a pass
      {{1e300, 50, 1e10, 0}},
      {{NaN, 50, 10, 0}},
      {{0.05, NaN, 10, 0}},
      {{0.05, 50, 10, NaN}},
      {{0.05, 1e308, 10, 0}},  // infinities, then a NaN, in pass one
      {{0.05, -1e308, 10, 0}},
      {{0.05, Infinity, 10, 0}},
      {{Infinity, 50, 10, 0}},
      {{0.05, 50, Infinity, 0}},
      {{0.05, 50, 1e200, 0}},
      {{0.05, 5e-324, 10, 0}},
      {{-0.05, 50, 10, -1.5}},
  };
  std::mt19937_64 random(29);
  std::uniform_real_distribution<double> B(-0.2, 0.2), U(-100, 100), Vo(-20, 20), Angle(-7, 7);
  for (int i = 0; i < 40; ++i) cases.push_back({{B(random), U(random), Vo(random), Angle(random)}, 20'000});
  return cases;
}

/// What RunBoris gives, as the lanes hand it on.
TLaneResult Alone(const TCase& c, const std::atomic<bool>* cancel = nullptr) {
  TLaneResult result;
  try {
    result.Run = RunBoris(c.Input, c.Step, TPositionCallback{}, c.MaxPasses, cancel);
  } catch (const EMathError& error) {
    result.Error = error.Message();
  }
  return result;
}

/// Hands out the cases in order, each with `cancel`, and keeps each result
/// by its case; once `cancelAfter` results are in, it sets `cancel`.
class TCaseFeed : public TLaneFeed {
 public:
  TCaseFeed(const std::vector<TCase>& cases, std::atomic<bool>* cancel = nullptr, std::size_t cancelAfter = 0)
      : cases_(cases), cancel_(cancel), cancelAfter_(cancelAfter), results(cases.size()) {}
  bool Take(TLaneJob& job, int /*running*/) override {
    if (next_ == cases_.size()) return false;
    job = TLaneJob{};
    job.Input = cases_[next_].Input;
    job.MaxPasses = cases_[next_].MaxPasses;
    job.Index = std::int64_t(next_);
    job.Cancel = cancel_;
    job.Method = {TMethod::Boris, cases_[next_].Step};
    ++next_;
    return true;
  }
  void Give(const TLaneJob& job, const TLaneResult& result) override {
    results[std::size_t(job.Index)].push_back(result);
    if (cancel_ && ++given_ == cancelAfter_) *cancel_ = true;
  }

 private:
  const std::vector<TCase>& cases_;
  std::atomic<bool>* cancel_;
  std::size_t cancelAfter_, next_ = 0, given_ = 0;

 public:
  std::vector<std::vector<TLaneResult>> results;
};

bool SameBits(const TElectronState& a, const TElectronState& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSame(const TLaneResult& expected, const TLaneResult& lanes, const std::string& where) {
  EXPECT_EQ(expected.Error, lanes.Error) << where;
  if (!expected.Error.empty()) return;
  EXPECT_EQ(expected.Run.Passes, lanes.Run.Passes) << where;
  EXPECT_EQ(expected.Run.End, lanes.Run.End) << where;
  EXPECT_TRUE(SameBits(expected.Run.State, lanes.Run.State)) << where;
}

TEST(BorisLanes, GiveTheBitsOfEachRunAlone) {
  const std::vector<TCase> cases = Cases();
  std::vector<TLaneResult> alone;
  for (const TCase& c : cases) alone.push_back(Alone(c));
  for (int width = 1; width <= MaxBorisLanes; ++width) {
    TCaseFeed feed(cases);
    // Started on a thread at 53 bits, as a new thread on Windows starts.
    std::thread([&] {
      SetUnitControlWord(0x027F);
      RunBorisLanes(feed, width);
      EXPECT_EQ(0x027F, UnitControlWord()) << "the caller's precision comes back";
    }).join();
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const std::string where = "case " + std::to_string(i) + " in " + std::to_string(width) + " lanes";
      ASSERT_EQ(1u, feed.results[i].size()) << where;
      ExpectSame(alone[i], feed.results[i].front(), where);
      EXPECT_FALSE(feed.results[i].front().Cancelled) << where;
    }
  }
}

// The unit's flags are shared: a run failing in its first pass (the drift
// overflows at so long a step) beside runs that end in the same pass or go
// on leaves each of them its own outcome.
TEST(BorisLanes, AFailureBesideOtherRunsIsTheFailingRunsAlone) {
  const double longStep = 1e10;
  const std::vector<TCase> cases = {{{0.05, 50, 1e300, 0}, 100, longStep},
                                    {{0.05, 50, 10, 3.14159}, 100, longStep},
                                    {Tangential, 100'000},
                                    {{0.05, 50, -1e300, 0}, 100, longStep}};
  TCaseFeed feed(cases);
  RunBorisLanes(feed, 4);
  for (std::size_t i = 0; i < cases.size(); ++i) ExpectSame(Alone(cases[i]), feed.results[i].at(0), std::to_string(i));
  EXPECT_EQ("Floating point overflow", feed.results[0].at(0).Error);
  EXPECT_EQ("", feed.results[1].at(0).Error);
  EXPECT_EQ(TRunEnd::Limit, feed.results[2].at(0).Run.End);
}

TEST(BorisLanes, ACancelledRunStopsAtThePassItWouldAlone) {
  // The first run is back on the cathode after about 25,000 passes; its
  // result sets the flag the others look at every PassesPerCancelCheck passes.
  const std::vector<TCase> cases = {
      {{0.05, 50, 10, 1.52}}, {Tangential, MaxPasses}, {{0.05, 0, 0, 0}, MaxPasses}, {Tangential, MaxPasses, Dt / 2}};
  const std::int64_t returnsAfter = Alone(cases[0]).Run.Passes;
  std::atomic<bool> cancel{false};
  TCaseFeed feed(cases, &cancel, 1);
  RunBorisLanes(feed, 4);
  EXPECT_FALSE(feed.results[0].at(0).Cancelled);
  for (std::size_t i = 1; i < cases.size(); ++i) {
    // Alone, the flag turns true in the same pass.
    std::atomic<bool> aloneCancel{false};
    std::int64_t passes = 0;
    auto count = [&](double, double) { aloneCancel = ++passes > returnsAfter; };
    TLaneResult alone;
    alone.Run = RunBoris(cases[i].Input, cases[i].Step, TPositionCallback::From(count), MaxPasses, &aloneCancel);
    const TLaneResult& lanes = feed.results[i].at(0);
    EXPECT_TRUE(lanes.Cancelled) << i;
    EXPECT_EQ(0, lanes.Run.Passes % boris_pass::PassesPerCancelCheck) << i;
    ExpectSame(alone, lanes, "case " + std::to_string(i));
  }
}

TEST(BorisLanes, ARunCancelledBeforeItStartsMakesNoPass) {
  const std::vector<TCase> cases = {{Tangential, MaxPasses}, {Defaults}, {{NaN, 50, 10, 0}}, {Defaults, 0}};
  std::atomic<bool> cancel{true};
  for (int width : {1, 3}) {
    TCaseFeed feed(cases, &cancel);
    RunBorisLanes(feed, width);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const std::string where = "case " + std::to_string(i) + " in " + std::to_string(width) + " lanes";
      ExpectSame(Alone(cases[i], &cancel), feed.results[i].at(0), where);
      EXPECT_EQ(i < 2, feed.results[i].at(0).Cancelled) << where;
    }
  }
}

}  // namespace
