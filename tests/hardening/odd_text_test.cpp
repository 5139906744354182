// The odd texts through the conversion: each gives its value or its message.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "errors.h"
#include "odd_texts.h"
#include "str_to_float.h"

namespace {

TEST(OddTexts, ConvertAsTheRulesSay) {
  for (const TOddText& c : OddTexts()) {
    SCOPED_TRACE(c.Name);
    try {
      const double value = StrToFloat(c.Text, c.Separator);
      ASSERT_EQ(TOutcome::Value, c.Outcome) << "converted to " << value;
      EXPECT_EQ(c.Value, value);
      EXPECT_EQ(std::signbit(c.Value), std::signbit(value));
    } catch (const EConvertError& e) {
      ASSERT_EQ(TOutcome::NotValid, c.Outcome);
      EXPECT_TRUE("'" + c.Text + "' is not a valid floating point value" == e.Message());
    } catch (const EOverflow& e) {
      ASSERT_EQ(TOutcome::Overflow, c.Outcome);
      EXPECT_EQ("Floating point overflow", e.Message());
    }
  }
}

}  // namespace
