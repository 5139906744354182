// The SVG pictures mean what the PNGs show: rasterised by rsvg-convert, every
// path pixel of the PNG lies within one pixel of the SVG's path and every
// pixel of the SVG's path within one of the PNG's. Under the drawing area the
// sweep's colour bar shows each path's colour at its value, and the caption
// says what ran, inside the picture's width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "call_tool.h"
#include "png_image.h"
#include "read_file.h"
#include "scratch_folder.h"
#include "viridis.h"

namespace {

namespace fs = std::filesystem;

/// How far from grey a rasterised pixel must be to count as the path's: a
/// path colour blended at least a fifth into the background.
constexpr int PathColourSpread = 40;
/// The anode's right edge and foot: paths lie within them.
constexpr int AreaOfPaths = 401;
/// The drawing area's height: the bands of the bar and the caption lie below.
constexpr int AreaHeight = 425;

bool IsGrey(std::uint32_t rgb, int spread) {
  const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
  return std::max({r, g, b}) - std::min({r, g, b}) < spread;
}

/// Whether `mask` holds a pixel within one of (x, y).
bool NearOne(const std::vector<std::vector<bool>>& mask, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (ny >= 0 && ny < int(mask.size()) && nx >= 0 && nx < int(mask[0].size()) && mask[ny][nx]) return true;
    }
  }
  return false;
}

std::vector<std::vector<bool>> Mask(const TPngImage& image, bool (*isPath)(std::uint32_t)) {
  std::vector<std::vector<bool>> mask(std::size_t(AreaHeight), std::vector<bool>(std::size_t(image.Width)));
  for (int y = 0; y < AreaHeight; ++y) {
    for (int x = 0; x < std::min(image.Width, AreaOfPaths); ++x) mask[y][x] = isPath(image.Pixel(x, y));
  }
  return mask;
}

class SvgPicture : public testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "rsvg-convert is a Linux program";
#else
    if (std::system("rsvg-convert --version >/dev/null 2>&1") != 0) GTEST_FAIL() << "rsvg-convert is missing";
#endif
  }

  std::string File(const std::string& name) const { return folder_.File(name); }

  /// The SVG rasterised at its own size.
  TPngImage Rasterised(const std::string& svg) const {
    const std::string png = svg + ".png";
    const std::string command = "rsvg-convert '" + svg + "' -o '" + png + "'";
    EXPECT_EQ(0, std::system(command.c_str())) << command;
    return ReadPng(png);
  }

  /// Runs the tool with `args` and both pictures, and compares them.
  void ExpectSamePaths(std::vector<std::string> args) {
    args.insert(args.end(), {"--png", File("p.png"), "--svg", File("p.svg"), "--quiet"});
    const TToolRun run = CallTool(args);
    ASSERT_EQ(0, run.Status) << run.Err;
    const TPngImage png = ReadPng(File("p.png")), svg = Rasterised(File("p.svg"));
    ASSERT_EQ(449, svg.Width);
    ASSERT_GT(svg.Height, AreaHeight);
    const auto pngPath = Mask(png, [](std::uint32_t rgb) { return rgb == 0xFF0000u; });
    const auto svgPath = Mask(svg, [](std::uint32_t rgb) { return !IsGrey(rgb, PathColourSpread); });
    int pngPixels = 0, svgPixels = 0, pngAlone = 0, svgAlone = 0;
    for (int y = 0; y < AreaHeight; ++y) {
      for (int x = 0; x < AreaOfPaths; ++x) {
        pngPixels += pngPath[y][x];
        svgPixels += svgPath[y][x];
        pngAlone += pngPath[y][x] && !NearOne(svgPath, x, y);
        svgAlone += svgPath[y][x] && !NearOne(pngPath, x, y);
      }
    }
    EXPECT_GT(pngPixels, 0);
    EXPECT_GT(svgPixels, 0);
    EXPECT_EQ(0, pngAlone) << "of the PNG's " << pngPixels << " path pixels, none more than a pixel from the SVG's";
    EXPECT_EQ(0, svgAlone) << "of the SVG's " << svgPixels << " path pixels, none more than a pixel from the PNG's";
    // The electrodes: black outlines where the PNG has them.
    EXPECT_EQ(0x000000u, png.Pixel(0, 200));
    EXPECT_TRUE(IsGrey(svg.Pixel(0, 200), 1) && (svg.Pixel(0, 200) & 0xFF) < 0x80);
    EXPECT_TRUE(IsGrey(svg.Pixel(160, 200), 1) && (svg.Pixel(160, 200) & 0xFF) < 0x80);
  }

  /// The file's text.
  std::string Text(const std::string& name) const { return ReadFile(File(name)); }

  const TScratchFolder folder_{"svg-picture"};
};

