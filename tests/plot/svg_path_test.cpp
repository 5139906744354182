// A path as SVG points: the drawing area's coordinates, a quarter pixel's
// thinning, the last position always drawn, long paths in pieces that join.
#include "svg_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "extended.h"
#include "svg_picture.h"
#include "viridis.h"

namespace {

TEST(AreaPoint, PutsAPositionInsideThePixelMapToPixelGivesIt) {
  // Pixel (240, 200) is the square from (240, 200) to (241, 201).
  const struct {
    double X, Y, AreaX, AreaY;
  } cases[] = {{0.2, 0, 240.5, 200.5}, {0, 0, 200.5, 200.5}, {1, 1, 400.5, 0.5}, {-1, -0.5, 0.5, 300.5}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.AreaX, AreaPoint(c.X, c.Y).X) << c.X;
    EXPECT_EQ(c.AreaY, AreaPoint(c.X, c.Y).Y) << c.Y;
  }
}

TEST(AppendCoordinate, KeepsATenthOfAPixelAndNoMore) {
  const struct {
    double Value;
    const char* Text;
  } cases[] = {{240.5, "240.5"}, {13, "13"},      {12.96, "13"},    {0.04, "0"},
               {-0.04, "0"},     {-3.25, "-3.2"}, {400.55, "400.6"}};
  for (const auto& c : cases) {
    std::string text;
    AppendCoordinate(text, c.Value);
    EXPECT_EQ(c.Text, text) << c.Value;
  }
}

/// Positions along the x axis, `step` normalised units apart (200 pixels a unit).
TSvgPath AlongX(int count, double step) {
  TSvgPath path;
  for (int i = 0; i < count; ++i) path.Add(0.2 + i * step, 0);
  return path;
}

TEST(SvgPath, KeepsPointsAQuarterPixelApartAndTheLast) {
  const struct {
    int Count;
    double Step;
    const char* Points;
  } cases[] = {
      {1, 0, "240.5,200.5 240.5,200.5"},                              // a lone position draws as a dot
      {3, 0.0005, "240.5,200.5 240.7,200.5"},                         // 0.1 pixel apart: the first and the last
      {4, 0.00125, "240.5,200.5 240.8,200.5 241,200.5 241.2,200.5"},  // a quarter pixel: all (241.25 to even)
      {6, 0.0005, "240.5,200.5 240.8,200.5 241,200.5"},               // every third of them, then the last
  };
  for (const auto& c : cases) {
    const TSvgPath path = AlongX(c.Count, c.Step);
    ASSERT_EQ(1u, path.Pieces());
    EXPECT_EQ(c.Points, path.Points(0)) << c.Count << " positions " << c.Step << " apart";
  }
  EXPECT_TRUE(TSvgPath().Empty());
  EXPECT_EQ("", SvgPolyline(TSvgPath(), clRed));
}

TEST(SvgPath, ALongPathComesInPiecesThatJoin) {
  const TSvgPath path = AlongX(int(SvgPointsPerPiece) + 5, 0.005);  // a pixel apart
  ASSERT_EQ(2u, path.Pieces());
  const std::string first = path.Points(0), second = path.Points(1);
  const std::string lastOfFirst = first.substr(first.rfind(' ') + 1);
  EXPECT_EQ(0u, second.find(lastOfFirst + " "));
  EXPECT_EQ(SvgPointsPerPiece + 5, path.Count());
}

/// A path's polylines as a sweep takes them: each full one as soon as an
/// Add of `slice` positions at a time stops at it, then the rest.
std::vector<std::string> TakenInSlices(const std::vector<double>& xy, std::int64_t slice) {
  TSvgPath path;
  std::vector<std::string> pieces;
  const std::int64_t count = std::int64_t(xy.size() / 2);
  for (std::int64_t i = 0; i < count;) {
    const std::int64_t added = path.Add(xy.data() + 2 * i, std::min(slice, count - i));
    EXPECT_GE(added, 1);
    i += added;
    if (path.HasFullPiece()) pieces.push_back(path.TakeFullPiece());
    EXPECT_FALSE(path.HasFullPiece()) << "a full polyline left behind at position " << i;
  }
  for (std::size_t i = 0; i < path.Pieces(); ++i) pieces.push_back(path.Points(i));
  return pieces;
}

