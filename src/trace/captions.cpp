// The captions' texts.
#include "captions.h"

#include <charconv>
#include <cmath>

#include "number_text.h"
#include "report_texts.h"

namespace {

/// Significant digits of the energy's change in a caption: enough to tell
/// a run that held from one that drifted.
constexpr int PercentDigits = 2;

std::string Quantity(const TBox& box, double value) {
  return std::string(box.Name) + " " + NumberText(value) + " " + box.Unit;
}

/// The boxes in the report's order, B first, but `without`.
std::string FixedInputs(const TSimInput& input, const TBox* without) {
  std::string text;
  for (const char* name : {"B", "U", "Vo", "Angle"}) {
    const TBox& box = *FindBox(name);
    if (&box == without) continue;
    text += (text.empty() ? "" : ", ") + Quantity(box, input.*box.Value);
  }
  return text;
}

/// "+0.074 %": a relative change as a percentage, to PercentDigits digits.
std::string Percent(double relative) {
  if (!std::isfinite(relative)) return NumberText(relative);
  char text[32];
  const char* end =
      std::to_chars(text, text + sizeof text, relative * 100, std::chars_format::general, PercentDigits).ptr;
  double rounded = 0;
  std::from_chars(text, end, rounded);
  return (rounded > 0 ? "+" : "") + NumberText(rounded) + " %";
}

/// "7 passed the anode": one kind of end, when it occurred.
void Count(std::string& text, std::int64_t count, const char* what) {
  if (count == 0) return;
  text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + what;
}

}  // namespace

std::vector<std::string> TraceCaption(const TSimInput& input, const TTraceResult& result) {
  const std::string inputs = FixedInputs(input, nullptr);
  if (!result.Error.empty()) {
    return {inputs, "the run ended in pass " + std::to_string(result.Run.Passes) + " with: " + result.Error};
  }
  return {inputs, EndingText(result.Run) + "; energy " + Percent(result.Conservation.ERelativeChange)};
}

void TSweepTally::Add(bool failed, TRunEnd end) {
  if (failed) ++Failed;
  else if (end == TRunEnd::Anode) ++Anode;
  else if (end == TRunEnd::Cathode) ++Cathode;
  else ++Limit;
}

std::vector<std::string> SweepCaption(const TSimInput& input, const TBox& swept, const TSweepRange& range,
                                      const TSweepTally& tally) {
  const std::string values = std::to_string(range.Steps) + (range.Steps == 1 ? " value" : " values");
  const std::string span = range.From == range.To ? NumberText(range.From)
                                                  : "from " + NumberText(range.From) + " to " + NumberText(range.To);
  const std::string sweep = std::string(swept.Name) + " " + span + " " + swept.Unit + ", " + values;
  std::string ends;
  Count(ends, tally.Anode, "passed the anode");
  Count(ends, tally.Cathode, "returned to the cathode");
  Count(ends, tally.Limit, "reached neither within the pass bound");
  Count(ends, tally.Failed, "failed");
  return {sweep, FixedInputs(input, &swept), ends};
}
