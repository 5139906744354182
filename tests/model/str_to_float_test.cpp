// The conversion of a box's text to a number: its grammar, its exponent rule,
// its range and its two messages.
#include "str_to_float.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>
#include <string>

#include "expect_conversion.h"

namespace {

struct TConversion {
  std::string Text;
  std::string Separator;
  TOutcome Outcome;
  double Value = 0;
};

// The separator defaults to a comma, so a case names one only where it differs.
TConversion Value(std::string text, double value, std::string separator = ",") {
  return {std::move(text), std::move(separator), TOutcome::Value, value};
}
TConversion NotValid(std::string text, std::string separator = ",") {
  return {std::move(text), std::move(separator), TOutcome::NotValid};
}
TConversion Overflow(std::string text, std::string separator = ",") {
  return {std::move(text), std::move(separator), TOutcome::Overflow};
}

// The trace names the failing case of a loop, with brackets that make leading and trailing spaces
// visible. The inner call has four arguments and so goes to another overload, not back to this
// one.
void ExpectConversion(const TConversion& c) {
  SCOPED_TRACE("text [" + c.Text + "] separator [" + c.Separator + "]");
  ExpectConversion(c.Text, c.Separator, c.Outcome, c.Value);
}

// Spaces may stand before and after the number but not inside it, so "1 234" is refused. Digits
// may be missing on one side of the separator: "3," is 3 and ",25" is 0.25.
TEST(StrToFloat, NumbersAndSpaces) {
  for (const TConversion& c : {
           Value("0,05", 0.05), Value("50", 50), Value("10", 10), Value("0", 0),
           Value("  2,5", 2.5), Value("2,5   ", 2.5), Value("   -2,5  ", -2.5),
           Value("+7", 7), Value("-0", -0.0), Value("007", 7), Value("3,", 3), Value(",25", 0.25),
           Value("0.05", 0.05, "."), NotValid("1 234"),
       }) {
    ExpectConversion(c);
  }
}

// A separator without digits counts as 0, even with a sign or an exponent: ",e5" is 0 times 10^5.
// A sign or an exponent letter with neither digit nor separator is no number.
TEST(StrToFloat, TheSeparatorAlone) {
  for (const TConversion& c : {Value(",", 0), Value("-,", -0.0), Value(" , ", 0), Value(".", 0, "."),
                               Value(",e5", 0), NotValid(""), NotValid("   "), NotValid("-"),
                               NotValid("+"), NotValid("e5"), NotValid("E")}) {
    ExpectConversion(c);
  }
}

TEST(StrToFloat, OnlyTheRegionalSeparator) {
  // The separator may be longer than one byte, as the two-byte one here. Its literal is split
  // before the "5" because a hex escape takes in every hex digit that follows it.
  for (const TConversion& c : {NotValid("0,05", "."), NotValid("0.05", ","), NotValid("1,5,3"),
                               NotValid("1..5", "."), Value("1\xD9\xAB" "5", 1.5, "\xD9\xAB"),
                               NotValid("1,5", "\xD9\xAB")}) {
    ExpectConversion(c);
  }
}

TEST(StrToFloat, SignsAndStrayCharacters) {
  // Only the plain space is skipped, not a tab or a no-break space. The explicit length 2 keeps
  // the zero byte in the last text, which would otherwise end at "1" and be valid.
  for (const TConversion& c : {NotValid("+-1"), NotValid("--1"), NotValid("1-"), NotValid("1 2"),
                               NotValid("\t1"), NotValid("1\t"), NotValid("abc"), NotValid("1x"),
                               NotValid("0x10"), NotValid("\xC2\xA0" "1"), NotValid("inf"),
                               NotValid("nan"), NotValid(std::string("1\0", 2))}) {
    ExpectConversion(c);
  }
}

TEST(StrToFloat, Exponents) {
  // An exponent without digits counts as 0, so "1e-" is 1; it takes one sign at most and no
  // separator or space before its digits.
  for (const TConversion& c : {Value("1e3", 1000), Value("1E3", 1000), Value("1e+3", 1000),
                               Value("1e-3", 0.001), Value("25e-1", 2.5), Value("1e", 1),
                               Value("1e+", 1), Value("1e-", 1), Value("2,5E1 ", 25),
                               NotValid("1e-+3"), NotValid("1e3,5"), NotValid("1e 3"),
                               NotValid("1ee3")}) {
    ExpectConversion(c);
  }
}

// Exponent digits are taken while the exponent read so far is below 500.
TEST(StrToFloat, ExponentDigitsStopOnceTheExponentReaches500) {
  for (const TConversion& c : {
           Overflow("1e400"), Overflow("-1e400"), Overflow("1e499"), Overflow("1e500"),
           Value("1e-400", 0), Value("1e-500", 0),
           Value("1e00000000000000000003", 1000),  // leading zeros keep it below 500
           NotValid("1e4999"),                     // 499 < 500 takes the fourth digit: beyond range
           NotValid("1e5000"),                     // stops at 500, the last 0 is left over
           NotValid("1e-5000"), NotValid("1e49999"),
           Value("0,0001e-4999", 0),  // below the extended range: underflow is no error
       }) {
    ExpectConversion(c);
  }
}

// Overflow means a number the extended format still holds but a double does not, such as 10^400;
// one too large even for the extended format is NotValid. Too small a number is 0: 2e-324 is less
// than half the smallest double, 4.94e-324.
TEST(StrToFloat, TheRangeOfADoubleAndBeyond) {
  for (const TConversion& c : {
           Value("1,7976931348623157e308", DBL_MAX),
           Overflow("1,7976931348623159e308"),  // rounds beyond the largest double
           Value("4,9406564584124654e-324", 4.9406564584124654e-324),
           Value("2e-324", 0),
           Overflow("1" + std::string(400, '0')),
           NotValid("1" + std::string(5000, '0')),  // beyond the extended range
           Value("0," + std::string(5000, '0') + "1", 0),
       }) {
    ExpectConversion(c);
  }
}

// The last case tells two roundings from one: rounded straight to a double, the text lies just
// above the tie and would give 9007199254740994.
TEST(StrToFloat, LongMantissasRoundOnceIntoExtendedThenIntoADouble) {
  for (const TConversion& c : {
           Value("0,1000000000000000055511151231257827021181583404541015625", 0.1),
           Value("3,14159265358979323846264338327950288419716939937510582097494459", std::numbers::pi),
           Value(std::string(1000, '0') + "1", 1),
           Value("1" + std::string(1000, '0') + "e-1000", 1),
           // 2^53 + 1 + a little is 2^53 + 1 in extended, a tie that the store
           // into a double rounds to even.
           Value("9007199254740993," + std::string(900, '0') + "1", 9007199254740992.0),
       }) {
    ExpectConversion(c);
  }
}

TEST(StrToFloat, ShortestDoubleTextsReadBack) {
  // Seventeen significant digits tell any two doubles apart, so reading the text back must give
  // the same double, not just a near one.
  for (double d : {0.05, 0.1, 1.0 / 3, 586.0, 1e-5, 6.02214076e23, DBL_MIN, 123456789.125}) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", d);
    EXPECT_EQ(d, StrToFloat(text, ".")) << text;
  }
}

}  // namespace
