// The command line: the spellings an option and its value take, which
// scripts calling the tool rely on, and the usage errors, with their texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "option_table.h"
#include "options.h"

namespace {

/// What is wrong with the arguments; empty when they parse.
std::string UsageError(const std::vector<std::string>& args) {
  // Only EUsageError is caught, so an exception of another type escapes and fails the calling
  // test. The parsed options are dropped: a caller learns just whether the arguments were taken
  // and, if not, the whole message.
  try {
    ParseOptions(args);
  } catch (const EUsageError& error) {
    return error.Message();
  }
  // Since no error gives an empty text, a case that expects a message also fails when its
  // arguments are wrongly accepted.
  return "";
}

TEST(ParseOptions, TakesEverySpellingOfAnOptionAndItsValue) {
  // B is the raw text expected in the box, before it is converted to a number. Only the first '='
  // parts name from value, so "--B==1" leaves "=1". In "--B=", "--json" the value is already given
  // as empty, so --json is read as an option of its own and not taken as B's value.
  const struct {
    std::vector<std::string> Args;
    std::string B;
  } cases[] = {
      {{"--B", "0,1"}, "0,1"},
      {{"--B=0,1"}, "0,1"},
      {{"-B", "0,1"}, "0,1"},
      {{"-B0,1"}, "0,1"},
      {{"-B=0,1"}, "0,1"},
      {{"--B==1"}, "=1"},
      {{"--B", "-0,05"}, "-0,05"},    // a value may start with a minus
      {{"--B", "--json"}, "--json"},  // or look like an option
      {{"--B="}, ""},
      {{"--B=", "--json"}, ""},
      {{"-hB", "7"}, "7"},
  };
  for (const auto& c : cases) {
    const TOptions options = ParseOptions(c.Args);
    EXPECT_EQ(c.B, options.Texts.B) << c.Args[0];
  }
  // Letters behind one dash are separate options, and the last may take its value from the next
  // argument: h is a flag, B gets "7". Asking for help does not end the reading, since --json
  // after it still counts.
  const TOptions flags = ParseOptions({"-hB", "7", "--json"});
  EXPECT_TRUE(flags.Help);
  EXPECT_TRUE(flags.Json);
  EXPECT_EQ("0,05", ParseOptions({}).Texts.B);  // the box's default
}

TEST(ParseOptions, ReadsEachCommandsOwnOptions) {
  const TOptions sweep = ParseOptions({"sweep", "--separator", ".", "--U", "20:80:4", "--png", "s.png"});
  EXPECT_EQ(TCommand::Sweep, sweep.Command);
  // An assertion that ends the test here, because the next line reads through the pointer. A null
  // Swept means that no box holds a range.
  ASSERT_NE(nullptr, sweep.Swept);
  EXPECT_STREQ("U", sweep.Swept->Name);
  // The ends of a range stay texts, like the boxes, while the number of steps is already an
  // integer after parsing.
  EXPECT_EQ("20", sweep.Range.From);
  EXPECT_EQ("80", sweep.Range.To);
  EXPECT_EQ(4, sweep.Range.Steps);
  // An option not given leaves its optional empty; value_or turns that into an ordinary mismatch
  // instead of an exception.
  EXPECT_EQ("s.png", sweep.Png.value_or(""));
  const TOptions cutoff = ParseOptions({"cutoff", "--max-passes", "123"});
  EXPECT_EQ(TCommand::Cutoff, cutoff.Command);
  EXPECT_EQ(123, cutoff.MaxPasses);
}

// Arguments and the exact text of the error they must give. The tests below share it, and compare
// the whole message, so a change of wording shows up here.
struct TUsageCase {
  std::vector<std::string> Args;
  std::string Error;
};

TEST(ParseOptions, GivesTheRulesOwnErrors) {
  // Unknown options are gathered over the whole line and named in order: "--bogus", "-xy" gives
  // bogus, x, y. A value option takes the rest of its cluster, so in "-Bx" the x is B's value and
  // just --Vo lacks one. In "-xB" the missing value is reported ahead of the unknown x. After "--"
  // even "--U" is a plain argument.
  const TUsageCase cases[] = {
      {{"--bogus"}, "Unknown option 'bogus'."},
      {{"--bogus", "-xy"}, "Unknown options: bogus, x, y."},
      {{"--=", "--bogus"}, "Unknown options: , bogus."},
      {{"-Bx", "--Vo"}, "Missing value after '--Vo'."},
      {{"-xB"}, "Missing value after '-xB'."},
      {{"--json="}, "Unexpected value after '--json'."},
      {{"-h=x"}, "Unexpected value after '-h'."},
      {{"-\xd0\x96"}, "Unknown option '\xd0\x96'."},  // a whole character, not a byte of it
      {{"--B", "1", "--", "--U", "2"}, "unexpected argument '--U'"},
      {{"--json", "sweep"}, "unexpected argument 'sweep' (a command comes first)"},
      {{"cutoff", "--B", "1"}, "Unknown option 'B'."},
      {{"sweep", "--B", "0:1:2", "--csv", "x"}, "Unknown option 'csv'."},
  };
  for (const TUsageCase& c : cases) EXPECT_EQ(c.Error, UsageError(c.Args)) << c.Args[0];
}

TEST(ParseOptions, RefusesAnOptionGivenTwice) {
  // Both spellings count as one option, and the message uses the long one: "-B", "1", "--B=1" is
  // refused as --B. Equal values do not excuse the repetition, nor does a -h between the two.
  const TUsageCase cases[] = {
      {{"--B", "1", "--B", "2"}, "--B can be given only once"},
      {{"-B", "1", "--B=1"}, "--B can be given only once"},
      {{"--csv", "a.csv", "--csv", "b.csv"}, "--csv can be given only once"},
      {{"--png", "a.png", "--png=a.png"}, "--png can be given only once"},
      {{"--separator", ",", "--separator", ","}, "--separator can be given only once"},
      {{"--max-passes", "1", "--max-passes", "2"}, "--max-passes can be given only once"},
      {{"sweep", "--Vo", "0:1:2", "--Vo", "0:1:3"}, "--Vo can be given only once"},
      {{"cutoff", "--Angle", "0", "--Angle", "1"}, "--Angle can be given only once"},
      {{"--json", "--json"}, "--json can be given only once"},
      {{"sweep", "--B", "0:1:2", "--quiet", "-h", "--quiet"}, "--quiet can be given only once"},
      {{"cutoff", "--json", "--quiet", "--json"}, "--json can be given only once"},
  };
  for (const TUsageCase& c : cases) EXPECT_EQ(c.Error, UsageError(c.Args)) << c.Args[0];
  // Asked for twice, the usage is still only the usage.
  EXPECT_EQ("", UsageError({"--json", "-h", "--help"}));
}

TEST(ParseOptions, RefusesOneFileForTwoUses) {
  // The message names the options in the order csv, png, svg, whatever their order on the line,
  // and quotes the path of the second one named. So "--png", "x", "--csv", "no-such-folder/../x"
  // quotes 'x', which is the PNG's spelling.
  const TUsageCase cases[] = {
      {{"--csv", "x", "--png", "x"}, "--csv and --png name the same file, 'x'"},
      {{"--csv", "x", "--png", "./x"}, "--csv and --png name the same file, './x'"},
#ifdef _WIN32
      // Windows takes ".." off the text before it looks for the folder.
      {{"--png", "x", "--csv", "no-such-folder/../x"}, "--csv and --png name the same file, 'x'"},
#else
      // The kernel's "..": of the folder it found, which is the root's.
      {{"--png", "/x", "--csv", "/tmp/../x"}, "--csv and --png name the same file, '/x'"},
#endif
      {{"--png", "x", "--svg", "./x"}, "--png and --svg name the same file, './x'"},
      {{"--svg", "x", "--csv", "x"}, "--csv and --svg name the same file, 'x'"},
      {{"sweep", "--B", "0:1:2", "--png", "p", "--svg", "p"}, "--png and --svg name the same file, 'p'"},
  };
  // The label reads Args[1] and Args[3], so each case here needs at least four arguments.
  for (const TUsageCase& c : cases) EXPECT_EQ(c.Error, UsageError(c.Args)) << c.Args[1] << " " << c.Args[3];
  EXPECT_EQ("", UsageError({"--csv", "x.csv", "--png", "x.png", "--svg", "x.svg"}));
#ifndef _WIN32
  // No folder to go up from: not a name of x, and the run says so.
  EXPECT_EQ("", UsageError({"--png", "x", "--csv", "no-such-folder/../x"}));
#endif
}

TEST(ParseOptions, TakesACutoffCurvesRangeInOneBoxButB) {
  const TOptions curve = ParseOptions({"cutoff", "--Vo", "0:20:5", "--svg", "c.svg"});
  ASSERT_NE(nullptr, curve.Swept);
  EXPECT_STREQ("Vo", curve.Swept->Name);
  EXPECT_EQ(5, curve.Range.Steps);
  EXPECT_EQ("c.svg", curve.Svg.value_or(""));
  // A plain number leaves Swept null, which tells a single cutoff from a curve.
  EXPECT_EQ(nullptr, ParseOptions({"cutoff", "--U", "50"}).Swept);  // one cutoff
  // Under a ':' separator a cutoff's value is a number.
  const TOptions colon = ParseOptions({"cutoff", "--separator", ":", "--U", "5:0"});
  // Here ':' is the decimal separator, so "5:0" reaches the box whole and is not split as a range.
  EXPECT_EQ(nullptr, colon.Swept);
  EXPECT_EQ("5:0", colon.Texts.U);
  // With another separator, a ':' is enough to make a value a range, so "0:1" fails as a range
  // missing its STEPS and not as a bad number. The boxes listed for a cutoff leave out B, which
  // the search itself finds; a sweep's list has it.
  const TUsageCase refused[] = {
      {{"cutoff", "--U", "0:1:2", "--Vo", "0:1:2"}, "a cutoff curve takes one range, in one of --U, --Vo, --Angle"},
      {{"cutoff", "--U", "0:1"}, "a sweep's range is FROM:TO:STEPS, got '0:1'"},
      {{"cutoff", "--U", "0:1:0"},
       "a sweep's range is FROM:TO:STEPS, got '0:1:0' (STEPS: the number of values, at least 1)"},
      {{"cutoff", "--svg", "c.svg"}, "--svg draws the cutoff curve: give one of --U, --Vo, --Angle as FROM:TO:STEPS"},
      {{"cutoff", "--U", "0:1:2", "--png", "c.png"}, "Unknown option 'png'."},
      {{"sweep", "--B", "0:1:2", "--U", "0:1:2"}, "a sweep takes one range, in one of --B, --U, --Vo, --Angle"},
  };
  for (const TUsageCase& c : refused) EXPECT_EQ(c.Error, UsageError(c.Args)) << c.Args[1];
}

TEST(ParseOptions, TakesASeparatorThatCannotChangeANumber) {
  // One character is counted in UTF-8, not in bytes: the last two entries are two bytes long each
  // and are kept whole.
  const std::string taken[] = {",", ".", ":", "'", "_", "\xd9\xab" /* Arabic decimal separator */, "\xc2\xb7"};
  for (const std::string& separator : taken) {
    EXPECT_EQ(separator, ParseOptions({"--separator", separator}).Separator);
  }
  const std::string oneCharacter = "--separator takes exactly one character";
  // A separator of this kind gets its own message, apart from the one for a wrong length or broken
  // UTF-8, so the two groups of cases below cannot stand in for each other.
  const std::string partOfANumber =
      "--separator cannot be a digit, a sign, 'e', 'E' or a space, which a number already uses";
  const TUsageCase refused[] = {
      {{"--separator", ""}, oneCharacter},
      {{"--separator", ",,"}, oneCharacter},
      {{"--separator", "\xff"}, oneCharacter},          // no UTF-8 character
      {{"--separator", "\xd9"}, oneCharacter},          // the start of one
      {{"--separator", "\xc0\xae"}, oneCharacter},      // an overlong "."
      {{"--separator", "\xed\xa0\x80"}, oneCharacter},  // a surrogate
      {{"--separator", "e"}, partOfANumber},            // "1e5" would read as 1.5
      {{"--separator", "E"}, partOfANumber},
      {{"--separator", "0"}, partOfANumber},
      {{"--separator", "5"}, partOfANumber},
      {{"--separator", "+"}, partOfANumber},
      {{"--separator", "-"}, partOfANumber},
      {{"--separator", " "}, partOfANumber},
  };
  for (const TUsageCase& c : refused) EXPECT_EQ(c.Error, UsageError(c.Args)) << c.Args[1];
}

TEST(ParseOptions, TakesAPassBoundOfDigitsOnly) {
  EXPECT_EQ(0, ParseOptions({"--max-passes", "0"}).MaxPasses);
  // The largest signed 64-bit value, 2^63 - 1, is still taken; the loop on too large bounds starts
  // one above it.
  EXPECT_EQ(9223372036854775807, ParseOptions({"--max-passes", "9223372036854775807"}).MaxPasses);
  // None of these is digits alone, so they get the message without the upper limit. Signs and
  // spaces are refused although common number parsers would take some of them.
  for (const char* bound : {"", "-1", "+5", " 5", "5 ", "1.5", "1e3", "x"}) {
    EXPECT_EQ("--max-passes takes a non-negative integer", UsageError({"--max-passes", bound})) << bound;
  }
  // Digits alone, but too large: this message adds the limit. The last bound has leading zeros and
  // is refused for its value, 2^63, not for its length.
  for (const char* bound : {"9223372036854775808", "99999999999999999999", "000009223372036854775808"}) {
    EXPECT_EQ("--max-passes takes a non-negative integer up to 9223372036854775807",
              UsageError({"--max-passes", bound}))
        << bound;
  }
}

TEST(ParseOptions, TakesALineWidthInPixelsForAnSvgOnly) {
  const struct {
    std::vector<std::string> Args;
    double Width;
  } taken[] = {
      {{"--svg", "p.svg"}, 1},
      {{"--separator", ".", "--svg", "p.svg", "--line-width", "2.5"}, 2.5},
      {{"--svg", "p.svg", "--separator", ",", "--line-width", "2,5"}, 2.5},  // the boxes' separator
      {{"--svg", "p.svg", "--separator", ",", "--line-width", "2.5"}, 2.5},
      {{"--svg", "p.svg", "--line-width", "20"}, 20},
      {{"--svg", "p.svg", "--line-width", "0.1"}, 0.1},
      {{"sweep", "--B", "0:0.1:3", "--svg", "s.svg", "--line-width=3"}, 3},
      {{"cutoff", "--U", "0:100:3", "--svg", "c.svg", "--line-width", "2"}, 2},
  };
  // Compared exactly, without a tolerance: the parsed width must be the same double as the
  // literal. The first case gives no --line-width and so checks the default of 1.
  for (const auto& c : taken) EXPECT_EQ(c.Width, ParseOptions(c.Args).LineWidth) << c.Args.back();
  // The text stops after the opening quote; the loop appends the width as given and closes it.
  const std::string badWidth = "--line-width takes a width in pixels above 0 and up to 20, such as 2 or 2.5, got '";
  // The separator is "." in this loop, so "1,5" is refused here though "2,5" passes above under a
  // comma. "20.5" lies just over the limit, and "1e999" is too large for a double.
  for (const char* width : {"0", "-1", "20.5", "", " 2", "2 ", "+2", "2px", "inf", "nan", "1,5", "0x2", "1e999"}) {
    EXPECT_EQ(badWidth + width + "'", UsageError({"--separator", ".", "--svg", "p.svg", "--line-width", width}))
        << width;
  }
  // A width needs --svg itself: another picture, such as a PNG, does not do. The cutoff case gets
  // this same text, not the one about a missing range.
  const std::string noSvg = "--line-width sets the width of the SVG picture's lines: give --svg FILE too";
  EXPECT_EQ(noSvg, UsageError({"--line-width", "2"}));
  EXPECT_EQ(noSvg, UsageError({"--png", "p.png", "--line-width", "2"}));
  EXPECT_EQ(noSvg, UsageError({"cutoff", "--line-width", "2"}));
  EXPECT_EQ("--line-width can be given only once",
            UsageError({"--svg", "p.svg", "--line-width", "1", "--line-width=2"}));
}

/// Each option's value lands in its own field, so a row pointing at another
/// option's field leaves its own unset. Every row of the table has a case.
TEST(ParseOptions, PutsEachOptionsValueInItsOwnField) {
  const struct {
    const char* Name;
    std::vector<std::string> Args;
    // A lambda without captures converts to this plain function pointer, so each case can carry
    // its own check of one field.
    bool (*Landed)(const TOptions&);
  } cases[] = {
      {"B", {"--B", "b"}, [](const TOptions& o) { return o.Texts.B == "b"; }},
      {"U", {"--U", "u"}, [](const TOptions& o) { return o.Texts.U == "u"; }},
      {"Vo", {"--Vo", "v"}, [](const TOptions& o) { return o.Texts.Vo == "v"; }},
      {"Angle", {"--Angle", "a"}, [](const TOptions& o) { return o.Texts.Angle == "a"; }},
      {"separator", {"--separator", ";"}, [](const TOptions& o) { return o.Separator == ";"; }},
      {"max-passes", {"--max-passes", "7"}, [](const TOptions& o) { return o.MaxPasses == 7; }},
      {"jobs", {"sweep", "--B", "0:1:2", "--jobs", "3"}, [](const TOptions& o) { return o.Jobs == 3; }},
      {"method", {"--method", "boris"}, [](const TOptions& o) { return o.Method.Method == TMethod::Boris; }},
      {"step",
       {"--separator", ".", "--method", "boris", "--step", "0.5"},
       [](const TOptions& o) { return o.Method.Step == 0.5; }},
      {"json", {"--json"}, [](const TOptions& o) { return o.Json; }},
      {"csv", {"--csv", "f"}, [](const TOptions& o) { return o.Csv == "f"; }},
      {"png", {"--png", "f"}, [](const TOptions& o) { return o.Png == "f"; }},
      {"svg", {"--svg", "f"}, [](const TOptions& o) { return o.Svg == "f"; }},
      {"line-width", {"--svg", "f", "--line-width", "3"}, [](const TOptions& o) { return o.LineWidth == 3; }},
      {"quiet", {"--quiet"}, [](const TOptions& o) { return o.Quiet; }},
      {"help", {"--help"}, [](const TOptions& o) { return o.Help; }},
      {"version", {"--version"}, [](const TOptions& o) { return o.Version; }},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.Landed(ParseOptions(c.Args))) << c.Name;
  // The check the other way round: a row added to OptionTable without a case above fails here by
  // name, so the list cannot fall behind the table.
  for (const TOptionSpec& option : OptionTable) {
    const bool covered = std::any_of(std::begin(cases), std::end(cases),
                                     [&](const auto& c) { return std::string(c.Name) == option.Name; });
    EXPECT_TRUE(covered) << "--" << option.Name << " has no case here";
  }
}

TEST(UsageText, ListsEveryOptionOfTheTableOnceAndKeepsItsLinesNarrow) {
  const std::string usage = UsageText();
  for (const TOptionSpec& option : OptionTable) {
    // The leading line break and indent tie the match to the start of an entry, so a mention
    // inside a help text does not count. For an option without a value the pattern ends at its
    // name, so a longer option beginning with that name would match as well.
    const std::string line =
        "\n  --" + std::string(option.Name) + (option.Value ? std::string(" ") + option.Value : "");
    const std::size_t at = usage.find(line);
    ASSERT_NE(std::string::npos, at) << option.Name;
    EXPECT_EQ(std::string::npos, usage.find(line, at + 1)) << option.Name;
    EXPECT_NE(std::string::npos, usage.find(option.Help)) << option.Name;
  }
  std::size_t start = 0;
  // The length is in bytes, without the line break, so a character of several bytes counts more
  // than once. Text after the last line break is not measured.
  for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 104u) << usage.substr(start, end - start);
}

