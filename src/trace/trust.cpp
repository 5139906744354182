// The drift judgement of a run and the energy-keeping run beside it.
#include "trust.h"

#include "boris.h"
#include "drift.h"
#include "errors.h"

// Judges a finished run by its conserved quantities and, when a run of the exact method drifted,
// repeats it with RunBoris, so a run that held costs no second one.
bool RunDrifted(const TSimInput& input, TMethod method, const TConservation& conservation) {
  if (method == TMethod::Boris) return IsDrifted(conservation);
  return IsDrifted(conservation, MagneticCoefficient(input.B));
}

TTrust JudgeRun(const TSimInput& input, TMethod method, const TConservation& conservation, std::int64_t maxPasses,
                const std::atomic<bool>* cancel) {
  TTrust trust;
  trust.Drifted = RunDrifted(input, method, conservation);
  if (!trust.Drifted || method != TMethod::Exact) return trust;
  TEnergyKeepingRun kept;
  try {
    kept.Run = RunBoris(input, Dt, TPositionCallback{}, maxPasses, cancel);
    kept.Conservation = Conservation(input, kept.Run.State);
  } catch (const EMathError& error) {
    // An arithmetic error leaves Conservation at its default, yet the run is still stored below,
    // so readers must look at Error first.
    kept.Error = DisplayText(error.Message());
  }
  trust.EnergyKeeping = kept;
  return trust;
}
