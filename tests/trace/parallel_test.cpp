// Sweeps and the cutoff on several threads give what one thread gives: the
// same bytes for a sweep, the same bracket to the bit for the cutoff; and the
// pool they share.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "call_tool.h"
#include "cutoff.h"
#include "cutoff_bisection.h"
#include "fp_control.h"
#include "parallel.h"
#include "read_file.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

/// A folder of its own for the PNGs a test's runs write.
class ParallelSweep : public testing::Test {
 protected:
  /// The sweep's stdout, stderr, status and PNG bytes with `jobs` threads.
  std::string Sweep(std::vector<std::string> args, int jobs) {
    const fs::path png = folder_.Path() / ("paths-" + std::to_string(jobs) + ".png");
    args.insert(args.begin(), "sweep");
    args.insert(args.end(), {"--separator", ",", "--jobs", std::to_string(jobs), "--png", png.string()});
    const TToolRun run = CallTool(args);
    return "status " + std::to_string(run.Status) + "\nout\n" + run.Out + "err\n" + run.Err + "png\n" + ReadFile(png);
  }

  TScratchFolder folder_{"electron-parallel"};
};

const std::vector<std::string> Sweeps[] = {
    {"--B", "0:0,1:11"},
    {"--B", "0:0,1:11", "--json"},
    {"--Angle", "1,5707:1,5709:9", "--max-passes", "300000"},        // near-tangential, runs of unequal length
    {"--Vo", "0:1e200:7", "--B", "1e300", "--json"},                 // rows that fail with their errors
    {"--U", "-50:50:5", "--max-passes", "2000"},                     // rows the pass bound ends
    {"--Vo", "10:10:1"},                                             // one value
    {"--Angle", "0:6,283185307179586:40", "--max-passes", "20000"},  // more values than threads
    // More values than a sweep holds at once, the first the longest.
    {"--Vo", "0:10:2500", "--max-passes", "30000"},
    {"--U", "0:50:2000", "--max-passes", "3", "--json"},
};

// The cutoff curve's rows and figure, whatever the threads.
TEST_F(ParallelSweep, CurveGivesTheBytesOfOneThread) {
  const std::vector<std::string> curves[] = {
      {"--U", "10:200:20"},
      {"--Angle", "0:1,5:7", "--max-passes", "20000", "--json"},
      {"--Vo", "0:1e200:5", "--json"},  // searches that fail
      {"--U", "-60:60:9", "--max-passes", "3000"},
  };
  for (const auto& args : curves) {
    const fs::path svg = folder_.Path() / "curve.svg";
    auto curve = [&](int jobs) {
      std::vector<std::string> all = {"cutoff", "--separator", ",", "--jobs", std::to_string(jobs),
                                      "--svg",  svg.string()};
      all.insert(all.end(), args.begin(), args.end());
      const TToolRun run = CallTool(all);
      return "status " + std::to_string(run.Status) + "\nout\n" + run.Out + "err\n" + run.Err + "svg\n" + ReadFile(svg);
    };
    const std::string one = curve(1);
    for (int jobs : {2, 15}) EXPECT_TRUE(one == curve(jobs)) << args[0] << " " << args[1] << " on " << jobs;
  }
}

TEST_F(ParallelSweep, GivesTheBytesOfOneThread) {
  for (const auto& args : Sweeps) {
    const std::string one = Sweep(args, 1);
    ASSERT_NE(std::string::npos, one.find("png\n\x89PNG")) << args[1];
    for (int jobs : {2, 3, 8, 64}) EXPECT_TRUE(one == Sweep(args, jobs)) << args[0] << " " << args[1] << " on " << jobs;
  }
}

