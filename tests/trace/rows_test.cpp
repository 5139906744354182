// The rows' buffer: what a reader of the output has seen after each step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "rows.h"

namespace {

// Drives the row buffer through a string stream and compares the whole output after each step, as
// CSV and as JSON. The callback counter shows when a write was announced.
TEST(Rows, TheFirstRowGoesOutAtOnceTheOthersWhenFlushed) {
  const struct {
    bool Json;
    const char* AfterFirst;
    const char* AfterFlush;
    const char* AtEnd;
  } cases[] = {
      {false, "h\n1\n", "h\n1\n2\n3\n", "h\n1\n2\n3\n"},
      {true, "[\n1", "[\n1,\n2,\n3", "[\n1,\n2,\n3\n]\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    int cleared = 0;
    const auto clear = [&] { ++cleared; };
    TRows rows(out, c.Json, "h\n");
    rows.Flush(clear);
    EXPECT_EQ("", out.str()) << "the header waits for the first row";
    rows.Row(c.Json ? "1" : "1\n", clear);
    EXPECT_EQ(c.AfterFirst, out.str());
    rows.Row(c.Json ? "2" : "2\n", clear);
    rows.Row(c.Json ? "3" : "3\n", clear);
    EXPECT_EQ(c.AfterFirst, out.str()) << "gathered until flushed";
    rows.Flush(clear);
    EXPECT_EQ(c.AfterFlush, out.str());
    // One call came from the first row and one from the flush; the flush before any row and the
    // two gathered rows made none.
    EXPECT_EQ(2, cleared) << "the progress line cleared before each write";
    rows.Flush(clear);
    EXPECT_EQ(2, cleared) << "nothing to write, nothing cleared";
    rows.End();
    EXPECT_EQ(c.AtEnd, out.str());
  }
}

TEST(Rows, AFullBufferGoesOutWithoutAFlush) {
  std::ostringstream out;
  TRows rows(out, false, "h\n");
  const std::string row(999, 'x');
  rows.Row(row + "\n", [] {});
  std::size_t rowsIn = 1;
  while (out.str().size() == 2 + 1000) rows.Row(row + "\n", [] {}), ++rowsIn;
  EXPECT_GE(rowsIn * 1000, RowBufferBytes);
  // The slack is two rows: the first went out without being gathered, and the last may overshoot
  // the limit by almost its whole length.
  EXPECT_LE(rowsIn * 1000, RowBufferBytes + 2000);
  // The 2 is the header "h\n".
  EXPECT_EQ(2 + rowsIn * 1000, out.str().size());
}

TEST(Rows, NoRowsStillEndTheArray) {
  std::ostringstream out;
  TRows rows(out, true, "h\n");
  rows.End();
  EXPECT_EQ("[\n]\n", out.str());
}

}  // namespace
