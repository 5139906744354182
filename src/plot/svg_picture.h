// The drawing area as an SVG picture for slides: the same place and scale as
// the PNG, the electrodes as circles, each path as a polyline; a sweep's
// paths coloured by their value, with a colour bar; under the area, bands
// for the colour bar and the caption (svg_caption.h).
#pragma once

#include <string>

#include "colors.h"
#include "svg_path.h"

/// "#rrggbb".
std::string SvgColor(TColor color);
void AppendSvgColor(std::string& out, TColor color);

/// The band of a sweep's colour bar, in pixels.
inline constexpr int ColourBarBandHeight = 54;

/// The document's start, as wide as the drawing area and `bandHeight` taller,
/// its background and the two electrodes as circles (black outline, the
/// area's fill) where the PNG draws them.
std::string DrawingAreaSvgStart(double ratio, int bandHeight);

/// One path drawn in `color`, `lineWidth` pixels wide, as its polylines;
/// nothing for an empty path.
std::string SvgPolyline(const TSvgPath& path, TColor color, double lineWidth = 1);
/// The same in parts, for a path written as it comes: the group's start,
/// each polyline appended to `out` (of `points`, TSvgPath::Points, or
/// polyline `i` of `path`), and the group's end.
std::string SvgPolylineStart(TColor color, double lineWidth);
void AppendSvgPolylinePiece(std::string& out, const std::string& points);
void AppendSvgPolylinePiece(std::string& out, const TSvgPath& path, std::size_t i);
std::string SvgPolylineEnd();

/// The starts of groups `lineWidth` pixels wide, as SvgPolylineStart gives
/// them, laid out once for a sweep's many paths of one width.
class TSvgPolylineStarts {
 public:
  explicit TSvgPolylineStarts(double lineWidth);
  void Append(std::string& out, TColor color) const;

 private:
  std::string afterColour_;
};

/// The colour map as a bar across the band from `top` down: `from`'s colour
/// at its left end (Viridis(0)) and `to`'s at its right (Viridis(1)), the
/// gradient's stops where Viridis has them, round ticks of the quantity
/// under it (texts of class "bar-tick") and `label`, the quantity with its
/// unit, left of it.
std::string SvgColourBar(int top, const std::string& label, double from, double to);

/// The document's end.
std::string SvgEnd();
