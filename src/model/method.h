// Which integrator a run uses, and its time step: the exact method (the
// window's own steps, pass.h) or the energy-keeping Boris rotation
// (boris.h). The tool's --method and --step fill it; the window always runs
// the exact method.
#pragma once

#include "constants.h"

enum class TMethod {
  Exact,  ///< semi-implicit Euler at the model's Dt, each formula in extended precision
  Boris,  ///< the Boris rotation, in double precision, at Step
};

struct TMethodChoice {
  TMethod Method = TMethod::Exact;
  double Step = Dt;  ///< the Boris rotation's time step; the exact method keeps Dt
};

/// "exact" or "boris".
inline const char* MethodName(TMethod method) { return method == TMethod::Boris ? "boris" : "exact"; }

/// The time step a run by `method` takes.
inline double TimeStep(const TMethodChoice& method) { return method.Method == TMethod::Boris ? method.Step : Dt; }
