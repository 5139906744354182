// The decimal separator taken from the regional settings.
#include "regional.h"

#include <gtest/gtest.h>

namespace {

TEST(SingleCharacterOrDot, KeepsOneCharacterOnly) {
  const struct {
    std::string Setting, Separator;
  } cases[] = {
      {",", ","}, {".", "."}, {"\xD9\xAB", "\xD9\xAB"},  // the Arabic decimal separator
      {"", "."},  {",,", "."}, {"\xD9", "."},             // a broken UTF-8 sequence
      {"\xE2\x80\xAF", "\xE2\x80\xAF"},                    // a narrow no-break space
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},            // beyond the 16-bit range
      {"\x80", "."},                                       // a lone continuation byte
      {"\xC0\xAC", "."},                                   // "," in an overlong form
      {"\xED\xA0\x80", "."},                               // a surrogate
      {"\xF4\x90\x80\x80", "."},                           // past U+10FFFF
      {"\xD9\xAB,", "."},                                  // two characters
  };
  for (const auto& c : cases) EXPECT_EQ(c.Separator, SingleCharacterOrDot(c.Setting)) << c.Setting;
}

}  // namespace
