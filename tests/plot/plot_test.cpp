// The plot: the mapping to pixels, the electrodes and the paths of the
// model's figures as they land on the drawing area.
#include "plot.h"
#include "path_pixels.h"
#include "scheme_colors.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "trajectory.h"

namespace {

TEST(MapToPixel, RoundsHalvesToEven) {
  const struct {
    double X, Y;
    TPixelPos Pixel;
  } cases[] = {
      {0.2, 0, {240, 200}},           {0, 0, {200, 200}}, {1, 1, {400, 0}}, {-1, -1, {0, 400}},
      {0.0625, 0.0625, {212, 188}},  // 212.5 and 187.5
      {0.1875, 0.1875, {238, 162}},  // 237.5 and 162.5
      {-0.0625, -0.0625, {188, 212}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Pixel, MapToPixel(c.X, c.Y)) << c.X << ", " << c.Y;
}

/// The drawing area as the plot leaves it: the window's colour, the
/// electrodes, the path. (A Start wipes the area first; that is the window's.)
class DrawingArea : public testing::Test {
 protected:
  DrawingArea() : canvas(NewDrawingArea()) {}

  /// Draws the electrodes and a run's path over what is there, and returns
  /// the pixel of each plotted position.
  std::vector<TPixelPos> Start(const TSimInput& input) {
    std::vector<TPixelPos> plotted;
    DrawElectrodes(canvas, Ratio());
    auto plot = [&](double X, double Y) { plotted.push_back(PlotPoint(canvas, X, Y)); };
    RunTrajectory(input, TPositionCallback::From(plot));
    return plotted;
  }

  std::set<std::pair<int, int>> RedPixels() const {
    std::set<std::pair<int, int>> red;
    for (int y = 0; y < canvas.Height(); ++y) {
      for (int x = 0; x < canvas.Width(); ++x) {
        if (canvas.GetPixel(x, y) == PathColor) red.emplace(x, y);
      }
    }
    return red;
  }

  TCanvas canvas;
};

TEST_F(DrawingArea, StartsAsTheWindowsAreaOfItsColour) {
  ASSERT_EQ(449, canvas.Width());
  ASSERT_EQ(425, canvas.Height());
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) ASSERT_EQ(RGB(240, 240, 240), canvas.GetPixel(x, y)) << x << ", " << y;
  }
  EXPECT_EQ(RGB(240, 240, 240), canvas.Brush.Color) << "the electrodes are filled in the area's colour";
  EXPECT_EQ(clBlack, canvas.Pen.Color);
}

TEST_F(DrawingArea, ElectrodesAreTheAnodeThenTheCathode) {
  DrawElectrodes(canvas, Ratio());
  for (auto [x, y] : {std::pair{0, 200},
                      {399, 200},
                      {200, 0},
                      {200, 399},  // anode
                      {160, 200},
                      {239, 200},
                      {200, 160},
                      {200, 239}}) {  // cathode, drawn last
    EXPECT_EQ(clBlack, canvas.GetPixel(x, y)) << x << ", " << y;
  }
  for (auto [x, y] : {std::pair{200, 200}, {240, 200}, {100, 100}, {400, 200}, {0, 0}}) {
    EXPECT_EQ(clBtnFace, canvas.GetPixel(x, y)) << x << ", " << y;
  }
}

TEST_F(DrawingArea, DefaultPathEndsAt271_13Over332Pixels) {
  const std::vector<TPixelPos> plotted = Start({0.05, 50, 10, 0});
  ASSERT_EQ(9864u, plotted.size());
  EXPECT_EQ((TPixelPos{240, 200}), plotted.front());
  EXPECT_EQ((TPixelPos{271, 13}), plotted.back());
  EXPECT_EQ(332u, RedPixels().size());
}

TEST_F(DrawingArea, WithoutFieldThePathRunsAlongRow200) {
  Start({0, 50, 10, 0});
  std::set<std::pair<int, int>> expected;
  for (int x = 240; x <= 400; ++x) expected.emplace(x, 200);
  EXPECT_EQ(expected, RedPixels());
}

TEST_F(DrawingArea, EveryPathPixelLiesBetweenTheCircles) {
  for (const TSimInput& input : {TSimInput{0.05, 50, 10, 0}, TSimInput{0.1, 50, 10, 0}, TSimInput{0.05, 50, 0, 0},
                                 TSimInput{0.02, 20, 30, 1.2}}) {
    for (const TPixelPos& p : Start(input)) {
      ASSERT_TRUE(p.Column >= 0 && p.Column <= 400 && p.Row >= 0 && p.Row <= 400) << p.Column << ", " << p.Row;
      // Rounding to a pixel moves a position by at most half a pixel each way.
      const int dx = p.Column - 200, dy = p.Row - 200;
      ASSERT_GE(dx * dx + dy * dy, 39 * 39) << p.Column << ", " << p.Row;
      ASSERT_LE(dx * dx + dy * dy, 201 * 201) << p.Column << ", " << p.Row;
    }
  }
}

