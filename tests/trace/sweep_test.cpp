// Sweeps: the values, rows that agree with single runs, all paths on one
// drawing area, and the argument errors.
#include <QImage>
#include <QJsonArray>

#include "numbers.h"
#include "sweep.h"
#include "tool.h"

namespace {

TEST(SweepValue, RunsFromFromToToBothIncluded) {
  const TSweepRange range{0.04, 0.06, 5};
  EXPECT_EQ(0.04, SweepValue(range, 0));
  EXPECT_EQ(0.06, SweepValue(range, 4));
  EXPECT_EQ(0.05, SweepValue(range, 2));
  EXPECT_EQ(0.045, SweepValue(range, 1));
  EXPECT_EQ(1.5, SweepValue({1.5, 7, 1}, 0));  // one value: FROM
  EXPECT_EQ(-1, SweepValue({1, -1, 3}, 2));    // downwards
  EXPECT_EQ(0, SweepValue({1, -1, 3}, 1));
}

TEST(SweepValue, ReadsAsTypedWhereThatMovesItNegligibly) {
  // 0.1 is not a double: 3 / 10 of it is nearest 0.030000000000000002.
  EXPECT_EQ(0.03, SweepValue({0, 0.1, 11}, 3));
  EXPECT_EQ(0.07, SweepValue({0, 0.1, 11}, 7));
  // Values a few units in the last place apart stay apart.
  const TSweepRange narrow{1, 1.000000000000002, 5};
  for (std::int64_t i = 1; i < narrow.Steps; ++i) EXPECT_LT(SweepValue(narrow, i - 1), SweepValue(narrow, i));
}

QJsonArray SweepJson(const std::vector<std::string>& args) {
  const TToolRun run = RunTool(args);
  EXPECT_EQ(0, run.Status) << run.Err;
  return QJsonDocument::fromJson(QByteArray::fromStdString(run.Out)).array();
}

TEST(SweepCommand, RowsAgreeWithSingleRuns) {
  const struct {
    const char* Name;
    std::string Range;
  } sweeps[] = {{"B", "0:0.1:6"}, {"U", "20:80:4"}, {"Vo", "0:20:3"}, {"Angle", "-1:1:3"}};
  for (const auto& sweep : sweeps) {
    const QJsonArray rows = SweepJson({"sweep", "--separator", ".", "--B", "0.05", std::string("--") + sweep.Name,
                                       sweep.Range, "--json"});
    ASSERT_FALSE(rows.isEmpty()) << sweep.Name;
    for (const QJsonValue& row : rows) {
      const double value = row[sweep.Name].toDouble();
      const TToolRun single = RunTool({"--separator", ".", "--B", "0.05", std::string("--") + sweep.Name,
                                       ShortestText(value), "--json"});
      const QJsonObject expected = JsonObject(single.Out);
      SCOPED_TRACE(std::string(sweep.Name) + " " + ShortestText(value));
      EXPECT_EQ(expected["outcome"], row["outcome"]);
      EXPECT_EQ(expected["passes"], row["passes"]);
      EXPECT_EQ(expected["final"]["R"], row["R"]);
      EXPECT_EQ(double(expected["passes"].toInteger()) * Dt, row["flight_time"].toDouble());
    }
  }
}

TEST(SweepCommand, StepsIsTheNumberOfValues) {
  const TToolRun run = RunTool({"sweep", "--separator", ",", "--B", "0:0,1:11"});
  ASSERT_EQ(0, run.Status) << run.Err;
  EXPECT_EQ(0u, run.Out.find("B,outcome,passes,R,flight_time,error\n0,anode,6343,"));
  EXPECT_NE(std::string::npos, run.Out.find("\n0.03,anode,6866,"));
  EXPECT_NE(std::string::npos, run.Out.find("\n0.05,anode,9864,"));
  EXPECT_NE(std::string::npos, run.Out.find("\n0.1,cathode,9123,2,"));
  EXPECT_EQ(12, std::count(run.Out.begin(), run.Out.end(), '\n'));
}

TEST(SweepCommand, AFailedRowSaysSoAndTheSweepGoesOn) {
  const TToolRun run = RunTool({"sweep", "--separator", ".", "--B", "0:2e306:3"});
  EXPECT_EQ(1, run.Status);
  EXPECT_NE(std::string::npos, run.Out.find("\n0,anode,6343,")) << run.Out;
  EXPECT_NE(std::string::npos, run.Out.find("\n1e+306,error,0,,0,Floating point overflow.\n")) << run.Out;
  EXPECT_NE(std::string::npos, run.Out.find("\n2e+306,error,0,,0,Floating point overflow.\n")) << run.Out;
}

using SweepFiles = ToolFiles;

TEST_F(SweepFiles, PngHoldsAllThePaths) {
  ASSERT_EQ(0, RunTool({"sweep", "--separator", ",", "--B", "0:0,05:2", "--png", File("sweep.png")}).Status);
  const QImage image(QString::fromStdString(File("sweep.png")));
  ASSERT_EQ(QSize(449, 425), image.size());
  EXPECT_EQ(qRgb(255, 0, 0), image.pixel(400, 200));  // the end of B = 0's path
  EXPECT_EQ(qRgb(255, 0, 0), image.pixel(271, 13));   // the end of B = 0.05's
  EXPECT_EQ(qRgb(0, 0, 0), image.pixel(0, 200));
}

TEST(SweepCommand, ArgumentErrorsExit2) {
  const std::vector<std::string> cases[] = {
      {"sweep"},                                   // no range
      {"sweep", "--B", "0:1:3", "--U", "0:1:3"},  // two ranges
      {"sweep", "--B", "0:1"},          {"sweep", "--B", "0:1:2:3"},
      {"sweep", "--B", "0:1:0"},        {"sweep", "--B", "0:1:x"},
      {"sweep", "--B", "0:1:-2"},       {"sweep", "--separator", ":", "--B", "0:1:2"},
      {"sweep", "--B", "0:1:2", "--csv", "x.csv"},
      {"sweep", "--separator", ".", "--B", "0:1:1"},  // one value, two ends
  };
  for (const auto& args : cases) {
    const TToolRun run = RunTool(args);
    EXPECT_EQ(2, run.Status) << args.back();
    EXPECT_EQ(0u, run.Err.find("electron-trace: ")) << run.Err;
  }
}

TEST(SweepCommand, OneValueNeedsEqualEnds) {
  const TToolRun run = RunTool({"sweep", "--separator", ".", "--B", "0:1:1"});
  EXPECT_EQ(2, run.Status);
  EXPECT_EQ(0u, run.Err.find("electron-trace: a sweep of one value (STEPS 1) needs FROM equal to TO, "
                             "got '0:1:1'"))
      << run.Err;
  EXPECT_EQ("", run.Out);
  // Equal as numbers, whatever their texts.
  const TToolRun same = RunTool({"sweep", "--separator", ".", "--B", "0.05:0.050:1"});
  EXPECT_EQ(0, same.Status) << same.Err;
  EXPECT_EQ(0u, same.Out.find("B,outcome,passes,R,flight_time,error\n0.05,anode,9864,")) << same.Out;
  EXPECT_EQ(2, std::count(same.Out.begin(), same.Out.end(), '\n'));
}

TEST(SweepCommand, ABadEndOfTheRangeIsAConversionError) {
  const TToolRun run = RunTool({"sweep", "--separator", ".", "--B", "0:abc:3"});
  EXPECT_EQ(1, run.Status);
  EXPECT_EQ("'abc' is not a valid floating point value.\n", run.Err);
}

}  // namespace
