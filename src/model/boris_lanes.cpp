// The Boris lanes' loop: a pass of each lane in turn, the ends looked at
// together, each lane's state held in locals while the passes go.
#include "boris_lanes.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "boris.h"
#include "boris_pass.h"
#include "errors.h"
#include "fp_control.h"
#include "fp_errors.h"
#include "lane_ends.h"

namespace {

using namespace boris_pass;

/// A run in a lane: the single run's locals.
struct TBorisLane {
  TLaneJob Job;
  TBorisField Field;
  TBorisState S;
  TElectronState Start;
  double Cathode = 0;
  std::int64_t Passes = 0;
  TRunEnd End = TRunEnd::Limit;
  bool Ended = false;  ///< by R, in the latest pass
};

TLaneResult Finished(const TRunResult& run, std::optional<TElectronState> start, bool cancelled = false) {
  TLaneResult result;
  result.Run = run;
  result.Start = start;
  result.Cancelled = cancelled;
  return result;
}

TLaneResult Failed(const EMathError& error) {
  TLaneResult result;
  result.Error = error.Message();
  return result;
}

/// The run alone, as RunBoris gives it, for a run whose flags the lanes
/// cannot tell apart from the others': which error, if any, only the run
/// alone can say.
TLaneResult Alone(const TLaneJob& job) {
  try {
    const TRunResult run = RunBoris(job.Input, job.Method.Step, TPositionCallback{}, job.MaxPasses, job.Cancel);
    // Only a look at Cancel ends a run at its bound's end before the bound.
    const bool cancelled = run.End == TRunEnd::Limit && run.Passes < job.MaxPasses;
    return Finished(run, std::nullopt, cancelled);
  } catch (const EMathError& error) {
    return Failed(error);
  }
}

bool CancelledNow(const TLaneJob& job) { return job.Cancel && job.Cancel->load(std::memory_order_relaxed); }

/// Sets `lane` up as RunBoris does, or gives back the result of a run that
/// makes no pass in the lanes: one whose set-up fails or raises a flag, a
/// pass bound of 0, a run cancelled before its first pass.
std::optional<TLaneResult> SetUp(TBorisLane& lane, const TLaneJob& job) {
  std::optional<model_pass::TRunStart> start;
  try {
    start = model_pass::StartRun(job.Input);
  } catch (const EMathError& error) {
    return Failed(error);
  }
  lane = TBorisLane{job, Field(*start, job.Method.Step), {}, start->State, start->State.X};
  lane.S = FirstState(start->State, lane.Field);
  if (FloatingPointErrorsRaised()) {
    ClearFloatingPointErrors();
    return Alone(job);
  }
  if (job.MaxPasses <= 0) return Finished({start->State, 0, TRunEnd::Limit}, start->State);
  if (CancelledNow(job)) return Finished({start->State, 0, TRunEnd::Limit}, start->State, true);
  return std::nullopt;
}

/// Sets `lane` up with the feed's next run that needs passes, the others
/// given back at once. False when the feed has none for a thread with
/// `running` runs going.
bool Start(TLaneFeed& feed, TBorisLane& lane, int running) {
  for (TLaneJob job; feed.Take(job, running);) {
    if (const std::optional<TLaneResult> result = SetUp(lane, job)) {
      feed.Give(job, *result);
      continue;
    }
    return true;
  }
  return false;
}

/// Passes the lanes can make together: none beyond a bound, and none past
/// a pass before which a lane with a Cancel looks at it.
std::int64_t GroupLength(const TBorisLane* lanes, int active) {
  std::int64_t groups = PassesPerCancelCheck;
  for (int l = 0; l < active; ++l) {
    groups = std::min(groups, lanes[l].Job.MaxPasses - lanes[l].Passes);
    if (lanes[l].Job.Cancel) groups = std::min(groups, PassesPerCancelCheck - lanes[l].Passes % PassesPerCancelCheck);
  }
  return groups;
}

/// Up to `groups` passes of each of the first W lanes, stopping after the
/// pass in which any of them ended; the states are held in locals meanwhile,
/// so the chains run in registers.
template <int W>
void Advance(TBorisLane* lanes, std::int64_t groups) {
  TBorisState s[W];
  TBorisField f[W];
  double step[W], cathode[W];
  TRunEnd end[W];
  bool ended[W];
  for (int l = 0; l < W; ++l) {
    s[l] = lanes[l].S, f[l] = lanes[l].Field, step[l] = lanes[l].Job.Method.Step, cathode[l] = lanes[l].Cathode;
    end[l] = TRunEnd::Limit, ended[l] = false;
  }
  std::int64_t done = 0;
  bool any = false;
  while (done < groups && !any) {
    ++done;
    for (int l = 0; l < W; ++l) BorisPass(s[l], f[l], step[l]);
    for (int l = 0; l < W; ++l) any |= ended[l] = Ends(s[l], cathode[l], end[l]);
  }
  for (int l = 0; l < W; ++l) {
    lanes[l].S = s[l], lanes[l].Passes += done, lanes[l].Ended = ended[l];
    if (ended[l]) lanes[l].End = end[l];
  }
}

void Advance(int active, TBorisLane* lanes, std::int64_t groups) {
  switch (active) {
    case 1:
      return Advance<1>(lanes, groups);
    case 2:
      return Advance<2>(lanes, groups);
    case 3:
      return Advance<3>(lanes, groups);
    default:
      return Advance<4>(lanes, groups);
  }
}

/// The result of a lane whose run is over, or nothing while it goes on.
/// `flagged`: an error flag was set after the latest pass, which only a
/// lane that ended in it can have raised (boris_pass.h).
std::optional<TLaneResult> Outcome(const TBorisLane& lane, bool flagged) {
  const TLaneJob& job = lane.Job;
  if (lane.Ended && flagged) return Alone(job);
  if (lane.Ended || lane.Passes >= job.MaxPasses)
    return Finished(Result(lane.S, lane.Field, lane.Start, lane.Passes, lane.End), lane.Start);
  if (job.Cancel && lane.Passes % PassesPerCancelCheck == 0 && CancelledNow(job))
    return Finished(Result(lane.S, lane.Field, lane.Start, lane.Passes, TRunEnd::Limit), lane.Start, true);
  return std::nullopt;
}

}  // namespace

void RunBorisLanes(TLaneFeed& feed, int width) {
  const TModelPrecision precision;
  width = std::clamp(width, 1, MaxBorisLanes);
  TBorisLane lanes[MaxBorisLanes];
  int active = 0;
  while (active < width && Start(feed, lanes[active], active)) ++active;
  while (active > 0) {
    Advance(active, lanes, GroupLength(lanes, active));
    // The flags of the passes, before anything else touches them.
    const bool flagged = FloatingPointErrorsRaised();
    active = GiveEndedLanes(feed, lanes, active, [&](auto& lane) { return Outcome(lane, flagged); });
    ClearFloatingPointErrors();  // the final half passes' and the feed's own arithmetic's
    while (active < width && Start(feed, lanes[active], active)) ++active;
  }
}
