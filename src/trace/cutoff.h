// The magnetron's cutoff: the smallest B at which the electron no longer
// reaches the anode, found on full runs of the model and given by the
// conservation laws.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "cancel.h"
#include "conserved.h"
#include "method.h"
#include "options.h"
#include "parallel.h"
#include "progress.h"
#include "trajectory.h"

/// The bisection stops once its bracket is this narrow, relative to its top.
inline constexpr double CutoffRelativeWidth = 1e-9;

/// Halfway from `a` to `b`, as every search here splits what is left of its
/// bracket: the same bits wherever it is worked out.
inline double Midway(double a, double b) { return a + (b - a) / 2; }

enum class TCutoffKind {
  Found,               ///< ReachingB < cutoff <= StoppingB
  NeverReachesAnode,   ///< not even at B = 0: every B stops the electron
  ReachesAnodeAlways,  ///< at every B tried, up to ReachingB
  RunFails,            ///< the run at FailsAt ended in an arithmetic error
};

struct TCutoff {
  TCutoffKind Kind = TCutoffKind::Found;
  double ReachingB = 0;                ///< the bracket's foot: the largest B tried whose run passes the anode
  double StoppingB = 0;                ///< its top: the smallest B tried whose run does not, the cutoff
  int Runs = 0;                        ///< steps of the search: the runs one after another would make
  TRunEnd ZeroField = TRunEnd::Anode;  ///< how the run at B = 0 ended, unless it failed
  std::int64_t ZeroFieldPasses = 0;    ///< and after how many passes
  bool HasStoppingB = false;           ///< RunFails: whether a B that does not pass the anode was found
  double FailsAt = 0;                  ///< RunFails: the B whose run failed
  std::string Error;                   ///< RunFails: its error's display text
  /// Under a retarding field the Bs that reach the anode may form a window
  /// below the cutoff: when one was found, its lower edge, bracketed as the
  /// cutoff is (WindowBelow does not pass the anode, WindowFrom does).
  bool Window = false;
  double WindowBelow = 0, WindowFrom = 0;
  /// NeverReachesAnode after looking for a window: the Bs tried besides 0,
  /// from ScanFrom to ScanTo.
  int Scanned = 0;
  double ScanFrom = 0, ScanTo = 0;
  /// The run at ReachingB, when one passed the anode: the grazing run, whose
  /// final state the curve's E and L are read from.
  TRunResult ReachingRun;
};

/// Brackets the cutoff between a B that passes the anode and one that does
/// not (B = 0, then doubling from the conservation laws' value), then bisects.
/// `input.B` is not used. A run that ends in an arithmetic error neither
/// passes the anode nor returns, so the search stops there (RunFails) with
/// what it has found so far.
///
/// The runs go on `jobs` threads, the caller's and `jobs - 1` of `pool`,
/// two lanes each (three on one thread): the search's next B and, below it,
/// the Bs that would follow either answer, the likeliest to be wanted
/// first, as many as there are lanes (cutoff_planner.h). An answer is taken
/// as soon as the search reaches its B, and the runs its answer made
/// useless are cancelled. The result is the same to the bit whatever `jobs` is and
/// however long each run takes; `progress`, when given, shows the steps, the
/// bracket and the runs made. Callable again and again on the same pool.
/// A request on `cancel` ends the search soon, with what it has so far.
/// `drifted()`, where given, is called once, on a thread of the search, as
/// soon as its grazing run is likely to drift (drift.h): a run that passed
/// the anode drifted, or a run going is long enough to at the rate the runs
/// so far moved the energy.
TCutoff FindCutoff(const TSimInput& input, std::int64_t maxPasses, int jobs, TPool& pool, TProgress* progress = nullptr,
                   TCancel* cancel = nullptr, std::function<void()> drifted = {});
/// The same on the process's pool.
TCutoff FindCutoff(const TSimInput& input, std::int64_t maxPasses = MaxPasses, int jobs = 1,
                   TProgress* progress = nullptr, TCancel* cancel = nullptr);
/// The threads FindCutoff starts with for `jobs`: a short search is over
/// before more would have started; one still going after a while takes all
/// `jobs`.
int FirstCutoffThreads(int jobs);
/// The searches of `count` values side by side on `jobs` threads of `pool`,
/// value `i` at `inputOf(i)`: a thread one search cannot use runs the next
/// one's candidates. `take(i, cutoff)` is called on the caller's thread with
/// each value's result, in the order of the values, as soon as it and all
/// before it are known, and says whether to go on: false ends the searches
/// there, the later values' dropped; `waiting(i)` as it is about to wait
/// for value i and a few times a second while it waits. Each result is
/// FindCutoff's to the bit.
void FindCutoffs(std::int64_t count, const std::function<TSimInput(std::int64_t)>& inputOf, std::int64_t maxPasses,
                 int jobs, TPool& pool, const std::function<bool(std::int64_t, TCutoff)>& take,
                 const std::function<void(std::int64_t)>& waiting);

