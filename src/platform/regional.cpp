// The one-character rule for a decimal separator, shared by every platform.
#include "regional.h"

namespace {

/// The length of the UTF-8 sequence that `lead` starts, 0 when it starts none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

bool IsOneCharacter(std::string_view text) {
  if (text.empty() || SequenceLength(static_cast<unsigned char>(text[0])) != text.size()) return false;
  char32_t value = static_cast<unsigned char>(text[0]) & (0x7F >> text.size());
  for (std::size_t i = 1; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) return false;
    value = value << 6 | (c & 0x3F);
  }
  // The shortest form only, no surrogates, nothing past U+10FFFF.
  constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (text.size() > 1 && value < Smallest[text.size()]) return false;
  return !(value >= 0xD800 && value <= 0xDFFF) && value <= 0x10FFFF;
}

std::string SingleCharacterOrDot(std::string_view separator) {
  return IsOneCharacter(separator) ? std::string(separator) : ".";
}
