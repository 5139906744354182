// The cutoff of the conservation laws, the cutoff command's result and its
// report; the search on full runs is in cutoff_search.cpp.
#include "cutoff.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <system_error>
#include <thread>

#include "boris.h"
#include "cutoff_probes.h"
#include "cutoff_report.h"
#include "errors.h"
#include "extended.h"
#include "fp_control.h"
#include "run_status.h"
#include "trust.h"

namespace {

/// The speed at the anode, sqrt(v0^2 + 2U) by the energy, and the start's
/// r0 vy, in the laws' K = 2 (+-speed - r0 vy) / (1 - r0^2); empty when the
/// electron cannot get to the anode at all.
struct TLawTerms {
  Extended Speed, StartMoment, Width;
};

std::optional<TLawTerms> LawTerms(const TSimInput& input) {
  const Extended r0 = 1 / Extended(Ratio());
  const TVelocity launch = LaunchVelocity(input);
  const Extended vx = launch.Vx, vy = launch.Vy;
  // Energy: v^2 / 2 - U ln r / ln Ratio is conserved, so at r = 1 the speed is
  // sqrt(v0^2 + 2U); the electron cannot get there when that is imaginary.
  const Extended speedSquared = vx * vx + vy * vy + 2 * Extended(input.U);
  if (!(speedSquared >= 0)) return std::nullopt;
  // x Vy - y Vx - K r^2 / 2 is conserved; at the anode, grazing, it is
  // +-sqrt(...) - K / 2, at the start r0 vy - K r0^2 / 2.
  return TLawTerms{std::sqrt(speedSquared), r0 * vy, 1 - r0 * r0};
}

}  // namespace

std::optional<double> ConservationCutoff(const TSimInput& input) {
  const TModelPrecision precision;
  const std::optional<TLawTerms> law = LawTerms(input);
  if (!law) return std::nullopt;
  const Extended Kc = 2 * (law->Speed - law->StartMoment) / law->Width;
  if (!(Kc > 0)) return std::nullopt;
  return Store(Kc / FieldFactor);
}

std::optional<double> ConservationWindowFloor(const TSimInput& input) {
  if (!ConservationCutoff(input)) return std::nullopt;
  const TModelPrecision precision;
  const std::optional<TLawTerms> law = LawTerms(input);
  const Extended Klo = 2 * (-law->Speed - law->StartMoment) / law->Width;
  return Klo > 0 ? Store(Klo / FieldFactor) : 0.0;
}

TCutoff FindCutoffBy(const TSimInput& input, const TMethodChoice& method, std::int64_t maxPasses, int jobs, TPool& pool,
                     TProgress* progress, TCancel* cancel, std::function<void()> drifted) {
  // The probes read a flag; a request sets it.
  std::atomic<bool> cancelled{false};
  const TCancel::TWhile stopping(method.Method == TMethod::Exact ? nullptr : cancel, [&] { cancelled = true; });
  const TCutoff search = method.Method == TMethod::Exact
                             ? FindCutoff(input, maxPasses, jobs, pool, progress, cancel, std::move(drifted))
                             : FindCutoffByProbes(input, method, maxPasses, jobs, &cancelled, pool);
  if (search.Kind != TCutoffKind::NeverReachesAnode || (cancel && cancel->Requested())) return search;
  const TCancel::TWhile windowStopping(method.Method == TMethod::Exact ? cancel : nullptr, [&] { cancelled = true; });
  return SearchWindow(input, method, maxPasses, jobs, search, &cancelled, pool);
}

TCutoffResult CutoffResultOf(const TSimInput& input, const TCutoff& search, std::optional<double> formula) {
  TCutoffResult result;
  result.Input = input;
  result.Search = search;
  result.FallsBackAtOnce = search.Kind == TCutoffKind::NeverReachesAnode && search.ZeroField == TRunEnd::Cathode &&
                           search.ZeroFieldPasses == 1;
  // Every B the search tries after the first run is positive.
  result.FailedAtZeroField = search.Kind == TCutoffKind::RunFails && search.FailsAt == 0;
  result.Formula = formula;
  if (search.Kind == TCutoffKind::Found) result.Cutoff = search.StoppingB;
  if (search.Kind != TCutoffKind::NeverReachesAnode && !result.FailedAtZeroField) result.ReachesAt = search.ReachingB;
  if (result.Cutoff && formula && *formula != 0) result.Difference = (*result.Cutoff - *formula) / *formula;
  return result;
}

namespace {

/// The Boris search of an exact search that drifted, on a pool of its own
/// beside the exact search's last runs: its Bs and its path do not depend on
/// the exact answers, only whether it is wanted does, so what it finds is
/// the bits of the same search made afterwards.
class TEnergyKeepingAhead {
 public:
  TEnergyKeepingAhead(const TSimInput& input, std::int64_t maxPasses, int jobs)
      : input_(input), maxPasses_(maxPasses), jobs_(jobs) {}
  ~TEnergyKeepingAhead() { Drop(); }
  TEnergyKeepingAhead(const TEnergyKeepingAhead&) = delete;
  TEnergyKeepingAhead& operator=(const TEnergyKeepingAhead&) = delete;

