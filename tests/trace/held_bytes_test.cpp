// What a command holds in memory is bounded in bytes, and the bound never
// shows in its output: an SVG sweep whose paths spill to its scratch file
// writes the bytes of one that held them all, on any number of threads;
// a cutoff curve whose points wait a few at a time prints what it prints
// when they all wait.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cutoff_curve.h"
#include "options.h"
#include "read_file.h"
#include "scratch_folder.h"
#include "sweep.h"

namespace {

/// Status, rows, messages and SVG of a command, as one text to compare.
template <class TCommand>
std::string Outcome(std::vector<std::string> args, const std::string& svg, TCommand command) {
  args.insert(args.end(), {"--separator", ",", "--svg", svg, "--quiet"});
  std::ostringstream out, err;
  const int status = command(ParseOptions(args), out, err);
  return "status " + std::to_string(status) + "\nout\n" + out.str() + "err\n" + err.str() + "svg\n" + ReadFile(svg);
}

TEST(HeldBytes, SvgSweepWritesTheSameBytesWhateverItsBudget) {
  const TScratchFolder folder("electron-held");
  const std::vector<std::string> sweeps[] = {
      // Near-tangential runs of unequal lengths: paths of many polylines.
      {"sweep", "--Angle", "1,5707:1,5709:9", "--max-passes", "300000"},
      // Short runs, more of them than a sweep holds at once.
      {"sweep", "--B", "0:0,1:9000", "--max-passes", "100"},
      // Runs that fail, whose paths stop where they failed.
      {"sweep", "--Vo", "0:1e200:7", "--B", "1e300"},
      // The Boris rotation's runs, which go whole on their thread beside the lanes.
      {"sweep", "--B", "0:0,1:40", "--method", "boris", "--max-passes", "20000"},
  };
  // 1 byte: every path goes through the scratch file; 64 KiB: the long
  // ones do, from their first full polyline on.
  const std::int64_t budgets[] = {1, 64 << 10, HeldSvgBytes};
  for (const auto& args : sweeps) {
    auto sweep = [&](int jobs, std::int64_t budget) {
      std::vector<std::string> all = args;
      all.insert(all.end(), {"--jobs", std::to_string(jobs)});
      return Outcome(all, folder.File("paths.svg"), [&](const TOptions& options, std::ostream& out, std::ostream& err) {
        return SweepCommand(options, out, err, TPool::Process(), budget);
      });
    };
    const std::string expected = sweep(1, HeldSvgBytes);
    ASSERT_NE(std::string::npos, expected.find("<polyline")) << args[1];
    for (const int jobs : {1, 2, 15}) {
      for (const std::int64_t budget : budgets) {
        EXPECT_TRUE(expected == sweep(jobs, budget)) << args[1] << " " << args[2] << " on " << jobs << ", " << budget;
      }
    }
  }
}

TEST(HeldBytes, CurveWritesTheSameBytesWhateverPointsWait) {
  const TScratchFolder folder("electron-held");
  // Launches near the tangent drift, so the points after them wait.
  const std::vector<std::string> args = {"cutoff", "--Angle", "1,3:1,52:7", "--jobs", "4"};
  auto curve = [&](std::size_t mostWaiting) {
    return Outcome(args, folder.File("curve.svg"), [&](const TOptions& options, std::ostream& out, std::ostream& err) {
      return CutoffCurveCommand(options, out, err, TPool::Process(), mostWaiting);
    });
  };
  const std::string expected = curve(CurveMostWaiting);
  ASSERT_NE(std::string::npos, expected.find("Hollow markers")) << "no point drifted";
  for (const std::size_t mostWaiting : {1, 2}) EXPECT_TRUE(expected == curve(mostWaiting)) << mostWaiting;
}

}  // namespace
