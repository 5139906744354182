// Contrast by WCAG 2's relative luminance.
#include "scheme_colors.h"

#include <algorithm>
#include <cmath>

#include "plot.h"

namespace {

/// One sRGB channel, 0 to 255, made linear.
double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(TColor c) {
  return 0.2126 * Linear(GetRValue(c)) + 0.7152 * Linear(GetGValue(c)) + 0.0722 * Linear(GetBValue(c));
}

bool Readable(TColor line, TColor face) { return ContrastRatio(line, face) >= ReadableContrastRatio; }

}  // namespace

double ContrastRatio(TColor a, TColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The 0.05 keeps the divisor above zero for black, and taking the larger over the smaller makes
  // the order of the arguments irrelevant.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TPlotColors PlotColorsFor(const TSchemeColors& scheme) {
  TPlotColors colors{clBlack, PathColor};
  // Each colour is judged alone, so one may change while the other stays: on a black face black
  // scores 1 and gives way, red scores 0.2626 / 0.05, about 5.25, and is kept.
  if (!Readable(colors.Electrodes, scheme.Face)) colors.Electrodes = scheme.WindowText;
  if (!Readable(colors.Path, scheme.Face)) colors.Path = scheme.Highlight;
  return colors;
}
