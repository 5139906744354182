// Conversion of a box's text to a number, with the user's decimal separator.
#pragma once

#include <string>
#include <string_view>

/// Converts `text` (UTF-8) by the grammar
///   spaces [+|-] digits [separator digits] [(E|e) [+|-] digits] spaces
/// (at least one digit or the separator in the mantissa). The value is formed
/// in extended precision and stored into a double. `separator` is one
/// character, UTF-8 encoded.
/// Throws EConvertError "'text' is not a valid floating point value" for a text
/// of another form or a value beyond the extended range, and EOverflow for a
/// value beyond the range of a double.
double StrToFloat(std::string_view text, std::string_view separator);

/// The conversion's message for a rejected text.
std::string NotAValidFloatMessage(std::string_view text);
