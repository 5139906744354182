// Laying out the chart: the axes from the values, then the grid, the
// curve, the markers, the legend and the labels.
#include "chart_svg.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "axis.h"
#include "svg_path.h"

namespace {

// A whole attribute, put into the text tags as it stands.
constexpr const char* Font = "font-family=\"sans-serif\"";
constexpr const char* MarkerColor = "#1f77b4";
constexpr const char* LineColor = "#d62728";
constexpr double MarkerRadius = 3.5;
/// An error bar shorter than this would hide under its marker's centre.
constexpr double VisibleBar = 1.0;
/// An edge mark's half width, in pixels, and its colour: the markers' darker.
constexpr double EdgeMarkSize = 5;
constexpr const char* EdgeColor = "#0b3c5d";
/// The legend's rows, in pixels, and the room a letter of its 12-pixel text
/// takes at most on average.
constexpr double LegendRow = 20, LegendLetterWidth = 6.6;

std::string Number(double value) {
  std::string text;
  AppendCoordinate(text, value);
  return text;
}

/// The range of what the chart draws along one direction.
struct TExtent {
  // Starting inside out lets the first finite value set both ends: after Add(3) alone, Low and
  // High are both 3. Until then Low > High, which is what Empty tests.
  double Low = std::numeric_limits<double>::infinity(), High = -std::numeric_limits<double>::infinity();
  void Add(double value) {
    // An infinity would make the whole range infinite, and RoundAxis would then fall back to 0 to
    // 1.
    if (!std::isfinite(value)) return;
    Low = std::min(Low, value);
    High = std::max(High, value);
  }
  bool Empty() const { return Low > High; }
};

/// From values to the chart's pixels.
class TScales {
 public:
  // Collects everything drawn before rounding, so that finite values lie within the axes. Edge
  // marks have no Y value and widen X alone.
  explicit TScales(const TChart& chart) {
    TExtent x, y;
    // Keeps 0 on the Y axis whatever the values are, and means that y is not empty when it reaches
    // RoundAxis.
    y.Add(0);
    for (const TChartMarker& m : chart.Markers) {
      x.Add(m.X);
      for (const double value : {m.Y, m.Low, m.High}) y.Add(value);
    }
    for (const TChartEdgeMark& m : chart.EdgeMarks) x.Add(m.X);
    for (const auto& piece : chart.Line) {
      for (const auto& [px, py] : piece) {
        x.Add(px);
        y.Add(py);
      }
    }
    // With no finite X the default axis from 0 to 1 serves. A single value is widened by
    // RoundAxis, 50 to the range 45 to 55 before rounding, so Column does not divide by 0.
    X = x.Empty() ? TAxis{} : RoundAxis(x.Low, x.High);
    Y = RoundAxis(y.Low, y.High);
  }
  double Column(double value) const {
    return ChartLeft + (value - X.From) / (X.To - X.From) * (ChartRight - ChartLeft);
  }
  // SVG rows count downwards, so the value's share of the axis is taken off the bottom: From lands
  // on ChartBottom and To on ChartTop.
  double Row(double value) const { return ChartBottom - (value - Y.From) / (Y.To - Y.From) * (ChartBottom - ChartTop); }

  TAxis X, Y;
};

// `attributes` goes into the tag unescaped, so callers pass finished SVG attributes.
std::string Line(double x1, double y1, double x2, double y2, const std::string& attributes) {
  return "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) + "\" y2=\"" + Number(y2) +
         "\" " + attributes + "/>\n";
}

// `text` is escaped here, so callers hand it over raw; escaping it beforehand would show the
// entities to the reader. `attributes` is written as it is.
std::string Text(double x, double y, const std::string& text, const std::string& attributes) {
  return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" " + Font + " " + attributes + ">" + SvgText(text) +
         "</text>\n";
}

std::string Axes(const TScales& s, const TChart& chart) {
  std::string svg;
  // TickLabels builds its labels from the same Ticks, one for each, so one index serves both
  // lists.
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
    // The grid line spans the box, while the short black tick lies outside it. The label's
    // baseline is 4 pixels below the row so that the 12-pixel digits look centred on it.
    svg += Line(ChartLeft, row, ChartRight, row, "stroke=\"#dddddd\"");
    svg += Line(ChartLeft - 5, row, ChartLeft, row, "stroke=\"#000000\"");
    svg += Text(ChartLeft - 8, row + 4, yLabels[i], "font-size=\"12\" text-anchor=\"end\" class=\"y-tick\"");
  }
  // The frame comes after the grid so that it covers the pale lines at the axes' ends, which are
  // ticks too.
  svg += "<rect x=\"" + std::to_string(ChartLeft) + "\" y=\"" + std::to_string(ChartTop) + "\" width=\"" +
         std::to_string(ChartRight - ChartLeft) + "\" height=\"" + std::to_string(ChartBottom - ChartTop) +
         "\" fill=\"none\" stroke=\"#000000\"/>\n";
  svg +=
      Text((ChartLeft + ChartRight) / 2.0, ChartBottom + 44, chart.XLabel, "font-size=\"14\" text-anchor=\"middle\"");
  const double middle = (ChartTop + ChartBottom) / 2.0;
  // Written out rather than through Text because it is turned: the text is centred on the origin,
  // rotated to read upwards, then moved to column 22 at the box's middle height. Placing it by x
  // and y would have the rotation swing it away.
  svg += "<text x=\"0\" y=\"0\" " + std::string(Font) +
         " font-size=\"14\" text-anchor=\"middle\" transform=\"translate(22 " + Number(middle) + ") rotate(-90)\">" +
         SvgText(chart.YLabel) + "</text>\n";
  return svg;
}

