// The distinct pixels a path covers on the drawing area, one bit each.
#pragma once

#include <cstdint>
#include <vector>

#include "plot.h"

class TPixelSet {
 public:
  TPixelSet(int width, int height) : width_(width), height_(height), seen_(std::size_t(width) * height) {}

  /// Adds a pixel; one outside the area is not shown and not counted.
  void Add(TPixelPos pixel);
  std::int64_t Count() const { return count_; }

 private:
  int width_, height_;
  std::vector<bool> seen_;
  std::int64_t count_ = 0;
};
