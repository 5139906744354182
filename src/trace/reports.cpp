// The tool's reports. Text and CSV lay numbers out for reading; JSON objects
// are built with nlohmann's json (whose keys come out sorted) and written
// with the number texts programs reading the output rely on (json_text.h).
#include "reports.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "drift.h"
#include "json_text.h"
#include "number_text.h"

namespace {

using nlohmann::json;

// An empty optional becomes null instead of dropping the key, so a report's objects keep the same
// keys whether or not a number was found.
json Number(std::optional<double> value) { return value ? json(*value) : json(nullptr); }

// The cutoff's report passes false, since B is what its search varies, and its "input" then has no
// "B" key at all rather than a null.
json Inputs(const TSimInput& input, bool withB) {
  json object{{"U", input.U}, {"Vo", input.Vo}, {"Angle", input.Angle}};
  if (withB) object["B"] = input.B;
  return object;
}

/// The final state, R the distance from the axis (not the model's marker).
json Final(const TElectronState& s) {
  return {{"X", s.X}, {"Y", s.Y}, {"Vx", s.Vx}, {"Vy", s.Vy}, {"Ax", s.Ax}, {"Ay", s.Ay}, {"R", DistanceFromAxis(s)}};
}

/// The energy-keeping run beside a drifted one, or null.
json EnergyKeeping(const TTrust& trust) {
  if (!trust.EnergyKeeping) return nullptr;
  const TEnergyKeepingRun& kept = *trust.EnergyKeeping;
  // A failed run is told by its non-empty Error. Its end, passes and energy change are then left
  // out, so "outcome" has to be read before the other keys are expected.
  if (!kept.Error.empty()) return {{"method", "boris"}, {"step", Dt}, {"outcome", "error"}, {"error", kept.Error}};
  return {{"method", "boris"},
          {"step", Dt},
          {"outcome", OutcomeName(kept.Run.End)},
          {"passes", kept.Run.Passes},
          {"E_relative_change", kept.Conservation.ERelativeChange}};
}

json Conserved(const TConservation& c) {
  return {{"E", {{"start", c.Start.E}, {"final", c.Final.E}, {"relative_change", c.ERelativeChange}}},
          {"L", {{"start", c.Start.L}, {"final", c.Final.L}, {"change", c.LChange}}}};
}

json Pixel(const std::optional<TPixelPos>& pixel) {
  return pixel ? json::array({pixel->Column, pixel->Row}) : json(nullptr);
}

/// The window's lower edge, or null.
json Window(const TCutoff& cutoff) {
  if (!cutoff.Window) return nullptr;
  // The edge is given as a bracket: the electron passes the anode at WindowFrom and does not at
  // WindowBelow, the B tried on the other side of the edge.
  return {{"reaches_anode_from", cutoff.WindowFrom}, {"not_at", cutoff.WindowBelow}};
}

/// The Bs tried for a window that none reached, or null.
json Scanned(const TCutoff& cutoff) {
  // A count of 0 means that no scan took place, so ScanFrom and ScanTo hold no range worth
  // reporting.
  if (cutoff.Scanned == 0) return nullptr;
  return {{"count", cutoff.Scanned}, {"from", cutoff.ScanFrom}, {"to", cutoff.ScanTo}};
}

/// A search's result as the cutoff's JSON names it, and as a row of the curve does.
struct TKindNames {
  const char* Cutoff;
  const char* Curve;
};

// Both vocabularies come from this one switch, so a new kind needs its two names here and nowhere
// else. Programs read these strings, and "found" is the one spelling the two share. RunFails
// leaves the switch for the last return, which also covers a value outside the enumerators.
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

/// The energy-keeping search beside a drifted one, or null.
json EnergyKeepingCutoff(const TCutoffResult& result) {
  if (!result.EnergyKeeping) return nullptr;
  const TCutoff& kept = *result.EnergyKeeping;
  const bool found = kept.Kind == TCutoffKind::Found;
  // The relative difference needs a cutoff from this search and a formula to divide by, so it is
  // null when either is absent or when the formula's B is 0. With Stops 0.0102 and a formula of
  // 0.01 it is 0.0002 / 0.01 = 0.02, positive when the search ends above the laws' value.
  const bool difference = found && result.Formula && *result.Formula != 0;
  return {{"method", "boris"},
          {"step", Dt},
          {"result", KindNames(kept.Kind).Cutoff},
          {"cutoff", found ? json(kept.Stops) : json(nullptr)},
          {"runs", kept.Runs},
          {"relative_difference", difference ? json((kept.Stops - *result.Formula) / *result.Formula) : json(nullptr)}};
}

// --- Text ---

std::string InputLine(const TSimInput& input, bool withB) {
  const std::string b = withB ? "B " + NumberText(input.B) + ", " : "";
  return b + "U " + NumberText(input.U) + ", Vo " + NumberText(input.Vo) + ", Angle " + NumberText(input.Angle) + "\n";
}

// The phrase starts with its verb and ends without a full stop or line break, because callers
// build around it: TraceSummary appends the flight time, and EnergyKeepingLine puts "the electron"
// before it and the energy change after it.
std::string Ending(const TRunResult& run) {
  const std::string passes = std::to_string(run.Passes);
  switch (run.End) {
    case TRunEnd::Anode:
      return "passed the anode in pass " + passes;
    case TRunEnd::Cathode:
      return "returned to the cathode in pass " + passes;
    // For Limit the count is how many passes were run, not the pass in which something happened,
    // hence the separate wording with its own plural: 1 gives "within 1 pass", 0 or 2 "passes".
    case TRunEnd::Limit:
      break;
  }
  return "neither passed the anode nor returned to the cathode within " + passes +
         (run.Passes == 1 ? " pass" : " passes");
}

/// "92.2": a fraction as per cent, to three digits.
std::string PercentText(double fraction) {
  char text[32];
  // Three significant digits, not decimals: -0.92249 prints "92.2" and 0.00012345 prints "0.0123".
  // The sign is dropped here, so a caller that wants the direction has to say it in words, as
  // DriftLine does with "fell" and "grew".
  std::snprintf(text, sizeof text, "%.3g", std::fabs(fraction) * 100);
  return text;
}

/// The line of a drifted run: what the energy did and what that makes of the path.
std::string DriftLine(const TSimInput& input, const TTraceResult& result) {
  const double change = result.Conservation.ERelativeChange;
  const std::string energy =
      std::string("the energy ") + (change < 0 ? "fell" : "grew") + " by " + PercentText(change) + " % of its scale";
  const double K = MagneticCoefficient(input.B), kick = std::fabs(K) * Dt;
  // The size of the kick is offered as the reason for the exact method alone; a run by another
  // method gets the energy wording even when K is large.
  const bool bigKick = result.Method.Method == TMethod::Exact && KickTooLarge(K);
  // The two wordings claim different things. The first blames the kick and merely quotes the
  // energy change in brackets, without saying that it passed DriftThreshold; the second rests on
  // that threshold.
  const std::string why = bigKick ? "drifted: K Dt is " + NumberText(kick) + ", above " + NumberText(LargeKickBound) +
                                        ", so no pass's magnetic kick is a small rotation (" + energy + ")"
                                  : "drifted: " + energy + ", more than " + PercentText(DriftThreshold) + " %";
  return why + "; the path is then the time step's, not the physics'\n";
}

/// What the energy-keeping method found beside a drifted run.
std::string EnergyKeepingLine(const TTrust& trust) {
  if (!trust.EnergyKeeping) return "";
  const TEnergyKeepingRun& kept = *trust.EnergyKeeping;
  const std::string with = "with a step that keeps the energy (--method boris) ";
  // A failure here belongs to the comparison run. The drifted run still has its own result, so the
  // error becomes part of the sentence and does not replace the report.
  if (!kept.Error.empty()) return with + "the run fails with: " + kept.Error + "\n";
  return with + "the electron " + Ending(kept.Run) + ", its energy changed by " +
         PercentText(kept.Conservation.ERelativeChange) + " %\n";
}

/// Both lines, for a run that drifted; none for one that held.
std::string TrustLines(const TSimInput& input, const TTraceResult& result) {
  // Drifted decides for both lines, so an energy-keeping run stored beside a run that held would
  // not be printed in the text.
  if (!result.Trust.Drifted) return "";
  return DriftLine(input, result) + EnergyKeepingLine(result.Trust);
}

/// The method's line, for a run not by the exact method (whose output stays the window's).
std::string MethodLine(const TMethodChoice& method) {
  if (method.Method == TMethod::Exact) return "";
  return "method boris (the Boris rotation), time step " + NumberText(method.Step) + "\n";
}

/// Room a row's fields need beside its error's text: five numbers, two
/// counts of passes, two outcomes and the commas.
constexpr std::size_t SweepCsvRowRoom = 5 * MaxNumberLength + 2 * 20 + 2 * 8 + 16;

// Returns the position after the copied text, which lets calls nest: the inner one writes first
// and the outer one goes on from there. It neither checks the room nor adds a terminating zero, so
// the caller has to have reserved enough.
char* Put(char* out, std::string_view text) { return std::copy(text.begin(), text.end(), out); }

// Twenty characters hold any 64-bit count: the longest, the lowest negative value, is a sign and
// 19 digits. The conversion therefore cannot run out of room, and its error code need not be
// looked at.
char* PutCount(char* out, std::int64_t count) { return std::to_chars(out, out + 20, count).ptr; }

/// A row's "drifted,energy_keeping_outcome,energy_keeping_passes": true or
/// false, and the energy-keeping run's outcome and passes when it was run.
char* PutTrustFields(char* out, const TTrust& trust) {
  out = Put(out, trust.Drifted ? "true," : "false,");
  // Each path writes exactly two commas, counting the one after true or false, so the row keeps
  // its three columns: "false,," without a second run, "true,error," when that run failed,
  // "true,anode,9864" when it ended.
  if (!trust.EnergyKeeping) return Put(out, ",");
  const TEnergyKeepingRun& kept = *trust.EnergyKeeping;
  if (!kept.Error.empty()) return Put(out, "error,");
  out = Put(Put(out, OutcomeName(kept.Run.End)), ",");
  return PutCount(out, kept.Run.Passes);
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
  // The wording follows how far the bracket had come when the run failed: nothing known, a passing
  // B alone, or a B on both sides.
  const TCutoff& cutoff = result.Search;
  const std::string failure = "the run at B " + NumberText(cutoff.FailsAt) + " fails with: " + cutoff.Error;
  // The very first B failed, so neither Reaches nor Stops has anything to tell.
  if (result.FailedAtZeroField) return failure;
  if (!cutoff.HasStops) {
    // Reaches is still 0 when B 0 is the one value that passed; "up to 0" would read as a range,
    // so that case has its own words.
    const std::string tried = cutoff.Reaches == 0 ? "at B 0" : "at every B tried, up to " + NumberText(cutoff.Reaches);
    return "the electron passes the anode " + tried + "; " + failure;
  }
  // With both sides known the failing B was a step between them, for example passing at 0.01, not
  // at 0.02, and failing at 0.015.
  return "the electron passes the anode at " + NumberText(cutoff.Reaches) + ", not at " + NumberText(cutoff.Stops) +
         ", and " + failure + " (between them)";
}

/// No B reached the anode, not even inside the laws' window: what was tried.
std::string NoWindowLine(const TCutoff& cutoff) {
  // An end other than Cathode gets the pass-bound wording. Anode is not told apart, since this
  // line is for a search in which B 0 did not reach the anode either.
  const char* why = cutoff.ZeroField == TRunEnd::Cathode ? "returns to the cathode"
                                                         : "is still between the electrodes at the pass bound";
  return "no cutoff: the electron reaches the anode at no B tried, B 0 and " + std::to_string(cutoff.Scanned) +
         " values from " + NumberText(cutoff.ScanFrom) + " to " + NumberText(cutoff.ScanTo) +
         " (inside the conservation laws' window, then on a log grid); at B 0 it " + why + " (" + RunCount(cutoff) +
         ")\n";
}

/// The window's lower edge, under a retarding field, when the search found one.
std::string WindowLine(const TCutoff& cutoff) {
  if (!cutoff.Window) return "";
  return "the reaching B form a window: the electron passes the anode from B " + NumberText(cutoff.WindowFrom) +
         " (not at " + NumberText(cutoff.WindowBelow) + ") up to the cutoff; B 0 turns it back\n";
}

// Declared ahead because CutoffTrustLines uses it to word the energy-keeping cutoff. CutoffLine
// does not call back into CutoffTrustLines, so the two do not recurse.
std::string CutoffLine(const TCutoffResult& result);

/// A drifted grazing run, and the cutoff the energy-keeping method finds.
std::string CutoffTrustLines(const TCutoffResult& result) {
  // Grazing is tested as well as Drifted because the energy change below is read through it.
  if (!result.Drifted || !result.Grazing) return "";
  const double change = result.Grazing->ERelativeChange;
  // The grazing run is named by Search.Reaches, the passing side of the bracket, and not by the
  // cutoff itself, which is Stops.
  std::string text = "the grazing run at B " + NumberText(result.Search.Reaches) + " drifted: its energy " +
                     (change < 0 ? "fell" : "grew") + " by " + PercentText(change) +
                     " % of its scale; the cutoff found is then the time step's, not the physics'\n";
  if (!result.EnergyKeeping) return text;
  // The bare search is wrapped as a full result with the same input and formula, so that
  // CutoffLine can word any of its outcomes and Difference is measured against the same law as the
  // main search's.
  const TCutoffResult kept = CutoffResultOf(result.Input, *result.EnergyKeeping, result.Formula);
  // CutoffLine brings its own line break, so the relative difference that may follow starts on a
  // new line.
  text += "with a step that keeps the energy (--method boris): " + CutoffLine(kept);
  if (kept.Difference) text += "its relative difference to the laws " + NumberText(*kept.Difference) + "\n";
  return text;
}

std::string CutoffLine(const TCutoffResult& result) {
  const TCutoff& cutoff = result.Search;
  switch (cutoff.Kind) {
    case TCutoffKind::Found:
      // The reported cutoff is Stops, the side of the bracket where the electron no longer passes
      // the anode; Reaches is printed beside it so the reader sees how closely the search closed
      // in.
      return "cutoff B " + NumberText(cutoff.Stops) + " (passes the anode at " + NumberText(cutoff.Reaches) +
             ", not at " + NumberText(cutoff.Stops) + "; " + RunCount(cutoff) + ")\n";
    case TCutoffKind::NeverReachesAnode: {
      // A scan means that more than B 0 was tried, so the message has to cover the scanned range
      // too; without one, B 0 alone settles the answer.
      if (cutoff.Scanned > 0) return NoWindowLine(cutoff);
      const char* why = cutoff.ZeroField == TRunEnd::Cathode ? "returns to the cathode"
                                                             : "is still between the electrodes at the pass bound";
      return std::string("no cutoff: the electron does not reach the anode even at B 0; it ") + why + " (" +
             RunCount(cutoff) + ")\n";
    }
    case TCutoffKind::ReachesAnodeAlways:
      return "no cutoff found: the electron passes the anode at every B tried, up to " + NumberText(cutoff.Reaches) +
             " (" + RunCount(cutoff) + ")\n";
    case TCutoffKind::RunFails:
      // RunFails shares the return after the switch, where RunFailure supplies the reason and the
      // run count is added as in the other cases.
      break;
  }
  return "no cutoff found: " + RunFailure(result) + " (" + RunCount(cutoff) + ")\n";
}

/// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // Quotes are doubled inside the quoted field: a"b becomes "a""b". Commas and line breaks pass
  // through as they are, so one CSV row can span several lines of output.
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

/// The curve's numbers of one value, each empty where there is none.
struct TCurveNumbers {
  // CurveCsvRow and CurveJsonRow both draw on these, so what counts as absent is decided once, in
  // CurveNumbers: an empty optional becomes an empty CSV field or a JSON null.
  std::optional<double> Reaches, Stops, Formula, Difference, EChange, LChange;
  std::optional<double> LowerEdge;      ///< the window's lowest B that passes the anode
  std::optional<double> EnergyKeeping;  ///< the Boris rotation's cutoff beside a drifted search
};

TCurveNumbers CurveNumbers(const TCurvePoint& point) {
  const TCutoff& c = point.Result.Search;
  // A failed run can leave a usable upper side of the bracket, so Stops is reported for it when
  // HasStops is set. For the other kinds Stops is no result and stays empty; printing it would
  // look like a cutoff.
  const bool stopped = c.Kind == TCutoffKind::Found || (c.Kind == TCutoffKind::RunFails && c.HasStops);
  TCurveNumbers numbers;
  numbers.Reaches = point.Result.ReachesAt;
  if (stopped) numbers.Stops = c.Stops;
  numbers.Formula = point.Result.Formula;
  numbers.Difference = point.Result.Difference;
  // Both changes come from the point's own Grazing, whereas the "drifted" column of the two row
  // writers looks at Result.Grazing.
  if (point.Grazing) {
    numbers.EChange = point.Grazing->ERelativeChange;
    numbers.LChange = point.Grazing->LChange;
  }
  if (c.Window) numbers.LowerEdge = c.WindowFrom;
  const std::optional<TCutoff>& kept = point.Result.EnergyKeeping;
  // An energy-keeping search that ended without a cutoff leaves the field empty. Its kind is not
  // shown in the curve, so empty can mean that it was not run or that it found nothing.
  if (kept && kept->Kind == TCutoffKind::Found) numbers.EnergyKeeping = kept->Stops;
  return numbers;
}

// No number gives an empty field, not 0, which would read as a real B or change.
std::string CsvNumber(const std::optional<double>& value) { return value ? NumberText(*value) : std::string(); }

}  // namespace

