// The drawing area as an SVG picture for slides: the same place and scale as
// the PNG, the electrodes as circles, each path as a polyline; a sweep's
// paths coloured by their value, with a colour bar.
#pragma once

#include <string>

#include "colors.h"
#include "svg_path.h"

/// "#rrggbb".
std::string SvgColor(TColor color);

/// The document's start, sized as the drawing area, its background and the
/// two electrodes as circles (black outline, the area's fill) where the PNG
/// draws them.
std::string DrawingAreaSvgStart(double ratio);

/// One path drawn in `color`, a pixel wide, as its polylines; nothing for an empty path.
std::string SvgPolyline(const TSvgPath& path, TColor color);

/// The colour map's bar in the area's right margin, `from` at its foot and
/// `to` at its top, labelled with their texts and the quantity's name.
std::string SvgColourBar(const std::string& name, const std::string& from, const std::string& to);

/// The document's end.
std::string SvgEnd();
