// What a text converts to under the conversion rules, and the check that it
// does: a value (its sign too), the "not a valid floating point value"
// message quoting the whole text, or the overflow.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "errors.h"
#include "str_to_float.h"

enum class TOutcome { Value, NotValid, Overflow };

inline void ExpectConversion(const std::string& text, const std::string& separator,
                             TOutcome outcome, double expected) {
  try {
    const double value = StrToFloat(text, separator);
    ASSERT_EQ(TOutcome::Value, outcome) << "converted to " << value;
    EXPECT_EQ(expected, value);
    EXPECT_EQ(std::signbit(expected), std::signbit(value));
  } catch (const EConvertError& e) {
    ASSERT_EQ(TOutcome::NotValid, outcome) << "rejected";
    // Compared as one flag: a megabyte of text should not be printed twice.
    EXPECT_TRUE("'" + text + "' is not a valid floating point value" == e.Message());
  } catch (const EOverflow& e) {
    ASSERT_EQ(TOutcome::Overflow, outcome) << "overflowed";
    EXPECT_EQ("Floating point overflow", e.Message());
  }
}
