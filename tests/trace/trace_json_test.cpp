// electron-trace's JSON: the model's figures as a script reads them, and
// doubles that read back to the very same bits.
#include <QJsonArray>
#include <charconv>
#include <cmath>
#include <cstring>

#include "json.h"
#include "tool.h"
#include "trajectory.h"

namespace {

// Checks the JSON and the summary that a run prints, mostly by running the program and parsing its
// output. The expected values come from a table of known figures, from RunTrajectory called here
// on the same input, or from a result filled by hand and given straight to TraceJson. Doubles that
// must survive exactly are compared by their bytes, because == takes -0 and 0 as equal.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// One run and what it must report; Args are added after a comma separator and --json, so decimals
// in them take a comma.
struct TJsonFigure {
  std::vector<std::string> Args;
  std::int64_t Passes;
  const char* Outcome;
  int Column, Row;  ///< last pixel
  std::int64_t Distinct;
};

TEST(TraceJson, GivesTheModelsFigures) {
  const TJsonFigure figures[] = {
      {{}, 9864, "anode", 271, 13, 332},
      {{"--B", "0"}, 6343, "anode", 400, 200, 161},
      {{"--B", "0,1"}, 9123, "cathode", 190, 161, 272},
      {{"--U", "0", "--Vo", "0", "--max-passes", "1000"}, 1000, "limit", 240, 200, 1},
  };
  for (const TJsonFigure& figure : figures) {
    std::vector<std::string> args{"--separator", ",", "--json"};
    args.insert(args.end(), figure.Args.begin(), figure.Args.end());
    const TToolRun run = RunTool(args);
    ASSERT_EQ(0, run.Status) << run.Err;
    const QJsonObject json = JsonObject(run.Out);
    SCOPED_TRACE(run.Out);
    EXPECT_EQ(figure.Passes, json["passes"].toInteger());
    EXPECT_EQ(figure.Outcome, json["outcome"].toString().toStdString());
    EXPECT_EQ(QJsonArray({figure.Column, figure.Row}), json["last_pixel"].toArray());
    EXPECT_EQ(figure.Distinct, json["distinct_pixels"].toInteger());
  }
}

TEST(TraceJson, ReturnToTheCathodeEndsWithR2) {
  const TToolRun run = RunTool({"--separator", ",", "--json", "--B", "0,1"});
  // R is exactly 2 although the last pixel, (190, 161), lies about 0.2 from the centre at (200,
  // 200), so R cannot be read as a distance after a return.
  EXPECT_EQ(2.0, JsonObject(run.Out)["final"]["R"].toDouble());
}

TEST(TraceJson, InputsAndFinalStateReadBackBitForBit) {
  const TToolRun run = RunTool({"--separator", ".", "--json", "--B", "0.05", "--Angle", "0.3", "--Vo", "12.5"});
  ASSERT_EQ(0, run.Status) << run.Err;
  const QJsonObject json = JsonObject(run.Out);
  // U is not on the command line, so 50 has to match the program's default.
  const TSimInput input{0.05, 50, 12.5, 0.3};
  const TRunResult expected = RunTrajectory(input);
  const TElectronState& s = expected.State;
  // Only the first entry names std::pair: the list's element type is deduced from it, and the
  // braces after it are converted to that type.
  for (auto [name, value] : {std::pair{"X", s.X}, {"Y", s.Y}, {"Vx", s.Vx}, {"Vy", s.Vy},
                             {"Ax", s.Ax}, {"Ay", s.Ay}, {"R", s.R}}) {
    EXPECT_TRUE(SameBits(value, json["final"][name].toDouble())) << name << " in " << run.Out;
  }
  EXPECT_TRUE(SameBits(0.3, json["input"]["Angle"].toDouble()));
  EXPECT_EQ(expected.Passes, json["passes"].toInteger());
}

/// Reads the number that follows `"key":` in the text, as the text says it.
double NumberAfter(const std::string& text, const std::string& key) {
  // Skips the key, its two quotes and the colon: 4 characters for X. The key must be present and
  // its number must follow at once, since from_chars skips no spaces.
  const std::size_t at = text.find("\"" + key + "\":") + key.size() + 3;
  double value = 0;
  std::from_chars(text.data() + at, text.data() + text.size(), value);
  return value;
}

TEST(TraceJson, AwkwardDoublesAreWrittenExactly) {
  // Qt writes -0 as 0; the tool must not.
  const double values[] = {0.1, 1.0000053033685923, 5e-324, -2.2250738585072014e-308,
                           1.7976931348623157e308, -0.0, 0.0, 1e21, 123456789012345680.0};
  for (double value : values) {
    TTraceResult result;
    // No run is made: X goes through the result and B through the input, so both places that write
    // doubles are tested.
    result.Run.State.X = value;
    const std::string text = TraceJson({value, 0, 0, 0}, result);
    EXPECT_TRUE(SameBits(value, NumberAfter(text, "X"))) << text;
    EXPECT_TRUE(SameBits(value, NumberAfter(text, "B"))) << text;
    // A null document means that the text did not parse, so exact digits must still be valid JSON.
    EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(text)).isNull()) << text;
  }
}

