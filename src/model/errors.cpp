// The error display's text rules.
#include "errors.h"

#include <algorithm>

std::string DisplayText(std::string_view message) {
  std::string text(message);
  // Compared as unsigned bytes, so a message ending in a non-ASCII letter
  // gets its full stop too.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::size_t Utf8Sequence(std::string_view text, char32_t& value) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return value = lead, 1;
  // The second byte's range rules out overlong forms, surrogates and values
  // beyond U+10FFFF.
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  if (length == 0 || text.size() < length) return 0;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < low || second > high) return 0;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) return 0;
    code = code << 6 | (c & 0x3F);
  }
  value = code;
  return length;
}

namespace {

/// The byte where character `n` starts (the text's size when it has no
/// more), a byte of no valid sequence being one character; `count` gets how
/// many characters the whole text has.
std::size_t CharacterStart(std::string_view text, std::size_t n, std::size_t& count) {
  std::size_t start = text.size();
  count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    if (count == n) start = at;
    char32_t ignored = 0;
    at += std::max<std::size_t>(1, Utf8Sequence(text.substr(at), ignored));
  }
  return start;
}

}  // namespace

std::string ShortenedForDisplay(std::string_view text) {
  constexpr std::size_t half = MaxShownCharacters / 2;
  std::size_t count = 0;
  const std::size_t headEnd = CharacterStart(text, half, count);
  if (count <= MaxShownCharacters) return std::string(text);
  const std::size_t tailStart = CharacterStart(text, count - half, count);
  return std::string(text.substr(0, headEnd)) + "\u2026" + std::string(text.substr(tailStart));
}
