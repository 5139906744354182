// The decimal separator read from the locale that governs numbers. CTest runs
// this under several locales, each with the separator it must give.
#include "regional.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(RegionalDecimalSeparator, FollowsTheLocaleThatGovernsNumbers) {
  const char* expected = std::getenv("EXPECTED_SEPARATOR");
  if (!expected) GTEST_SKIP() << "run by CTest with a locale and its separator";
  EXPECT_EQ(expected, RegionalDecimalSeparator());
}

}  // namespace
