// The cutoff under a retarding field where the reaching B form a window:
// B = 0 falls back, a B inside the window turns the launch so that it
// reaches the anode, and the cutoff above stops it again.
#include "cutoff_probes.h"

#include <cmath>

namespace {

/// Bs tried inside the laws' window: at k / 8 of it, k = 1 ... 7.
constexpr int WindowTries = 7;
/// Then Bs on a log grid from LogGridFloor of the laws' cutoff up to it.
constexpr int LogGridTries = 40;
constexpr double LogGridFloor = 1e-6;

std::vector<double> WindowFields(double floor, double top) {
  std::vector<double> fields;
  for (int k = 1; k <= WindowTries; ++k) fields.push_back(floor + (top - floor) * k / (WindowTries + 1));
  return fields;
}

std::vector<double> LogGrid(double top) {
  std::vector<double> fields;
  for (int k = 0; k < LogGridTries; ++k) {
    fields.push_back(top * std::pow(LogGridFloor, 1.0 - double(k) / (LogGridTries - 1)));
  }
  return fields;
}

/// The first B of `fields` whose run reaches the anode, if any.
std::optional<double> FirstReaching(TProber& prober, const std::vector<double>& fields) {
  const std::vector<TProbeResult> results = prober.Probe(fields);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    prober.Read(1);
    if (results[i].Reaches()) return fields[i];
  }
  return std::nullopt;
}

/// The window's two edges around `reaching`, into `cutoff`.
TCutoff Edges(TProber& prober, double reaching, double law, TCutoff cutoff) {
  cutoff.Window = true;
  const TProber::TBracket lower = prober.Bisect(reaching, 0.0, true);
  cutoff.WindowFrom = lower.Inside;
  cutoff.WindowBelow = lower.Outside;
  cutoff.ReachingB = reaching;
  auto failed = [&](double at, const std::string& error) {
    cutoff.Kind = TCutoffKind::RunFails;
    cutoff.FailsAt = at;
    cutoff.Error = error;
    cutoff.Runs = prober.Runs();
    return cutoff;
  };
  if (lower.Failed) return failed(lower.FailsAt, lower.Error);
  if (!Doubling(prober, law > reaching ? law : 2 * reaching, cutoff)) {
    if (cutoff.Kind != TCutoffKind::RunFails) cutoff.Kind = TCutoffKind::ReachesAnodeAlways;
    cutoff.Runs = prober.Runs();
    return cutoff;
  }
  const TProber::TBracket upper = prober.Bisect(cutoff.ReachingB, cutoff.StoppingB, true, law);
  cutoff.ReachingB = upper.Inside;
  cutoff.StoppingB = upper.Outside;
  if (upper.Failed) return failed(upper.FailsAt, upper.Error);
  cutoff.Kind = TCutoffKind::Found;
  cutoff.Runs = prober.Runs();
  return cutoff;
}

}  // namespace

TCutoff SearchWindow(const TSimInput& input, const TMethodChoice& method, std::int64_t maxPasses, int jobs,
                     const TCutoff& search, const std::atomic<bool>* cancel, TPool& pool) {
  // Only a retarding field turns the electron back at B 0 with a window
  // above; otherwise B 0 stopped short at the pass bound. An electron back
  // on the cathode after its first pass never set out, whatever the field.
  const bool setOut = !(search.ZeroField == TRunEnd::Cathode && search.ZeroFieldPasses == 1);
  if (!(input.U < 0) || !setOut) return search;
  const std::optional<double> law = ConservationCutoff(input);
  if (!law || !std::isfinite(*law)) return search;
  TProber prober(input, method, maxPasses, jobs, cancel, pool);
  std::optional<double> reaching = FirstReaching(prober, WindowFields(*ConservationWindowFloor(input), *law));
  if (!reaching) reaching = FirstReaching(prober, LogGrid(*law));
  TCutoff cutoff = search;
  if (!reaching) {
    cutoff.Scanned = prober.Runs();
    cutoff.ScanFrom = *law * LogGridFloor;
    cutoff.ScanTo = *law;
    cutoff.Runs = search.Runs + prober.Runs();
    return cutoff;
  }
  const int before = search.Runs;
  cutoff = Edges(prober, *reaching, *law, cutoff);
  cutoff.Runs = before + prober.Runs();
  return cutoff;
}
