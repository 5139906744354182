// The cutoff curve: the cutoff field at each value of a range of U, Vo or
// the angle, beside the conservation laws' value, as rows and as a figure.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include "conserved.h"
#include "cutoff.h"
#include "options.h"
#include "progress.h"

/// One value of the curve: its search and the law's value there.
struct TCurvePoint {
  double Value = 0;  ///< the swept quantity
  /// The search beside the law's value, none where the laws give none or
  /// the electron never leaves the cathode.
  TCutoffResult Result;
  /// E and L over the grazing run, the last B that passes the anode, when
  /// the search found the cutoff.
  std::optional<TConservation> Grazing;
};

/// The search at `input` (its B unused) on `jobs` threads, the law's value
/// and the grazing run's conserved quantities; `progress`, when given, shows
/// the search's.
TCurvePoint CurvePoint(const TSimInput& input, double value, std::int64_t maxPasses, int jobs,
                       TProgress* progress = nullptr);

/// The cutoff at each value of `options.Swept`'s range, one search after
/// another on `options.Jobs` threads, printed as rows as they end (CSV, or
/// the elements of a JSON array), the same bytes whatever the number of
/// threads; the figure written at the end when asked for. Returns the rows'
/// status (TRows::Status). On a terminal, `err` shows the progress.
int CutoffCurveCommand(const TOptions& options, std::ostream& out, std::ostream& err);
