// Arithmetic errors of the floating-point unit, read from its sticky flags.
//
// The model computes with the unit's exceptions masked and asks afterwards
// whether an invalid operation, a division by zero or an overflow happened;
// underflow and inexact results are not errors.
#pragma once

#include <cfenv>

/// Clears the flags that count as errors.
void ClearFloatingPointErrors();

/// Whether any flag that counts as an error is set; the flags stay.
bool FloatingPointErrorsRaised();

/// Throws EInvalidOp, EZeroDivide or EOverflow when its flag is set
/// (checked in that order), and clears the flags it read.
void RaiseFloatingPointErrors();

/// Saves the floating-point environment and restores it on destruction, so
/// foreign code run in between (drawing, the toolkit) can neither raise nor
/// hide the model's errors.
class TFloatingPointGuard {
 public:
  TFloatingPointGuard();
  ~TFloatingPointGuard();
  TFloatingPointGuard(const TFloatingPointGuard&) = delete;
  TFloatingPointGuard& operator=(const TFloatingPointGuard&) = delete;

 private:
  std::fenv_t saved_;
};
