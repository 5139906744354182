// One run with its path kept as arrays: the position and the velocity each
// pass starts from, for Python's trace(). The passes are the model's own
// (pass.h), in the single run's order, so the final state and the positions
// are the bits RunTrajectory gives and the window plots.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "huge_pages.h"
#include "method.h"
#include "trajectory.h"

/// Every `Every`-th pass's start, from the first: its time (passes before it
/// times the method's step), position and velocity, each the stored double.
using TColumn = std::vector<double, THugePageAllocator<double>>;
struct TRecordedPath {
  TColumn T, X, Y, Vx, Vy;
};

struct TRecordedRun {
  TRunResult Run;                   ///< only Passes when Error is set
  std::string Error;                ///< the arithmetic error's message, empty when none
  const char* ErrorType = nullptr;  ///< its type's name: "EOverflow", "EInvalidOp", "EZeroDivide"
  bool Cancelled = false;
  TRecordedPath Path;
};

/// Runs `input` by `method` as RunByMethod does, keeping every `every`-th
/// pass's start (every >= 1). An arithmetic error ends the run and is kept;
/// what was recorded up to it stays. `cancel` turning true drops the run soon.
TRecordedRun RecordRun(const TSimInput& input, const TMethodChoice& method, std::int64_t maxPasses, std::int64_t every,
                       const std::atomic<bool>& cancel);