std::string Curve(const TScales& s, const TChart& chart) {
  std::string svg;
  // One polyline for each piece leaves the gaps between pieces open; joined, they would be bridged
  // by a straight line.
  for (const auto& piece : chart.Line) {
    if (piece.empty()) continue;
    std::string points;
    for (const auto& [x, y] : piece) {
      if (!points.empty()) points += ' ';
      points += Number(s.Column(x)) + "," + Number(s.Row(y));
    }
    svg += "<polyline fill=\"none\" stroke=\"" + std::string(LineColor) + "\" stroke-width=\"" +
           Number(chart.LineWidth) + "\" points=\"" + points + "\"/>\n";
  }
  return svg;
}

/// A marker's circle: filled, or hollow with a white inside.
std::string Dot(double column, double row, bool hollow, const char* attributes) {
  // The hollow value closes the fill attribute itself and goes on to the stroke's, leaving its
  // last quote to the shared ending: fill="#ffffff" stroke="#1f77b4" stroke-width="1.5". Changing
  // the quotes here or in the return breaks the tag.
  const std::string fill =
      hollow ? std::string("#ffffff\" stroke=\"") + MarkerColor + "\" stroke-width=\"1.5" : std::string(MarkerColor);
  // `attributes` comes straight before cx, so it must be empty or end with a space; the same holds
  // for Triangle.
  return "<circle " + std::string(attributes) + "cx=\"" + Number(column) + "\" cy=\"" + Number(row) + "\" r=\"" +
         Number(MarkerRadius) + "\" fill=\"" + fill + "\"/>\n";
}

/// A triangle at (column, row) pointing up or down, off the axis's edge.
std::string Triangle(double column, double row, bool up, const char* attributes) {
  // Smaller rows are higher up, hence the negative tip for a triangle pointing up: at row 100 its
  // tip is at 95 and its base at 102.5.
  const double tip = up ? -EdgeMarkSize : EdgeMarkSize, base = up ? EdgeMarkSize / 2 : -EdgeMarkSize / 2;
  return "<polygon " + std::string(attributes) + "points=\"" + Number(column) + "," + Number(row + tip) + " " +
         Number(column - EdgeMarkSize) + "," + Number(row + base) + " " + Number(column + EdgeMarkSize) + "," +
         Number(row + base) + "\" fill=\"" + EdgeColor + "\"/>\n";
}

std::string Markers(const TScales& s, const TChart& chart) {
  std::string svg;
  for (const TChartMarker& m : chart.Markers) {
    const double column = s.Column(m.X), low = s.Row(m.Low), high = s.Row(m.High);
    // Measured in pixels after scaling, so the same error may show on one chart and not on
    // another. A NaN end makes the comparison false and draws no bar.
    if (std::fabs(low - high) >= VisibleBar) {
      const std::string bar = "stroke=\"" + std::string(MarkerColor) + "\"";
      svg += Line(column, low, column, high, bar);
      // The caps across the bar's two ends, 6 pixels wide.
      svg += Line(column - 3, low, column + 3, low, bar) + Line(column - 3, high, column + 3, high, bar);
    }
    // Drawn after its bar, so that a hollow marker's white inside covers the bar's middle.
    svg += Dot(column, s.Row(m.Y), m.Hollow, "class=\"marker\" ");
  }
  for (const TChartEdgeMark& m : chart.EdgeMarks) {
    // The mark sits on the frame itself, at the top pointing up or at the bottom pointing down;
    // only its column comes from a value.
    svg += Triangle(s.Column(m.X), m.Top ? ChartTop : ChartBottom, m.Top,
                    m.Top ? "class=\"edge-top\" " : "class=\"edge-bottom\" ");
  }
  return svg;
}

