// Round steps and their labels.
#include "axis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

/// 10^n as the double nearest it, the same on every platform (a library's
/// pow may be an ulp off, which would move a tick's place in the figure).
double PowerOfTen(int n) {
  const std::string exponent = "1e" + std::to_string(n);
  double power = 0;
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), power);
  return power;
}

/// The power of ten at or below `value` > 0: its exponent.
int DecimalExponent(double value) {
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

/// Beyond these a label is written with an exponent.
constexpr double LargestPlainTick = 1e7, SmallestPlainStep = 1e-6;

}  // namespace

TAxis RoundAxis(double low, double high, int ticks) {
  if (!std::isfinite(low) || !std::isfinite(high)) return {};
  if (low > high) std::swap(low, high);
  if (low == high) {
    const double spread = low == 0 ? 1 : std::fabs(low) / 10;
    low -= spread;
    high += spread;
  }
  double step = RoundStep((high - low) / std::max(ticks, 1));
  if (!std::isfinite(step) || step == 0) return {};
  // A finer step where it wastes less of the axis and the ticks stay few.
  if (Intervals(low, high, FinerStep(step)) <= ticks + 3) step = FinerStep(step);
  return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

std::vector<double> Ticks(const TAxis& axis) {
  std::vector<double> ticks;
  const double first = std::round(axis.From / axis.Step), last = std::round(axis.To / axis.Step);
  for (double k = first; k <= last; ++k) ticks.push_back(k * axis.Step);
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
