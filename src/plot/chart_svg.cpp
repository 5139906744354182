// Laying out the chart: the axes from the values, then the grid, the
// curve, the markers, the legend and the labels.
#include "chart_svg.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "axis.h"
#include "svg_path.h"

namespace {

constexpr const char* Font = "font-family=\"sans-serif\"";
constexpr const char* MarkerColor = "#1f77b4";
constexpr const char* LineColor = "#d62728";
constexpr double MarkerRadius = 3.5;
/// An error bar shorter than this would hide under its marker's centre.
constexpr double VisibleBar = 1.0;

std::string Number(double value) {
  std::string text;
  AppendCoordinate(text, value);
  return text;
}

/// The range of what the chart draws along one direction.
struct TExtent {
  double Low = std::numeric_limits<double>::infinity(), High = -std::numeric_limits<double>::infinity();
  void Add(double value) {
    if (!std::isfinite(value)) return;
    Low = std::min(Low, value);
    High = std::max(High, value);
  }
  bool Empty() const { return Low > High; }
};

/// From values to the chart's pixels.
class TScales {
 public:
  explicit TScales(const TChart& chart) {
    TExtent x, y;
    y.Add(0);
    for (const TChartMarker& m : chart.Markers) {
      x.Add(m.X);
      for (const double value : {m.Y, m.Low, m.High}) y.Add(value);
    }
    for (const auto& piece : chart.Line) {
      for (const auto& [px, py] : piece) {
        x.Add(px);
        y.Add(py);
      }
    }
    X = x.Empty() ? TAxis{} : RoundAxis(x.Low, x.High);
    Y = RoundAxis(y.Low, y.High);
  }
  double Column(double value) const {
    return ChartLeft + (value - X.From) / (X.To - X.From) * (ChartRight - ChartLeft);
  }
  double Row(double value) const { return ChartBottom - (value - Y.From) / (Y.To - Y.From) * (ChartBottom - ChartTop); }

