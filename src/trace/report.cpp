// Plain-text reports: short lines for people, CSV for programs.
#include "report.h"

#include "numbers.h"

namespace {

// The line is ended here, so callers append the next one directly. CutoffSummary passes withB
// false, since B is what its search varies.
std::string Inputs(const TSimInput& input, bool withB) {
  std::string text = withB ? "B " + ShortestText(input.B) + ", " : "";
  return text + "U " + ShortestText(input.U) + ", Vo " + ShortestText(input.Vo) + ", Angle " +
         ShortestText(input.Angle) + "\n";
}

// Gives a phrase without a line break, because TraceSummary continues the same line with the
// flight time. Limit leaves the switch for the last return.
std::string Ending(const TRunResult& run) {
  const std::string passes = std::to_string(run.Passes);
  switch (run.End) {
    case TRunEnd::Anode:
      return "passed the anode in pass " + passes;
    case TRunEnd::Cathode:
      return "returned to the cathode in pass " + passes;
    case TRunEnd::Limit:
      break;
  }
  return "neither passed the anode nor returned to the cathode within " + passes + " passes";
}

// Without a last pixel the count is left out as well; either way the text ends its own line.
std::string Pixels(const TTraceResult& result) {
  if (!result.LastPixel) return "nothing plotted\n";
  return "last pixel (" + std::to_string(result.LastPixel->Column) + ", " +
         std::to_string(result.LastPixel->Row) + "), " + std::to_string(result.DistinctPixels) +
         " distinct pixels\n";
}

/// Why the search stopped at a run's arithmetic error, with what it had found.
std::string RunFailure(const TCutoff& cutoff) {
  const std::string failure = "the run at B " + ShortestText(cutoff.FailsAt) + " fails with: " + cutoff.Error;
  // The failing run was the first one, so there is no earlier result to report and Reaches and
  // Stops are not read.
  if (FailedAtZeroField(cutoff)) return failure;
  if (!cutoff.HasStops) {
    // With no stopping field known, Reaches 0 means that only the run at B 0 passed the anode; a
    // larger value is the highest field that did.
    const std::string tried =
        cutoff.Reaches == 0 ? "at B 0" : "at every B tried, up to " + ShortestText(cutoff.Reaches);
    return "the electron passes the anode " + tried + "; " + failure;
  }
  return "the electron passes the anode at " + ShortestText(cutoff.Reaches) + ", not at " +
         ShortestText(cutoff.Stops) + ", and " + failure + " (between them)";
}

/// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // Inner quotes are doubled and the whole is wrapped in quotes: a "b", c becomes "a ""b"", c".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

double FlightTime(const TTraceResult& result) { return double(result.Run.Passes) * Dt; }

std::optional<double> RelativeDifference(const TCutoff& cutoff, std::optional<double> formula) {
  // A formula of 0 gives no result, as it would be the divisor.
  if (cutoff.Kind != TCutoffKind::Found || !formula || *formula == 0) return std::nullopt;
  // Measured from Stops, the value CutoffSummary prints as the cutoff, and signed: Stops 1.02
  // against a formula of 1 gives about 0.02, a search result above the formula.
  return (cutoff.Stops - *formula) / *formula;
}

const char* CutoffKindName(TCutoffKind kind) {
  switch (kind) {
    case TCutoffKind::Found:
      return "found";
    case TCutoffKind::NeverReachesAnode:
      return "never_reaches_anode";
    case TCutoffKind::ReachesAnodeAlways:
      return "reaches_anode_always";
    case TCutoffKind::RunFails:
      break;
  }
  return "run_fails";
}

// FailsAt is looked at only once Kind says that a run failed.
bool FailedAtZeroField(const TCutoff& cutoff) {
  // Every B the search tries after the first run is positive.
  return cutoff.Kind == TCutoffKind::RunFails && cutoff.FailsAt == 0;
}

std::string TraceSummary(const TSimInput& input, const TTraceResult& result) {
  const TElectronState& s = result.Run.State;
  return Inputs(input, true) + Ending(result.Run) + ", flight time " + ShortestText(FlightTime(result)) +
         "\nfinal X " + ShortestText(s.X) + ", Y " + ShortestText(s.Y) + ", R " + ShortestText(s.R) +
         "\n" + Pixels(result);
}

std::string CutoffSummary(const TSimInput& input, const TCutoff& cutoff, std::optional<double> formula) {
  std::string text = Inputs(input, false);
  const std::string runs = std::to_string(cutoff.Runs) + (cutoff.Runs == 1 ? " run" : " runs");
  switch (cutoff.Kind) {
    case TCutoffKind::Found:
      text += "cutoff B " + ShortestText(cutoff.Stops) + " (passes the anode at " +
              ShortestText(cutoff.Reaches) + ", not at " + ShortestText(cutoff.Stops) + "; " + runs + ")\n";
      break;
    case TCutoffKind::NeverReachesAnode:
      // Any ZeroField other than Cathode is worded as reaching the pass bound.
      text += "no cutoff: the electron does not reach the anode even at B 0; it " +
              std::string(cutoff.ZeroField == TRunEnd::Cathode ? "returns to the cathode"
                                                                : "is still between the electrodes at the pass bound") +
              " (" + runs + ")\n";
      break;
    case TCutoffKind::ReachesAnodeAlways:
      text += "no cutoff found: the electron passes the anode at every B tried, up to " +
              ShortestText(cutoff.Reaches) + " (" + runs + ")\n";
      break;
    case TCutoffKind::RunFails:
      text += "no cutoff found: " + RunFailure(cutoff) + " (" + runs + ")\n";
      break;
  }
  // Printed for every kind of result, also after a failed search, so the formula's answer is there
  // even when the search has none.
  text += formula ? "conservation laws: B " + ShortestText(*formula) + "\n"
                  : "conservation laws: no B >= 0 lets the electron reach the anode\n";
  if (const auto difference = RelativeDifference(cutoff, formula)) {
    text += "relative difference " + ShortestText(*difference) + "\n";
  }
  return text;
}

// The name goes in unquoted, so it must hold no comma, quote or line break. The column order must
// match SweepCsvRow.
std::string SweepCsvHeader(const char* name) {
  return std::string(name) + ",outcome,passes,R,flight_time,error\n";
}

// A non-empty Error decides that the run failed, and its End is then ignored. Passes and flight
// time are still written: value 0.5 failing in pass 120 starts 0.5,error,120,, with R left empty.
// A successful row ends in a comma, its error field being empty, so both kinds have six fields.
std::string SweepCsvRow(double value, const TTraceResult& result) {
  const bool failed = !result.Error.empty();
  return ShortestText(value) + "," + (failed ? "error" : OutcomeName(result.Run.End)) + "," +
         std::to_string(result.Run.Passes) + "," + (failed ? "" : ShortestText(result.Run.State.R)) + "," +
         ShortestText(FlightTime(result)) + "," + CsvField(result.Error) + "\n";
}