// Gives callers outside this file the wording that Ending keeps inside the unnamed namespace, so
// both print the same sentence.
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

const char* CutoffResultName(TCutoffKind kind) { return KindNames(kind).Cutoff; }

const char* CurveOutcomeName(TCutoffKind kind) { return KindNames(kind).Curve; }

// The step is that of the run's own method, so a Boris run with a step other than Dt gets its true
// time: 200 passes at a step of 0.5 make 100. No passes make 0.
double FlightTime(const TTraceResult& result) { return double(result.Run.Passes) * TimeStep(result.Method); }

std::string TraceSummary(const TSimInput& input, const TTraceResult& result) {
  const TElectronState& s = result.Run.State;
  // Without a pass there is no path, no time and no distance measured.
  if (result.Run.Passes == 0) {
    // The method, ending and trust lines are left out here, while the conserved quantities and the
    // pixels still follow as in the normal summary.
    return InputLine(input, true) + "no pass was run (the pass bound is 0): the electron is at its start, X " +
           NumberText(s.X) + ", Y " + NumberText(s.Y) + "\n" + ConservedLines(result.Conservation) + Pixels(result);
  }
  // MethodLine and TrustLines are empty for an exact run that held, so its summary closes up
  // without blank lines; each piece that is not empty brings its own line break.
  return InputLine(input, true) + MethodLine(result.Method) + Ending(result.Run) + ", flight time " +
         NumberText(FlightTime(result)) + "\nfinal X " + NumberText(s.X) + ", Y " + NumberText(s.Y) + ", R " +
         NumberText(DistanceFromAxis(s)) + "\n" + ConservedLines(result.Conservation) + TrustLines(input, result) +
         Pixels(result);
}