  TAxis X, Y;
};

std::string Line(double x1, double y1, double x2, double y2, const std::string& attributes) {
  return "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) + "\" y2=\"" + Number(y2) +
         "\" " + attributes + "/>\n";
}

std::string Text(double x, double y, const std::string& text, const std::string& attributes) {
  return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" " + Font + " " + attributes + ">" + SvgText(text) +
         "</text>\n";
}

std::string Axes(const TScales& s, const TChart& chart) {
  std::string svg;
  const std::vector<double> xTicks = Ticks(s.X), yTicks = Ticks(s.Y);
  const std::vector<std::string> xLabels = TickLabels(s.X), yLabels = TickLabels(s.Y);
  for (std::size_t i = 0; i < xTicks.size(); ++i) {
    const double column = s.Column(xTicks[i]);
    svg += Line(column, ChartTop, column, ChartBottom, "stroke=\"#dddddd\"");
    svg += Line(column, ChartBottom, column, ChartBottom + 5, "stroke=\"#000000\"");
    svg += Text(column, ChartBottom + 19, xLabels[i], "font-size=\"12\" text-anchor=\"middle\" class=\"x-tick\"");
  }
  for (std::size_t i = 0; i < yTicks.size(); ++i) {
    const double row = s.Row(yTicks[i]);
    svg += Line(ChartLeft, row, ChartRight, row, "stroke=\"#dddddd\"");
    svg += Line(ChartLeft - 5, row, ChartLeft, row, "stroke=\"#000000\"");
    svg += Text(ChartLeft - 8, row + 4, yLabels[i], "font-size=\"12\" text-anchor=\"end\" class=\"y-tick\"");
  }
  svg += "<rect x=\"" + std::to_string(ChartLeft) + "\" y=\"" + std::to_string(ChartTop) + "\" width=\"" +
         std::to_string(ChartRight - ChartLeft) + "\" height=\"" + std::to_string(ChartBottom - ChartTop) +
         "\" fill=\"none\" stroke=\"#000000\"/>\n";
  svg +=
      Text((ChartLeft + ChartRight) / 2.0, ChartBottom + 44, chart.XLabel, "font-size=\"14\" text-anchor=\"middle\"");
  const double middle = (ChartTop + ChartBottom) / 2.0;
  svg += "<text x=\"0\" y=\"0\" " + std::string(Font) +
         " font-size=\"14\" text-anchor=\"middle\" transform=\"translate(22 " + Number(middle) + ") rotate(-90)\">" +
         SvgText(chart.YLabel) + "</text>\n";
  return svg;
}

std::string Curve(const TScales& s, const TChart& chart) {
  std::string svg;
  for (const auto& piece : chart.Line) {
    if (piece.empty()) continue;
    std::string points;
    for (const auto& [x, y] : piece) {
      if (!points.empty()) points += ' ';
      points += Number(s.Column(x)) + "," + Number(s.Row(y));
    }
    svg += "<polyline fill=\"none\" stroke=\"" + std::string(LineColor) + "\" stroke-width=\"1.5\" points=\"" + points +
           "\"/>\n";
  }
  return svg;
}

std::string Markers(const TScales& s, const TChart& chart) {
  std::string svg;
  for (const TChartMarker& m : chart.Markers) {
    const double column = s.Column(m.X), low = s.Row(m.Low), high = s.Row(m.High);
    if (std::fabs(low - high) >= VisibleBar) {
      const std::string bar = "stroke=\"" + std::string(MarkerColor) + "\"";
      svg += Line(column, low, column, high, bar);
      svg += Line(column - 3, low, column + 3, low, bar) + Line(column - 3, high, column + 3, high, bar);
    }
    svg += "<circle class=\"marker\" cx=\"" + Number(column) + "\" cy=\"" + Number(s.Row(m.Y)) + "\" r=\"" +
           Number(MarkerRadius) + "\" fill=\"" + MarkerColor + "\"/>\n";
  }
  return svg;
}

/// In the plotting box's lower right corner, which a curve rising from a
/// Y axis at 0 leaves free.
std::string Legend(const TChart& chart) {
  const double right = ChartRight - 12, lineRow = ChartBottom - 18, markerRow = ChartBottom - 38;
  const double sampleLeft = right - 230;
  std::string svg = "<rect x=\"" + Number(sampleLeft - 10) + "\" y=\"" + Number(markerRow - 14) + "\" width=\"" +
                    Number(right - sampleLeft + 16) + "\" height=\"44\" fill=\"#ffffff\" stroke=\"#999999\"/>\n";
  svg += "<circle cx=\"" + Number(sampleLeft + 12) + "\" cy=\"" + Number(markerRow) + "\" r=\"" + Number(MarkerRadius) +
         "\" fill=\"" + MarkerColor + "\"/>\n";
  svg += Text(sampleLeft + 32, markerRow + 4, chart.MarkersLegend, "font-size=\"12\"");
  svg += Line(sampleLeft, lineRow, sampleLeft + 24, lineRow,
              "stroke=\"" + std::string(LineColor) + "\" stroke-width=\"1.5\"");
  svg += Text(sampleLeft + 32, lineRow + 4, chart.LineLegend, "font-size=\"12\"");
  return svg;
}

}  // namespace

std::string SvgText(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&') escaped += "&amp;";
    else if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else escaped += c;
  }
  return escaped;
}

std::string ChartSvg(const TChart& chart) {
  const TScales scales(chart);
  const std::string width = std::to_string(ChartWidth), height = std::to_string(ChartHeight);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width +
         "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height + "\">\n<rect width=\"" + width +
         "\" height=\"" + height + "\" fill=\"#ffffff\"/>\n" +
         Text(ChartWidth / 2.0, 28, chart.Title, "font-size=\"16\" text-anchor=\"middle\"") + Axes(scales, chart) +
         Curve(scales, chart) + Markers(scales, chart) + Legend(chart) + "</svg>\n";
}