TEST_F(SvgPicture, TheDefaultRunDrawsWhereThePngDoes) { ExpectSamePaths({"--separator", ","}); }

TEST_F(SvgPicture, TheStraightPathWithoutAFieldDrawsWhereThePngDoes) {
  ExpectSamePaths({"--separator", ",", "--B", "0"});
}

TEST_F(SvgPicture, TheTangentialLaunchsTenMillionPassesDrawWhereThePngDoes) {
  ExpectSamePaths({"--separator", ",", "--Angle", "1,5707963"});
}

TEST_F(SvgPicture, ASweepsPathsDrawWhereThePngsDoInTheirValuesColours) {
  ExpectSamePaths({"sweep", "--separator", ",", "--B", "0:0,1:11", "--jobs", "3"});
  const TPngImage svg = Rasterised(File("p.svg"));
  // B = 0 runs straight along row 200 in the colour map's first colour.
  EXPECT_EQ(Viridis(0), RGB(std::uint8_t(svg.Pixel(320, 200) >> 16), std::uint8_t(svg.Pixel(320, 200) >> 8),
                            std::uint8_t(svg.Pixel(320, 200))));
}

TEST_F(SvgPicture, TheTracesPathIsTheWindowsRed) {
  ASSERT_EQ(0, CallTool({"--separator", ",", "--B", "0", "--svg", File("p.svg")}).Status);
  EXPECT_EQ(0xFF0000u, Rasterised(File("p.svg")).Pixel(320, 200));
}

/// Each match's first group, in order.
std::vector<std::string> Found(const std::string& text, const std::string& pattern) {
  const std::regex expression(pattern);
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1].str());
  }
  return found;
}

std::uint32_t Hex(const std::string& color) { return std::uint32_t(std::stoul(color.substr(1), nullptr, 16)); }

/// Whether two colours differ by at most `within` in each channel.
bool Near(std::uint32_t a, std::uint32_t b, int within) {
  for (const int shift : {16, 8, 0}) {
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > within) return false;
  }
  return true;
}

TEST_F(SvgPicture, TheColourBarShowsEachPathsColourAtItsTick) {
  // Rising and falling ranges: the bar runs from FROM's colour to TO's.
  const struct {
    std::string Range;
    double From, Step;
  } sweeps[] = {{"0:0.1:11", 0, 0.01}, {"0.1:0:11", 0.1, -0.01}, {"0.02:0.06:5", 0.02, 0.01}};
  for (const auto& sweep : sweeps) {
    SCOPED_TRACE(sweep.Range);
    ASSERT_EQ(0, CallTool({"sweep", "--separator", ".", "--B", sweep.Range, "--svg", File("s.svg"), "--quiet"}).Status);
    const std::string svg = Text("s.svg");
    const std::vector<std::string> colours = Found(svg, "<g fill=\"none\" stroke=\"(#[0-9a-f]{6})\"");
    const std::vector<std::string> tickX = Found(svg, "class=\"bar-tick\" x=\"([0-9.]+)\"");
    const std::vector<std::string> tickText = Found(svg, "class=\"bar-tick\"[^>]*>([^<]+)<");
    const std::vector<std::string> barX = Found(svg, "class=\"colour-bar\" x=\"([0-9]+)\"");
    const std::vector<std::string> barWidth = Found(svg, "class=\"colour-bar\"[^>]* width=\"([0-9]+)\"");
    const std::vector<std::string> barY = Found(svg, "class=\"colour-bar\"[^>]* y=\"([0-9]+)\"");
    const std::vector<std::string> barHeight = Found(svg, "class=\"colour-bar\"[^>]* height=\"([0-9]+)\"");
    ASSERT_EQ(1u, barX.size());
    ASSERT_EQ(1u, barY.size());
    ASSERT_EQ(1u, barHeight.size());
    ASSERT_GE(tickX.size(), 3u);
    ASSERT_EQ(tickX.size(), tickText.size());
    const int row = std::stoi(barY[0]) + std::stoi(barHeight[0]) / 2;
    const TPngImage image = Rasterised(File("s.svg"));
    int checked = 0;
    for (std::size_t i = 0; i < tickX.size(); ++i) {
      // The path whose value is the tick's, where there is one.
      const double index = (std::stod(tickText[i]) - sweep.From) / sweep.Step;
      if (std::fabs(index - std::round(index)) > 1e-6) continue;
      const std::string& colour = colours.at(std::size_t(std::lround(index)));
      // The pixel the tick points into: the last one of the bar for its right end.
      const int left = std::stoi(barX[0]), right = left + std::stoi(barWidth[0]) - 1;
      const std::uint32_t bar = image.Pixel(std::clamp(int(std::stod(tickX[i])), left, right), row);
      EXPECT_TRUE(Near(Hex(colour), bar, 3))
          << "at " << tickText[i] << ": the path's " << colour << ", the bar's " << std::hex << bar;
      ++checked;
    }
    EXPECT_GE(checked, 3);
  }
  // One value: its paths take the bar's first colour, and the bar's one tick there says the value.
  ASSERT_EQ(
      0, CallTool({"sweep", "--separator", ".", "--B", "0.0355:0.0355:1", "--svg", File("s.svg"), "--quiet"}).Status);
  EXPECT_EQ(std::vector<std::string>{"0.0355"}, Found(Text("s.svg"), "class=\"bar-tick\"[^>]*>([^<]+)<"));
}