// Unlike TraceSummary this has no special case for a run without passes: the same keys are written
// with "passes" 0, so programs meet one shape.
std::string TraceJson(const TSimInput& input, const TTraceResult& result) {
  return JsonText({{"input", Inputs(input, true)},
                   {"passes", result.Run.Passes},
                   {"outcome", OutcomeName(result.Run.End)},
                   {"final", Final(result.Run.State)},
                   {"conserved", Conserved(result.Conservation)},
                   {"last_pixel", Pixel(result.LastPixel)},
                   {"distinct_pixels", result.DistinctPixels},
                   {"method", MethodName(result.Method.Method)},
                   {"step", TimeStep(result.Method)},
                   {"drifted", result.Trust.Drifted},
                   {"energy_keeping", EnergyKeeping(result.Trust)}});
}

std::string CutoffSummary(const TCutoffResult& result) {
  std::string text =
      InputLine(result.Input, false) + MethodLine(result.Method) + CutoffLine(result) + WindowLine(result.Search);
  if (result.FallsBackAtOnce) {
    // The conservation laws' B assumes the electron sets out for the anode.
    text += "conservation laws: no B, the electron never leaves the cathode (it is back on it after the first pass)\n";
  } else {
    // Without a formula the reason is given in words. The case of an electron that falls back at
    // once is taken before this one, so it does not get the formula's B even if there is one.
    text += result.Formula ? "conservation laws: B " + NumberText(*result.Formula) + "\n"
                           : "conservation laws: no B >= 0 lets the electron reach the anode\n";
  }
  if (result.Difference) text += "relative difference " + NumberText(*result.Difference) + "\n";
  // The trust lines come last because they qualify the cutoff and the difference printed above
  // them.
  return text + CutoffTrustLines(result);
}

