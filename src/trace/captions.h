// What a picture's caption says: the inputs with their units and what came
// of the run, or of the sweep's runs, as paragraphs the plot lays out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inputs.h"
#include "sweep.h"
#include "trace_command.h"

/// "B 0.05 T, U 50 V, Vo 10 m/s, Angle 0 rad", then how the run ended and
/// how far its energy moved ("...; energy +0.074 %"), or the error that ended it.
std::vector<std::string> TraceCaption(const TSimInput& input, const TTraceResult& result);

/// How a sweep's runs ended, counted as their rows are written.
struct TSweepTally {
  std::int64_t Anode = 0, Cathode = 0, Limit = 0, Failed = 0;
  void Add(const TTraceResult& result) { Add(!result.Error.empty(), result.Run.End); }
  void Add(bool failed, TRunEnd end);
};

/// "B from 0 to 0.1 T, 11 values", "U 50 V, Vo 10 m/s, Angle 0 rad", then
/// "6 passed the anode, 5 returned to the cathode" (the ends that occurred).
std::vector<std::string> SweepCaption(const TSimInput& input, const TBox& swept, const TSweepRange& range,
                                      const TSweepTally& tally);
