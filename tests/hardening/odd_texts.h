// The odd texts a user may type or paste into a box, each with what the
// conversion rules make of it: a value, the "not a valid floating point value"
// message or the overflow. Shared by the conversion's and the window's tests.
#pragma once

#include <string>
#include <vector>

#include "expect_conversion.h"


struct TOddText {
  std::string Name;  ///< for the failure trace; some texts are a megabyte long
  std::string Text;
  std::string Separator;
  TOutcome Outcome;
  double Value = 0;
};

/// The whole table, under "," unless a case says otherwise.
std::vector<TOddText> OddTexts();
