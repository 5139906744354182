// The reports' number texts, JSON that reads back bit for bit, and the
// lines that say how a run or a search ended.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>

#include "cutoff_report.h"
#include "number_text.h"
#include "sweep_report.h"
#include "trace_report.h"

namespace {

// Holds the number texts, and the reports built from them, to exact strings. Fixed tables pin the
// two number forms, and random bit patterns check that both parse back to the same double. The
// report tests fill result structs by hand, so their expected texts depend on no simulated run.
// Bytes are compared here because == would let -0.0 pass for 0.0.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Parses with from_chars, which ignores the locale, and expects it to use up the whole text, so a
// stray trailing character fails too. A text that is no number returns 0 after recording the
// failure.
double ReadBack(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

struct TNumberText {
  double Value;
  const char* Text;
};

TEST(NumberText, IsWhatJavaScriptPrints) {
  // Each text as String(value) gives it in JavaScript, but for the sign of -0.
  const TNumberText cases[] = {
      {0.0001, "0.0001"},
      {1e-5, "0.00001"},
      {0.000001234, "0.000001234"},
      {1e-7, "1e-7"},
      {-2.9300000000000004e-08, "-2.9300000000000004e-8"},
      {3.0000000000000004e-05, "0.000030000000000000004"},
      {0.05, "0.05"},
      {0.1 + 0.2, "0.30000000000000004"},
      {2, "2"},
      {1e20, "100000000000000000000"},
      {123456789012345680.0, "123456789012345680"},
      {9223372036854775808.0, "9223372036854776000"},
      {1e21, "1e+21"},
      {2.3858384527872583e155, "2.3858384527872583e+155"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {-1.5e-300, "-1.5e-300"},
      {0.0, "0"},
      {-0.0, "-0"},
  };
  for (const TNumberText& c : cases) EXPECT_EQ(c.Text, NumberText(c.Value));
}

TEST(JsonNumberText, IsTheFormProgramsReadingTheOutputRelyOn) {
  // Integers without a fraction, the shorter of the plain and the exponent
  // form otherwise, and -0.0 for a negative zero: programs read these texts.
  const TNumberText cases[] = {
      {2, "2"},
      {1e15, "1000000000000000"},
      {0x1p53, "9007199254740992"},
      {0x1p53 + 2, "9007199254740994"},
      {0x1p63, "9223372036854776000"},
      {-0x1p62 * 1.5, "-6917529027641082000"},
      {123456789012345680.0, "123456789012345680"},
      {1e21, "1e+21"},
      {0.05, "0.05"},
      {0.0001, "1e-04"},
      {1e-05, "1e-05"},
      {-1e-9, "-1e-09"},
      {1.5, "1.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {2.3858384527872583e155, "2.3858384527872583e+155"},
      {-1.7976931348623157e308, "-1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {-0.0, "-0.0"},
  };
  for (const TNumberText& c : cases) EXPECT_EQ(c.Text, JsonNumberText(c.Value));
}

TEST(NumberTexts, ReadBackToTheSameDouble) {
  // The fixed seed gives the same sequence on every run, so a failure can be repeated.
  std::mt19937_64 random(20260101);
  for (int i = 0; i < 200000; ++i) {
    double value;
    // Random bits rather than a random range reach all exponents, subnormals included. Patterns
    // that happen to be infinities or NaNs are skipped below.
    const std::uint64_t bits = random();
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    ASSERT_TRUE(SameBits(value, ReadBack(NumberText(value)))) << NumberText(value);
    if (value != 0) {
      ASSERT_TRUE(SameBits(value, ReadBack(JsonNumberText(value)))) << JsonNumberText(value);
    }
  }
}

TEST(TraceJson, IsCompactSortedAndReadsBackBitForBit) {
  const double values[] = {0.1, 1.0000053033685923, 5e-324, -2.2250738585072014e-308, 1.7976931348623157e308,
                           -0.0, 0.0, 1e21, 123456789012345680.0, 0x1p63};
  for (double value : values) {
    TTraceResult result;
    // X and Y get opposite signs, so each value in the list is tested both ways, and -0.0 sits
    // beside 0.0.
    result.Run.State = {value, -value, 1, 2, 3, 4, 5};
    result.Run.Passes = 7;
    result.LastPixel = TPixelPos{240, 200};
    result.DistinctPixels = 3;
    const std::string text = TraceJson({value, 50, 10, 0}, result);
    EXPECT_EQ(std::string::npos, text.find_first_of(" \n")) << text;
    const nlohmann::json json = nlohmann::json::parse(text);
    // The sign of a zero survives only because the text is -0.0: the parser would read -0 as the
    // integer 0.
    EXPECT_TRUE(SameBits(value, json["final"]["X"].get<double>())) << text;
    EXPECT_TRUE(SameBits(-value, json["final"]["Y"].get<double>())) << text;
    EXPECT_TRUE(SameBits(value, json["input"]["B"].get<double>())) << text;
    EXPECT_EQ(7, json["passes"]);
    EXPECT_EQ(nlohmann::json::array({240, 200}), json["last_pixel"]);
  }
  // Keys in byte order, which scripts comparing the output rely on.
  const std::string text = TraceJson({0.05, 50, 10, 0}, TTraceResult{});
  // Position 0 makes this a prefix check: the keys that sort after last_pixel, such as passes, are
  // not compared. The default result also shows that an absent last pixel and energy-keeping run
  // are written as null.
  EXPECT_EQ(0u, text.find("{\"conserved\":{\"E\":{\"final\":0,\"relative_change\":0,\"start\":0},\"L\":{\"change\":0,"
                          "\"final\":0,\"start\":0}},\"distinct_pixels\":0,\"drifted\":false,\"energy_keeping\":null,"
                          "\"final\":{\"Ax\":0,\"Ay\":0,\"R\":0,\"Vx\":0,"
                          "\"Vy\":0,\"X\":0,\"Y\":0},\"input\":{\"Angle\":0,\"B\":0.05,\"U\":50,\"Vo\":10},"
                          "\"last_pixel\":null,"))
      << text;
}

TEST(TraceSummary, SaysHowTheRunEnded) {
  const struct {
    std::int64_t Passes;
    TRunEnd End;
    const char* Line;
  } cases[] = {
      {9864, TRunEnd::Anode, "passed the anode in pass 9864, flight time 0.09864\n"},
      {1, TRunEnd::Cathode, "returned to the cathode in pass 1, flight time 0.00001\n"},
      {1, TRunEnd::Limit, "neither passed the anode nor returned to the cathode within 1 pass, flight time 0.00001\n"},
      {20, TRunEnd::Limit, "neither passed the anode nor returned to the cathode within 20 passes, flight time 0.0002\n"},
      {0, TRunEnd::Limit, "no pass was run (the pass bound is 0): the electron is at its start, X 0.2, Y 0\n"},
  };
  for (const auto& c : cases) {
    TTraceResult result;
    result.Run.Passes = c.Passes;
    result.Run.End = c.End;
    result.Run.State.X = 0.2;
    const std::string text = TraceSummary({0.05, 50, 10, 0}, result);
    // The newline put in front demands that the sentence starts a line of its own. Flight time is
    // passes times 0.00001, so 9864 passes give 0.09864.
    EXPECT_NE(std::string::npos, text.find("\n" + std::string(c.Line))) << text;
    // Without a pass, no R was measured, so none is given.
    EXPECT_EQ(c.Passes == 0, text.find(", R ") == std::string::npos) << text;
  }
}

TEST(CutoffSummary, GivesNoFormulaForAnElectronThatNeverLeavesTheCathode) {
  TCutoff fallsBack;
  fallsBack.Kind = TCutoffKind::NeverReachesAnode;
  fallsBack.ZeroField = TRunEnd::Cathode;
  // Ending on the cathode in the very first pass is what counts as never having left it.
  fallsBack.ZeroFieldPasses = 1;
  fallsBack.Runs = 1;
  const std::string text = CutoffSummary(CutoffResultOf({0, 50, -10, 0}, fallsBack, 0.05027778592054519));
  EXPECT_NE(std::string::npos, text.find("the electron never leaves the cathode")) << text;
  // The formula's value was passed in, so its absence is the summary's choice. The short prefix
  // would match the full number as well as a rounded 0.05028.
  EXPECT_EQ(std::string::npos, text.find("0.0502")) << text;
  // Back later: it did set out, and the formula stands.
  TCutoff backLater = fallsBack;
  // Only the pass count differs from the case above, so it alone decides whether the formula is
  // given.
  backLater.ZeroFieldPasses = 2;
  EXPECT_NE(std::string::npos,
            CutoffSummary(CutoffResultOf({0, 50, -10, 0}, backLater, 0.05)).find("conservation laws: B 0.05\n"));
}

TEST(SweepRows, QuoteAnErrorOnlyWhereCsvNeedsIt) {
  TTraceResult failed;
  failed.Error = "Floating point overflow.";
  EXPECT_EQ("1e+306,error,0,,0,Floating point overflow.,,,,,\n", SweepCsvRow(1e306, failed));
  failed.Error = "a, \"b\"";
  // The comma and the quotes force quoting, and each inner quote is doubled. The row keeps its 11
  // columns, with those an errored run cannot fill left empty. B reads 0.00001 here but 1e-05 in
  // the JSON row, as each uses its own number form.
  EXPECT_EQ("0.00001,error,0,,0,\"a, \"\"b\"\"\",,,,,\n", SweepCsvRow(1e-5, failed));
  EXPECT_EQ(
      "{\"B\":1e-05,\"E_relative_change\":null,\"L_change\":null,\"R\":null,\"drifted\":null,"
      "\"energy_keeping\":null,\"error\":\"a, \\\"b\\\"\",\"flight_time\":0,\"outcome\":\"error\",\"passes\":0}",
      SweepJsonRow("B", 1e-5, failed));
  // A run that ended gives its changes at the end of the row; back on the
  // cathode its R is the distance from the axis, not the model's marker 2.
  TTraceResult ended;
  // X 0.12 and Y 0.16 lie sqrt(0.0144 + 0.0256) = 0.2 from the axis, which is the R the row must
  // show instead of the 2.0 stored last in the state.
  ended.Run = {{0.12, 0.16, 0, 0, 0, 0, 2.0}, 9123, TRunEnd::Cathode};
  ended.Conservation.ERelativeChange = 7.4e-4;
  ended.Conservation.LChange = -2.5e-7;
  EXPECT_EQ("0.1,cathode,9123,0.2,0.09123,,0.00074,-2.5e-7,false,,\n", SweepCsvRow(0.1, ended));
  // A drifted run: the energy-keeping run's outcome and passes beside.
  TTraceResult drifted = ended;
  drifted.Run.End = TRunEnd::Anode;
  drifted.Trust.Drifted = true;
  drifted.Trust.EnergyKeeping = TEnergyKeepingRun{{{}, 25158, TRunEnd::Cathode}, {}, {}};
  EXPECT_EQ("0.1,anode,9123,0.2,0.09123,,0.00074,-2.5e-7,true,cathode,25158\n", SweepCsvRow(0.1, drifted));
  // The second run's error replaces its outcome and blanks its passes, although 25158 is still
  // stored. The error column stays empty, as it belongs to the main run.
  drifted.Trust.EnergyKeeping->Error = "Floating point overflow.";
  EXPECT_EQ("0.1,anode,9123,0.2,0.09123,,0.00074,-2.5e-7,true,error,\n", SweepCsvRow(0.1, drifted));
}

}  // namespace
