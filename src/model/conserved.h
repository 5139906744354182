// The two quantities the electron's equations of motion conserve, in the
// model's own units: the energy and the canonical angular momentum. The
// fixed time step does not keep them exactly; how far they move is the
// integrator's error, which the tool reports for every run.
#pragma once

#include "trajectory.h"

/// E = (Vx^2 + Vy^2) / 2 - U ln(R) / ln(Ratio) and L = X Vy - Y Vx - K R^2 / 2
/// of one state, R the distance from the axis and K the stored FieldFactor B.
struct TConserved {
  double E = 0;
  double L = 0;
};

/// Both quantities at the start and at the end of a run, and their changes,
/// each worked out in extended precision from the stored doubles.
struct TConservation {
  TConserved Start, Final;
  /// (E_final - E_start) / E_scale, where E_scale is the start's kinetic
  /// energy plus |U| (the start's E itself when U >= 0); 0 when the scale is
  /// 0, since then no force acts and nothing moves.
  double ERelativeChange = 0;
  /// L_final - L_start: absolute, since L is 0 for a radial launch at B = 0.
  double LChange = 0;
};

/// E and L of `state` in a run of `input`.
TConserved Conserved(const TSimInput& input, const TElectronState& state);

/// The run of `input` from its start (StartState) to `final`.
TConservation Conservation(const TSimInput& input, const TElectronState& final);
/// The same from the run's `start`, StartState(input) made already.
TConservation Conservation(const TSimInput& input, const TElectronState& start, const TElectronState& final);