// Vo and Angle are both unreadable, yet one error comes out, so its text shows which box is
// converted first. The other boxes keep their defaults, which read under the comma.
TEST(ConvertInputs, ConvertsInTheWindowsOrder) {
  TInputTexts texts;
  texts.Vo = "v";
  texts.Angle = "a";
  try {
    ConvertInputs(texts, ",");
    // Reached only when nothing was thrown; without it the test would pass even if both bad texts
    // were converted.
    ADD_FAILURE() << "converted";
  } catch (const EConvertError& error) {
    EXPECT_EQ("'a' is not a valid floating point value", error.Message());  // Angle before Vo
  }
  texts = {};
  texts.B = "not read";
  // The box given as third argument is left out of the conversion: its unreadable text raises no
  // error and its field stays 0, while U still comes from its default text.
  const TSimInput input = ConvertInputs(texts, ",", FindBox("B"));
  EXPECT_EQ(0, input.B);
  EXPECT_EQ(50, input.U);
}

}  // namespace

namespace {

TEST(ParseOptions, ReadsTheMethodAndItsStep) {
  const TOptions exact = ParseOptions({"sweep", "--B", "0:1:2"});
  EXPECT_EQ(TMethod::Exact, exact.Method.Method);
  EXPECT_EQ(Dt, exact.Method.Step);
  // The separator stands after the step it applies to: "0,000001" reads as 1e-6 only if the step
  // is converted once the separator is known, so the order on the line must not matter.
  const TOptions boris = ParseOptions({"cutoff", "--method", "boris", "--step", "0,000001", "--separator", ","});
  EXPECT_EQ(TMethod::Boris, boris.Method.Method);
  EXPECT_EQ(1e-6, boris.Method.Step);
  EXPECT_EQ(Dt, ParseOptions({"--method", "boris"}).Method.Step);
  // The step is refused both when no method is given and when exact is named outright. A step that
  // is zero, negative, unreadable or too large for a double gets one and the same message, with
  // the text as typed.
  const TUsageCase refused[] = {
      {{"--method", "rk4"}, "--method takes exact or boris, got 'rk4'"},
      {{"--method", "Boris"}, "--method takes exact or boris, got 'Boris'"},
      {{"--step", "1e-6"}, "--step sets the boris method's step: give --method boris"},
      {{"--method", "exact", "--step", "1e-6"}, "--step sets the boris method's step: give --method boris"},
      {{"--method", "boris", "--step", "0"}, "--step takes a positive time step, got '0'"},
      {{"--method", "boris", "--step", "-1e-6"}, "--step takes a positive time step, got '-1e-6'"},
      {{"--method", "boris", "--step", "x"}, "--step takes a positive time step, got 'x'"},
      {{"--method", "boris", "--step", "1e999"}, "--step takes a positive time step, got '1e999'"},
      {{"--method", "boris", "--method", "exact"}, "--method can be given only once"},
  };
  for (const TUsageCase& c : refused) EXPECT_EQ(c.Error, UsageError(c.Args)) << c.Args.size();
}

}  // namespace
