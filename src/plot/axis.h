// A chart's axis with round-number ticks: multiples of 1, 2 or 5 times a
// power of ten, the range widened to whole steps, as a reader expects of a
// figure on a slide.
#pragma once

#include <string>
#include <vector>

struct TAxis {
  double From = 0, To = 1;  ///< the axis's ends, each a tick
  double Step = 1;          ///< between ticks
};

/// The axis of about `ticks` steps that holds [low, high]; an empty or
/// reversed range is widened around its value, a range that is not finite
/// gives 0 to 1.
TAxis RoundAxis(double low, double high, int ticks = 6);

/// From, From + Step, ..., To, each as k Step for a whole k.
std::vector<double> Ticks(const TAxis& axis);

/// The labels of Ticks(axis), all in one form: the decimals the step needs
/// and no more ("0.035", "20", "-0.5"), or, where a tick is very large or
/// the step very small, each with an exponent and the same decimals
/// ("2.0e+7" ... "1.0e+8"; the origin stays "0").
std::vector<std::string> TickLabels(const TAxis& axis);
