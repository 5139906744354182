// The floating-point unit's control word as the model needs it.
//
// The model's figures assume the unit rounds to a 64-bit significand, to
// nearest, with every exception masked (errors are read from the flags
// afterwards). That is the state a process starts in on Linux and in
// Windows' main thread, but a thread created on Windows starts at 53 bits,
// and any caller may have changed it; so the model sets it itself.
#pragma once

#include <cstdint>

/// 64-bit precision, round to nearest, all exceptions masked.
inline constexpr std::uint16_t ModelControlWord = 0x037F;

/// The unit's control word now.
std::uint16_t UnitControlWord();
/// Loads `word` into the unit's control word; the status flags stay.
void SetUnitControlWord(std::uint16_t word);

/// Sets ModelControlWord for its lifetime and gives the caller's back on
/// every way out, an exception included.
class TModelPrecision {
 public:
  TModelPrecision() : saved_(UnitControlWord()) {
    if (saved_ != ModelControlWord) SetUnitControlWord(ModelControlWord);
  }
  ~TModelPrecision() {
    if (saved_ != ModelControlWord) SetUnitControlWord(saved_);
  }
  TModelPrecision(const TModelPrecision&) = delete;
  TModelPrecision& operator=(const TModelPrecision&) = delete;

 private:
  std::uint16_t saved_;
};
