// A sweep over values a caller lists, for Python's sweep(): one run per
// value on the tool's pool and lanes, each result kept in the value's place
// and judged for drift on the thread that ran it, as the tool's rows are.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "inputs.h"
#include "lanes.h"
#include "method.h"
#include "trace_command.h"

/// The run by `method` of each of `values` put into `swept` of `input`, on
/// `jobs` threads (the caller's among them): its result, conserved
/// quantities and trust as the tool's sweep row has them. `cancel` turning
/// true drops the runs going and starts no more; the results are then
/// incomplete.
std::vector<TTraceResult> RunValues(const TSimInput& input, const TBox& swept, const std::vector<double>& values,
                                    const TMethodChoice& method, std::int64_t maxPasses, int jobs,
                                    const std::atomic<bool>& cancel);
