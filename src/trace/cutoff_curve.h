// The cutoff curve: the cutoff field at each value of a range of U, Vo or
// the angle, beside the conservation laws' value, as rows and as a figure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>

#include "conserved.h"
#include "cutoff.h"
#include "options.h"
#include "progress.h"

/// Points a curve holds at most while one before them waits to run
/// searches of its own on the pool: about 400 bytes each.
inline constexpr std::size_t CurveMostWaiting = 4096;

/// One value of the curve: its search and the law's value there.
struct TCurvePoint {
  double Value = 0;  ///< the swept quantity
  /// The search beside the law's value, none where the laws give none or
  /// the electron never leaves the cathode.
  TCutoffResult Result;
  /// E and L over the grazing run, the last B that passes the anode, when
  /// the search found the cutoff.
  std::optional<TConservation> Grazing;
  /// The grazing run drifted: the point is the time step's (a chart draws it hollow).
  bool Drifted = false;
};

/// The point at `value` from its search at `input` by `method`: the law's
/// value, the grazing run's conserved quantities and its drift beside the
/// search's bracket (JudgeCutoff); under a retarding field, the window of
/// reaching B looked for first (SearchWindow).
/// A request on `cancel` ends those searches soon.
TCurvePoint CurvePoint(const TSimInput& input, double value, const TCutoff& search, const TMethodChoice& method,
                       std::int64_t maxPasses, int jobs, TCancel* cancel = nullptr);

/// The cutoff at each value of `options.Swept`'s range, the searches side
/// by side on `options.Jobs` threads of `pool`, printed as rows in the order
/// of the values as each is known (CSV, or
/// the elements of a JSON array), the same bytes whatever the number of
/// threads; the figure written at the end when asked for. Returns the rows'
/// status (TRows::Status). On a terminal, `err` shows the progress. At most
/// `mostWaiting` points wait in memory for one before them to finish its
/// own searches, whatever STEPS is; the bytes are the same whatever it is.
int CutoffCurveCommand(const TOptions& options, std::ostream& out, std::ostream& err, TPool& pool,
                       std::size_t mostWaiting = CurveMostWaiting);
