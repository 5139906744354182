// The tool's reports. Text and CSV lay numbers out for reading; JSON keeps
// the number texts it has always had, since programs read them: objects are
// built with nlohmann's json (whose keys come out sorted) and written out
// here with those texts.
#include "reports.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

/// Digits and decimal exponent of the shortest text that reads back to a
/// finite, non-zero `value`: value = 0.d1d2... x 10^Point.
struct TDigits {
  char Digits[20];
  int Count = 0;
  int Point = 0;
};

TDigits ShortestDigits(double value) {
  char text[MaxNumberLength];
  const char* end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific).ptr;
  TDigits digits;
  const char* at = text;
  for (; *at != 'e'; ++at) {
    if (*at != '.') digits.Digits[digits.Count++] = *at;
  }
  ++at;
  if (*at == '+') ++at;  // from_chars takes a minus only
  std::from_chars(at, end, digits.Point);
  ++digits.Point;
  return digits;
}

char* Copy(char* out, const char* from, int count) {
  for (int i = 0; i < count; ++i) *out++ = from[i];
  return out;
}

char* Fill(char* out, char c, int count) {
  for (int i = 0; i < count; ++i) *out++ = c;
  return out;
}

// --- JSON ---

/// Writes `value` compactly, objects in their keys' order, numbers as JsonNumberText.
void Write(const json& value, std::string& out) {
  switch (value.type()) {
    case json::value_t::object: {
      out += '{';
      for (auto item = value.begin(); item != value.end(); ++item) {
        if (item != value.begin()) out += ',';
        out += json(item.key()).dump();
        out += ':';
        Write(item.value(), out);
      }
      out += '}';
      break;
    }
    case json::value_t::array: {
      out += '[';
      for (auto element = value.begin(); element != value.end(); ++element) {
        if (element != value.begin()) out += ',';
        Write(*element, out);
      }
      out += ']';
      break;
    }
    case json::value_t::number_float:
      out += JsonNumberText(value.get<double>());
      break;
    default:
      out += value.dump();
  }
}

std::string Text(const json& value) {
  std::string text;
  Write(value, text);
  return text;
}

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
std::string Runs(const TCutoff& cutoff) { return std::to_string(cutoff.Runs) + (cutoff.Runs == 1 ? " run" : " runs"); }

/// Why the search stopped at a run's arithmetic error, with what it had found.
std::string RunFailure(const TCutoff& cutoff) {
  const std::string failure = "the run at B " + NumberText(cutoff.FailsAt) + " fails with: " + cutoff.Error;
  if (FailedAtZeroField(cutoff)) return failure;
  if (!cutoff.HasStops) {
    const std::string tried = cutoff.Reaches == 0 ? "at B 0" : "at every B tried, up to " + NumberText(cutoff.Reaches);
    return "the electron passes the anode " + tried + "; " + failure;
  }
  return "the electron passes the anode at " + NumberText(cutoff.Reaches) + ", not at " +
         NumberText(cutoff.Stops) + ", and " + failure + " (between them)";
}

std::string CutoffLine(const TCutoff& cutoff) {
  switch (cutoff.Kind) {
    case TCutoffKind::Found:
      return "cutoff B " + NumberText(cutoff.Stops) + " (passes the anode at " + NumberText(cutoff.Reaches) +
             ", not at " + NumberText(cutoff.Stops) + "; " + Runs(cutoff) + ")\n";
    case TCutoffKind::NeverReachesAnode: {
      const char* why = cutoff.ZeroField == TRunEnd::Cathode ? "returns to the cathode"
                                                             : "is still between the electrodes at the pass bound";
      return std::string("no cutoff: the electron does not reach the anode even at B 0; it ") + why + " (" +
             Runs(cutoff) + ")\n";
    }
    case TCutoffKind::ReachesAnodeAlways:
      return "no cutoff found: the electron passes the anode at every B tried, up to " + NumberText(cutoff.Reaches) +
             " (" + Runs(cutoff) + ")\n";
    case TCutoffKind::RunFails:
      break;
  }
  return "no cutoff found: " + RunFailure(cutoff) + " (" + Runs(cutoff) + ")\n";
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
  const TCutoff& c = point.Cutoff;
  const bool reached = c.Kind != TCutoffKind::NeverReachesAnode && !FailedAtZeroField(c);
  const bool stopped = c.Kind == TCutoffKind::Found || (c.Kind == TCutoffKind::RunFails && c.HasStops);
  TCurveNumbers numbers;
  if (reached) numbers.Reaches = c.Reaches;
  if (stopped) numbers.Stops = c.Stops;
  numbers.Formula = point.Formula;
  numbers.Difference = RelativeDifference(c, point.Formula);
  if (point.Grazing) {
    numbers.EChange = point.Grazing->ERelativeChange;
    numbers.LChange = point.Grazing->LChange;
  }
  return numbers;
}

