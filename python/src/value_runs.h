// A sweep over values a caller lists, for Python's sweep(): one run per
// value on the tool's pool and lanes, each result kept in the value's place.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "inputs.h"
#include "lanes.h"

/// The run of each of `values` put into `swept` of `input`, on `jobs`
/// threads (the caller's among them). `cancel` turning true drops the runs
/// going and starts no more; the results are then incomplete.
std::vector<TLaneResult> RunValues(const TSimInput& input, const TBox& swept, const std::vector<double>& values,
                                   std::int64_t maxPasses, int jobs, const std::atomic<bool>& cancel);
