// A sweep's rows, and its SVG picture's paths: its values handed to the
// threads in chunks of consecutive values, each chunk's rows and paths laid
// out on the thread that ran it, and the chunks written in order.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "lanes.h"
#include "options.h"
#include "sweep.h"

class TCanvas;
class TPool;
class TProgress;
class TSweepSvg;

/// Appends the row of the run of `input` to `text`; whether the run failed.
/// Called on the thread that ran it.
using TSweepRowText = std::function<bool(std::string& text, const TSimInput& input, const TLaneResult& lane)>;

/// The runs on `options.Jobs` threads of the pool (on the caller alone for
/// one), the rows written in the order of the values, each as soon as its
/// chunk and all before it are done; the rows' status (TRows::Status). With
/// `area` each thread marks its paths' pixels and draws them on it as it
/// finishes. With `svg` each value's path goes into it after those before
/// it, held in memory up to `svgBudget` bytes whatever --jobs and the paths'
/// lengths, the rest in a scratch file beside the SVG.
int RunChunkedRows(const TOptions& options, const TSweepInputs& sweep, TCanvas* area, TSweepSvg* svg,
                   std::int64_t svgBudget, std::ostream& out, TProgress& progress, TPool& pool,
                   const TSweepRowText& rowText);
