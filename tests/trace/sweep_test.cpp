// Sweeps: the values, rows that agree with single runs, all paths on one
// drawing area, and the argument errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "call_tool.h"
#include "number_text.h"
#include "png_image.h"
#include "run_tool.h"
#include "scratch_folder.h"
#include "sweep.h"

namespace {

namespace fs = std::filesystem;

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

TEST(SweepCommand, RowsAgreeWithSingleRuns) {
  const struct {
    const char* Name;
    std::string Range;
  } sweeps[] = {{"B", "0:0.1:6"}, {"U", "20:80:4"}, {"Vo", "0:20:3"}, {"Angle", "-1:1:3"}};
  for (const auto& sweep : sweeps) {
    const std::string option = std::string("--") + sweep.Name;
    // B 0.05 unless B is the one swept.
    const std::vector<std::string> b =
        option == "--B" ? std::vector<std::string>{} : std::vector<std::string>{"--B", "0.05"};
    std::vector<std::string> args{"sweep", "--separator", ".", option, sweep.Range, "--json"};
    args.insert(args.end(), b.begin(), b.end());
    const TToolRun run = CallTool(args);
    ASSERT_EQ(0, run.Status) << run.Err;
    const nlohmann::json rows = nlohmann::json::parse(run.Out);
    ASSERT_FALSE(rows.empty()) << sweep.Name;
    for (const nlohmann::json& row : rows) {
      const double value = row[sweep.Name];
      std::vector<std::string> singleArgs{"--separator", ".", option, NumberText(value), "--json"};
      singleArgs.insert(singleArgs.end(), b.begin(), b.end());
      const TToolRun single = CallTool(singleArgs);
      const nlohmann::json expected = nlohmann::json::parse(single.Out);
      SCOPED_TRACE(std::string(sweep.Name) + " " + NumberText(value));
      EXPECT_EQ(expected["outcome"], row["outcome"]);
      EXPECT_EQ(expected["passes"], row["passes"]);
      EXPECT_EQ(expected["final"]["R"], row["R"]);
      EXPECT_EQ(double(expected["passes"].get<std::int64_t>()) * Dt, row["flight_time"]);
      EXPECT_EQ(expected["conserved"]["E"]["relative_change"], row["E_relative_change"]);
      EXPECT_EQ(expected["conserved"]["L"]["change"], row["L_change"]);
    }
  }
}

TEST(SweepCommand, AFailedRowSaysSoAndTheSweepGoesOn) {
  const TToolRun run = CallTool({"sweep", "--separator", ".", "--B", "0:2e306:3"});
  EXPECT_EQ(1, run.Status);
  EXPECT_EQ("", run.Err);
  EXPECT_EQ(
      "B,outcome,passes,R,flight_time,error,E_relative_change,L_change,drifted,energy_keeping_outcome,"
      "energy_keeping_passes\n"
      "0,anode,6343,1.0001025542447748,0.06343,,0.0000557085362844674,0,false,,\n"
      "1e+306,error,0,,0,Floating point overflow.,,,,,\n2e+306,error,0,,0,Floating point overflow.,,,,,\n",
      run.Out);
}

TEST(SweepCommand, PngHoldsAllThePaths) {
  const TScratchFolder folder("sweep");
  const std::string png = folder.File("paths.png");
  ASSERT_EQ(0, CallTool({"sweep", "--separator", ",", "--B", "0:0,05:2", "--png", png}).Status);
  const TPngImage image = ReadPng(png);
  ASSERT_EQ(449, image.Width);
  EXPECT_EQ(0xFF0000u, image.Pixel(400, 200));  // the end of B = 0's path
  EXPECT_EQ(0xFF0000u, image.Pixel(271, 13));   // the end of B = 0.05's
  EXPECT_EQ(0x000000u, image.Pixel(0, 200));
}

/// The sweep's peak resident memory in KiB, its rows thrown away.
std::int64_t PeakMemory(const std::string& steps, const std::string& jobs, const std::vector<std::string>& more) {
  std::vector<std::string> args{"sweep",        "--separator", ",",       "--U",    "1:50:" + steps,
                                "--max-passes", "1",           "--quiet", "--jobs", jobs};
  args.insert(args.end(), more.begin(), more.end());
  TRunSettings settings;
  settings.Stdout = "/dev/null";
  const TToolRun run = RunTool(args, settings);
  EXPECT_EQ(0, run.Status) << run.Err;
  EXPECT_GT(run.PeakResidentKiB, 0);
  return run.PeakResidentKiB;
}

#if defined(_WIN32)
#define SKIP_MEMORY_TESTS() GTEST_SKIP() << "the peak memory is read from wait4"
#elif defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SKIP_MEMORY_TESTS() \
  GTEST_SKIP() << "a sanitizer's own bookkeeping (freed memory held in quarantine, shadow memory) grows with the work"
#else
#define SKIP_MEMORY_TESTS() (void)0
#endif

const std::vector<std::string> WithPicture[] = {{}, {"--png", "/dev/null"}};

// The values are made as they are taken and the rows written as they are
// done, so a sweep's memory does not grow with STEPS: a script may sweep a
// million values. On every hardware thread, with and without the picture.
TEST(SweepCommand, HoldsNoMoreForAMillionValuesThanForAThousand) {
  SKIP_MEMORY_TESTS();
  const std::string jobs = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
  for (const std::vector<std::string>& picture : WithPicture) {
    const std::int64_t thousand = PeakMemory("1000", jobs, picture), million = PeakMemory("1000000", jobs, picture);
    EXPECT_LE(million, thousand * 3 / 2) << picture.size() << ": " << million << " KiB against " << thousand;
  }
}

// A thread holds its lanes, and with a picture a bit for each pixel of the
// drawing area, not a drawing area of its own (763 KB).
TEST(SweepCommand, CostsEachThreadOnlyWhatItUses) {
  SKIP_MEMORY_TESTS();
  constexpr std::int64_t MostPerThreadKiB = 256;
  for (const std::vector<std::string>& picture : WithPicture) {
    const std::int64_t one = PeakMemory("2000", "1", picture), many = PeakMemory("2000", "256", picture);
    EXPECT_LE(many, one + 256 * MostPerThreadKiB) << picture.size() << ": " << many << " KiB against " << one;
  }
}

TEST(SweepCommand, OneValueNeedsEqualEnds) {
  EXPECT_EQ(2, CallTool({"sweep", "--separator", ".", "--B", "0:1:1"}).Status);
  // Equal as numbers, whatever their texts.
  const TToolRun same = CallTool({"sweep", "--separator", ".", "--B", "0.05:0.050:1"});
  EXPECT_EQ(0, same.Status) << same.Err;
  EXPECT_EQ(
      "B,outcome,passes,R,flight_time,error,E_relative_change,L_change,drifted,energy_keeping_outcome,"
      "energy_keeping_passes\n"
      "0.05,anode,9864,1.0000053033685923,0.09864,,0.0007432201523300956,0.002611272629495989,false,,\n",
      same.Out);
}

}  // namespace
