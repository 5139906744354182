// Round steps and their labels.
#include "axis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

/// 10^n as the double nearest it, the same on every platform (a library's
/// pow may be an ulp off, which would move a tick's place in the figure).
double PowerOfTen(int n) {
  const std::string exponent = "1e" + std::to_string(n);
  double power = 0;
  // Past the doubles' range the power is infinite (or, below it, 0), so
  // that the search for a value's exponent near the largest double ends.
  if (std::from_chars(exponent.data(), exponent.data() + exponent.size(), power).ec == std::errc::result_out_of_range)
    return n > 0 ? HUGE_VAL : 0.0;
  return power;
}

/// The power of ten at or below `value` > 0: its exponent.
int DecimalExponent(double value) {
  if (!(value > 0) || !std::isfinite(value)) return 0;  // no power of ten to find
  int n = int(std::floor(std::log10(value)));
  while (PowerOfTen(n) > value) --n;
  while (PowerOfTen(n + 1) <= value) ++n;
  return n;
}

/// 1, 2 or 5 times a power of ten, the smallest at least `raw`.
double RoundStep(double raw) {
  const double power = PowerOfTen(DecimalExponent(raw));
  for (const double multiple : {1.0, 2.0, 5.0}) {
    if (raw <= multiple * power * (1 + 1e-12)) return multiple * power;
  }
  return 10 * power;
}

/// The round step below `step`: 5 -> 2, 2 -> 1, 1 -> 0.5 of the same power.
double FinerStep(double step) {
  const double power = PowerOfTen(DecimalExponent(step));
  return step / power > 4 ? 2 * power : step / 2;
}

/// Steps of `step` from below `low` to above `high`.
double Intervals(double low, double high, double step) { return std::ceil(high / step) - std::floor(low / step); }

/// Ends closer than this, relative to the larger, are taken as one value.
constexpr double NarrowestSpan = 1e-14;
/// More ticks than a round axis has: RoundAxis makes a few more than asked.
constexpr double MostTicks = 1000;

/// Beyond these a label is written with an exponent.
constexpr double LargestPlainTick = 1e7, SmallestPlainStep = 1e-6;

}  // namespace

TAxis RoundAxis(double low, double high, int ticks) {
  if (!std::isfinite(low) || !std::isfinite(high)) return {};
  if (low > high) std::swap(low, high);
  const int count = std::max(ticks, 1);
  // Values a few units of the last place apart get the axis of one value:
  // a step that fine could not be counted off from them, nor one below the
  // smallest normal double be rounded.
  const double span = high - low;
  if (span <= NarrowestSpan * std::max(std::fabs(low), std::fabs(high)) ||
      span / count < std::numeric_limits<double>::min()) {
    const double largest = std::max(std::fabs(low), std::fabs(high)) / 10;
    const double spread = largest >= std::numeric_limits<double>::min() ? largest : 1;
    low -= spread;
    high += spread;
  }
  // Ends of opposite sign near the largest double: their span overflows.
  const double raw = std::isfinite(high - low) ? (high - low) / count : high / count - low / count;
  double step = RoundStep(raw);
  if (!std::isfinite(step) || step == 0) return {};
  // A finer step where it wastes less of the axis and the ticks stay few.
  if (Intervals(low, high, FinerStep(step)) <= ticks + 3) step = FinerStep(step);
  return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

std::vector<double> Ticks(const TAxis& axis) {
  std::vector<double> ticks;
  const double first = std::round(axis.From / axis.Step), last = std::round(axis.To / axis.Step);
  if (!(last - first <= MostTicks)) return ticks;  // not a round axis (or no axis: NaN)
  for (int k = 0; first + k <= last; ++k) ticks.push_back((first + k) * axis.Step);
  return ticks;
}

namespace {

/// "2.0e+07" as "2.0e+7": the exponent unpadded, as the tool's numbers write it.
std::string UnpaddedExponent(std::string text) {
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::size_t digits = e + 2;
  while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
  return text;
}

/// One tick's label: with an exponent and `decimals` in its mantissa, or
/// plain with `decimals` after the point.
std::string Label(double value, bool exponent, int decimals) {
  char text[64];
  const auto format = exponent ? std::chars_format::scientific : std::chars_format::fixed;
  char* end = std::to_chars(text, text + sizeof text, value, format, decimals).ptr;
  return UnpaddedExponent(std::string(text, end));
}

}  // namespace

std::vector<std::string> TickLabels(const TAxis& axis) {
  std::vector<double> ticks = Ticks(axis);
  const int stepPower = DecimalExponent(axis.Step);
  double largest = 0;
  for (double& tick : ticks) {
    if (std::fabs(tick) < 0.5 * axis.Step) tick = 0;  // no "-0" or 1e-17 at the origin
    largest = std::max(largest, std::fabs(tick));
  }
  // One form for the whole axis, so that its labels read alike.
  const bool exponent = largest >= LargestPlainTick || axis.Step < SmallestPlainStep;
  const int decimals = exponent ? std::max(0, (largest > 0 ? DecimalExponent(largest) : stepPower) - stepPower)
                                : std::max(0, -stepPower);
  std::vector<std::string> labels;
  for (const double tick : ticks) labels.push_back(exponent && tick == 0 ? "0" : Label(tick, exponent, decimals));
  return labels;
}
