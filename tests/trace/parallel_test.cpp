// Sweeps and the cutoff on several threads give what one thread gives: the
// same bytes for a sweep, the same bracket to the bit for the cutoff.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "call_tool.h"
#include "cutoff.h"
#include "fp_control.h"
#include "parallel.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// A folder of its own for the PNGs a test's runs write.
class ParallelSweep : public testing::Test {
 protected:
  /// The sweep's stdout, stderr, status and PNG bytes with `jobs` threads.
  std::string Sweep(std::vector<std::string> args, int jobs) {
    const fs::path png = folder_.Path() / ("paths-" + std::to_string(jobs) + ".png");
    args.insert(args.begin(), "sweep");
    args.insert(args.end(), {"--separator", ",", "--jobs", std::to_string(jobs), "--png", png.string()});
    const TToolRun run = CallTool(args);
    return "status " + std::to_string(run.Status) + "\nout\n" + run.Out + "err\n" + run.Err + "png\n" + ReadBytes(png);
  }

  TScratchFolder folder_{"electron-parallel"};
};

const std::vector<std::string> Sweeps[] = {
    {"--B", "0:0,1:11"},
    {"--B", "0:0,1:11", "--json"},
    {"--Angle", "1,5707:1,5709:9", "--max-passes", "300000"},       // near-tangential, runs of unequal length
    {"--Vo", "0:1e200:7", "--B", "1e300", "--json"},                 // rows that fail with their errors
    {"--U", "-50:50:5", "--max-passes", "2000"},                     // rows the pass bound ends
    {"--Vo", "10:10:1"},                                             // one value
    {"--Angle", "0:6,283185307179586:40", "--max-passes", "20000"},  // more values than threads
};

TEST_F(ParallelSweep, GivesTheBytesOfOneThread) {
  for (const auto& args : Sweeps) {
    const std::string one = Sweep(args, 1);
    ASSERT_NE(std::string::npos, one.find("png\n\x89PNG")) << args[1];
    for (int jobs : {2, 3, 8, 64}) EXPECT_TRUE(one == Sweep(args, jobs)) << args[0] << " " << args[1] << " on " << jobs;
  }
}

// A thread a caller has set to 53 bits (as a new thread on Windows starts)
// hands that setting to the threads it starts; the model sets its own.
TEST_F(ParallelSweep, GivesTheSameBitsFromAThreadAt53Bits) {
  const std::vector<std::string> args = {"--B", "0:0,1:11", "--json"};
  const std::string expected = Sweep(args, 1);
  std::string fromThread;
  std::thread caller([&] {
    SetUnitControlWord(0x027F);
    fromThread = Sweep(args, 4);
  });
  caller.join();
  EXPECT_TRUE(expected == fromThread);
}

struct TCutoffCase {
  const char* Name;
  TSimInput Input;
  std::int64_t MaxPasses = MaxPasses;
};

const TCutoffCase CutoffCases[] = {
    {"defaults", {0, 50, 10, 0}},
    {"angled", {0, 50, 10, -1.5}},
    {"never reaches the anode", {0, -50, 10, 0}},
    {"reaches it at every B", {0, 1e10, 10, 0}},
    {"runs fail on the way", {0, 0, 1e150, 0}},
    {"fails at zero field", {0, 1e308, 10, 0}},
    {"small pass bound", {0, 50, 10, 0}, 5000},
};

TEST(ParallelCutoff, FindsTheBracketOfOneThreadToTheBit) {
  for (const TCutoffCase& c : CutoffCases) {
    const TCutoff one = FindCutoff(c.Input, c.MaxPasses, 1);
    EXPECT_EQ(one.Runs, one.Rounds) << c.Name << ": one thread runs one B a round";
    for (int jobs : {2, 3, 7, 15, 16}) {
      const TCutoff many = FindCutoff(c.Input, c.MaxPasses, jobs);
      EXPECT_EQ(one.Kind, many.Kind) << c.Name << " on " << jobs;
      EXPECT_EQ(one.Reaches, many.Reaches) << c.Name << " on " << jobs;
      EXPECT_EQ(one.Stops, many.Stops) << c.Name << " on " << jobs;
      EXPECT_EQ(one.HasStops, many.HasStops) << c.Name << " on " << jobs;
      EXPECT_EQ(one.FailsAt, many.FailsAt) << c.Name << " on " << jobs;
      EXPECT_EQ(one.Error, many.Error) << c.Name << " on " << jobs;
      EXPECT_EQ(one.ZeroField, many.ZeroField) << c.Name << " on " << jobs;
      EXPECT_LE(many.Rounds, one.Rounds) << c.Name << " on " << jobs;
    }
  }
}

TEST(ParallelCutoff, FifteenThreadsTakeFourLevelsARound) {
  // The default search: B = 0, the conservation laws' guess, its double,
  // then 30 levels of bisection: 33 runs one after another.
  const TCutoff one = FindCutoff({0, 50, 10, 0}, MaxPasses, 1);
  const TCutoff fifteen = FindCutoff({0, 50, 10, 0}, MaxPasses, 15);
  EXPECT_EQ(33, one.Rounds);
  EXPECT_LE(fifteen.Rounds, (33 + 3) / 4);
}

TEST(RunInOrder, TakesEveryResultInOrderAndStopsWhenAsked) {
  for (int jobs : {1, 2, 5}) {
    std::vector<std::int64_t> taken;
    RunInOrder(
        100, jobs, [](int, std::int64_t i) { return i * i; },
        [&](std::int64_t i, std::int64_t square) {
          EXPECT_EQ(i * i, square);
          taken.push_back(i);
          return i < 41;
        },
        [](std::int64_t) {});
    ASSERT_EQ(42u, taken.size()) << jobs;
    for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(std::int64_t(i), taken[i]);
  }
}

TEST(RunInOrder, AnErrorReachesTheCallerAtItsIndex) {
  for (int jobs : {1, 3}) {
    std::int64_t taken = 0;
    EXPECT_THROW(RunInOrder(
                     10, jobs,
                     [](int, std::int64_t i) {
                       if (i == 6) throw std::runtime_error("six");
                       return i;
                     },
                     [&](std::int64_t, std::int64_t) { return ++taken, true; }, [](std::int64_t) {}),
                 std::runtime_error);
    EXPECT_EQ(6, taken) << jobs;
  }
}

TEST(JobsOption, TakesAWholeNumberOfThreads) {
  for (const char* jobs : {"0", "-1", "x", "1.5", "", "1025"}) {
    const TToolRun run = CallTool({"cutoff", "--separator", ",", "--jobs", jobs});
    EXPECT_EQ(2, run.Status) << jobs;
    EXPECT_EQ(0u, run.Err.find("electron-trace: --jobs takes a whole number of threads from 1 to 1024")) << run.Err;
  }
  EXPECT_EQ(2, CallTool({"--jobs", "2"}).Status) << "one run has nothing to share out";
  EXPECT_EQ(2, CallTool({"cutoff", "--jobs", "2", "--jobs", "3"}).Status);
}

}  // namespace