TEST_F(SvgPicture, TheCaptionSaysWhatRanAndStaysInsideThePicture) {
  const struct {
    std::vector<std::string> Args;
    std::vector<std::string> Says;
    int Status;
  } cases[] = {
      {{"--separator", ","},
       {"B 0.05 T, U 50 V, Vo 10 m/s, Angle 0 rad", "passed the anode in pass 9864; energy +0.074 %"},
       0},
      {{"--separator", ",", "--B", "0,1"}, {"returned to the cathode in pass"}, 0},
      {{"--separator", ".", "--B", "0.012345678901234567", "--U", "-0.00012345678901234567", "--Vo",
        "123456789.12345678", "--Angle", "-1.2345678901234567"},
       {"B 0.012345678901234567 T,"},
       0},
      {{"--separator", ".", "--B", "3e305", "--U", "0", "--Vo", "1e-299"},
       {"the run ended in pass 2 with: Floating point overflow."},
       1},
      {{"sweep", "--separator", ",", "--U", "-100:100:5"},
       {"U from -100 to 100 V, 5 values", "B 0.05 T, Vo 10 m/s, Angle 0 rad", "passed the anode"},
       0},
  };
  int written = 0;
  for (const auto& c : cases) {
    // A name of its own each: a command that fails keeps no file it would replace.
    const std::string name = "c" + std::to_string(++written) + ".svg";
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"--svg", File(name), "--quiet"});
    SCOPED_TRACE(args[args.size() - 4]);
    EXPECT_EQ(c.Status, CallTool(args).Status);
    const std::string svg = Text(name);
    const std::vector<std::string> lines = Found(svg, "class=\"caption\"[^>]*>([^<]*)<");
    std::string caption;
    for (const std::string& line : lines) caption += line + " ";
    for (const std::string& says : c.Says) EXPECT_NE(std::string::npos, caption.find(says)) << caption;
    for (const std::string& size : Found(svg, "class=\"caption\"[^>]*font-size=\"([0-9]+)\"")) {
      EXPECT_GE(std::stoi(size), 14);
    }
    // Every dark pixel under the area, the letters', lies inside the picture's width.
    const TPngImage image = Rasterised(File(name));
    int rightmost = 0;
    for (int y = AreaHeight; y < image.Height; ++y) {
      for (int x = 0; x < image.Width; ++x) {
        if (IsGrey(image.Pixel(x, y), 1) && (image.Pixel(x, y) & 0xFF) < 0x80) rightmost = std::max(rightmost, x);
      }
    }
    EXPECT_GT(rightmost, 100);
    EXPECT_LT(rightmost, image.Width - 4) << "a caption's letters reach the picture's right edge";
  }
}

TEST_F(SvgPicture, TheLineWidthWidensThePaths) {
  for (const int width : {1, 3}) {
    const TToolRun run = CallTool(
        {"--separator", ".", "--B", "0", "--svg", File("w.svg"), "--line-width", std::to_string(width), "--quiet"});
    ASSERT_EQ(0, run.Status) << run.Err;
    const TPngImage image = Rasterised(File("w.svg"));
    // The straight path along row 200: as many rows red across it as the width.
    int red = 0;
    for (int y = 190; y < 210; ++y) red += image.Pixel(320, y) == 0xFF0000u;
    EXPECT_EQ(width, red);
  }
}

}  // namespace
