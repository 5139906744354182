// The cutoff found by runs of any method, one bisection step's runs at once
// on the pool: the energy-keeping method's cutoff, and the edges of a window
// of reaching B under a retarding field, which the exact method's speculative
// search (cutoff_search.cpp) does not look for.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cutoff.h"
#include "lanes.h"
#include "method.h"

/// How a run at one B ended, or the error that ended it.
struct TProbeResult {
  TRunEnd End = TRunEnd::Limit;
  std::int64_t Passes = 0;
  std::string Error;  ///< the arithmetic error's display text, empty when none
  bool Reaches() const { return Error.empty() && End == TRunEnd::Anode; }
};

/// Runs `input` at given B by one method, on up to `jobs` threads of the
/// process's pool, and counts the runs. Once `cancel` turns true the runs
/// going end soon, none starts, and the searches below stop with what they
/// have (the Python module's Ctrl+C).
class TProber {
 public:
  TProber(const TSimInput& input, const TMethodChoice& method, std::int64_t maxPasses, int jobs,
          const std::atomic<bool>* cancel = nullptr, TPool& pool = TPool::Process())
      : input_(input), method_(method), maxPasses_(maxPasses), jobs_(jobs), cancel_(cancel), pool_(pool) {}

  /// The runs at each of `fields`, at once; the results in their order.
  /// The caller counts what it reads (Read).
  std::vector<TProbeResult> Probe(const std::vector<double>& fields);
  /// One run at B; a run whose `stop` turns true ends soon (by the Boris
  /// rotation: the exact method's run goes to its end).
  TProbeResult RunAt(double B, const std::atomic<bool>* stop) const;
  /// The run at B for lanes (its Index left to the feed), ending soon once
  /// `stop` turns true, and how it ended as RunAt says it.
  TLaneJob JobAt(double B, const std::atomic<bool>* stop) const;
  static TProbeResult ResultOf(const TLaneResult& result);
  /// Runs `feed`'s jobs on the calling thread, as many at once as the
  /// method's lanes take.
  void RunInLanes(TLaneFeed& feed) const;
  TProbeResult Probe(double B) {
    Read(1);
    return Probe(std::vector<double>{B}).front();
  }

  /// Bisects between `inside` and `outside`, whose runs reach and do not
  /// reach the anode or the other way round, until the two are
  /// CutoffRelativeWidth apart (of the larger): the bracket's two ends, as
  /// plain bisection would leave them, the levels below made ahead on the
  /// threads as they come free, along the path that `guess` at the edge
  /// predicts where there is one.
  /// A failing run stops it: `failure` then holds the B and its result.
  struct TBracket {
    double Inside, Outside;
    bool Failed = false;
    double FailsAt = 0;
    std::string Error;
  };
  TBracket Bisect(double inside, double outside, bool insideReaches, std::optional<double> guess = std::nullopt);

  /// The doubling's first two runs, at `low` and 2 low, made at once with
  /// the bisection between them made ahead, as if `low` passed the anode and
  /// 2 low did not: the doubling's answers in order, up to the first that
  /// stops it (or fails, or is missing once cancelled), and the bisection's
  /// bracket when they came out so. The caller reads the answers (Read).
  struct TFirstDoubling {
    std::vector<TProbeResult> Answers;
    std::optional<TBracket> Bracket;
  };
  TFirstDoubling DoubleOnceAndBisect(double low, std::optional<double> guess);

  /// Steps of the search: the runs one after another would have made (as
  /// the exact search counts them), whatever ran ahead on other threads.
  int Runs() const { return runs_; }
  /// Counts `steps` more runs the search read the answers of.
  void Read(int steps) { runs_ += steps; }
  int Jobs() const { return jobs_; }
  TPool& Pool() const { return pool_; }
  bool Cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

 private:
  TSimInput input_;
  TMethodChoice method_;
  std::int64_t maxPasses_;
  int jobs_;
  const std::atomic<bool>* cancel_;
  TPool& pool_;
  int runs_ = 0;
};

/// Doubles `guess` until a run does not pass the anode, as many doublings
/// a round as there are threads; into `cutoff` the largest B that passes
/// (kept when none does) and the first that does not (HasStoppingB), or the
/// failing run (RunFails). False when no B up to the largest field stops it.
/// `doublings`: those made before `guess`, which count towards the limit.
bool Doubling(TProber& prober, double guess, TCutoff& cutoff, int doublings = 0);

/// Under a retarding field, after `search` found that B = 0 does not reach
/// the anode: looks for a B that does below the conservation laws' cutoff
/// (inside the laws' window first, then on a log grid), and if one does,
/// bisects both edges of the window (Window, the cutoff its upper edge);
/// otherwise says what it tried (Scanned). The search as it was when the
/// laws give no cutoff above 0.
TCutoff SearchWindow(const TSimInput& input, const TMethodChoice& method, std::int64_t maxPasses, int jobs,
                     const TCutoff& search, const std::atomic<bool>* cancel = nullptr, TPool& pool = TPool::Process());

/// The cutoff by `method` as FindCutoff searches it (B = 0, doubling from
/// the conservation laws' value, bisection), each step's runs on `pool`.
TCutoff FindCutoffByProbes(const TSimInput& input, const TMethodChoice& method, std::int64_t maxPasses, int jobs,
                           const std::atomic<bool>* cancel = nullptr, TPool& pool = TPool::Process());
