// Drawing the electrodes and the path.
#include "plot.h"

#include <cmath>

#include "extended.h"

namespace {

/// Nearest integer, halves to even (the unit's default rounding mode).
/// lrint is a library call ending in a wait for the unit, once per plotted
/// pixel; rint is one instruction and, within an int's range, gives the same
/// integer. Beyond that range, and for a NaN, the pixel is lrint's, which
/// this shortcut leaves unchanged.
int RoundToPixel(Extended value) {
  const Extended rounded = std::rint(value);
  if (std::fabs(rounded) < 2147483648.0L) return static_cast<int>(static_cast<double>(rounded));
  return static_cast<int>(std::lrint(value));
}

}  // namespace

TCanvas NewDrawingArea() {
  TCanvas area(DrawingAreaWidth, DrawingAreaHeight, DrawingAreaColor);
  area.Brush.Color = DrawingAreaColor;
  return area;
}

TPixelPos MapToPixel(double X, double Y) {
  TPixelPos pixel;
  pixel.Row = RoundToPixel(Centre - static_cast<Extended>(Scale) * Y);
  pixel.Column = RoundToPixel(static_cast<Extended>(Scale) * X + Centre);
  return pixel;
}

TEllipseBox AnodeBox() { return {Centre - Scale, Centre - Scale, Scale + Centre, Scale + Centre}; }

TEllipseBox CathodeBox(double ratio) {
  const Extended c = Scale / static_cast<Extended>(ratio);
  const int near = RoundToPixel(Centre - c), far = RoundToPixel(c + Centre);
  return {near, near, far, far};
}

void DrawElectrodes(TCanvas& canvas, double ratio) {
  for (const TEllipseBox& box : {AnodeBox(), CathodeBox(ratio)}) {
    canvas.Ellipse(box.Left, box.Top, box.Right, box.Bottom);
  }
}

TPixelPos PlotPoint(TCanvas& canvas, double X, double Y) { return PlotPoint(canvas, X, Y, PathColor); }

TPixelPos PlotPoint(TCanvas& canvas, double X, double Y, TColor color) {
  const TPixelPos pixel = MapToPixel(X, Y);
  canvas.Pixels(pixel.Column, pixel.Row) = color;
  return pixel;
}