TEST(TraceJson, NothingPlottedHasNoLastPixel) {
  const TToolRun run = RunTool({"--separator", ",", "--json", "--max-passes", "0"});
  // A limit of 0 is a valid request, not a usage error.
  ASSERT_EQ(0, run.Status) << run.Err;
  const QJsonObject json = JsonObject(run.Out);
  EXPECT_EQ(0, json["passes"].toInteger());
  EXPECT_EQ("limit", json["outcome"].toString());
  // The key must be there and hold null: a missing key reads as undefined, for which isNull is
  // false.
  EXPECT_TRUE(json["last_pixel"].isNull());
  EXPECT_EQ(0, json["distinct_pixels"].toInteger());
}

TEST(TraceJson, BothSpellingsOfAnOptionWithItsValue) {
  const std::vector<std::vector<std::string>> spellings = {
      {"--B", "0,1"}, {"--B=0,1"}, {"-B", "0,1"}};
  for (const auto& spelling : spellings) {
    std::vector<std::string> args{"--separator", ",", "--json"};
    args.insert(args.end(), spelling.begin(), spelling.end());
    const TToolRun run = RunTool(args);
    ASSERT_EQ(0, run.Status) << spelling[0] << run.Err;
    EXPECT_EQ(0.1, JsonObject(run.Out)["input"]["B"].toDouble()) << spelling[0];
  }
  // A value that starts with a minus is still the option's value.
  EXPECT_EQ(-0.05, JsonObject(RunTool({"--separator", ",", "--json", "--B", "-0,05"}).Out)["input"]["B"].toDouble());
}

TEST(TraceSummary, SaysHowTheRunEnded) {
  const TToolRun run = RunTool({"--separator", ","});
  ASSERT_EQ(0, run.Status) << run.Err;
  // The same figures as the first row of the JSON table, here in the text printed without --json.
  EXPECT_NE(std::string::npos, run.Out.find("passed the anode in pass 9864")) << run.Out;
  EXPECT_NE(std::string::npos, run.Out.find("last pixel (271, 13), 332 distinct pixels")) << run.Out;
}

TEST(TraceSeparator, ComesFromTheRegionalSettingsUnlessGiven) {
  // LC_ALL outranks LC_NUMERIC, so it is emptied in case the test's own environment sets it; an
  // empty value counts as unset.
  EXPECT_EQ(0, RunTool({"--json"}, {"LC_ALL=", "LANG=", "LC_NUMERIC=ru_RU.UTF-8"}).Status);
  const TToolRun dot = RunTool({"--json"}, {"LC_ALL=C"});
  EXPECT_EQ(1, dot.Status);
  // The refused text is the default of B, written with a comma. Under a dot locale even a run
  // without values fails, which is why the other tests give a separator.
  EXPECT_EQ("'0,05' is not a valid floating point value.\n", dot.Err);
  EXPECT_EQ(0, RunTool({"--json", "--separator", ","}, {"LC_ALL=C"}).Status);
}

}  // namespace
