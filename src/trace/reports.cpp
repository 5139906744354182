// The tool's reports. Text and CSV lay numbers out for reading; JSON objects
// are built with nlohmann's json (whose keys come out sorted) and written
// with the number texts programs reading the output rely on (json_text.h).
#include "reports.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "json_text.h"
#include "number_text.h"

namespace {

using nlohmann::json;

json Number(std::optional<double> value) { return value ? json(*value) : json(nullptr); }

json Inputs(const TSimInput& input, bool withB) {
  json object{{"U", input.U}, {"Vo", input.Vo}, {"Angle", input.Angle}};
  if (withB) object["B"] = input.B;
  return object;
}

json Final(const TElectronState& s) {
  return {{"X", s.X}, {"Y", s.Y}, {"Vx", s.Vx}, {"Vy", s.Vy}, {"Ax", s.Ax}, {"Ay", s.Ay}, {"R", s.R}};
}

json Conserved(const TConservation& c) {
  return {{"E", {{"start", c.Start.E}, {"final", c.Final.E}, {"relative_change", c.ERelativeChange}}},
          {"L", {{"start", c.Start.L}, {"final", c.Final.L}, {"change", c.LChange}}}};
}

json Pixel(const std::optional<TPixelPos>& pixel) {
  return pixel ? json::array({pixel->Column, pixel->Row}) : json(nullptr);
}

/// A search's result as the cutoff's JSON names it, and as a row of the curve does.
struct TKindNames {
  const char* Cutoff;
  const char* Curve;
};

TKindNames KindNames(TCutoffKind kind) {
  switch (kind) {
    case TCutoffKind::Found:
      return {"found", "found"};
    case TCutoffKind::NeverReachesAnode:
      return {"never_reaches_anode", "never"};
    case TCutoffKind::ReachesAnodeAlways:
      return {"reaches_anode_always", "always"};
    case TCutoffKind::RunFails:
      break;
  }
  return {"run_fails", "error"};
}

// --- Text ---

std::string InputLine(const TSimInput& input, bool withB) {
  const std::string b = withB ? "B " + NumberText(input.B) + ", " : "";
  return b + "U " + NumberText(input.U) + ", Vo " + NumberText(input.Vo) + ", Angle " + NumberText(input.Angle) + "\n";
}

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
  return "neither passed the anode nor returned to the cathode within " + passes +
         (run.Passes == 1 ? " pass" : " passes");
}

std::string Pixels(const TTraceResult& result) {
  if (!result.LastPixel) return "nothing plotted\n";
  return "last pixel (" + std::to_string(result.LastPixel->Column) + ", " + std::to_string(result.LastPixel->Row) +
         "), " + std::to_string(result.DistinctPixels) + " distinct pixels\n";
}

/// The conserved quantities from the start to the final state.
std::string ConservedLines(const TConservation& c) {
  return "energy E: start " + NumberText(c.Start.E) + ", end " + NumberText(c.Final.E) + ", relative change " +
         NumberText(c.ERelativeChange) + "\nangular momentum L: start " + NumberText(c.Start.L) + ", end " +
         NumberText(c.Final.L) + ", change " + NumberText(c.LChange) + "\n";
}

/// "33 runs": the search's steps, one run each.
std::string RunCount(const TCutoff& cutoff) {
  return std::to_string(cutoff.Runs) + (cutoff.Runs == 1 ? " run" : " runs");
}

/// Why the search stopped at a run's arithmetic error, with what it had found.
std::string RunFailure(const TCutoffResult& result) {
  const TCutoff& cutoff = result.Search;
  const std::string failure = "the run at B " + NumberText(cutoff.FailsAt) + " fails with: " + cutoff.Error;
  if (result.FailedAtZeroField) return failure;
  if (!cutoff.HasStops) {
    const std::string tried = cutoff.Reaches == 0 ? "at B 0" : "at every B tried, up to " + NumberText(cutoff.Reaches);
    return "the electron passes the anode " + tried + "; " + failure;
  }
  return "the electron passes the anode at " + NumberText(cutoff.Reaches) + ", not at " +
         NumberText(cutoff.Stops) + ", and " + failure + " (between them)";
}

