// One run with its files: the figures of the window's drawing, every
// plotted position in the CSV exactly, the PNG as the window shows it, and
// what was plotted kept when an arithmetic error stops the run.
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "call_tool.h"
#include "png_image.h"
#include "scratch_folder.h"
#include "trace_command.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t Red = 0xFF0000, Black = 0x000000, ButtonFace = 0xF0F0F0;

/// The positions a run hands to its plot, recorded.
std::vector<std::pair<double, double>> Positions(const TSimInput& input, std::int64_t maxPasses = MaxPasses) {
  std::vector<std::pair<double, double>> positions;
  auto record = [&](double X, double Y) { positions.emplace_back(X, Y); };
  try {
    RunTrajectory(input, TPositionCallback::From(record), maxPasses);
  } catch (const EMathError&) {
  }
  return positions;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

double Number(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

class RunFiles : public testing::Test {
 protected:
  std::string File(const char* name) const { return folder_.File(name); }

  TScratchFolder folder_{"run-files"};
};

TEST(TraceCommand, GivesTheWindowsFigures) {
  // The window's figures for the same boxes: the tool must report what the window draws.
  const struct {
    std::vector<std::string> Args;
    std::int64_t Passes;
    const char* Outcome;
    int Column, Row;  ///< last pixel
    std::int64_t Distinct;
  } figures[] = {
      {{}, 9864, "anode", 271, 13, 332},
      {{"--B", "0"}, 6343, "anode", 400, 200, 161},
      {{"--B", "0,1"}, 9123, "cathode", 190, 161, 272},
      {{"--U", "0", "--Vo", "0", "--max-passes", "1000"}, 1000, "limit", 240, 200, 1},
  };
  for (const auto& figure : figures) {
    std::vector<std::string> args{"--separator", ",", "--json"};
    args.insert(args.end(), figure.Args.begin(), figure.Args.end());
    const TToolRun run = CallTool(args);
    ASSERT_EQ(0, run.Status) << run.Err;
    const nlohmann::json json = nlohmann::json::parse(run.Out);
    EXPECT_EQ(figure.Passes, json["passes"]) << run.Out;
    EXPECT_EQ(figure.Outcome, json["outcome"]) << run.Out;
    EXPECT_EQ(nlohmann::json::array({figure.Column, figure.Row}), json["last_pixel"]) << run.Out;
    EXPECT_EQ(figure.Distinct, json["distinct_pixels"]) << run.Out;
  }
}

TEST(TraceCommand, CountsEachPixelOfThePathOnce) {
  // Long and looping: nearly tangential, it comes back over its own pixels.
  const TSimInput input{0.05, 50, 10, 1.5707963};
  std::set<std::pair<int, int>> pixels;
  for (const auto& [X, Y] : Positions(input, 300000)) {
    const TPixelPos pixel = MapToPixel(X, Y);
    if (pixel.Column >= 0 && pixel.Row >= 0 && pixel.Column < DrawingAreaWidth && pixel.Row < DrawingAreaHeight) {
      pixels.insert({pixel.Column, pixel.Row});
    }
  }
  const TToolRun run =
      CallTool({"--separator", ".", "--B", "0.05", "--Angle", "1.5707963", "--max-passes", "300000", "--json"});
  ASSERT_EQ(0, run.Status) << run.Err;
  EXPECT_EQ(std::int64_t(pixels.size()), nlohmann::json::parse(run.Out)["distinct_pixels"]);
}

TEST_F(RunFiles, CsvHoldsEveryPlottedPositionExactly) {
  const TToolRun run = CallTool({"--separator", ",", "--csv", File("path.csv")});
  ASSERT_EQ(0, run.Status) << run.Err;
  const std::vector<std::string> lines = Lines(File("path.csv"));
  const auto positions = Positions({0.05, 50, 10, 0});
  ASSERT_EQ(positions.size() + 1, lines.size());
  EXPECT_EQ("pass,X,Y,column,row,time,Vx,Vy,E,L", lines.front());
  // The start: time 0, the launch velocity, E = Vo^2 / 2 + U, L = -K r0^2 / 2.
  EXPECT_EQ("1,0.2,0,240,200,0,10,0,100,-0.5860000000000001", lines[1]);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const std::vector<std::string> fields = Fields(lines[i + 1]);
    ASSERT_EQ(10u, fields.size()) << lines[i + 1];
    // Each pass starts Dt after the one before; the drift moved the
    // position by the velocity the next pass starts with.
    ASSERT_NEAR(double(i) * Dt, Number(fields[5]), 1e-15) << lines[i + 1];
    if (i > 0) {
      const std::vector<std::string> before = Fields(lines[i]);
      ASSERT_NEAR((positions[i].first - positions[i - 1].first) / Dt, Number(fields[6]), 1e-8) << lines[i + 1];
      ASSERT_NEAR((positions[i].second - positions[i - 1].second) / Dt, Number(fields[7]), 1e-8) << lines[i + 1];
      // E moves a little each pass, never by a jump.
      ASSERT_NEAR(Number(before[8]), Number(fields[8]), 1e-3) << lines[i + 1];
    }
    const TPixelPos pixel = MapToPixel(positions[i].first, positions[i].second);
    ASSERT_EQ(std::to_string(i + 1), fields[0]);
    ASSERT_EQ(positions[i].first, Number(fields[1])) << lines[i + 1];
    ASSERT_EQ(positions[i].second, Number(fields[2])) << lines[i + 1];
    ASSERT_EQ(std::to_string(pixel.Column), fields[3]);
    ASSERT_EQ(std::to_string(pixel.Row), fields[4]);
  }
}

TEST_F(RunFiles, PngIsTheDrawingAreaAsTheWindowShowsIt) {
  ASSERT_EQ(0, CallTool({"--separator", ",", "--png", File("path.png")}).Status);
  const TPngImage image = ReadPng(File("path.png"));
  ASSERT_EQ(449, image.Width);
  ASSERT_EQ(425, image.Height);
  EXPECT_EQ(3, image.Channels);                  // RGB, no alpha
  EXPECT_EQ(Black, image.Pixel(0, 200));         // the anode's outline
  EXPECT_EQ(Black, image.Pixel(160, 200));       // the cathode's
  EXPECT_EQ(ButtonFace, image.Pixel(100, 100));  // the anode's fill
  EXPECT_EQ(ButtonFace, image.Pixel(440, 420));  // the area outside it
  EXPECT_EQ(Red, image.Pixel(271, 13));          // the path's last pixel
  EXPECT_EQ(332, image.Count(Red));
}

TEST_F(RunFiles, AnArithmeticErrorStillWritesWhatWasPlotted) {
  // K = 586 B is near the largest double, so K Vy overflows in pass 2.
  const TToolRun run = CallTool({"--separator", ".", "--B", "3e305", "--U", "0", "--Vo", "1e-299", "--csv",
                                 File("path.csv"), "--png", File("path.png"), "--json"});
  EXPECT_EQ(1, run.Status);
  EXPECT_EQ("Floating point overflow.\n", run.Err);
  EXPECT_EQ("", run.Out);
  const std::vector<std::string> lines = Lines(File("path.csv"));
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ("1,0.2,0,240,200,", lines[1].substr(0, 16));
  const std::vector<std::string> second = Fields(lines[2]);
  ASSERT_EQ(10u, second.size()) << lines[2];
  EXPECT_EQ("240", second[3]);
  EXPECT_EQ("165", second[4]);
  const TPngImage image = ReadPng(File("path.png"));
  EXPECT_EQ(2, image.Count(Red));
  EXPECT_EQ(Red, image.Pixel(240, 165));
}

TEST_F(RunFiles, NoFileIsWrittenWhenTheRunCannotStart) {
  const std::vector<std::string> cases[] = {
      {"--B", "abc", "--csv", File("path.csv"), "--png", File("path.png")},  // a conversion error
      {"--separator", ",", "--png", File("path.png"), "--csv", File("no-such-folder/p.csv")},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(1, CallTool(args).Status);
    EXPECT_FALSE(fs::exists(File("path.csv")));
    EXPECT_FALSE(fs::exists(File("path.png")));
  }
}

}  // namespace
