// The strict UTF-8 reading and the writing back.
#include <gtest/gtest.h>

#include <string>

#include "utf8.h"

namespace {

// Checks strict UTF-8 handling in both directions with tables of named cases. Utf8Sequence reads
// the character at the start of a text and returns its length, or 0 when the bytes there are not
// valid. Utf8CharacterLength turns that 0 into 1 for text that is not empty, and DecodeUtf8 puts
// U+FFFD for each invalid byte. EncodeUtf8 goes the other way and writes U+FFFD for values that
// are no character.
TEST(Utf8Sequence, TakesOnlyValidSequences) {
  const struct {
    const char* Name;
    // A std::string rather than a char pointer, so that the NUL case keeps its length of 1.
    std::string Text;
    std::size_t Length;
    char32_t Value;  ///< when Length > 0
  } cases[] = {
      {"ASCII", "a,", 1, U'a'},
      {"NUL", std::string(1, '\0'), 1, 0},
      {"two bytes, the lowest", "\xC2\x80", 2, 0x80},
      {"Cyrillic", "Ж", 2, 0x0416},
      {"three bytes, the lowest", "\xE0\xA0\x80", 3, 0x800},
      {"the Arabic decimal separator", "\u066b", 2, 0x066B},
      {"the last before the surrogates", "\xED\x9F\xBF", 3, 0xD7FF},
      {"four bytes, the lowest", "\xF0\x90\x80\x80", 4, 0x10000},
      {"the highest", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"only the first character", "ЖЖ", 2, 0x0416},
      {"an overlong two-byte form", "\xC0\xAE", 0, 0},
      {"an overlong NUL", "\xC1\x80", 0, 0},
      {"an overlong three-byte form", "\xE0\x9F\xBF", 0, 0},
      {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", 0, 0},
      {"a surrogate", "\xED\xA0\x80", 0, 0},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
      {"a lead byte beyond F4", "\xF5\x80\x80\x80", 0, 0},
      {"a continuation byte alone", "\x80", 0, 0},
      {"cut short", "\xE2\x82", 0, 0},
      {"a later byte not a continuation", "\xE2\x82x", 0, 0},
      {"empty", "", 0, 0},
  };
  // The cases sit on both sides of each limit: E0 A0 80 is 0x20 << 6 = 0x800, the lowest value
  // that needs three bytes, while E0 9F BF would be 0x7FF, which fits in two and is refused.
  for (const auto& c : cases) {
    // Starts as a value no case expects, so a valid sequence that leaves it unwritten fails.
    char32_t value = 0xBAD;
    EXPECT_EQ(c.Length, Utf8Sequence(c.Text, value)) << c.Name;
    if (c.Length > 0) {
      EXPECT_EQ(c.Value, value) << c.Name;
    }
  }
}

// Text that is not empty gives at least 1, so a loop that steps by this length moves on even over
// invalid bytes.
TEST(Utf8CharacterLength, IsTheSequenceOrOneByte) {
  const struct {
    const char* Name;
    std::string Text;
    std::size_t Length;
  } cases[] = {
      {"a letter", "ab", 1},
      {"two bytes", "\xD0\x96z", 2},
      {"four bytes", "\xF0\x9F\x98\x80", 4},
      {"a stray continuation byte", "\x80\x80", 1},
      {"an overlong form: its lead alone", "\xC0\xAE", 1},
      {"a sequence cut short: its lead alone", "\xE2\x82", 1},
      {"empty", "", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Length, Utf8CharacterLength(c.Text)) << c.Name;
}

// Decoding resumes one byte after a rejected lead. In E2 82 7A, E2 is cut short and 82 cannot
// stand alone, so two replacements come before the z.
TEST(DecodeUtf8, EachInvalidByteIsOneReplacement) {
  const struct {
    const char* Name;
    std::string Text;
    std::u32string Characters;
  } cases[] = {
      {"mixed alphabets", "aЖ€😀", U"aЖ€😀"},
      {"a stray byte between letters", "a\xFFz", U"a\uFFFDz"},
      {"a sequence cut short: its lead, then the rest", "\xE2\x82z", U"\uFFFD\uFFFDz"},
      {"a surrogate's three bytes", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"empty", "", U""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Characters, DecodeUtf8(c.Text)) << c.Name;
}

TEST(EncodeUtf8, WritesEachLengthAndReplacesWhatIsNoCharacter) {
  const struct {
    const char* Name;
    // The last two cases build their string from a number, since a literal cannot name a surrogate
    // or a value beyond U+10FFFF.
    std::u32string Characters;
    std::string Bytes;
  } cases[] = {
      {"one byte each", U"ab", "ab"},
      {"two bytes", U"\u07FF", "\xDF\xBF"},
      {"three bytes", U"\u0800\uFFFF", "\xE0\xA0\x80\xEF\xBF\xBF"},
      {"four bytes", U"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {"a surrogate", std::u32string(1, char32_t(0xDC00)), "\xEF\xBF\xBD"},
      {"beyond U+10FFFF", std::u32string(1, char32_t(0x110000)), "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Bytes, EncodeUtf8(c.Characters)) << c.Name;
}

}  // namespace
