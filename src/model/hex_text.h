// Lowercase hexadecimal digits, as the terminal's escapes ("\x1b") and the
// SVG's colours ("#f0f0f0") write them.
#pragma once

#include <string>

/// Appends the `digits` lowest hexadecimal digits of `value`, most
/// significant first, zeros included.
inline void AppendHex(std::string& out, unsigned value, int digits) {
  static constexpr char Hex[] = "0123456789abcdef";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += Hex[(value >> shift) & 0xF];
}
