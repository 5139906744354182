// The SVG elements of the drawing area.
#include "svg_picture.h"

#include "plot.h"
#include "viridis.h"

namespace {

/// The colour bar: a strip in the margin right of the anode, the labels
/// right-aligned above and below it, where no path can reach.
constexpr int BarLeft = 428, BarWidth = 10, BarTop = 34, BarBottom = 384;
constexpr int LabelRight = DrawingAreaWidth - 3;
constexpr const char* LabelFont = "font-family=\"sans-serif\" font-size=\"11\"";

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

std::string Label(int y, const std::string& text) {
  return "<text x=\"" + std::to_string(LabelRight) + "\" y=\"" + std::to_string(y) + "\" " + LabelFont +
         " text-anchor=\"end\">" + text + "</text>\n";
}

}  // namespace

std::string SvgColor(TColor color) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string text = "#";
  for (const std::uint8_t channel : {GetRValue(color), GetGValue(color), GetBValue(color)}) {
    text += Hex[channel >> 4];
    text += Hex[channel & 15];
  }
  return text;
}

std::string DrawingAreaSvgStart(double ratio) {
  const std::string width = std::to_string(DrawingAreaWidth), height = std::to_string(DrawingAreaHeight);
  const std::string fill = SvgColor(DrawingAreaColor);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width +
         "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height + "\">\n<rect width=\"" + width +
         "\" height=\"" + height + "\" fill=\"" + fill + "\"/>\n<g fill=\"" + fill + "\" stroke=\"" +
         SvgColor(clBlack) + "\" stroke-width=\"1\">\n" + Circle(AnodeBox()) + Circle(CathodeBox(ratio)) + "</g>\n";
}

std::string SvgPolyline(const TSvgPath& path, TColor color) {
  if (path.Empty()) return {};
  std::string group = "<g fill=\"none\" stroke=\"" + SvgColor(color) +
                      "\" stroke-width=\"1\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
  for (std::size_t i = 0; i < path.Pieces(); ++i) group += "<polyline points=\"" + path.Points(i) + "\"/>\n";
  return group + "</g>\n";
}

std::string SvgColourBar(const std::string& name, const std::string& from, const std::string& to) {
  std::string bar = "<defs><linearGradient id=\"colour-map\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">\n";
  for (std::size_t i = 0; i < ViridisStops.size(); ++i) {
    bar += "<stop offset=\"" + Number(double(i) / double(ViridisStops.size() - 1)) + "\" stop-color=\"" +
           SvgColor(ViridisStops[i]) + "\"/>\n";
  }
  bar += "</linearGradient></defs>\n<rect x=\"" + std::to_string(BarLeft) + "\" y=\"" + std::to_string(BarTop) +
         "\" width=\"" + std::to_string(BarWidth) + "\" height=\"" + std::to_string(BarBottom - BarTop) +
         "\" fill=\"url(#colour-map)\"/>\n";
  return bar + Label(BarTop - 16, name) + Label(BarTop - 3, to) + Label(BarBottom + 12, from);
}

std::string SvgEnd() { return "</svg>\n"; }
