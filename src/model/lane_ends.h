// What both kinds of lanes (lanes.cpp, boris_lanes.cpp) do after a group of
// passes: hand each ended run's result to the feed, fill its lane with the
// last one, and tell the feed how far the others got.
#pragma once

#include <atomic>
#include <optional>
#include <utility>

#include "lanes.h"

/// Gives the feed the results `outcome` finds among the first `active`
/// lanes, keeps the lanes still going at the front, stores their passes
/// where their jobs ask for them; how many are still going.
template <class TLane, class TOutcome>
int GiveEndedLanes(TLaneFeed& feed, TLane* lanes, int active, TOutcome outcome) {
  for (int l = 0; l < active;) {
    if (std::optional<TLaneResult> result = outcome(lanes[l])) {
      feed.Give(lanes[l].Job, *result);
      lanes[l] = std::move(lanes[--active]);
    } else {
      if (lanes[l].Job.Progress) lanes[l].Job.Progress->store(lanes[l].Passes, std::memory_order_relaxed);
      ++l;
    }
  }
  if (active > 0) feed.Progressed();
  return active;
}
