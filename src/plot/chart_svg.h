// A figure for slides as SVG: values as markers with their brackets as error
// bars, a curve as a line, axes with round-number ticks, a legend and a
// title. The cutoff curve draws its searches and its law with it.
#pragma once

#include <string>
#include <utility>
#include <vector>

/// One result: the marker at (X, Y), its bracket from Low to High in Y;
/// hollow for a result the chart's note warns of.
struct TChartMarker {
  double X = 0, Y = 0;
  double Low = 0, High = 0;
  bool Hollow = false;
};

/// A result beyond the Y axis: a mark at X on the plotting box's top edge
/// (above all the chart shows) or its bottom edge (below it).
struct TChartEdgeMark {
  double X = 0;
  bool Top = false;
};

struct TChart {
  std::string Title, XLabel, YLabel;
  /// A line under the title, when there is something to warn of.
  std::string Note;
  std::vector<TChartMarker> Markers;
  std::string MarkersLegend, HollowLegend;
  std::vector<TChartEdgeMark> EdgeMarks;
  std::string TopLegend, BottomLegend;
  /// The curve's points in X order, in pieces where it is defined.
  std::vector<std::vector<std::pair<double, double>>> Line;
  std::string LineLegend;
  double LineWidth = 1.5;  ///< the curve's, in pixels
};

/// The chart's size in pixels and its plotting box within it.
inline constexpr int ChartWidth = 640, ChartHeight = 440;
inline constexpr int ChartLeft = 80, ChartRight = 615, ChartTop = 50, ChartBottom = 380;

/// The document. Markers are circles of class "marker" (a hollow one white
/// inside), edge marks triangles of class "edge-top" and "edge-bottom", the
/// ticks' labels texts of class "x-tick" and "y-tick" at their ticks'
/// places, so a reader can find them; the Y axis starts at 0 unless a value
/// lies below it. The legend lists the kinds the chart shows.
std::string ChartSvg(const TChart& chart);

/// Text for an SVG document: "&", "<" and ">" as entities.
std::string SvgText(const std::string& text);
