// A run in words.
#include "run_notes.h"

#include <cmath>

#include "cutoff.h"
#include "drift.h"
#include "number_text.h"
#include "trust.h"

namespace {

/// The number as the tool writes it, with the boxes' separator.
std::string Number(double value, const std::string& separator) {
  std::string text = NumberText(value), out;
  // The separator is a string, so it may be longer than one character; with "," the text "0.05"
  // becomes "0,05".
  for (const char c : text) out += c == '.' ? separator : std::string(1, c);
  return out;
}

// Strips spaces only, not tabs. Text that is empty or all spaces returns early, since substr from
// npos would throw.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// "passed the anode after 9,864 passes"
std::string Outcome(const TRunResult& result) {
  const std::string passes = GroupedDigits(result.Passes) + (result.Passes == 1 ? " pass" : " passes");
  // Any end other than the two electrodes is worded as a stopped run.
  switch (result.End) {
    case TRunEnd::Anode:
      return "passed the anode after " + passes;
    case TRunEnd::Cathode:
      return "fell back on the cathode after " + passes;
    default:
      return "was stopped after " + passes + ", having reached neither electrode";
  }
}

/// "moved by 0.074 % of its scale, within 1 %" or "drifted by 12 % of its scale, ..."
std::string DriftVerdict(const TConservation& conservation, bool drifted, const std::string& separator) {
  // The change is stored as a fraction: 0.00074 is shown as 0.074 %.
  const std::string change = Number(conservation.ERelativeChange * 100, separator) + " % of its scale";
  const std::string bound = Number(DriftThreshold * 100, separator) + " %";
  // The verdict is the caller's; nothing is compared with the threshold here, which only supplies
  // the figure in the text.
  if (drifted) return "drifted by " + change + ", over " + bound + ": the path is the time step's, not the physics'";
  return "moved by " + change + ", within " + bound;
}

std::string CutoffLine(const TRunRecord& run, const std::string& separator) {
  // No value means there is no cutoff to compare with, so the line says so before the optional is
  // read.
  const std::optional<double> cutoff = ConservationCutoff(run.Input);
  if (!cutoff) return "Cutoff B (conservation laws): none, no B lets the electron reach the anode";
  const char* side = run.Input.B > *cutoff ? "above" : run.Input.B < *cutoff ? "below" : "at";
  return "Cutoff B (conservation laws): " + Number(*cutoff, separator) + " Тл; this B is " + side + " it";
}

}  // namespace

// The conserved quantities are worked out once, and the drift flag is decided from the same
// values, so the figures and the verdict shown later agree.
TRunRecord RecordRun(const TInputTexts& texts, const TSimInput& input, const TRunResult& result) {
  const TConservation conservation = Conservation(input, result.State);
  return {texts, input, result, conservation, RunDrifted(input, TMethod::Exact, conservation)};
}

std::string BlankDescription() { return "Nothing drawn yet: Start draws the electrodes and the electron's path."; }

std::string FailedRunDescription() { return "The electrodes and the path of a run that ended in an error."; }

// Uses "." whatever the regional settings, while RunDetails takes the separator from its caller.
std::string RunDescription(const TRunRecord& run) {
  return "The electrodes and the electron's path; the electron " + Outcome(run.Result) + "; its energy " +
         DriftVerdict(run.Conservation, run.Drifted, ".") + ".";
}

// The inputs are repeated as typed, less outer spaces, while computed values go through Number.
// The flight time isn't stored in the record; it is the number of passes times the fixed step Dt.
std::string RunDetails(const TRunRecord& run, const std::string& separator) {
  const TInputTexts& t = run.Texts;
  const TConservation& c = run.Conservation;
  auto n = [&separator](double value) { return Number(value, separator); };
  return "B = " + Trimmed(t.B) + " Тл, U = " + Trimmed(t.U) + " В, Vo = " + Trimmed(t.Vo) +
         " М/С, Angle = " + Trimmed(t.Angle) + " Degrees\n" + "The electron " + Outcome(run.Result) + ".\n" +
         "Flight time: " + n(double(run.Result.Passes) * Dt) + " (passes × the time step " + n(Dt) + ")\n" +
         "E at the start " + n(c.Start.E) + ", at the end " + n(c.Final.E) + ", relative change " +
         n(c.ERelativeChange) + "\n" + "L at the start " + n(c.Start.L) + ", at the end " + n(c.Final.L) + ", change " +
         n(c.LChange) + "\n" + CutoffLine(run, separator) + "\n" +
         "Energy: " + DriftVerdict(c, run.Drifted, separator) + ".";
}

// Only outer spaces go, so a decimal comma stays as typed. No file extension is added.
std::string PictureStem(const TInputTexts& texts) {
  return "electron B=" + Trimmed(texts.B) + " U=" + Trimmed(texts.U) + " Vo=" + Trimmed(texts.Vo) +
         " Angle=" + Trimmed(texts.Angle);
}

std::string GroupedDigits(std::int64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: in "9864" at i = 1, with
    // three left, giving "9,864". The test for '-' keeps "-123456" from becoming "-,123,456".
    if (i > 0 && digits[i - 1] != '-' && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}
