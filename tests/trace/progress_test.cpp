// The progress line: only where asked for, redrawn in place, cleared at the end.
#include "progress.h"

#include <gtest/gtest.h>

#include <sstream>

#include "run_tool.h"

namespace {

/// A clock the test moves by hand: no test waits for the redraw interval.
std::chrono::steady_clock::time_point testNow;
std::chrono::steady_clock::time_point TestClock() { return testNow; }
void Wait(int milliseconds) { testNow += std::chrono::milliseconds(milliseconds); }

TEST(Progress, ShowsNothingWhenNotAskedFor) {
  std::ostringstream err;
  {
    TProgress progress(err, false, {}, TestClock);
    Wait(300);
    progress.Count("sweep: values", 3, 10);
    progress.Text("trace: pass 1");
  }
  EXPECT_EQ("", err.str());
}

TEST(Progress, RedrawsOneLineInPlaceAndClearsIt) {
  std::ostringstream err;
  {
    TProgress progress(err, true, {}, TestClock);
    Wait(249);
    progress.Count("sweep: values", 1, 4);  // too soon after the start: not shown
    EXPECT_EQ("", err.str());
    Wait(1);
    progress.Count("sweep: values", 2, 4);
    const std::string line = err.str();
    // 2 of 4 in 0.25 s: as long again for the other two.
    EXPECT_EQ("\rsweep: values 2/4, 0.2 s elapsed, about 0.2 s left", line);
    EXPECT_EQ(std::string::npos, line.find('\n')) << "one line, redrawn in place";
    progress.Count("sweep: values", 3, 4);  // at once again: not redrawn
    EXPECT_EQ(line, err.str());
  }
  // "\r<line>" then "\r<as many spaces>\r".
  const std::string all = err.str();
  const std::size_t width = (all.size() - 3) / 2;
  EXPECT_EQ("\r" + std::string(width, ' ') + "\r", all.substr(width + 1)) << "cleared at the end";
}

std::size_t FortyColumns() { return 40; }
std::size_t UnknownWidth() { return 0; }
bool Shares() { return true; }
bool DoesNotShare() { return false; }

/// What `text` leaves on the terminal, shown after the first redraw interval.
std::string Shown(const std::string& text, TTerminal terminal) {
  std::ostringstream err;
  TProgress progress(err, true, terminal, TestClock);
  Wait(300);
  progress.Text(text);
  return err.str();
}

TEST(Progress, FitsTheTerminalsWidthAndNeverWraps) {
  const std::string pass(120, 'p');
  const struct {
    TTerminal Terminal;
    std::size_t Width;  ///< of the line drawn, one column short of the terminal's
  } cases[] = {{{FortyColumns, DoesNotShare}, 39}, {{UnknownWidth, DoesNotShare}, 79}};
  for (const auto& c : cases) {
    const std::string shown = Shown(pass, c.Terminal);
    EXPECT_EQ("\r" + std::string(c.Width, 'p'), shown) << "cut, not wrapped";
  }
  // Cut where a character begins, not inside one.
  EXPECT_EQ("\r" + std::string(38, 'p'), Shown(std::string(38, 'p') + "\u00e9" + pass, {FortyColumns, DoesNotShare}));
}

TEST(Progress, ClearedForOutputOnlyWhereTheOutputLandsOnIt) {
  for (const bool shares : {true, false}) {
    std::ostringstream err;
    TProgress progress(err, true, {FortyColumns, shares ? Shares : DoesNotShare}, TestClock);
    Wait(300);
    progress.Text("sweep");
    const std::string line = err.str();
    progress.ClearForOutput();
    const std::string cleared = line + "\r" + std::string(line.size() - 1, ' ') + "\r";
    EXPECT_EQ(shares ? cleared : line, err.str()) << (shares ? "cleared for the row" : "rows to a file leave it");
  }
}

TEST(Progress, DurationsReadAsPeopleSayThem) {
  EXPECT_EQ("0.0 s", Duration(0));
  EXPECT_EQ("4.2 s", Duration(4.2));
  EXPECT_EQ("3 min 05 s", Duration(185));
  EXPECT_EQ("2 h 07 min", Duration(2 * 3600 + 7 * 60 + 10));
  EXPECT_EQ("?", Duration(-1));
}

TEST(Progress, NoLineOnAnErrorStreamThatIsNotATerminal) {
  // The program's stderr is a pipe here: long work says nothing there.
  const TToolRun sweep = RunTool({"sweep", "--separator", ",", "--Angle", "1,5707:1,5709:3", "--max-passes", "3000000"});
  EXPECT_EQ(0, sweep.Status);
  EXPECT_EQ("", sweep.Err);
  const TToolRun trace = RunTool({"--separator", ",", "--U", "0", "--Vo", "0", "--max-passes", "30000000"});
  EXPECT_EQ(0, trace.Status);
  EXPECT_EQ("", trace.Err);
}

}  // namespace