TEST_F(DrawingArea, TheElectrodesCoverAnEarlierPathInsideTheAnode) {
  Start({0.1, 50, 10, 0});  // curls back well inside the anode
  Start({0, 50, 10, 0});
  EXPECT_EQ(161u, RedPixels().size());
}

// A position just inside the anode radius can round to a pixel on the rim
// that the anode's disc does not paint (its right and bottom edges are left
// out, and its pixels are centred half a pixel off the path's centre). Such a
// pixel is all the electrodes leave of an earlier path, and why a Start
// wipes the area before it draws them.
TEST_F(DrawingArea, TheElectrodesLeaveOnlyRimPixelsOfAnEarlierPath) {
  Start({0, 50, 10, 0});  // ends at (400, 200), outside the disc's rectangle
  Start({0.05, 50, 10, 0});
  const std::vector<TPixelPos> second = Start({0.05, 50, 10, 0});
  std::set<std::pair<int, int>> path;
  for (const TPixelPos& p : second) path.emplace(p.Column, p.Row);
  std::set<std::pair<int, int>> survivors;
  for (const auto& red : RedPixels()) {
    if (!path.count(red)) survivors.insert(red);
  }
  EXPECT_EQ((std::set<std::pair<int, int>>{{400, 200}}), survivors);
}

// A thread's path pixels drawn on the area afterwards give the picture
// PlotPoint gives, off-area positions included, whatever their order.
TEST(PathPixels, DrawWhatPlotPointDraws) {
  const std::pair<double, double> positions[] = {
      {0.2, 0},    {0.354, 0.935},  {-1, -1},     {1.245, 1}, {-1.0025, 1.0025}, {1.2425, -1.0625},
      {1.2475, 0}, {0, -1.1225},    {0, -1.1275}, {5, 5},     {-5, 0},           {0.0025, 0.0025},
      {0.2, 0},    {1e300, -1e300}, {0.5, -0.5},  {-0.7, 0.1}};
  TCanvas plotted = NewDrawingArea(), marked = NewDrawingArea();
  DrawElectrodes(plotted, Ratio());
  DrawElectrodes(marked, Ratio());
  TPathPixels path;
  for (const auto& [X, Y] : positions) {
    PlotPoint(plotted, X, Y);
    path(X, Y);
  }
  path.DrawOn(marked);
  for (int y = 0; y < DrawingAreaHeight; ++y)
    for (int x = 0; x < DrawingAreaWidth; ++x)
      ASSERT_EQ(plotted.GetPixel(x, y), marked.GetPixel(x, y)) << x << ", " << y;
}

}  // namespace

namespace {

TEST(SchemeColors, ContrastRatioRunsFromOneToTwentyOne) {
  EXPECT_DOUBLE_EQ(21.0, ContrastRatio(clBlack, clWhite));
  EXPECT_DOUBLE_EQ(21.0, ContrastRatio(clWhite, clBlack));
  EXPECT_DOUBLE_EQ(1.0, ContrastRatio(clBtnFace, clBtnFace));
  EXPECT_NEAR(3.51, ContrastRatio(clRed, clBtnFace), 0.01);  // just readable
}

TEST(SchemeColors, TheToolsColoursWhereReadableTheSchemesElsewhere) {
  const TColor white = RGB(255, 255, 255), yellow = RGB(255, 255, 0), cyan = RGB(0, 255, 255);
  const struct {
    const char* Name;
    TSchemeColors Scheme;
    TPlotColors Want;
  } cases[] = {
      {"the default light face", {clBtnFace, clWindowText, clHighlight}, {clBlack, clRed}},
      {"high contrast white", {white, clBlack, RGB(55, 0, 110)}, {clBlack, clRed}},
      {"a black face", {clBlack, white, cyan}, {white, clRed}},
      {"high contrast black", {clBlack, white, yellow}, {white, clRed}},
      {"a dark grey face: red is unreadable too", {RGB(64, 64, 64), white, cyan}, {white, cyan}},
      {"a red face", {clRed, clBlack, clBlack}, {clBlack, clBlack}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Want, PlotColorsFor(c.Scheme)) << c.Name;
}

}  // namespace
