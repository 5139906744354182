// The error display's text rules.
#include "errors.h"

#include <algorithm>

#include "utf8.h"

std::string DisplayText(std::string_view message) {
  std::string text(message);
  // Compared as unsigned bytes, so a message ending in a non-ASCII letter
  // gets its full stop too.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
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
