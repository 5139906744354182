// The odd texts through the conversion: each gives its value or its message.
#include <gtest/gtest.h>

#include "expect_conversion.h"
#include "odd_texts.h"

namespace {

TEST(OddTexts, ConvertAsTheRulesSay) {
  for (const TOddText& c : OddTexts()) {
    SCOPED_TRACE(c.Name);
    ExpectConversion(c.Text, c.Separator, c.Outcome, c.Value);
  }
}

}  // namespace
