// The values of a sweep.
#include "sweep.h"

#include <charconv>
#include <cmath>

#include "extended.h"
#include "str_to_float.h"

namespace {

/// Significant digits a sweep's value is tidied to.
constexpr int TidyDigits = 15;
/// How far, in steps, tidying may move a value.
constexpr double TidyShare = 1e-6;

/// The double nearest `value` rounded to 15 significant digits, so that 0 to
/// 0.1 in 11 values gives 0.03 rather than 0.030000000000000002 (0.1 is not
/// exactly a double); kept only when it moves the value by a negligible part
/// of a step.
double Tidy(double value, double step) {
  char text[40];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, TidyDigits);
  double tidy = value;
  std::from_chars(text, written.ptr, tidy);
  return std::fabs(tidy - value) <= TidyShare * std::fabs(step) ? tidy : value;
}

}  // namespace

double SweepValue(const TSweepRange& range, std::int64_t i) {
  if (i == 0) return range.From;
  if (i == range.Steps - 1) return range.To;
  const Extended step = (Extended(range.To) - range.From) / Extended(range.Steps - 1);
  return Tidy(Store(range.From + step * Extended(i)), Store(step));
}

TSweepInputs ConvertSweepInputs(const TOptions& options) {
  TInputTexts texts = options.Texts;
  texts.*options.Swept->Text = options.Range.From;
  TSweepInputs sweep;
  sweep.Input = ConvertInputs(texts, options.Separator);
  sweep.Range = {sweep.Input.*options.Swept->Value, StrToFloat(options.Range.To, options.Separator),
                 options.Range.Steps};
  // One value cannot run from FROM to a different TO; taking FROM would drop TO unseen.
  if (sweep.Range.Steps == 1 && sweep.Range.From != sweep.Range.To) {
    throw TUsageError{"a sweep of one value (STEPS 1) needs FROM equal to TO, got '" + options.Range.From +
                      ":" + options.Range.To + ":1'"};
  }
  return sweep;
}
