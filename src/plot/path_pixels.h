// The path pixels a thread's runs plot, kept apart from the drawing area
// until they are drawn on it: one bit a pixel of the area, so each thread of
// a sweep that makes a picture has only the path to hold, not a canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

class TPathPixels {
 public:
  TPathPixels();
  /// Marks the pixel PlotPoint would paint for the position.
  void operator()(double X, double Y);
  /// Paints every marked pixel in PathColor: the picture PlotPoint gives
  /// for the same positions, whatever their order.
  void DrawOn(TCanvas& area) const;

 private:
  std::vector<std::uint64_t> bits_;
};
