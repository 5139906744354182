// The capacitor's cross-section and the electron's path on a canvas: the
// electrodes as two circles, each position as one red pixel.
#pragma once

#include "canvas.h"

/// Pixels per normalised unit: the anode radius is 200 pixels.
inline constexpr int Scale = 200;
/// The capacitor's axis, in pixels; a fixed value, not derived from Scale.
inline constexpr int Centre = 200;
/// The colour of a path pixel: pure red.
inline constexpr TColor PathColor = clRed;
/// The drawing area the path is plotted on, in pixels.
inline constexpr int DrawingAreaWidth = 449, DrawingAreaHeight = 425;
/// The colour of the drawing area, the window's; also its brush's, since the
/// area writes its colour into the brush whenever it paints.
inline constexpr TColor DrawingAreaColor = clBtnFace;

/// The drawing area as a Start finds it in a window just opened.
TCanvas NewDrawingArea();

struct TPixelPos {
  int Column = 0;
  int Row = 0;
  friend bool operator==(const TPixelPos&, const TPixelPos&) = default;
};

/// The pixel of a position: column = Scale X + 200, row = 200 - Scale Y, in
/// extended precision, rounded to the nearest integer with halves to even.
TPixelPos MapToPixel(double X, double Y);

/// The rectangle an electrode's ellipse is inscribed in, right and bottom
/// edges excluded, in pixels.
struct TEllipseBox {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

/// The anode's box, (0, 0)-(400, 400).
TEllipseBox AnodeBox();
/// The cathode's box, of radius Scale / ratio about the centre: (160, 160)-(240, 240).
TEllipseBox CathodeBox(double ratio);

/// The anode, then the cathode of radius Scale / ratio, with the canvas's pen
/// and brush as they stand.
void DrawElectrodes(TCanvas& canvas, double ratio);

/// One path pixel at the position's pixel, which it returns.
TPixelPos PlotPoint(TCanvas& canvas, double X, double Y);
/// The same in `color`: the window's under a dark or high-contrast scheme.
TPixelPos PlotPoint(TCanvas& canvas, double X, double Y, TColor color);
