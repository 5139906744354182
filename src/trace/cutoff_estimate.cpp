// The grazing B by the laws, from the quantities at a run's end.
//
// The fixed step moves the energy E and the canonical angular momentum L a
// little over a run, so the laws' cutoff from the launch (cutoff.cpp) lies
// about 2e-4 (relative) from the fixed step's. Taken from the end of a run
// that just passed the anode, E and L hold most of that drift: at the
// anode (R = 1) E is v^2 / 2, and the run grazes when all of v is along
// the anode, X Vy - Y Vx = sqrt(2 E), so L + K / 2 = sqrt(2 E); L at
// another K moves by the start's -(K - K1) R0^2 / 2. What is left is the
// run's own crossing: its radial speed adds a term of order K Dt (X Vx +
// Y Vy) to L, which the two estimates take without and with; on the
// default launch and on others near the cutoff the fixed step's cutoff
// lay between them, about half-way. Near a tangential launch the energy
// grows by several times its scale and the step's cutoff lies far from
// both, so a drifted run (drift.h) tells nothing.
//
// The fraction of the way from the plain estimate to the one with the
// step's term at which the step's cutoff lies moves slowly with B (from
// 0.70 at 3 % below the cutoff to 0.54 at 1e-8 below on the defaults),
// so two runs solve for it. What that point still misses is the change in
// the fraction between the two runs, about as much as the point moved from
// the higher run's middle, and a floor that stays as the runs near the
// cutoff (about 5e-8 relative on a fast launch at an angle).
#include "cutoff_estimate.h"

#include <algorithm>
#include <cmath>

#include "conserved.h"
#include "cutoff.h"
#include "drift.h"
#include "extended.h"
#include "fp_control.h"

namespace {

/// The K at which the run grazes, for the quantities `E` and `L` at its end at K1.
Extended GrazingK(Extended E, Extended L, Extended K1) {
  const Extended r0 = 1 / Extended(Ratio());
  return (2 * std::sqrt(2 * E) - 2 * L - K1 * r0 * r0) / (1 - r0 * r0);
}

/// The floor of the two runs' margin, relative to the cutoff.
constexpr double TwoRunsFloor = 1e-7;

/// The point where the fraction of the way through each range is the same,
/// and a margin about it; none where the two cannot tell it.
std::optional<TCutoffRange> FromTwoRanges(const TCutoffRange& lower, const TCutoffRange& higher) {
  const double lowerWidth = lower.High - lower.Low, higherWidth = higher.High - higher.Low;
  const double fraction = (lower.Low - higher.Low) / (higherWidth - lowerWidth);
  if (!(fraction >= 0 && fraction <= 1)) return std::nullopt;
  const double point = higher.Low + fraction * higherWidth;
  const double margin = std::abs(point - Midway(higher.Low, higher.High)) + TwoRunsFloor * point;
  const TCutoffRange range{std::max(higher.Low, point - margin), std::min(higher.High, point + margin)};
  if (!(range.Low < range.High)) return std::nullopt;
  return range;
}

}  // namespace

std::optional<TCutoffRange> CutoffFromReachingRun(const TSimInput& input, const TRunResult& run) {
  if (run.End != TRunEnd::Anode || run.Passes <= 0) return std::nullopt;
  // A run whose energy moved far went the step's own way, not the laws'.
  if (IsDrifted(Conservation(input, run.State), MagneticCoefficient(input.B))) return std::nullopt;
  const TModelPrecision precision;
  const TConserved end = Conserved(input, run.State);
  const Extended K1 = MagneticCoefficient(input.B);
  const Extended crossing = Extended(run.State.X) * run.State.Vx + Extended(run.State.Y) * run.State.Vy;
  if (!(end.E > 0) || !std::isfinite(end.L) || !(crossing >= 0)) return std::nullopt;
  const Extended plain = GrazingK(end.E, end.L, K1), withStep = GrazingK(end.E, end.L + K1 * Dt * crossing, K1);
  const double low = Store(std::min(plain, withStep) / FieldFactor),
               high = Store(std::max(plain, withStep) / FieldFactor);
  if (!std::isfinite(low) || !std::isfinite(high) || !(low > 0)) return std::nullopt;
  return TCutoffRange{low, high};
}

std::optional<TCutoffRange> TCutoffEstimator::Tell(double B, const TRunResult& run) {
  TSimInput at = input_;
  at.B = B;
  const std::optional<TCutoffRange> range = CutoffFromReachingRun(at, run);
  if (range && (!highest_ || B > highest_->first)) {
    second_ = std::exchange(highest_, std::pair{B, *range});
  } else if (range && B < highest_->first && (!second_ || B > second_->first)) {
    second_ = std::pair{B, *range};
  }
  if (!highest_) return std::nullopt;
  if (second_) {
    if (const std::optional<TCutoffRange> two = FromTwoRanges(second_->second, highest_->second)) return two;
  }
  return highest_->second;
}
