// Path pixels as bits, drawn on the area at the end.
#include "path_pixels.h"

#include "plot.h"

namespace {
constexpr int AreaPixels = DrawingAreaWidth * DrawingAreaHeight;
}

TPathPixels::TPathPixels() : bits_((AreaPixels + 63) / 64) {}

void TPathPixels::operator()(double X, double Y) {
  const TPixelPos pixel = MapToPixel(X, Y);
  // Off the area PlotPoint paints nothing either.
  if (pixel.Column < 0 || pixel.Column >= DrawingAreaWidth || pixel.Row < 0 || pixel.Row >= DrawingAreaHeight) return;
  const int at = pixel.Row * DrawingAreaWidth + pixel.Column;
  bits_[std::size_t(at / 64)] |= std::uint64_t(1) << (at % 64);
}

void TPathPixels::DrawOn(TCanvas& area) const {
  for (std::size_t word = 0; word < bits_.size(); ++word) {
    for (std::uint64_t bits = bits_[word]; bits != 0; bits &= bits - 1) {
      const int at = int(word * 64) + __builtin_ctzll(bits);
      area.SetPixel(at % DrawingAreaWidth, at / DrawingAreaWidth, PathColor);
    }
  }
}