// The lanes hand a run's positions over in slices (512 passes): the
// polylines are those of one position at a time, whatever the slice, the
// last position drawn whether it was kept or thinned away, and each full
// polyline stops the slice so that the sweep takes it at once.
TEST(SvgPath, PositionsInSlicesMakeThePolylinesOfOneAtATime) {
  std::vector<double> xy;
  for (int i = 0; i < 2 * int(SvgPointsPerPiece) + 700; ++i) {
    // A pixel apart, with positions on the pixel just kept between them.
    for (const double within : {0.0, 0.0002, 0.0004}) xy.insert(xy.end(), {0.2 + i * 0.005 + within, 0.1});
  }
  for (const std::size_t ending : {0, 2, 4}) {  // the last kept, or thinned away
    const std::vector<double> path(xy.begin(), xy.end() - std::ptrdiff_t(ending));
    const std::vector<std::string> single = TakenInSlices(path, 1);
    ASSERT_EQ(3u, single.size());
    for (const std::int64_t slice :
         {std::int64_t(2), std::int64_t(7), std::int64_t(512), std::int64_t(30001), std::int64_t(path.size())}) {
      EXPECT_EQ(single, TakenInSlices(path, slice)) << slice << " at a time, " << ending / 2 << " thinned at the end";
    }
  }
}

// A sweep clears one path for each run and fills it again: what it held
// before, a long path's pieces, a lone dot's doubled point, must not show.
TEST(SvgPath, ClearedIsANewPath) {
  const struct {
    int Before, After;
    double Step;
  } cases[] = {{1, 3, 0.0005}, {int(SvgPointsPerPiece) + 5, 4, 0.005}, {6, 1, 0}, {0, 1, 0}, {4, 0, 0.00125}};
  for (const auto& c : cases) {
    TSvgPath path = AlongX(c.Before, c.Step);
    path.Clear();
    for (int i = 0; i < c.After; ++i) path.Add(0.3 + i * c.Step, 0.1);
    TSvgPath fresh;
    for (int i = 0; i < c.After; ++i) fresh.Add(0.3 + i * c.Step, 0.1);
    EXPECT_EQ(SvgPolyline(fresh, clRed), SvgPolyline(path, clRed)) << c.Before << " then " << c.After;
    EXPECT_EQ(fresh.Count(), path.Count()) << c.Before << " then " << c.After;
  }
}

TEST(SvgPath, LeavesTheUnitsErrorFlagsAsTheRunSetThem) {
  // The run reads its errors from the flags after the loop; a pass's
  // overflow is stored before its position reaches the plot.
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile Extended big = 1e308L * 10;
  volatile double stored = Store(big);
  (void)stored;
  ASSERT_TRUE(std::fetestexcept(FE_OVERFLOW));
  TSvgPath path = AlongX(100, 0.003);
  path.Add(0.35, 0.1758);
  EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(Viridis, RunsFromVioletToYellowThroughItsStops) {
  EXPECT_EQ(RGB(0x44, 0x01, 0x54), Viridis(0));
  EXPECT_EQ(RGB(0x21, 0x91, 0x8c), Viridis(0.5));
  EXPECT_EQ(RGB(0xfd, 0xe7, 0x25), Viridis(1));
  EXPECT_EQ(Viridis(1), Viridis(7));
  EXPECT_EQ(Viridis(0), Viridis(-1));
  // Halfway between two stops, each channel halfway.
  EXPECT_EQ(RGB(0x46, 0x17, 0x68), Viridis(1.0 / 16));
}

TEST(SvgColor, IsHexadecimalRgb) {
  EXPECT_EQ("#ff0000", SvgColor(clRed));
  EXPECT_EQ("#f0f0f0", SvgColor(clBtnFace));
  EXPECT_EQ("#440154", SvgColor(Viridis(0)));
}

}  // namespace