std::string CutoffLine(const TCutoffResult& result) {
  const TCutoff& cutoff = result.Search;
  switch (cutoff.Kind) {
    case TCutoffKind::Found:
      return "cutoff B " + NumberText(cutoff.Stops) + " (passes the anode at " + NumberText(cutoff.Reaches) +
             ", not at " + NumberText(cutoff.Stops) + "; " + RunCount(cutoff) + ")\n";
    case TCutoffKind::NeverReachesAnode: {
      const char* why = cutoff.ZeroField == TRunEnd::Cathode ? "returns to the cathode"
                                                             : "is still between the electrodes at the pass bound";
      return std::string("no cutoff: the electron does not reach the anode even at B 0; it ") + why + " (" +
             RunCount(cutoff) + ")\n";
    }
    case TCutoffKind::ReachesAnodeAlways:
      return "no cutoff found: the electron passes the anode at every B tried, up to " + NumberText(cutoff.Reaches) +
             " (" + RunCount(cutoff) + ")\n";
    case TCutoffKind::RunFails:
      break;
  }
  return "no cutoff found: " + RunFailure(result) + " (" + RunCount(cutoff) + ")\n";
}

/// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

/// The curve's numbers of one value, each empty where there is none.
struct TCurveNumbers {
  std::optional<double> Reaches, Stops, Formula, Difference, EChange, LChange;
};

TCurveNumbers CurveNumbers(const TCurvePoint& point) {
  const TCutoff& c = point.Result.Search;
  const bool stopped = c.Kind == TCutoffKind::Found || (c.Kind == TCutoffKind::RunFails && c.HasStops);
  TCurveNumbers numbers;
  numbers.Reaches = point.Result.ReachesAt;
  if (stopped) numbers.Stops = c.Stops;
  numbers.Formula = point.Result.Formula;
  numbers.Difference = point.Result.Difference;
  if (point.Grazing) {
    numbers.EChange = point.Grazing->ERelativeChange;
    numbers.LChange = point.Grazing->LChange;
  }
  return numbers;
}

std::string CsvNumber(const std::optional<double>& value) { return value ? NumberText(*value) : std::string(); }

}  // namespace

std::string EndingText(const TRunResult& run) { return Ending(run); }

const char* OutcomeName(TRunEnd end) {
  switch (end) {
    case TRunEnd::Anode:
      return "anode";
    case TRunEnd::Cathode:
      return "cathode";
    case TRunEnd::Limit:
      break;
  }
  return "limit";
}

double FlightTime(const TTraceResult& result) { return double(result.Run.Passes) * Dt; }

std::string TraceSummary(const TSimInput& input, const TTraceResult& result) {
  const TElectronState& s = result.Run.State;
  // Without a pass there is no path, no time and no distance measured.
  if (result.Run.Passes == 0) {
    return InputLine(input, true) + "no pass was run (the pass bound is 0): the electron is at its start, X " +
           NumberText(s.X) + ", Y " + NumberText(s.Y) + "\n" + ConservedLines(result.Conservation) + Pixels(result);
  }
  return InputLine(input, true) + Ending(result.Run) + ", flight time " + NumberText(FlightTime(result)) +
         "\nfinal X " + NumberText(s.X) + ", Y " + NumberText(s.Y) + ", R " + NumberText(s.R) + "\n" +
         ConservedLines(result.Conservation) + Pixels(result);
}

std::string TraceJson(const TSimInput& input, const TTraceResult& result) {
  return JsonText({{"input", Inputs(input, true)},
                   {"passes", result.Run.Passes},
                   {"outcome", OutcomeName(result.Run.End)},
                   {"final", Final(result.Run.State)},
                   {"conserved", Conserved(result.Conservation)},
                   {"last_pixel", Pixel(result.LastPixel)},
                   {"distinct_pixels", result.DistinctPixels}});
}

std::string CutoffSummary(const TCutoffResult& result) {
  std::string text = InputLine(result.Input, false) + CutoffLine(result);
  if (result.FallsBackAtOnce) {
    // The conservation laws' B assumes the electron sets out for the anode.
    text += "conservation laws: no B, the electron never leaves the cathode (it is back on it after the first pass)\n";
  } else {
    text += result.Formula ? "conservation laws: B " + NumberText(*result.Formula) + "\n"
                           : "conservation laws: no B >= 0 lets the electron reach the anode\n";
  }
  if (result.Difference) text += "relative difference " + NumberText(*result.Difference) + "\n";
  return text;
}