// With an SVG each run's path goes into its chunk beside its row, the lanes
// handing each position over with its run's index; without one nothing but
// the rows does. Both give the same rows: in chunks of many values whose
// runs end out of order, in a last chunk that is not full, with JSON's
// commas between chunks and rows that fail.
TEST_F(ParallelSweep, ChunkedRowsAreTheRowsOfOneValueAtATime) {
  const std::vector<std::string> sweeps[] = {
      {"--Angle", "0:6,283185307179586:3000", "--max-passes", "5000"},
      {"--U", "0:50:10007", "--max-passes", "3", "--json"},
      {"--Vo", "0:1e307:700"},  // the first rows pass, the rest fail
  };
  const fs::path svg = folder_.Path() / "paths.svg";
  for (const auto& args : sweeps) {
    auto rows = [&](int jobs, bool picture) {
      std::vector<std::string> all = {"sweep", "--separator", ",", "--jobs", std::to_string(jobs)};
      all.insert(all.end(), args.begin(), args.end());
      if (picture) all.insert(all.end(), {"--svg", svg.string()});
      const TToolRun run = CallTool(all);
      return "status " + std::to_string(run.Status) + "\n" + run.Out;
    };
    const std::string oneAtATime = rows(2, true);
    for (int jobs : {1, 2, 15}) EXPECT_TRUE(oneAtATime == rows(jobs, false)) << args[0] << " on " << jobs;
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
    // Stopping answers come at the first pass, the bound ends the others:
    // runs going a while are guessed to pass, and young ones get withdrawn.
    {"tangential, bounded", {0, 50, 10, 1.5707963}, 300000},
};

/// Two searches alike to the bit: the bracket, how it ended, its steps (not
/// the runs made) and the grazing run kept for the curve.
void ExpectTheSameSearch(const TCutoff& expected, const TCutoff& actual) {
  EXPECT_EQ(expected.Kind, actual.Kind);
  EXPECT_EQ(expected.ReachingB, actual.ReachingB);
  EXPECT_EQ(expected.StoppingB, actual.StoppingB);
  EXPECT_EQ(expected.HasStoppingB, actual.HasStoppingB);
  EXPECT_EQ(expected.FailsAt, actual.FailsAt);
  EXPECT_EQ(expected.Error, actual.Error);
  EXPECT_EQ(expected.ZeroField, actual.ZeroField);
  EXPECT_EQ(expected.ZeroFieldPasses, actual.ZeroFieldPasses);
  EXPECT_EQ(expected.Runs, actual.Runs);
  const TRunResult &grazing = expected.ReachingRun, &kept = actual.ReachingRun;
  EXPECT_EQ(grazing.Passes, kept.Passes);
  EXPECT_EQ(grazing.End, kept.End);
  for (auto field : {&TElectronState::X, &TElectronState::Y, &TElectronState::Vx, &TElectronState::Vy,
                     &TElectronState::Ax, &TElectronState::Ay, &TElectronState::R})
    EXPECT_EQ(grazing.State.*field, kept.State.*field);
}

TEST(ParallelCutoff, FindsTheBracketOfOneThreadToTheBit) {
  for (const TCutoffCase& c : CutoffCases) {
    const TCutoff one = FindCutoff(c.Input, c.MaxPasses, 1);
    for (int jobs : {2, 3, 7, 15, 16}) {
      const TCutoff many = FindCutoff(c.Input, c.MaxPasses, jobs);
      SCOPED_TRACE(std::string(c.Name) + " on " + std::to_string(jobs));
      ExpectTheSameSearch(one, many);
    }
  }
}

// The serial search is the reference: the same bracket, steps and grazing
// run, to the bit, on any number of threads.
TEST(ParallelCutoff, FindsWhatTheSerialSearchFinds) {
  for (const TCutoffCase& c : CutoffCases) {
    const TCutoff alone = SerialCutoff(c.Input, c.MaxPasses);
    for (int jobs : {1, 2, 15}) {
      SCOPED_TRACE(std::string(c.Name) + " on " + std::to_string(jobs));
      ExpectTheSameSearch(alone, FindCutoff(c.Input, c.MaxPasses, jobs));
    }
  }
}

// A curve's searches side by side on one pool: each value's result is
// the serial search's, taken in the order of the values.
TEST(ParallelCutoff, SearchesSideBySideFindWhatEachFindsAlone) {
  std::vector<TSimInput> inputs;
  for (const TCutoffCase& c : CutoffCases) inputs.push_back(c.Input);
  for (int jobs : {1, 2, 15}) {
    TPool pool;
    std::vector<std::int64_t> order;
    FindCutoffs(
        std::int64_t(inputs.size()), [&](std::int64_t i) { return inputs[std::size_t(i)]; }, 300000, jobs, pool,
        [&](std::int64_t i, const TCutoff& cutoff) {
          SCOPED_TRACE(std::string(CutoffCases[i].Name) + " on " + std::to_string(jobs));
          order.push_back(i);
          ExpectTheSameSearch(SerialCutoff(inputs[std::size_t(i)], 300000), cutoff);
          return true;
        },
        [](std::int64_t) {});
    EXPECT_EQ(std::vector<std::int64_t>({0, 1, 2, 3, 4, 5, 6, 7}), order) << jobs;
    // A taker that says stop gets no later value, and the pool serves again.
    order.clear();
    FindCutoffs(
        std::int64_t(inputs.size()), [&](std::int64_t i) { return inputs[std::size_t(i)]; }, 300000, jobs, pool,
        [&](std::int64_t i, const TCutoff&) {
          order.push_back(i);
          return i < 2;
        },
        [](std::int64_t) {});
    EXPECT_EQ(std::vector<std::int64_t>({0, 1, 2}), order) << jobs;
    EXPECT_EQ(33, FindCutoff({0, 50, 10, 0}, MaxPasses, jobs, pool).Runs) << jobs;
  }
}

TEST(ParallelCutoff, CountsTheSearchsStepsWhateverRanAtOnce) {
  // B = 0, the conservation laws' guess, its double, then 30 levels of
  // bisection; how many runs the threads made beside them does not show.
  for (int jobs : {1, 15}) EXPECT_EQ(33, FindCutoff({0, 50, 10, 0}, MaxPasses, jobs).Runs) << jobs;
}

// As a curve of cutoffs would run them: one search after another on one pool.
TEST(ParallelCutoff, GivesTheSameOnEachOfManySearchesInARow) {
  TPool pool;
  const TCutoff first = FindCutoff({0, 50, 10, 0}, 20000, 4);
  for (int i = 0; i < 20; ++i) {
    const TCutoff again = FindCutoff({0, 50, 10, 0}, 20000, 1 + i % 6, pool);
    ASSERT_EQ(first.StoppingB, again.StoppingB) << i;
    ASSERT_EQ(first.ReachingB, again.ReachingB) << i;
  }
}

/// Yields until `done` reaches `count`.
void AwaitCount(const std::atomic<int>& done, int count) {
  while (done < count) std::this_thread::yield();
}

TEST(Pool, RunsTheWorkOnEachThreadBesideTheCaller) {
  TPool pool;
  for (int threads : {1, 3, 8, 2}) {
    std::vector<std::atomic<int>> ran(static_cast<std::size_t>(threads));
    std::atomic<int> started{0};
    auto work = [&](int thread) {
      ++ran[std::size_t(thread)];
      ++started;
    };
    pool.Run(
        threads, work, [&] { AwaitCount(started, threads); }, [] {});
    for (int thread = 0; thread < threads; ++thread)
      EXPECT_EQ(1, ran[std::size_t(thread)]) << thread << " of " << threads;
  }
  EXPECT_EQ(8, pool.Threads()) << "threads are started once and kept";
}

// A Run grown while it goes: threads made for it then, and threads an
// earlier Run made but this one did not want, each do its work once.
TEST(Pool, AGrownRunTakesInEachThreadOnce) {
  TPool pool;
  pool.Run(
      3, [](int) {}, [] {}, [] {});
  for (const auto& [from, to] : {std::pair{1, 3}, std::pair{2, 6}, std::pair{0, 4}}) {
    std::vector<std::atomic<int>> ran(static_cast<std::size_t>(to));
    std::atomic<int> started{0};
    auto work = [&](int thread) {
      ++ran[std::size_t(thread)];
      ++started;
    };
    auto meanwhile = [&] {
      AwaitCount(started, from);
      pool.Grow(to);
      AwaitCount(started, to);
    };
    pool.Run(from, work, meanwhile, [] {});
    for (int thread = 0; thread < to; ++thread) EXPECT_EQ(1, ran[std::size_t(thread)]) << thread << " of " << to;
  }
  EXPECT_EQ(6, pool.Threads());
}

#if defined(__linux__)
// New threads are placed each on one processor until they start; every
// thread must then be free to run on all of the process's, or a busy
// processor would hold it for the rest of the process.
TEST(Pool, LeavesEveryThreadFreeToRunOnAnyProcessor) {
  cpu_set_t process;
  ASSERT_EQ(0, sched_getaffinity(0, sizeof process, &process));
  TPool pool;
  for (int threads : {3, 8}) {
    std::vector<cpu_set_t> masks(static_cast<std::size_t>(threads));
    std::atomic<int> started{0};
    auto work = [&](int thread) {
      sched_getaffinity(0, sizeof(cpu_set_t), &masks[std::size_t(thread)]);
      ++started;
    };
    pool.Run(
        threads, work, [&] { AwaitCount(started, threads); }, [] {});
    for (int thread = 0; thread < threads; ++thread)
      EXPECT_TRUE(CPU_EQUAL(&process, &masks[std::size_t(thread)])) << thread << " of " << threads;
  }
}
#endif

// A thread that finishes before the caller has even started waiting, the
// caller finishing first (the threads then skip their work), and runs back
// to back: each Run returns, none waits for a wake-up that already went by.
TEST(Pool, ReturnsFromEveryRunOfManyInARow) {
  TPool pool;
  for (int i = 0; i < 3000; ++i) {
    const int threads = 1 + i % 5;
    std::atomic<int> done{0};
    auto meanwhile = [&] {
      if (i % 2) AwaitCount(done, threads);
    };
    pool.Run(
        threads, [&](int) { ++done; }, meanwhile, [] {});
    if (i % 2) {
      ASSERT_EQ(threads, done) << i;
    }
    ASSERT_LE(done, threads) << i;
  }
}

// The work a thread has begun is waited for, even when the caller is done.
TEST(Pool, WaitsForTheWorkBegun) {
  TPool pool;
  std::atomic<int> begun{0}, ended{0};
  auto work = [&](int) {
    ++begun;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ++ended;
  };
  pool.Run(
      4, work, [&] { AwaitCount(begun, 1); }, [] {});
  EXPECT_EQ(begun, ended);
}

TEST(Pool, AnErrorStopsTheOthersAndReachesTheCaller) {
  TPool pool;
  std::atomic<bool> stop{false};
  // The work on thread 0 fails; the others, and the caller, wait for the stop it brings.
  auto work = [&](int thread) {
    if (thread == 0) throw std::runtime_error("work");
    while (!stop) std::this_thread::yield();
  };
  auto waitForStop = [&] {
    while (!stop) std::this_thread::yield();
  };
  EXPECT_THROW(pool.Run(4, work, waitForStop, [&] { stop = true; }), std::runtime_error);
  stop = false;
  // The caller's part fails; the threads end on its stop.
  EXPECT_THROW(pool.Run(
                   3, [&](int) { waitForStop(); }, [] { throw std::logic_error("meanwhile"); }, [&] { stop = true; }),
               std::logic_error);
  std::atomic<int> after{0};
  pool.Run(
      4, [&](int) { ++after; }, [&] { AwaitCount(after, 4); }, [] {});
  EXPECT_EQ(4, after) << "the pool still works";
}

}  // namespace