/// The legend's entries: the kinds of mark the chart shows, then the line.
std::vector<std::pair<std::string, std::string>> LegendEntries(const TChart& chart) {
  bool filled = false, hollow = false, top = false, bottom = false;
  // The conditional picks which flag to set, so one pass finds both kinds, and a kind the chart
  // lacks gets no entry.
  for (const TChartMarker& m : chart.Markers) (m.Hollow ? hollow : filled) = true;
  for (const TChartEdgeMark& m : chart.EdgeMarks) (m.Top ? top : bottom) = true;
  std::vector<std::pair<std::string, std::string>> entries;  // {sample, text}, the sample placed at (0, 0)
  // Samples are made by the functions that draw the chart's marks, so the two look alike, but
  // without a class, which leaves the classes to the chart's own marks.
  if (filled) entries.emplace_back(Dot(0, 0, false, ""), chart.MarkersLegend);
  if (hollow) entries.emplace_back(Dot(0, 0, true, ""), chart.HollowLegend);
  if (top) entries.emplace_back(Triangle(0, 0, true, ""), chart.TopLegend);
  if (bottom) entries.emplace_back(Triangle(0, 0, false, ""), chart.BottomLegend);
  const std::string line = "<line x1=\"-12\" y1=\"0\" x2=\"12\" y2=\"0\" stroke=\"" + std::string(LineColor) +
                           "\" stroke-width=\"" + Number(chart.LineWidth) + "\"/>\n";
  // Curve skips empty pieces, so a line made only of those gets no entry.
  const bool curve =
      std::any_of(chart.Line.begin(), chart.Line.end(), [](const auto& piece) { return !piece.empty(); });
  if (curve) entries.emplace_back(line, chart.LineLegend);
  return entries;
}

/// In the plotting box's lower right corner, which a curve rising from a
/// Y axis at 0 leaves free: one row an entry, as wide as its longest text.
std::string Legend(const TChart& chart) {
  const auto entries = LegendEntries(chart);
  if (entries.empty()) return {};
  std::size_t longest = 0;
  // size() counts bytes, so a letter of several UTF-8 bytes counts more than once and makes the
  // box wider than needed, not too narrow.
  for (const auto& entry : entries) longest = std::max(longest, entry.second.size());
  // The fixed 50 pixels are 42 before the text and 8 after it. A longest text of 20 bytes gives 50
  // + 6.6 * 20 = 182; three entries give a height of 3 * 20 + 8 = 68.
  const double right = ChartRight - 12, width = 50 + LegendLetterWidth * double(longest);
  const double height = LegendRow * double(entries.size()) + 8, top = ChartBottom - 12 - height;
  std::string svg = "<rect x=\"" + Number(right - width) + "\" y=\"" + Number(top) + "\" width=\"" + Number(width) +
                    "\" height=\"" + Number(height) + "\" fill=\"#ffffff\" stroke=\"#999999\"/>\n";
  // The middle of the first row, below half of the 8 pixels of padding.
  double row = top + 4 + LegendRow / 2;
  for (const auto& [sample, text] : entries) {
    // The sample is drawn around (0, 0), so the group moves it into place: centred at 22, the
    // line's 12 pixels to each side reach from 10 to 34, clear of the text at 42.
    svg += "<g transform=\"translate(" + Number(right - width + 22) + " " + Number(row) + ")\">" + sample + "</g>\n";
    svg += Text(right - width + 42, row + 4, text, "font-size=\"12\"");
    row += LegendRow;
  }
  return svg;
}

}  // namespace

// Goes through the source once, so the ampersands it adds are not escaped again; "a<b" becomes
// "a&lt;b". Quotes stay as they are, so the result suits text between tags but not an attribute's
// value. UTF-8 bytes pass unchanged.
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

// Later elements paint over earlier ones, so the order of the parts matters: background, titles,
// grid, curve, markers, and last the legend, whose white box hides what lies beneath. One TScales
// serves all the parts, which keeps curve and markers in line with the ticks.
std::string ChartSvg(const TChart& chart) {
  const TScales scales(chart);
  const std::string width = std::to_string(ChartWidth), height = std::to_string(ChartHeight);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width +
         "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height + "\">\n<rect width=\"" + width +
         "\" height=\"" + height + "\" fill=\"#ffffff\"/>\n" +
         Text(ChartWidth / 2.0, 28, chart.Title, "font-size=\"16\" text-anchor=\"middle\"") +
         (chart.Note.empty() ? "" : Text(ChartWidth / 2.0, 44, chart.Note, "font-size=\"12\" text-anchor=\"middle\"")) +
         Axes(scales, chart) + Curve(scales, chart) + Markers(scales, chart) + Legend(chart) + "</svg>\n";
}
