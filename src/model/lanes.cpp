// The lanes' loop: a pass of each lane in turn, the ends looked at together.
#include "lanes.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "boris.h"
#include "errors.h"
#include "fp_control.h"
#include "fp_errors.h"
#include "lane_ends.h"
#include "pass.h"

namespace {

using namespace model_pass;

/// A run in a lane: the single run's locals.
struct TLane {
  TLaneJob Job;
  TElectronState S;
  TFieldConstants Field;
  TElectronState Start;
  std::int64_t Passes = 0;
  bool Returned = false;
  bool Ended = false;  ///< by R, in the latest pass
};

/// A run that failed after `passes` passes with `error`.
TLaneResult Failed(std::int64_t passes, const EMathError& error) {
  TLaneResult result;
  result.Run.Passes = passes;
  result.Error = error.Message();
  return result;
}

TLaneResult Finished(const TRunResult& run, std::optional<TElectronState> start = std::nullopt) {
  TLaneResult result;
  result.Run = run;
  result.Start = start;
  return result;
}

TLaneResult Dropped() {
  TLaneResult result;
  result.Cancelled = true;
  return result;
}

/// The run alone, as RunTrajectory gives it, for a lane whose pass left an
/// error flag set: which lane's pass raised it, and which error, only the run
/// alone can tell. Its positions were plotted already, the same ones.
TLaneResult Alone(const TLaneJob& job) {
  std::int64_t passes = 0;
  auto count = [&passes](double, double) { ++passes; };
  try {
    return Finished(RunTrajectory(job.Input, TPositionCallback::From(count), job.MaxPasses));
  } catch (const EMathError& error) {
    return Failed(passes, error);
  }
}

bool CancelledJob(const TLaneJob& job) { return job.Cancel && job.Cancel->load(std::memory_order_relaxed); }

/// A run of the Boris rotation, whole, on this thread.
TLaneResult Boris(const TLaneJob& job, TPositionCallback plot) {
  try {
    const TRunResult run = RunBoris(job.Input, job.Method.Step, plot, job.MaxPasses, job.Cancel);
    return CancelledJob(job) && run.End == TRunEnd::Limit && run.Passes < job.MaxPasses ? Dropped() : Finished(run);
  } catch (const EMathError& error) {
    return Failed(0, error);
  }
}

/// Sets `lane` up with the feed's next run that needs passes; the others
/// (failing set-ups, a pass bound of 0, runs cancelled already) are given
/// back at once. False when the feed has none for a thread with `running`
/// runs going.
bool Start(TLaneFeed& feed, TLane& lane, int running, TPositionCallback plot) {
  for (TLaneJob job; feed.Take(job, running);) {
    if (CancelledJob(job)) {
      feed.Give(job, Dropped());
      continue;
    }
    if (job.Method.Method == TMethod::Boris) {
      feed.Give(job, Boris(job, plot));
      continue;
    }
    std::optional<TRunStart> start;
    try {
      start = StartRun(job.Input);
    } catch (const EMathError& error) {
      feed.Give(job, Failed(0, error));
      continue;
    }
    if (job.MaxPasses <= 0) {
      feed.Give(job, Finished({start->State, 0, TRunEnd::Limit}, start->State));
      continue;
    }
    lane = {job, start->State, start->Field, start->State};
    return true;
  }
  return false;
}

/// One pass of a lane, the single run's loop body; its position goes to
/// `plot` as the lane's `slot` and the group's pass `at`.
template <class TPlot>
inline void Pass(TLane& lane, TPlot& plot, int slot, std::int64_t at) {
  const double X = lane.S.X, Y = lane.S.Y;
  Step(lane.S, lane.Field);
  plot(slot, at, X, Y);
}

/// Passes a group of each lane stores for a reader of positions, fewer than
/// PassesPerCheck so that a thread's store stays a few tens of kB (many
/// threads at --jobs 100) and within the core's first cache.
constexpr std::int64_t StoredPasses = 512;

/// Each lane's positions of a group of passes, stored in the loop and
/// handed to the reader after it: a call out of the loop for each pass
/// would keep the lanes' chains from overlapping. Each run's positions
/// still reach the reader in their order, all before its end.
class TGroupPositions {
 public:
  explicit TGroupPositions(TRunPositionCallback reader)
      : reader_(reader), xy_(std::size_t(2 * MaxLanes * StoredPasses)) {}
  void operator()(int slot, std::int64_t at, double X, double Y) {
    double* xy = &xy_[std::size_t(2 * (slot * StoredPasses + at))];
    xy[0] = X;
    xy[1] = Y;
  }
  /// The `done` passes' positions of the first `active` lanes, lane by lane.
  void Hand(const TLane* lanes, int active, std::int64_t done) const {
    for (int l = 0; l < active; ++l) {
      reader_(lanes[l].Job.Index, &xy_[std::size_t(2 * l * StoredPasses)], done);
    }
  }