std::string CutoffJson(const TCutoffResult& result) {
  const TCutoff& cutoff = result.Search;
  json object{{"input", Inputs(result.Input, false)},
              {"result", KindNames(cutoff.Kind).Cutoff},
              {"cutoff", Number(result.Cutoff)},
              {"reaches_anode_at", Number(result.ReachesAt)},
              {"runs", cutoff.Runs},
              {"outcome_at_zero_field", result.FailedAtZeroField ? "error" : OutcomeName(cutoff.ZeroField)},
              {"relative_width", CutoffRelativeWidth},
              {"formula", Number(result.Formula)},
              {"relative_difference", Number(result.Difference)}};
  if (cutoff.Kind == TCutoffKind::RunFails) {
    // The bracket so far, the failing B and its error.
    object["failing_B"] = cutoff.FailsAt;
    object["error"] = cutoff.Error;
    object["does_not_reach_anode_at"] = Number(cutoff.HasStops ? std::optional(cutoff.Stops) : std::nullopt);
  }
  return JsonText(object);
}

std::string SweepCsvHeader(const char* name) {
  return std::string(name) + ",outcome,passes,R,flight_time,error,E_relative_change,L_change\n";
}

std::string SweepCsvRow(double value, const TTraceResult& result) {
  const bool failed = !result.Error.empty();
  // Where the run failed there is no final state to measure.
  auto measured = [failed](double number) { return failed ? std::string() : NumberText(number); };
  return NumberText(value) + "," + (failed ? "error" : OutcomeName(result.Run.End)) + "," +
         std::to_string(result.Run.Passes) + "," + measured(result.Run.State.R) + "," + NumberText(FlightTime(result)) +
         "," + CsvField(result.Error) + "," + measured(result.Conservation.ERelativeChange) + "," +
         measured(result.Conservation.LChange) + "\n";
}

std::string SweepJsonRow(const char* name, double value, const TTraceResult& result) {
  const bool failed = !result.Error.empty();
  json row{{name, value},
           {"passes", result.Run.Passes},
           {"flight_time", FlightTime(result)},
           {"outcome", failed ? "error" : OutcomeName(result.Run.End)},
           {"R", failed ? json(nullptr) : json(result.Run.State.R)},
           {"E_relative_change", failed ? json(nullptr) : json(result.Conservation.ERelativeChange)},
           {"L_change", failed ? json(nullptr) : json(result.Conservation.LChange)}};
  if (failed) row["error"] = result.Error;
  return JsonText(row);
}

std::string CurveCsvHeader(const char* name) {
  return std::string(name) +
         ",reaches_anode_at,cutoff,formula,relative_difference,outcome,error,E_relative_change,L_change\n";
}

std::string CurveCsvRow(const TCurvePoint& point) {
  const TCurveNumbers n = CurveNumbers(point);
  return NumberText(point.Value) + "," + CsvNumber(n.Reaches) + "," + CsvNumber(n.Stops) + "," + CsvNumber(n.Formula) +
         "," + CsvNumber(n.Difference) + "," + KindNames(point.Result.Search.Kind).Curve + "," +
         CsvField(point.Result.Search.Error) + "," + CsvNumber(n.EChange) + "," + CsvNumber(n.LChange) + "\n";
}

std::string CurveJsonRow(const char* name, const TCurvePoint& point) {
  const TCurveNumbers n = CurveNumbers(point);
  json row{{name, point.Value},
           {"reaches_anode_at", Number(n.Reaches)},
           {"cutoff", Number(n.Stops)},
           {"formula", Number(n.Formula)},
           {"relative_difference", Number(n.Difference)},
           {"outcome", KindNames(point.Result.Search.Kind).Curve},
           {"E_relative_change", Number(n.EChange)},
           {"L_change", Number(n.LChange)}};
  if (point.Result.Search.Kind == TCutoffKind::RunFails) {
    row["error"] = point.Result.Search.Error;
    row["failing_B"] = point.Result.Search.FailsAt;
  }
  return JsonText(row);
}
