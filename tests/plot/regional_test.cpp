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
  };
  for (const auto& c : cases) EXPECT_EQ(c.Separator, SingleCharacterOrDot(c.Setting)) << c.Setting;
}

}  // namespace
