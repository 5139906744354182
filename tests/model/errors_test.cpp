// The error display's text and the floating-point unit's errors.
#include <gtest/gtest.h>

#include <cfenv>
#include <string>

#include "errors.h"
#include "expect_throw_msg.h"
#include "fp_errors.h"

namespace {

// The last character alone decides: a stop is added only when that character sorts after '.', so a
// text already ending in '.' gains no second one, and an empty text, having no last character,
// stays empty.
TEST(DisplayText, AppendsAFullStopAfterCharactersSortingAfterIt) {
  const struct {
    std::string Message, Shown;
  } cases[] = {
      {"Floating point overflow", "Floating point overflow."},
      {"'abc' is not a valid floating point value", "'abc' is not a valid floating point value."},
      {"Already ends.", "Already ends."},
      {"ends in a slash/", "ends in a slash/."},  // '/' sorts just after '.'
      {"ends in a dash-", "ends in a dash-"},    // '-' sorts just before it
      {"Ends in a bang!", "Ends in a bang!"},
      {"Ошибка", "Ошибка."},  // non-ASCII letters sort after '.'
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Shown, DisplayText(c.Message)) << c.Message;
}

TEST(FloatingPointErrors, EachFlagRaisesItsError) {
  const struct {
    int Flag;
    std::string Message;
  } cases[] = {
      {FE_OVERFLOW, "Floating point overflow"},
      {FE_INVALID, "Invalid floating point operation"},
      {FE_DIVBYZERO, "Floating point division by zero"},
  };
  for (const auto& c : cases) {
    // The flags are sticky: one left by earlier arithmetic would still be set here and could raise
    // its error in place of this case's.
    ClearFloatingPointErrors();
    std::feraiseexcept(c.Flag);
    EXPECT_THROW_MSG(RaiseFloatingPointErrors(), EMathError, c.Message);
    EXPECT_NO_THROW(RaiseFloatingPointErrors()) << "flags left set after " << c.Message;
  }
}

TEST(FloatingPointErrors, UnderflowAndInexactAreNoErrors) {
  ClearFloatingPointErrors();
  std::feraiseexcept(FE_UNDERFLOW | FE_INEXACT);
  EXPECT_NO_THROW(RaiseFloatingPointErrors());
  std::feclearexcept(FE_ALL_EXCEPT);
}

// Both directions count: a flag raised inside the guard's scope is gone after it, and one raised
// before the guard still stands after it, so the guard must put the earlier flags back, not just
// clear them all.
TEST(FloatingPointErrors, TheGuardKeepsForeignFlagsOut) {
  ClearFloatingPointErrors();
  {
    TFloatingPointGuard guard;
    std::feraiseexcept(FE_INVALID);
  }
  EXPECT_NO_THROW(RaiseFloatingPointErrors());
  std::feraiseexcept(FE_OVERFLOW);
  { TFloatingPointGuard guard; }
  EXPECT_THROW(RaiseFloatingPointErrors(), EOverflow);
}

}  // namespace