std::string CsvNumber(const std::optional<double>& value) { return value ? NumberText(*value) : std::string(); }

}  // namespace

char* WriteNumber(char* out, double value) {
  if (value == 0 || !std::isfinite(value)) return std::to_chars(out, out + MaxNumberLength, value).ptr;
  if (value < 0) *out++ = '-';
  const TDigits d = ShortestDigits(value);
  const int k = d.Count, n = d.Point;
  if (k <= n && n <= 21) return Fill(Copy(out, d.Digits, k), '0', n - k);  // 123000
  if (0 < n && n <= 21) {                                                  // 1.23
    out = Copy(out, d.Digits, n);
    *out++ = '.';
    return Copy(out, d.Digits + n, k - n);
  }
  if (-6 < n && n <= 0) {  // 0.000123
    *out++ = '0';
    *out++ = '.';
    return Copy(Fill(out, '0', -n), d.Digits, k);
  }
  *out++ = d.Digits[0];  // 1.23e-7, 1e+21
  if (k > 1) {
    *out++ = '.';
    out = Copy(out, d.Digits + 1, k - 1);
  }
  *out++ = 'e';
  *out++ = n - 1 < 0 ? '-' : '+';
  return std::to_chars(out, out + 4, std::abs(n - 1)).ptr;
}

std::string NumberText(double value) {
  char text[MaxNumberLength];
  return std::string(text, WriteNumber(text, value));
}

std::string JsonNumberText(double value) {
  if (value == 0 && std::signbit(value)) return "-0.0";
  if (!std::isfinite(value)) return "null";
  char text[MaxNumberLength];
  // An integer beyond 2^53 could look more precise than the double it is.
  if (std::trunc(value) == value && std::fabs(value) <= 0x1p53) {
    return std::string(text, std::to_chars(text, text + sizeof text, static_cast<long long>(value)).ptr);
  }
  const std::string shortest(text, std::to_chars(text, text + sizeof text, value).ptr);
  if (shortest.find_first_of(".e") != std::string::npos) return shortest;
  // An integer beyond 2^53 in plain form: its shortest digits, then zeros.
  const TDigits d = ShortestDigits(value);
  return std::string(value < 0 ? "-" : "") + std::string(d.Digits, std::size_t(d.Count)) +
         std::string(std::size_t(d.Point - d.Count), '0');
}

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
           NumberText(s.X) + ", Y " + NumberText(s.Y) + "\n" + ConservedLines(result.Conservation) +
         Pixels(result);
  }
  return InputLine(input, true) + Ending(result.Run) + ", flight time " + NumberText(FlightTime(result)) + "\nfinal X " +
         NumberText(s.X) + ", Y " + NumberText(s.Y) + ", R " + NumberText(s.R) + "\n" +
         ConservedLines(result.Conservation) + Pixels(result);
}

std::string TraceJson(const TSimInput& input, const TTraceResult& result) {
  return Text({{"input", Inputs(input, true)},
               {"passes", result.Run.Passes},
               {"outcome", OutcomeName(result.Run.End)},
               {"final", Final(result.Run.State)},
               {"conserved", Conserved(result.Conservation)},
               {"last_pixel", Pixel(result.LastPixel)},
               {"distinct_pixels", result.DistinctPixels}});
}

std::string CutoffSummary(const TSimInput& input, const TCutoff& cutoff, std::optional<double> formula) {
  std::string text = InputLine(input, false) + CutoffLine(cutoff);
  if (FallsBackAtOnce(cutoff)) {
    // The conservation laws' B assumes the electron sets out for the anode.
    text += "conservation laws: no B, the electron never leaves the cathode (it is back on it after the first pass)\n";
  } else {
    text += formula ? "conservation laws: B " + NumberText(*formula) + "\n"
                    : "conservation laws: no B >= 0 lets the electron reach the anode\n";
  }
  if (const auto difference = RelativeDifference(cutoff, formula)) {
    text += "relative difference " + NumberText(*difference) + "\n";
  }
  return text;
}

