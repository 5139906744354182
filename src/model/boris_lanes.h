// Several runs of the Boris rotation advanced together in one loop, one
// "lane" each, as lanes.h does for the exact method.
//
// A Boris pass is one chain of dependent operations (a division, then the
// products of the kicks and the rotation) that leaves most of the core idle;
// the passes of other runs fill it. Each lane does the single run's
// operations in the same order (boris_pass.h), so its result is the same
// bits as RunBoris gives, its error and its cancellation included.
#pragma once

#include "lanes.h"

/// Boris lanes one loop advances at most.
inline constexpr int MaxBorisLanes = 4;

/// Runs the feed's runs by the Boris rotation (each at its job's
/// Method.Step, whatever its Method says) on the calling thread, up to
/// `lanes` (1 to MaxBorisLanes) at a time, until the feed has none to start
/// and all have ended; nothing is drawn. A lane looks at its job's Cancel
/// before the same passes as RunBoris does (every PassesPerCancelCheck, boris_pass.h), and a run
/// it stops comes back Cancelled with the result RunBoris gives for it (its
/// pass bound's end at that pass). A failing run comes back with its Error
/// and no passes, as TProber reports it.
void RunBorisLanes(TLaneFeed& feed, int lanes);
