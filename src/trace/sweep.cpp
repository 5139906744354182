// The values of a sweep.
#include "sweep.h"

#include "extended.h"
#include "str_to_float.h"

double SweepValue(const TSweepRange& range, std::int64_t i) {
  if (i == 0) return range.From;
  if (i == range.Steps - 1) return range.To;
  return Store(range.From + (Extended(range.To) - range.From) * Extended(i) / Extended(range.Steps - 1));
}

TSweepInputs ConvertSweepInputs(const TOptions& options) {
  TInputTexts texts = options.Texts;
  texts.*options.Swept->Text = options.Range.From;
  TSweepInputs sweep;
  sweep.Input = ConvertInputs(texts, options.Separator);
  sweep.Range = {sweep.Input.*options.Swept->Value, StrToFloat(options.Range.To, options.Separator),
                 options.Range.Steps};
  return sweep;
}