  /// On a thread of the exact search, once. With no thread to spare the
  /// search is made afterwards, as it would be alone.
  void Start() {
    try {
      thread_ = std::thread([this] {
        try {
          found_ = FindCutoffBy(input_, EnergyKeeping, maxPasses_, jobs_, pool_, nullptr, &stop_);
        } catch (...) {
          error_ = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
    }
  }
  /// Once the exact search is over.
  bool Started() const { return thread_.joinable(); }
  /// What it found, once it has; a request on `cancel` meanwhile ends it soon.
  TCutoff Take(TCancel* cancel) {
    {
      const TCancel::TWhile stopping(cancel, [&] { stop_.Request(); });
      thread_.join();
    }
    if (error_) std::rethrow_exception(error_);
    return found_;
  }
  void Drop() {
    if (!thread_.joinable()) return;
    stop_.Request();
    thread_.join();
  }

  static constexpr TMethodChoice EnergyKeeping{TMethod::Boris, Dt};

 private:
  const TSimInput input_;
  const std::int64_t maxPasses_;
  const int jobs_;
  TPool pool_;
  TCancel stop_;
  std::thread thread_;
  TCutoff found_;
  std::exception_ptr error_;
};

/// JudgeCutoff, taking the Boris search from `ahead` where it was started.
void Judge(TCutoffResult& result, const TMethodChoice& method, std::int64_t maxPasses, int jobs, TCancel* cancel,
           TEnergyKeepingAhead* ahead) {
  result.Method = method;
  const TCutoff& search = result.Search;
  const bool grazes = search.Kind == TCutoffKind::Found || search.Kind == TCutoffKind::ReachesAnodeAlways;
  if (!grazes) return;
  TSimInput grazing = result.Input;
  grazing.B = search.ReachingB;
  if (search.ReachingRun.Passes > 0 && method.Method == TMethod::Exact) {
    result.Grazing = Conservation(grazing, search.ReachingRun.State);
  } else {
    // Searches that keep only how their runs ended: the grazing run again, for its state.
    try {
      result.Grazing = Conservation(grazing, RunByMethod(grazing, method, TPositionCallback{}, maxPasses).State);
    } catch (const EMathError&) {
      return;  // it passed the anode in the search, so it cannot fail now; nothing to judge if it did
    }
  }
  result.Drifted = RunDrifted(grazing, method.Method, *result.Grazing);
  if (!result.Drifted || method.Method != TMethod::Exact) return;
  result.EnergyKeeping = ahead && ahead->Started() ? ahead->Take(cancel)
                                                   : FindCutoffBy(result.Input, TEnergyKeepingAhead::EnergyKeeping,
                                                                  maxPasses, jobs, TPool::Process(), nullptr, cancel);
}

}  // namespace

void JudgeCutoff(TCutoffResult& result, const TMethodChoice& method, std::int64_t maxPasses, int jobs,
                 TCancel* cancel) {
  Judge(result, method, maxPasses, jobs, cancel, nullptr);
}

TCutoffResult FindJudgedCutoff(const TSimInput& input, const TMethodChoice& method, std::int64_t maxPasses, int jobs,
                               TPool& pool, TProgress* progress, TCancel* cancel) {
  TEnergyKeepingAhead ahead(input, maxPasses, jobs);
  std::function<void()> drifted;
  if (method.Method == TMethod::Exact && jobs > 1) drifted = [&] { ahead.Start(); };
  const TCutoff search = FindCutoffBy(input, method, maxPasses, jobs, pool, progress, cancel, std::move(drifted));
  TCutoffResult result = CutoffResultOf(input, search, ConservationCutoff(input));
  if (!cancel || !cancel->Requested()) Judge(result, method, maxPasses, jobs, cancel, &ahead);
  return result;
}

int CutoffCommand(const TOptions& options, std::ostream& out, std::ostream& err, TPool& pool) {
  pool.Prepare(FirstCutoffThreads(options.Jobs) - 1);  // the search's threads, coming while the inputs are read
  // The cutoff is a value of B, so its box is not read.
  const TSimInput input = ConvertInputs(options.Texts, options.Separator, FindBox("B"));
  TProgress progress(err, !options.Quiet && StderrIsTerminal());
  const TCutoffResult result =
      FindJudgedCutoff(input, options.Method, options.MaxPasses, options.Jobs, pool, &progress);
  progress.Clear();
  out << (options.Json ? CutoffJson(result) + "\n" : CutoffSummary(result));
  // A search a run's error stopped has no cutoff to give, as a curve's failed row has none.
  return RunsStatus(result.Search.Kind == TCutoffKind::RunFails);
}
