// The entry point: exit statuses, where each text goes, and messages that
// show what the user typed without letting it steer the terminal.
#include <gtest/gtest.h>

#include <algorithm>

#include "call_tool.h"

namespace {

TEST(ElectronTrace, SendsEachOutcomeWhereItBelongs) {
  const struct {
    std::vector<std::string> Args;
    int Status;
    bool Out, Err;  ///< whether each has text
  } cases[] = {
      {{"--separator", ",", "--max-passes", "5"}, 0, true, false},
      {{"--help"}, 0, true, false},
      {{"--separator", ",", "--B", "x"}, 1, false, true},
      {{"--separator", ",", "--csv", "no-such-folder/x.csv"}, 1, false, true},
      {{"--separator", ".", "--B", "1e306"}, 1, false, true},               // an arithmetic error
      {{"sweep", "--separator", ".", "--B", "0:2e306:2"}, 1, true, false},  // its rows say why
      {{"--bogus"}, 2, false, true},
  };
  for (const auto& c : cases) {
    const TToolRun run = CallTool(c.Args);
    EXPECT_EQ(c.Status, run.Status) << c.Args.back();
    EXPECT_EQ(c.Out, !run.Out.empty()) << c.Args.back();
    EXPECT_EQ(c.Err, !run.Err.empty()) << c.Args.back();
  }
  const TToolRun usage = CallTool({"--B"});
  EXPECT_EQ("electron-trace: Missing value after '--B'.\n\n" + UsageText(), usage.Err);
  EXPECT_EQ(UsageText(), CallTool({"-h"}).Out);
}

/// Every command shares one rule: all it found is written (every row, a
/// search's bracket so far), then the status is 1 when any run failed
/// (scripts test it), else 0; a search with no cutoff is a result.
TEST(ElectronTrace, RunsThatFailedGiveOneStatusInEveryCommand) {
  const struct {
    std::vector<std::string> Args;
    int Status;
    std::size_t Lines;  ///< the CSV's header and every row; JSON's brackets and rows; a summary's lines
    std::string Err = "";
  } cases[] = {
      {{"--separator", ".", "--B", "3e305", "--U", "0", "--Vo", "1e-299"}, 1, 0, "Floating point overflow.\n"},
      {{"cutoff", "--separator", ".", "--Vo", "1e307"}, 1, 3},           // the search stopped by a failed run
      {{"cutoff", "--separator", ".", "--U", "1e308", "--json"}, 1, 1},  // the first run, at B 0, failed
      {{"cutoff", "--separator", ".", "--U", "1e10"}, 0, 6},             // reaches the anode at every B tried
      {{"cutoff", "--separator", ".", "--U", "-50"}, 0, 3},              // never reaches it
      {{"sweep", "--separator", ".", "--Vo", "1e307:1e308:2", "--B", "1e300"}, 1, 3},
      {{"cutoff", "--separator", ".", "--Vo", "1e307:1e308:2"}, 1, 3},
      {{"sweep", "--separator", ".", "--B", "0:2e306:3"}, 1, 4},  // the first row fine, the others not
      {{"cutoff", "--separator", ".", "--U", "0", "--Vo", "1e150:2e150:2", "--json"}, 1, 4},
      {{"sweep", "--separator", ".", "--B", "0:0.05:2"}, 0, 3},
      {{"cutoff", "--separator", ".", "--U", "10:50:2"}, 0, 3},
      {{"cutoff", "--separator", ".", "--U", "-100:1e10:3"}, 0, 4},  // no cutoff is a result, not a failure
  };
  for (const auto& c : cases) {
    const TToolRun run = CallTool(c.Args);
    EXPECT_EQ(c.Status, run.Status) << testing::PrintToString(c.Args);
    EXPECT_EQ(c.Lines, std::size_t(std::count(run.Out.begin(), run.Out.end(), '\n'))) << run.Out;
    EXPECT_EQ(c.Err, run.Err) << testing::PrintToString(c.Args);
  }
}

TEST(ShownOnTerminal, EscapesWhatCouldSteerTheTerminal) {
  const struct {
    std::string Message, Shown;
  } cases[] = {
      {"'0,05' is not a valid floating point value.", "'0,05' is not a valid floating point value."},
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"\xc2\x9b"
       "31m",
       "\\u009b31m"},  // the one-character CSI
      {"\xd1\x87\xd0\xb8\xd1\x81\xd0\xbb\xd0\xbe", "\xd1\x87\xd0\xb8\xd1\x81\xd0\xbb\xd0\xbe"},  // Cyrillic
      {"\xd9\xab \xe2\x80\xa6 \xf0\x9f\x98\x80", "\xd9\xab \xe2\x80\xa6 \xf0\x9f\x98\x80"},
      {"a\xff"
       "b\xc0\xaf\xed\xa0\x80",
       "a\\xffb\\xc0\\xaf\\xed\\xa0\\x80"},  // no UTF-8: bytes
      {"C:\\folder\\x.png", "C:\\folder\\x.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Shown, ShownOnTerminal(c.Message));
}

TEST(ShownOnTerminal, QuotesAHugeTextByItsEnds) {
  const std::string head(150, 'h'), tail(150, 't');
  const struct {
    std::string Message, Shown;
  } cases[] = {
      {head + tail, head + tail},
      {head + "x" + tail, head + "\xe2\x80\xa6" + tail},
      {head + std::string(1 << 20, '\x1b') + tail, head + "\xe2\x80\xa6" + tail},
      // Cut between characters, then escaped: 150 two-byte letters, 150 bytes that are no UTF-8.
      {std::string(100, 'a') + std::string(200, '\xd0') + "\xd0\x96" + std::string(150, '\xff'),
       std::string(100, 'a') +
           [] {
             std::string escaped;
             for (int i = 0; i < 50; ++i) escaped += "\\xd0";
             escaped += "\xe2\x80\xa6";
             for (int i = 0; i < 150; ++i) escaped += "\\xff";
             return escaped;
           }()},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.Shown == ShownOnTerminal(c.Message)) << ShownOnTerminal(c.Message);
  const TToolRun huge = CallTool({"--separator", ",", "--U", std::string(131000, '7') + "x"});
  EXPECT_EQ(1, huge.Status);
  EXPECT_EQ("'" + std::string(149, '7') + "\xe2\x80\xa6" + std::string(111, '7') +
                "x' is not a valid floating point value.\n",
            huge.Err);
}

}  // namespace
