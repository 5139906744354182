// The extended-precision arithmetic the model is defined in.
//
// Every formula is evaluated with a 64-bit significand and each result is
// rounded to a double where it is stored. On x86-64 with GCC or Clang that is
// the x87 `long double`; elsewhere the figures would differ, so refuse to build.
#pragma once

#include <limits>

#if !(defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)))
#error "electron-capacitor needs GCC or Clang on x86: the model computes with the x87 unit's own instructions"
#endif

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "electron-capacitor needs an 80-bit extended long double (64-bit significand), "
              "as x87 gives on x86-64 with GCC or Clang; this compiler's long double is different");

/// Rounds an extended result to the double it is stored as.
constexpr double Store(Extended value) { return static_cast<double>(value); }