std::string CutoffJson(const TCutoffResult& result) {
  const TCutoff& cutoff = result.Search;
  // The search's own values and the laws' stand side by side, with null for what is absent.
  // "outcome_at_zero_field" becomes "error" when the run at B 0 failed, since ZeroField then
  // describes no finished run; "grazing_drifted" is null, not false, when there was no grazing run
  // to judge.
  json object{{"input", Inputs(result.Input, false)},
              {"result", KindNames(cutoff.Kind).Cutoff},
              {"cutoff", Number(result.Cutoff)},
              {"reaches_anode_at", Number(result.ReachesAt)},
              {"runs", cutoff.Runs},
              {"outcome_at_zero_field", result.FailedAtZeroField ? "error" : OutcomeName(cutoff.ZeroField)},
              {"relative_width", CutoffRelativeWidth},
              {"formula", Number(result.Formula)},
              {"relative_difference", Number(result.Difference)},
              {"method", MethodName(result.Method.Method)},
              {"step", TimeStep(result.Method)},
              {"window", Window(cutoff)},
              {"scanned", Scanned(cutoff)},
              {"grazing_drifted", result.Grazing ? json(result.Drifted) : json(nullptr)},
              {"grazing_E_relative_change", result.Grazing ? json(result.Grazing->ERelativeChange) : json(nullptr)},
              {"energy_keeping", EnergyKeepingCutoff(result)}};
  if (cutoff.Kind == TCutoffKind::RunFails) {
    // The bracket so far, the failing B and its error.
    object["failing_B"] = cutoff.FailsAt;
    object["error"] = cutoff.Error;
    // Stops counts only when HasStops is set. Null therefore says that the search failed before it
    // met a B that keeps the electron from the anode.
    object["does_not_reach_anode_at"] = Number(cutoff.HasStops ? std::optional(cutoff.Stops) : std::nullopt);
  }
  return JsonText(object);
}

