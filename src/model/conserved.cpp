// Energy and canonical angular momentum of a state, and their drift over a run.
#include "conserved.h"

#include <cmath>

#include "extended.h"
#include "fp_control.h"
#include "trajectory.h"

namespace {

struct TExtendedConserved {
  Extended E, L;
};

/// Both quantities kept to 64 bits, so that a change of a few units in a
/// double's last place is not lost when one is taken from the other.
TExtendedConserved ExtendedConserved(const TSimInput& input, const TElectronState& s) {
  const Extended x = s.X, y = s.Y, vx = s.Vx, vy = s.Vy;
  const Extended squaredDistance = x * x + y * y;
  // ln(R) = ln(R^2) / 2, R^2 formed in extended precision as the model forms it.
  const Extended potential = Extended(input.U) * (std::log(squaredDistance) / 2) / LogRatio();
  const Extended E = (vx * vx + vy * vy) / 2 - potential;
  const Extended L = x * vy - y * vx - Extended(MagneticCoefficient(input.B)) * squaredDistance / 2;
  return {E, L};
}

}  // namespace

TConserved Conserved(const TSimInput& input, const TElectronState& state) {
  const TModelPrecision precision;
  const TExtendedConserved c = ExtendedConserved(input, state);
  return {Store(c.E), Store(c.L)};
}

TConservation Conservation(const TSimInput& input, const TElectronState& final) {
  return Conservation(input, StartState(input), final);
}

TConservation Conservation(const TSimInput& input, const TElectronState& start, const TElectronState& final) {
  const TModelPrecision precision;
  const TExtendedConserved before = ExtendedConserved(input, start), after = ExtendedConserved(input, final);
  const Extended startSpeedSquared = Extended(start.Vx) * start.Vx + Extended(start.Vy) * start.Vy;
  const Extended scale = startSpeedSquared / 2 + std::fabs(Extended(input.U));
  const Extended EChange = after.E - before.E;
  TConservation conservation;
  conservation.Start = {Store(before.E), Store(before.L)};
  conservation.Final = {Store(after.E), Store(after.L)};
  conservation.ERelativeChange = scale > 0 ? Store(EChange / scale) : Store(EChange);
  conservation.LChange = Store(after.L - before.L);
  return conservation;
}
