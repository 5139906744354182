// A sweep: runs at evenly spaced values of one quantity, a row each, all
// paths on one drawing area.
#pragma once

#include <cstdint>
#include <ostream>

#include "lanes.h"
#include "options.h"
#include "parallel.h"

/// The bytes of paths an SVG sweep holds in memory at most, whatever --jobs
/// is: a nearly tangential run's path takes 13 MB of text, a short run's a
/// few hundred bytes.
inline constexpr std::int64_t HeldSvgBytes = 64 << 20;

/// Runs a thread of a sweep advances at once: four, with or without the
/// picture (bench/trajectory_bench.cpp's Lanes benchmarks, docs/speed.md),
/// so that 60 runs of one length on 15 threads go four to a thread at once
/// rather than three and then one each; fewer when there are fewer values
/// than lanes, so that the runs spread over the threads rather than packed
/// into a few.
inline constexpr int SweepLanes = MaxLanes;

/// Results a sweep holds that are done but not yet written: eight per run in
/// flight, so that a long run at the front lets the others go on for a
/// while, and at least 1024, so that a thread waiting for room wakes for
/// hundreds of short runs at once; about 100 bytes each, whatever STEPS is.
inline constexpr std::int64_t HeldPerRunInFlight = 8, LeastHeld = 8192;

struct TSweepRange {
  double From = 0, To = 0;
  std::int64_t Steps = 1;  ///< number of values, From and To included
};

/// Value `i` of the range, 0 <= i < Steps: From + i (To - From) / (Steps - 1)
/// in extended precision, to 15 significant digits where that moves it by a
/// negligible part of a step; exactly From first and exactly To last.
double SweepValue(const TSweepRange& range, std::int64_t i);

/// The boxes converted in the window's order, the swept box taking FROM in
/// its place (the box `without` left unread, as ConvertInputs leaves it);
/// TO is converted last. Throws as ConvertInputs does, and EUsageError when
/// STEPS is 1 and FROM and TO differ.
struct TSweepInputs {
  TSimInput Input;  ///< the swept quantity at FROM
  TSweepRange Range;
};
TSweepInputs ConvertSweepInputs(const TOptions& options, const TBox* without = nullptr);

/// One run per value on `options.Jobs` threads, the rows printed in the
/// order of the values as they finish (CSV, or the elements of a JSON
/// array), the PNG written at the end: the same bytes whatever the number of
/// threads. A row whose run failed says so and the sweep goes on; it then
/// returns the rows' status (TRows::Status: 1, otherwise 0). Output that
/// cannot be written ends the sweep: the runs after it would be lost. On a
/// terminal, `err` shows the progress. The runs go on `options.Jobs` threads
/// of `pool` while the caller writes.
/// An SVG sweep holds its paths in memory up to `svgBudget` bytes, whatever
/// --jobs and the paths' lengths, the rest in a scratch file beside the SVG;
/// the SVG's bytes are the same whatever the budget.
int SweepCommand(const TOptions& options, std::ostream& out, std::ostream& err, TPool& pool,
                 std::int64_t svgBudget = HeldSvgBytes);
