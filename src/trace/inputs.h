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

/// One box: its quantity's name, its text and the number it fills.
struct TBox {
  const char* Name;
  std::string TInputTexts::*Text;
  double TSimInput::*Value;
};

/// The boxes in the order the window converts them: B, U, Angle, Vo.
inline constexpr TBox Boxes[] = {
    {"B", &TInputTexts::B, &TSimInput::B},
    {"U", &TInputTexts::U, &TSimInput::U},
    {"Angle", &TInputTexts::Angle, &TSimInput::Angle},
    {"Vo", &TInputTexts::Vo, &TSimInput::Vo},
};

/// The box of a quantity's name, or nullptr.
const TBox* FindBox(std::string_view name);

/// Converts the texts with StrToFloat in the window's order; the first that
/// fails throws its EConvertError or EOverflow. The box `without` (the
/// cutoff's B) keeps its number 0 and its text unread.
TSimInput ConvertInputs(const TInputTexts& texts, std::string_view separator, const TBox* without = nullptr);
