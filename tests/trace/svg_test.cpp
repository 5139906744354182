// The SVG pictures mean what the PNGs show: rasterised by rsvg-convert at the
// drawing area's size, every path pixel of the PNG lies within one pixel of
// the SVG's path and every pixel of the SVG's path within one of the PNG's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "call_tool.h"
#include "png_image.h"
#include "scratch_folder.h"
#include "viridis.h"

namespace {

namespace fs = std::filesystem;

/// How far from grey a rasterised pixel must be to count as the path's: a
/// path colour blended at least a fifth into the background.
constexpr int PathColourSpread = 40;
/// The anode's right edge: the sweep's colour bar lies beyond it.
constexpr int AreaOfPaths = 401;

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
  std::vector<std::vector<bool>> mask(std::size_t(image.Height), std::vector<bool>(std::size_t(image.Width)));
  for (int y = 0; y < image.Height; ++y) {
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

  /// The SVG rasterised at the drawing area's size.
  TPngImage Rasterised(const std::string& svg) const {
    const std::string png = svg + ".png";
    const std::string command = "rsvg-convert -w 449 -h 425 '" + svg + "' -o '" + png + "'";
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
    ASSERT_EQ(425, svg.Height);
    const auto pngPath = Mask(png, [](std::uint32_t rgb) { return rgb == 0xFF0000u; });
    const auto svgPath = Mask(svg, [](std::uint32_t rgb) { return !IsGrey(rgb, PathColourSpread); });
    int pngPixels = 0, svgPixels = 0, pngAlone = 0, svgAlone = 0;
    for (int y = 0; y < png.Height; ++y) {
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

}  // namespace
