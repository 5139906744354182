// The four boxes the tool fills as the window's are filled: their texts, in
// the order the window converts them, and the conversion to the model's
// numbers.
#pragma once

#include <string>
#include <string_view>

#include "default_texts.h"
#include "trajectory.h"

/// The texts of the four boxes as typed (UTF-8); each starts as its box's default.
struct TInputTexts {
  std::string B = DefaultBText;
  std::string U = DefaultUText;
  std::string Vo = DefaultVoText;
  std::string Angle = DefaultAngleText;
};

/// One box: its quantity's name, its text, the number it fills and its
/// unit as the pictures and charts write it (the window's unit labels, in
/// the model's own units: docs/physics.md; the angle in radians, as the
/// model takes it whatever its label says).
struct TBox {
  const char* Name;
  std::string TInputTexts::*Text;
  double TSimInput::*Value;
  const char* Unit;
};

/// The boxes in the order the window converts them: B, U, Angle, Vo.
inline constexpr TBox Boxes[] = {
    {"B", &TInputTexts::B, &TSimInput::B, "T"},
    {"U", &TInputTexts::U, &TSimInput::U, "V"},
    {"Angle", &TInputTexts::Angle, &TSimInput::Angle, "rad"},
    {"Vo", &TInputTexts::Vo, &TSimInput::Vo, "m/s"},
};

/// The box of a quantity's name, or nullptr.
const TBox* FindBox(std::string_view name);

/// Converts the texts with StrToFloat in the window's order; the first that
/// fails throws its EConvertError or EOverflow. The box `without` (the
/// cutoff's B) keeps its number 0 and its text unread.
TSimInput ConvertInputs(const TInputTexts& texts, std::string_view separator, const TBox* without = nullptr);
