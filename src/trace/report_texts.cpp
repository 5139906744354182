// The report pieces that the trace, the sweep and the cutoff write alike.
#include "report_texts.h"

#include <cmath>
#include <cstdio>

#include "number_text.h"

const char* OutcomeName(TRunEnd end) {
  switch (end) {
    case TRunEnd::Anode:
      return "anode";
    case TRunEnd::Cathode:
      return "cathode";
    // Limit leaves the switch for the return below, which also gives a value outside the
    // enumerators a name.
    case TRunEnd::Limit:
      break;
  }
  return "limit";
}

std::string EndingText(const TRunResult& run) {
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

std::string InputLine(const TSimInput& input, bool withB) {
  const std::string b = withB ? "B " + NumberText(input.B) + ", " : "";
  return b + "U " + NumberText(input.U) + ", Vo " + NumberText(input.Vo) + ", Angle " + NumberText(input.Angle) + "\n";
}

std::string MethodLine(const TMethodChoice& method) {
  if (method.Method == TMethod::Exact) return "";
  return "method boris (the Boris rotation), time step " + NumberText(method.Step) + "\n";
}

std::string PercentText(double fraction) {
  char text[32];
  // "%.3g" keeps three significant digits, not three decimals: -0.92249 gives "92.2", 0.00012345
  // gives "0.0123", and 12.5 turns to the exponent form "1.25e+03".
  std::snprintf(text, sizeof text, "%.3g", std::fabs(fraction) * 100);
  return text;
}

std::string CsvField(const std::string& text) {
  // Text with none of these four characters, the empty text included, goes out unchanged.
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // A quote within the text is doubled, so a"b becomes "a""b" and a CSV reader does not take it
  // for the field's end.
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}
