// UTF-8 decoding and encoding, and the lower case of the common alphabets.
#include "utf8.h"

#include "errors.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

/// A run of capitals, each `Delta` before its small letter; with `Alternate`
/// only every other code point from `First` is a capital.
struct TCapitals {
  char32_t First, Last;
  int Delta;
  bool Alternate;
};
constexpr TCapitals Capitals[] = {
    {0x0041, 0x005A, 32, false},  {0x00C0, 0x00D6, 32, false},  {0x00D8, 0x00DE, 32, false},
    {0x0100, 0x012F, 1, true},    {0x0130, 0x0130, -199, false},  // dotted I to i
    {0x0132, 0x0137, 1, true},    {0x0139, 0x0148, 1, true},    {0x014A, 0x0177, 1, true},
    {0x0178, 0x0178, -121, false},  // Y with diaeresis to its small letter in Latin-1
    {0x0179, 0x017E, 1, true},    {0x0386, 0x0386, 38, false},  {0x0388, 0x038A, 37, false},
    {0x038C, 0x038C, 64, false},  {0x038E, 0x038F, 63, false},  {0x0391, 0x03A1, 32, false},
    {0x03A3, 0x03AB, 32, false},  {0x0400, 0x040F, 80, false},  {0x0410, 0x042F, 32, false},
    {0x0460, 0x0481, 1, true},    {0x048A, 0x04BF, 1, true},    {0x04C0, 0x04C0, 15, false},
    {0x04C1, 0x04CE, 1, true},    {0x04D0, 0x052F, 1, true},    {0x0531, 0x0556, 48, false},
    {0xFF21, 0xFF3A, 32, false},
};

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string characters;
  characters.reserve(text.size());
  while (!text.empty()) {
    char32_t value = 0;
    const std::size_t length = Utf8Sequence(text, value);
    characters.push_back(length ? value : Replacement);
    text.remove_prefix(length ? length : 1);
  }
  return characters;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (char32_t c : text) {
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

char32_t ToLower(char32_t c) {
  for (const TCapitals& run : Capitals) {
    if (c < run.First || c > run.Last) continue;
    if (run.Alternate && (c - run.First) % 2 != 0) return c;
    return char32_t(int(c) + run.Delta);
  }
  return c;
}
