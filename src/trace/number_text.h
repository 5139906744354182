// Numbers as text, for reading and for the programs that read the tool's
// output: the shortest digits that read back to the same double.
#pragma once

#include <string>

/// Room WriteNumber needs.
inline constexpr int MaxNumberLength = 32;

/// The shortest digits that read back to `value`, laid out as ECMAScript's
/// Number::toString does: plain decimals from 1e-6 to 1e21 ("0.0001",
/// "123456789012345680"), an unpadded exponent beyond ("1e-7", "1e+21").
/// Writes at `out` and returns the end.
char* WriteNumber(char* out, double value);
std::string NumberText(double value);

/// A number as the tool's JSON writes it, the form scripts reading the output
/// rely on: integers up to 2^53 without a fraction ("2"), -0.0 for a negative
/// zero, otherwise the shorter of the plain and the exponent form of the
/// shortest digits ("1e-05").
std::string JsonNumberText(double value);
