// UTF-8 read strictly and written back.
#include "utf8.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

}  // namespace

// Returns the byte length of the sequence at the front of `text`, or 0 when it is empty, cut short
// or malformed; `value` is written only on success.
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
    // E0 80 80 would spell U+0000 in three bytes; a second byte from A0 up starts the range at
    // U+0800.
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
  // The shifted mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2
  // 82 AC gives 2, then 0x82, then 0x20AC.
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) return 0;
    code = code << 6 | (c & 0x3F);
  }
  value = code;
  return length;
}

// A malformed byte counts as one character, so 0 comes back only for empty text.
std::size_t Utf8CharacterLength(std::string_view text) {
  char32_t ignored = 0;
  const std::size_t length = Utf8Sequence(text, ignored);
  return length || text.empty() ? length : 1;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string characters;
  characters.reserve(text.size());
  while (!text.empty()) {
    char32_t value = 0;
    const std::size_t length = Utf8Sequence(text, value);
    characters.push_back(length ? value : Replacement);
    // Skipping a single byte after a failure guarantees progress and resumes at the next possible
    // lead: E2 82 41 decodes to two replacements and "A".
    text.remove_prefix(length ? length : 1);
  }
  return characters;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (char32_t c : text) {
    // Substituting first sends such values through the three-byte branch, as EF BF BD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = Replacement;
    if (c < 0x80) {
      bytes += char(c);
    } else if (c < 0x800) {
      bytes += char(0xC0 | c >> 6);
      bytes += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes += char(0xE0 | c >> 12);
      bytes += char(0x80 | (c >> 6 & 0x3F));
      bytes += char(0x80 | (c & 0x3F));
    } else {
      bytes += char(0xF0 | c >> 18);
      bytes += char(0x80 | (c >> 12 & 0x3F));
      bytes += char(0x80 | (c >> 6 & 0x3F));
      bytes += char(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}