 private:
  TRunPositionCallback reader_;
  std::vector<double> xy_;  ///< lane by lane, StoredPasses positions each
};

/// Up to `groups` passes of each of the first W lanes, stopping after the
/// pass in which any of them ended by R; the passes done.
template <int W, class TPlot>
std::int64_t Advance(TLane* lanes, double ratio, TPlot& plot, std::int64_t groups) {
  std::int64_t done = 0;
  while (done < groups) {
    [&]<int... L>(std::integer_sequence<int, L...>) { (Pass(lanes[L], plot, L, done), ...); }
    (std::make_integer_sequence<int, W>());
    ++done;
    bool ended = false;
    for (int l = 0; l < W; ++l) ended |= lanes[l].Ended = Ends(lanes[l].S, ratio, lanes[l].Returned);
    if (ended) break;
  }
  for (int l = 0; l < W; ++l) lanes[l].Passes += done;
  return done;
}

template <class TPlot>
std::int64_t Advance(int active, TLane* lanes, double ratio, TPlot& plot, std::int64_t groups) {
  switch (active) {
    case 1:
      return Advance<1>(lanes, ratio, plot, groups);
    case 2:
      return Advance<2>(lanes, ratio, plot, groups);
    case 3:
      return Advance<3>(lanes, ratio, plot, groups);
    default:
      return Advance<4>(lanes, ratio, plot, groups);
  }
}

/// Passes in a group at most, for `plot`.
template <class TPlot>
std::int64_t GroupPasses(const TPlot&) {
  return PassesPerCheck;
}
std::int64_t GroupPasses(const TGroupPositions&) { return StoredPasses; }

/// After a group of passes: the positions it stored, for a plot that stores them.
template <class TPlot>
void HandPositions(const TPlot&, const TLane*, int, std::int64_t) {}
void HandPositions(const TGroupPositions& plot, const TLane* lanes, int active, std::int64_t done) {
  plot.Hand(lanes, active, done);
}

/// The result of a lane whose run is over, or nothing while it goes on.
/// `flagged`: an error flag was set after the latest pass.
std::optional<TLaneResult> Outcome(TLane& lane, double ratio, bool flagged) {
  if (lane.Ended) {
    if (flagged) return Alone(lane.Job);
    return Finished({lane.S, lane.Passes, lane.Returned ? TRunEnd::Cathode : TRunEnd::Anode}, lane.Start);
  }
  if (lane.Passes >= lane.Job.MaxPasses) {
    MeasureAndReturned(lane.S, ratio);  // R of the last pass; the single run reads no flags here either
    return Finished({lane.S, lane.Passes, TRunEnd::Limit}, lane.Start);
  }
  if (CancelledJob(lane.Job)) return Dropped();
  return std::nullopt;
}

template <class TPlot>
void Lanes(TLaneFeed& feed, int width, TPlot plot, TPositionCallback callback) {
  const TModelPrecision precision;
  const double ratio = Ratio();
  width = std::clamp(width, 1, MaxLanes);
  TLane lanes[MaxLanes];
  int active = 0;
  while (active < width && Start(feed, lanes[active], active, callback)) ++active;
  while (active > 0) {
    std::int64_t groups = GroupPasses(plot);
    for (int l = 0; l < active; ++l) {
      groups = std::min(groups, lanes[l].Job.MaxPasses - lanes[l].Passes);
      lanes[l].Ended = false;
    }
    const std::int64_t done = Advance(active, lanes, ratio, plot, groups);
    // The flags of the latest pass, before anything else touches them. A
    // pass that raises one ends its run (pass.h), so only the lanes that
    // ended in it can have raised it.
    const bool flagged = FloatingPointErrorsRaised();
    HandPositions(plot, lanes, active, done);
    active = GiveEndedLanes(feed, lanes, active, [&](auto& lane) { return Outcome(lane, ratio, flagged); });
    ClearFloatingPointErrors();  // the feed's own arithmetic's too
    while (active < width && Start(feed, lanes[active], active, callback)) ++active;
  }
}

}  // namespace

void RunLanes(TLaneFeed& feed, int lanes, TPositionCallback plot) {
  if (plot.Call)
    Lanes(
        feed, lanes, [plot](int, std::int64_t, double X, double Y) { plot(X, Y); }, plot);
  else
    Lanes(
        feed, lanes, [](int, std::int64_t, double, double) {}, plot);
}

void RunLanes(TLaneFeed& feed, int lanes, TRunPositionCallback plot, TPositionCallback alone) {
  Lanes(feed, lanes, TGroupPositions(plot), alone);
}
