// Counting distinct pixels on a bitmap of the drawing area.
#include "pixel_set.h"

void TPixelSet::Add(TPixelPos pixel) {
  if (pixel.Column < 0 || pixel.Row < 0 || pixel.Column >= width_ || pixel.Row >= height_) return;
  auto bit = seen_[std::size_t(pixel.Row) * width_ + pixel.Column];
  if (bit) return;
  bit = true;
  ++count_;
}