// The names have to stay in the order in which AppendSweepCsvRow writes its fields, eleven in all
// with the swept value first; nothing checks the two against each other.
std::string SweepCsvHeader(const char* name) {
  return std::string(name) +
         ",outcome,passes,R,flight_time,error,E_relative_change,L_change,drifted,energy_keeping_outcome,"
         "energy_keeping_passes\n";
}

std::string SweepCsvRow(double value, const TTraceResult& result) {
  std::string row;
  AppendSweepCsvRow(row, value, result);
  return row;
}

void AppendSweepCsvRow(std::string& text, double value, const TTraceResult& result) {
  const bool failed = !result.Error.empty();
  // Where the run failed there is no final state to measure.
  auto measured = [failed](char* out, double number) { return failed ? out : WriteNumber(out, number); };
  const std::string error = CsvField(result.Error);
  // Written in place, without a string a field: a million-value sweep
  // makes a row a microsecond.
  const std::size_t start = text.size();
  // Put and PutCount do not check for room, so the whole row is reserved first. The fixed 16 are
  // used up exactly by ten commas, the line break and the five letters of "false"; each outcome
  // has 8 for at most the 7 of "cathode". The error's length is added after quoting, which can
  // make it longer. A new column has to raise SweepCsvRowRoom.
  text.resize(start + SweepCsvRowRoom + error.size());
  // Taken after the resize, which may move the string's storage and would leave an earlier pointer
  // dangling.
  char* out = text.data() + start;
  out = Put(WriteNumber(out, value), ",");
  out = Put(Put(out, failed ? "error" : OutcomeName(result.Run.End)), ",");
  // Passes, and the flight time below, are written for a failed run too: they tell how far it came
  // before the error.
  out = Put(PutCount(out, result.Run.Passes), ",");
  out = Put(measured(out, DistanceFromAxis(result.Run.State)), ",");
  out = Put(WriteNumber(out, FlightTime(result)), ",");
  out = Put(Put(out, error), ",");
  out = Put(measured(out, result.Conservation.ERelativeChange), ",");
  out = Put(measured(out, result.Conservation.LChange), ",");
  // Two commas make the last three columns empty, as many as PutTrustFields writes; "drifted" is
  // left blank because a failed run was not judged, which differs from false.
  out = failed ? Put(out, ",,") : PutTrustFields(out, result.Trust);
  out = Put(out, "\n");
  // Cuts off the reserved bytes that were not used, so the next row starts right after this line
  // break.
  text.resize(std::size_t(out - text.data()));
}

