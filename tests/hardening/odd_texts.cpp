// The table of odd texts and their outcomes under the conversion rules.
#include "odd_texts.h"

#include <utility>

namespace {

// Builds the table of odd texts in three groups: very long ones, unusual characters and unusual
// number forms. The helpers Value and NotValid turn each case into a TOddText with its expected
// outcome, and OddTexts joins the groups into one vector. Nothing is converted here; the tests
// that read the table do that.
constexpr std::size_t Megabyte = 1 << 20;

// The separator comes last so that cases under a comma can leave it out.
TOddText Value(std::string name, std::string text, double value, std::string separator = ",") {
  return {std::move(name), std::move(text), std::move(separator), TOutcome::Value, value};
}
// The entry's Value stays at its default 0, which means nothing for this outcome.
TOddText NotValid(std::string name, std::string text, std::string separator = ",") {
  return {std::move(name), std::move(text), std::move(separator), TOutcome::NotValid};
}

std::vector<TOddText> LongTexts() {
  // Each string is built once and copied into the cases that join it with other text.
  const std::string digits(Megabyte, '7'), zeros(Megabyte, '0'), spaces(Megabyte, ' ');
  return {
      NotValid("a megabyte of digits is beyond the extended range", digits),
      Value("a megabyte of zeros", zeros, 0),
      Value("a megabyte of fraction digits", "1," + zeros + "1", 1),
      Value("a megabyte of zeros before the first digit underflows to 0", "0," + zeros + "1", 0),
      NotValid("a megabyte of spaces", spaces),
      Value("a number between two megabytes of spaces", spaces + "5" + spaces, 5),
      NotValid("a megabyte of digits in the exponent", "1e" + digits),
      Value("a megabyte of zeros in the exponent", "1e" + zeros + "5", 100000),
  };
}

std::vector<TOddText> Characters() {
  // Some literals are split because a hex escape takes every hex digit that follows: "\x7f1" would
  // be one escape, not a delete and a 1. The NUL case gives its length, since a string made from a
  // bare literal would end before the NUL.
  return {
      NotValid("a control character after", "1\x01"),
      NotValid("a delete before", "\x7f" "1"),
      NotValid("a line feed after", "1\n"),
      NotValid("a carriage return before", "\r1"),
      NotValid("a NUL after", std::string("1\0", 2)),
      NotValid("a tab before", "\t1"),
      NotValid("a tab after", "1\t"),
      NotValid("a non-breaking space before", "\u00a0" "1"),
      NotValid("a non-breaking space as thousands separator", "1\u00a0" "000"),
      NotValid("a narrow non-breaking space as thousands separator", "1\u202f" "000"),
      NotValid("Arabic-Indic digits", "\u0661\u0662"),
      NotValid("extended Arabic-Indic digits", "\u06f1\u06f2"),
      NotValid("fullwidth digits", "\uff11\uff12"),
      NotValid("the Arabic decimal separator under a comma", "1\u066b" "5"),
      Value("the Arabic decimal separator as the separator", "1\u066b" "5", 1.5, "\u066b"),
      NotValid("infinity", "inf"),
      NotValid("not a number", "nan"),
      NotValid("hexadecimal", "0x10"),
  };
}

std::vector<TOddText> Forms() {
  // An exponent mark without digits is accepted and adds nothing, so "1e" is 1, and a lone
  // separator counts as zero, so ",e5" is 0. The separator decides too: the same ",e5" is refused
  // under a full stop.
  return {
      NotValid("two signs", "+-1"),
      NotValid("two signs the other way", "-+1"),
      NotValid("two minus signs", "--1"),
      Value("an exponent without digits", "1e", 1),
      Value("an exponent sign without digits", "1E-", 1),
      NotValid("an exponent without a mantissa", "e1"),
      Value("a lone separator with an exponent", ",e5", 0),
      NotValid("a comma with an exponent under a full stop", ",e5", "."),
      Value("a lone full stop with an exponent under a full stop", ".e5", 0, "."),
      Value("a negative lone separator", "-,", -0.0),
      NotValid("two separators", "1,5,3"),
      NotValid("two commas under a full stop", "1,5,3", "."),
      NotValid("a full stop under a comma", "1.5"),
      NotValid("thousands grouping", "1.000,5"),
      NotValid("a space inside", "1 000"),
      NotValid("a space before the exponent", "1 e5"),
      Value("exponent zeros do not count towards its limit", "1e0000000000000000000005", 100000),
      Value("a tiny value underflows to 0", "1e-400", 0),
  };
}

}  // namespace

// Every call builds a fresh table, so a caller may move entries out of it.
std::vector<TOddText> OddTexts() {
  std::vector<TOddText> all = LongTexts();
  // The groups are appended in a fixed order, after the long texts.
  for (auto part : {Characters(), Forms()}) all.insert(all.end(), part.begin(), part.end());
  return all;
}
