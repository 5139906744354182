// Arithmetic errors of the floating-point unit, read from its sticky flags.
#include "fp_errors.h"

#include "errors.h"

namespace {
constexpr int ErrorFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
}

void ClearFloatingPointErrors() {
  // Clearing rewrites the unit's whole environment, slow beside a look at
  // its flags; every run clears them, and they are almost never set.
  if (std::fetestexcept(ErrorFlags) != 0) std::feclearexcept(ErrorFlags);
}

bool FloatingPointErrorsRaised() { return std::fetestexcept(ErrorFlags) != 0; }

void RaiseFloatingPointErrors() {
  const int raised = std::fetestexcept(ErrorFlags);
  if (raised == 0) return;
  std::feclearexcept(ErrorFlags);
  if (raised & FE_INVALID) throw EInvalidOp();
  if (raised & FE_DIVBYZERO) throw EZeroDivide();
  throw EOverflow();
}

TFloatingPointGuard::TFloatingPointGuard() { std::fegetenv(&saved_); }
TFloatingPointGuard::~TFloatingPointGuard() { std::fesetenv(&saved_); }