std::string SweepJsonRow(const char* name, double value, const TTraceResult& result) {
  const bool failed = !result.Error.empty();
  // As in the CSV row, passes and flight time are kept after a failure while the measured values
  // turn null. The "error" key is added below for failed rows alone, so its presence marks them.
  json row{{name, value},
           {"passes", result.Run.Passes},
           {"flight_time", FlightTime(result)},
           {"outcome", failed ? "error" : OutcomeName(result.Run.End)},
           {"R", failed ? json(nullptr) : json(DistanceFromAxis(result.Run.State))},
           {"E_relative_change", failed ? json(nullptr) : json(result.Conservation.ERelativeChange)},
           {"L_change", failed ? json(nullptr) : json(result.Conservation.LChange)},
           {"drifted", failed ? json(nullptr) : json(result.Trust.Drifted)},
           {"energy_keeping", EnergyKeeping(result.Trust)}};
  if (failed) row["error"] = result.Error;
  return JsonText(row);
}

// The twelve names have to match the order of the fields in CurveCsvRow, which is written out
// separately.
std::string CurveCsvHeader(const char* name) {
  return std::string(name) +
         ",reaches_anode_at,cutoff,formula,relative_difference,outcome,error,E_relative_change,L_change,lower_edge,"
         "drifted,energy_keeping_cutoff\n";
}

