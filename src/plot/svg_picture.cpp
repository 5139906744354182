// The SVG elements of the drawing area.
#include "svg_picture.h"

#include <charconv>
#include <string_view>

#include "axis.h"
#include "chart_svg.h"
#include "hex_text.h"
#include "plot.h"
#include "viridis.h"

namespace {

/// The colour bar across its band: the quantity's label on the left, the
/// bar right of it, round ticks under the bar, in pixels from the band's
/// top; the bar ends far enough from the picture's edge that a label
/// centred on its last tick stays inside.
constexpr int BarLeft = 104, BarRight = 416, BarTop = 10, BarHeight = 14, TickLength = 5, TickBaseline = 44;
constexpr int BarLabelX = 8, BarLabelBaseline = 22;
/// About this many ticks: they stay apart along the bar.
constexpr int BarTicks = 4;
constexpr const char* BandFont = "font-family=\"sans-serif\" font-size=\"14\"";
/// Around a polyline's points.
constexpr std::string_view PolylineOpen = "<polyline points=\"", PolylineClose = "\"/>\n";

std::string Number(double value) {
  std::string text;
  AppendCoordinate(text, value);
  return text;
}

/// The circle whose one-pixel outline covers the pixels the canvas's ellipse
/// in `box` covers: through the centres of its edge pixels.
std::string Circle(const TEllipseBox& box) {
  const double centreX = (box.Left + box.Right) / 2.0, centreY = (box.Top + box.Bottom) / 2.0;
  const double radius = (box.Right - box.Left - 1) / 2.0;
  return "<circle cx=\"" + Number(centreX) + "\" cy=\"" + Number(centreY) + "\" r=\"" + Number(radius) + "\"/>\n";
}

/// A gradient stop's place exactly: "0.125", not rounded to a tenth, so the
/// bar's colours are where Viridis puts them.
std::string Offset(double place) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, place).ptr);
}

/// A tick under the bar at `place`, 0 at its left end to 1 at its right.
std::string BarTick(int top, double place, const std::string& label) {
  const double x = BarLeft + place * (BarRight - BarLeft);
  const int bottom = top + BarTop + BarHeight;
  return "<line x1=\"" + Number(x) + "\" y1=\"" + std::to_string(bottom) + "\" x2=\"" + Number(x) + "\" y2=\"" +
         std::to_string(bottom + TickLength) + "\" stroke=\"#000000\"/>\n<text class=\"bar-tick\" x=\"" + Number(x) +
         "\" y=\"" + std::to_string(top + TickBaseline) + "\" " + BandFont + " text-anchor=\"middle\">" + label +
         "</text>\n";
}

/// The round ticks of [from, to] that lie on the bar; a sweep of one value,
/// whose paths all take the bar's first colour, has that value at its left end.
std::string BarTicksSvg(int top, double from, double to) {
  if (from == to) return BarTick(top, 0, Offset(from));
  const TAxis axis = RoundAxis(from, to, BarTicks);
  const std::vector<double> ticks = Ticks(axis);
  const std::vector<std::string> labels = TickLabels(axis);
  std::string svg;
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    const double place = (ticks[i] - from) / (to - from);
    if (place >= -1e-9 && place <= 1 + 1e-9) svg += BarTick(top, place, labels[i]);
  }
  return svg;
}

}  // namespace

std::string SvgColor(TColor color) {
  std::string text;
  AppendSvgColor(text, color);
  return text;
}

void AppendSvgColor(std::string& out, TColor color) {
  out += '#';
  for (const std::uint8_t channel : {GetRValue(color), GetGValue(color), GetBValue(color)}) AppendHex(out, channel, 2);
}

std::string DrawingAreaSvgStart(double ratio, int bandHeight) {
  const std::string width = std::to_string(DrawingAreaWidth), height = std::to_string(DrawingAreaHeight + bandHeight);
  const std::string fill = SvgColor(DrawingAreaColor);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width +
         "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height + "\">\n<rect width=\"" + width +
         "\" height=\"" + height + "\" fill=\"" + fill + "\"/>\n<g fill=\"" + fill + "\" stroke=\"" +
         SvgColor(clBlack) + "\" stroke-width=\"1\">\n" + Circle(AnodeBox()) + Circle(CathodeBox(ratio)) + "</g>\n";
}

std::string SvgPolyline(const TSvgPath& path, TColor color, double lineWidth) {
  if (path.Empty()) return {};
  std::string group = SvgPolylineStart(color, lineWidth);
  for (std::size_t i = 0; i < path.Pieces(); ++i) AppendSvgPolylinePiece(group, path, i);
  return group + SvgPolylineEnd();
}

std::string SvgPolylineStart(TColor color, double lineWidth) {
  std::string start;
  TSvgPolylineStarts(lineWidth).Append(start, color);
  return start;
}

TSvgPolylineStarts::TSvgPolylineStarts(double lineWidth)
    : afterColour_("\" stroke-width=\"" + Offset(lineWidth) +
                   "\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n") {}

void TSvgPolylineStarts::Append(std::string& out, TColor color) const {
  out += "<g fill=\"none\" stroke=\"";
  AppendSvgColor(out, color);
  out += afterColour_;
}

void AppendSvgPolylinePiece(std::string& out, const std::string& points) {
  out.append(PolylineOpen).append(points).append(PolylineClose);
}

void AppendSvgPolylinePiece(std::string& out, const TSvgPath& path, std::size_t i) {
  out += PolylineOpen;
  path.AppendPoints(out, i);
  out += PolylineClose;
}

std::string SvgPolylineEnd() { return "</g>\n"; }

std::string SvgColourBar(int top, const std::string& label, double from, double to) {
  std::string bar = "<defs><linearGradient id=\"colour-map\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\">\n";
  for (std::size_t i = 0; i < ViridisStops.size(); ++i) {
    bar += "<stop offset=\"" + Offset(double(i) / double(ViridisStops.size() - 1)) + "\" stop-color=\"" +
           SvgColor(ViridisStops[i]) + "\"/>\n";
  }
  bar += "</linearGradient></defs>\n<rect class=\"colour-bar\" x=\"" + std::to_string(BarLeft) + "\" y=\"" +
         std::to_string(top + BarTop) + "\" width=\"" + std::to_string(BarRight - BarLeft) + "\" height=\"" +
         std::to_string(BarHeight) + "\" fill=\"url(#colour-map)\"/>\n";
  bar += "<text x=\"" + std::to_string(BarLabelX) + "\" y=\"" + std::to_string(top + BarLabelBaseline) + "\" " +
         BandFont + ">" + SvgText(label) + "</text>\n";
  return bar + BarTicksSvg(top, from, to);
}

std::string SvgEnd() { return "</svg>\n"; }
