// UTF-8 and the UTF-16 of the Windows API, both ways.
#include "wide.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Wide, BothWaysWithTheReplacementForWhatIsNoCharacter) {
  const struct {
    const char* Name;
    std::string Utf8;
    std::wstring Wide;
  } cases[] = {
      {"ASCII", "0,05", L"0,05"},
      {"Cyrillic", "Угол", L"\u0423\u0433\u043e\u043b"},
      {"beyond the first plane: a surrogate pair", "\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
      {"a NUL inside", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
      {"empty", "", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.Wide, Wide(c.Utf8)) << c.Name;
    EXPECT_EQ(c.Utf8, Utf8(c.Wide)) << c.Name;
    // "(none)" matches no row, so a refusal fails even for the empty text, where a fallback of ""
    // would pass.
    EXPECT_EQ(c.Utf8, StrictUtf8(c.Wide).value_or("(none)")) << c.Name;
  }
  // The z also ends the hex escape: a letter such as b would be read as another digit of it.
  EXPECT_EQ(L"a\uFFFDz", Wide("a\xFFz"));
  const std::wstring lone(L"a\xD800z");
  // For an unpaired high surrogate Utf8 substitutes U+FFFD, while StrictUtf8 gives no value.
  EXPECT_EQ("a\uFFFDz", Utf8(lone));
  EXPECT_FALSE(StrictUtf8(lone).has_value());
}

}  // namespace