std::string CutoffJson(const TSimInput& input, const TCutoff& cutoff, std::optional<double> formula) {
  const bool found = cutoff.Kind == TCutoffKind::Found;
  const bool reached = cutoff.Kind != TCutoffKind::NeverReachesAnode && !FailedAtZeroField(cutoff);
  json object{{"input", Inputs(input, false)},
              {"result", KindNames(cutoff.Kind).Cutoff},
              {"cutoff", Number(found ? std::optional(cutoff.Stops) : std::nullopt)},
              {"reaches_anode_at", Number(reached ? std::optional(cutoff.Reaches) : std::nullopt)},
              {"runs", cutoff.Runs},
              {"outcome_at_zero_field", FailedAtZeroField(cutoff) ? "error" : OutcomeName(cutoff.ZeroField)},
              {"relative_width", CutoffRelativeWidth},
              {"formula", Number(formula)},
              {"relative_difference", Number(RelativeDifference(cutoff, formula))}};
  if (cutoff.Kind == TCutoffKind::RunFails) {
    // The bracket so far, the failing B and its error.
    object["failing_B"] = cutoff.FailsAt;
    object["error"] = cutoff.Error;
    object["does_not_reach_anode_at"] = Number(cutoff.HasStops ? std::optional(cutoff.Stops) : std::nullopt);
  }
  return Text(object);
}

std::string SweepCsvHeader(const char* name) {
  return std::string(name) + ",outcome,passes,R,flight_time,error,E_relative_change,L_change\n";
}

std::string SweepCsvRow(double value, const TTraceResult& result) {
  const bool failed = !result.Error.empty();
  // Where the run failed there is no final state to measure.
  auto measured = [failed](double number) { return failed ? std::string() : NumberText(number); };
  return NumberText(value) + "," + (failed ? "error" : OutcomeName(result.Run.End)) + "," +
         std::to_string(result.Run.Passes) + "," + measured(result.Run.State.R) + "," +
         NumberText(FlightTime(result)) + "," + CsvField(result.Error) + "," +
         measured(result.Conservation.ERelativeChange) + "," + measured(result.Conservation.LChange) + "\n";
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
  return Text(row);
}

std::string CurveCsvHeader(const char* name) {
  return std::string(name) +
         ",reaches_anode_at,cutoff,formula,relative_difference,outcome,error,E_relative_change,L_change\n";
}

std::string CurveCsvRow(const TCurvePoint& point) {
  const TCurveNumbers n = CurveNumbers(point);
  return NumberText(point.Value) + "," + CsvNumber(n.Reaches) + "," + CsvNumber(n.Stops) + "," + CsvNumber(n.Formula) +
         "," + CsvNumber(n.Difference) + "," + KindNames(point.Cutoff.Kind).Curve + "," + CsvField(point.Cutoff.Error) +
         "," + CsvNumber(n.EChange) + "," + CsvNumber(n.LChange) + "\n";
}

std::string CurveJsonRow(const char* name, const TCurvePoint& point) {
  const TCurveNumbers n = CurveNumbers(point);
  json row{{name, point.Value},
           {"reaches_anode_at", Number(n.Reaches)},
           {"cutoff", Number(n.Stops)},
           {"formula", Number(n.Formula)},
           {"relative_difference", Number(n.Difference)},
           {"outcome", KindNames(point.Cutoff.Kind).Curve},
           {"E_relative_change", Number(n.EChange)},
           {"L_change", Number(n.LChange)}};
  if (point.Cutoff.Kind == TCutoffKind::RunFails) {
    row["error"] = point.Cutoff.Error;
    row["failing_B"] = point.Cutoff.FailsAt;
  }
  return Text(row);
}

void FlushOutput(std::ostream& out) {
  if (out) {
    errno = 0;
    out.flush();
    if (out) return;
  }
  // A stream that failed earlier says no more; errno is then the reason of
  // this flush or nothing known.
  const int reason = errno != 0 ? errno : EIO;
  throw Exception(std::string("Cannot write the output: ") + std::strerror(reason));
}
