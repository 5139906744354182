// Several independent runs advanced together in one loop, one "lane" each.
//
// A pass is one chain of dependent operations that leaves most of the core
// idle; the passes of other runs, written into the same loop, fill it. Each
// lane does exactly the single run's operations and stores (pass.h), so its
// final state, passes and plotted positions are the same bits as the run
// alone gives. The unit's error flags are shared by the lanes: a lane whose
// pass raised one is run again alone, so its error is the single run's too.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "method.h"
#include "trajectory.h"

/// Lanes one loop advances at most.
inline constexpr int MaxLanes = 4;

/// A run for the lanes, as a feed hands it out.
struct TLaneJob {
  TSimInput Input;
  std::int64_t MaxPasses = ::MaxPasses;
  std::int64_t Index = 0;                     ///< the feed's number for the run: a sweep's value, a search's candidate
  const std::atomic<bool>* Cancel = nullptr;  ///< the run is dropped soon after this turns true
  std::atomic<std::int64_t>* Progress = nullptr;  ///< when set, the passes done, kept a few thousand passes behind
  /// The exact method's runs share the lanes; a run of the Boris rotation
  /// goes alone on the thread that takes it.
  TMethodChoice Method;
};

/// How a run of the lanes ended.
struct TLaneResult {
  TRunResult Run;  ///< only Passes when Error is set; nothing when Cancelled
  /// The state the run started from (StartState of its input) where the
  /// lanes set it up, so that its energy's change need not set it up again.
  std::optional<TElectronState> Start;
  std::string Error;       ///< the arithmetic error's message ("Floating point overflow"), empty when none
  bool Cancelled = false;  ///< dropped on its Cancel before its end
};

/// Where lanes take their runs and leave their results. Both are called on
/// the lanes' own thread.
class TLaneFeed {
 public:
  virtual ~TLaneFeed() = default;
  /// The next run into `job`, or false when there is none to start now; the
  /// lanes ask again whenever one of them is free. `running`: the runs the
  /// asking thread's other lanes have going, so that a feed can keep the
  /// last runs from piling onto one thread while others wait.
  virtual bool Take(TLaneJob& job, int running) = 0;
  /// The result of a run the feed handed out.
  virtual void Give(const TLaneJob& job, const TLaneResult& result) = 0;
  /// Between two groups of passes of the thread's lanes, a few thousand
  /// passes apart, once their progress is stored: a feed that plans ahead
  /// may look at it.
  virtual void Progressed() {}
};

/// Passes a lane runs between looks at its Cancel flag and at the feed for
/// work for a free lane: a few thousand, off the runs' chains.
inline constexpr std::int64_t PassesPerCheck = 2048;

/// Runs the feed's runs on the calling thread, up to `lanes` (1 to
/// MaxLanes) at a time, until the feed has none to start and all have ended.
/// `plot`, when it has a function, receives the position at the start of
/// each pass of every lane (the runs' positions interleaved, each once).
void RunLanes(TLaneFeed& feed, int lanes, TPositionCallback plot = {});

/// Positions of the run whose job's Index is `index`, `count` of them in
/// order as X, Y pairs at `xy`, for a reader that keeps each run's path
/// apart while the lanes interleave them.
struct TRunPositionCallback {
  void (*Call)(void* context, std::int64_t index, const double* xy, std::int64_t count) = nullptr;
  void* Context = nullptr;

  void operator()(std::int64_t index, const double* xy, std::int64_t count) const { Call(Context, index, xy, count); }

  /// Wraps any callable `f(index, xy, count)`; `f` must outlive the runs.
  template <class F>
  static TRunPositionCallback From(F& f) {
    return {[](void* c, std::int64_t index, const double* xy, std::int64_t count) {
              (*static_cast<F*>(c))(index, xy, count);
            },
            &f};
  }
};

/// The same, each lane's positions given to `plot` with its job's Index, a
/// group of passes at a time, all of a run's before its result; a
/// run of the Boris rotation, which goes whole on the thread between its
/// Take and its Give, gives its positions to `alone`.
void RunLanes(TLaneFeed& feed, int lanes, TRunPositionCallback plot, TPositionCallback alone);