std::string CurveCsvRow(const TCurvePoint& point) {
  const TCurveNumbers n = CurveNumbers(point);
  // The fields follow CurveCsvHeader one for one. "drifted" is empty without a grazing run, so
  // false means that a run was judged and held. The error's text is the one field that needs
  // CsvField, as it may hold commas.
  return NumberText(point.Value) + "," + CsvNumber(n.Reaches) + "," + CsvNumber(n.Stops) + "," + CsvNumber(n.Formula) +
         "," + CsvNumber(n.Difference) + "," + KindNames(point.Result.Search.Kind).Curve + "," +
         CsvField(point.Result.Search.Error) + "," + CsvNumber(n.EChange) + "," + CsvNumber(n.LChange) + "," +
         CsvNumber(n.LowerEdge) + "," + (point.Result.Grazing ? (point.Drifted ? "true" : "false") : "") + "," +
         CsvNumber(n.EnergyKeeping) + "\n";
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
           {"L_change", Number(n.LChange)},
           {"lower_edge", Number(n.LowerEdge)},
           {"drifted", point.Result.Grazing ? json(point.Drifted) : json(nullptr)},
           {"energy_keeping_cutoff", Number(n.EnergyKeeping)}};
  // The error's text and the failing B are added for this kind alone; the CSV row has no column
  // for the failing B.
  if (point.Result.Search.Kind == TCutoffKind::RunFails) {
    row["error"] = point.Result.Search.Error;
    row["failing_B"] = point.Result.Search.FailsAt;
  }
  return JsonText(row);
}