/// The cutoff by `method` on `pool`: the exact method's search above, or the
/// same bisection by runs of the Boris rotation; then, when B = 0 does not
/// reach the anode, the window of B that do (SearchWindow, cutoff_probes.h).
/// A request on `cancel` ends the exact method's search soon (FindCutoff).
/// `drifted` as FindCutoff's, for the exact method.
TCutoff FindCutoffBy(const TSimInput& input, const TMethodChoice& method, std::int64_t maxPasses, int jobs, TPool& pool,
                     TProgress* progress = nullptr, TCancel* cancel = nullptr, std::function<void()> drifted = {});

/// B_c = K_c / FieldFactor with K_c = 2 (sqrt(v^2 + 2U) - L) / (1 - 1/Ratio^2),
/// from the energy (potential U ln r / ln Ratio) and the canonical angular
/// momentum r^2 w - K r^2 / 2 at the anode, for the start at 1/Ratio with the
/// model's start velocity (speed v, angular momentum L = Vo sin(Angle) / Ratio).
/// Empty when no B >= 0 lets the electron reach the anode.
std::optional<double> ConservationCutoff(const TSimInput& input);

/// The lower edge of the laws' window: below K_lo = 2 (-sqrt(v^2 + 2U) - L)
/// / (1 - 1/Ratio^2) the electron would reach the anode turning the other
/// way faster than its speed allows, so it cannot. 0 when K_lo <= 0; empty
/// where ConservationCutoff is. A necessary bound, not a sufficient one.
std::optional<double> ConservationWindowFloor(const TSimInput& input);

/// What a cutoff command found, decided once: the search, the conservation
/// laws' value and what the two make together. The reports only format it.
struct TCutoffResult {
  TSimInput Input;  ///< B unused
  TCutoff Search;
  /// The conservation laws' B; empty when no B >= 0 lets the electron reach
  /// the anode. The laws assume it sets out for the anode, which an electron
  /// that FallsBackAtOnce does not.
  std::optional<double> Formula;
  std::optional<double> Cutoff;      ///< the cutoff found (Search.Kind Found)
  std::optional<double> ReachesAt;   ///< the largest B tried that passes the anode, when one does
  std::optional<double> Difference;  ///< (Cutoff - Formula) / Formula, when there are both
  /// At B = 0 the electron is back inside the cathode after its first pass,
  /// so no field is needed to stop it.
  bool FallsBackAtOnce = false;
  bool FailedAtZeroField = false;  ///< the search's first run, at B = 0, ended in an arithmetic error
  TMethodChoice Method;            ///< the integrator of the search's runs
  /// E and L over the grazing run, the largest B that passes the anode,
  /// when the search found the cutoff or passed the anode at every B tried.
  std::optional<TConservation> Grazing;
  bool Drifted = false;  ///< the grazing run drifted: the cutoff is then the time step's
  /// A drifted search by the exact method: the same search by the Boris rotation.
  std::optional<TCutoff> EnergyKeeping;
};

/// The result of a search for `input` beside the laws' value `formula`.
TCutoffResult CutoffResultOf(const TSimInput& input, const TCutoff& search, std::optional<double> formula);

/// Runs the grazing run of `result`'s search by `method` for its E and L,
/// judges its drift and, when it drifted under the exact method, searches
/// the cutoff again by the Boris rotation at the model's step.
/// A request on `cancel` ends that search soon.
void JudgeCutoff(TCutoffResult& result, const TMethodChoice& method, std::int64_t maxPasses, int jobs,
                 TCancel* cancel = nullptr);

/// FindCutoffBy, CutoffResultOf and JudgeCutoff, to the same bits, with the
/// Boris search of a drifted exact search started as soon as the exact
/// search's grazing run is likely to drift (FindCutoff's `drifted`), on
/// `jobs` threads of its own beside the exact search's (for `jobs` above 1);
/// dropped if the grazing run did not drift after all. Judged only when no
/// request on `cancel` came.
TCutoffResult FindJudgedCutoff(const TSimInput& input, const TMethodChoice& method, std::int64_t maxPasses, int jobs,
                               TPool& pool, TProgress* progress = nullptr, TCancel* cancel = nullptr);

/// The cutoff by bisection beside the conservation laws' value, printed;
/// returns 1 when a run's arithmetic error stopped the search (RunsStatus),
/// else 0. On a terminal, `err` shows the progress. The search runs on
/// `pool` (FindCutoff).
int CutoffCommand(const TOptions& options, std::ostream& out, std::ostream& err, TPool& pool);
