// How far a result is to be trusted: whether its run drifted (drift.h), and
// for a drifted run of the exact method, what the energy-keeping method
// finds on the same inputs, for the reports to show beside it.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "conserved.h"
#include "method.h"
#include "trajectory.h"

/// A run of the Boris rotation at the model's step, beside a drifted one.
struct TEnergyKeepingRun {
  TRunResult Run;
  TConservation Conservation;  ///< unless Error is set
  std::string Error;           ///< the arithmetic error's display text, empty when none
};

struct TTrust {
  bool Drifted = false;
  /// The exact method's run drifted: the same inputs by the Boris rotation.
  std::optional<TEnergyKeepingRun> EnergyKeeping;
};

/// Whether a run of `input` by `method` whose energy moved as `conservation`
/// says drifted: by its energy, and for the exact method by its kick too.
bool RunDrifted(const TSimInput& input, TMethod method, const TConservation& conservation);

/// The run's trust: when it drifted under the exact method, also the
/// energy-keeping run of the same inputs and pass bound. Nothing is run for
/// a run that held. A run whose `cancel` turns true ends soon, its result
/// then of no use.
TTrust JudgeRun(const TSimInput& input, TMethod method, const TConservation& conservation, std::int64_t maxPasses,
                const std::atomic<bool>* cancel = nullptr);
