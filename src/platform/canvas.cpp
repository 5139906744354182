// The canvas over a buffer of 32-bit pixels.
#include "canvas.h"

#include <algorithm>

namespace {

/// A colour value 0x00BBGGRR as the pixel 0x00RRGGBB.
std::uint32_t ToPixel(TColor c) {
  return std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}
TColor FromPixel(std::uint32_t p) { return RGB(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)); }

/// The ellipse inscribed in a rectangle, in integers: a pixel belongs to it
/// when its centre lies inside or on the ellipse. With doubled coordinates,
/// pixel x has centre 2x + 1 and the ellipse has centre left + right.
struct TEllipseShape {
  static constexpr std::int64_t ExactSize = 1 << 15;
  std::int64_t CentreX2, CentreY2, Width, Height;

  bool Contains(int x, int y) const {
    const std::int64_t dx = 2 * std::int64_t(x) + 1 - CentreX2;
    const std::int64_t dy = 2 * std::int64_t(y) + 1 - CentreY2;
    // (dx / Width)^2 + (dy / Height)^2 <= 1, exactly in integers while the
    // products fit; a giant ellipse is drawn to floating-point accuracy.
    if (Width <= ExactSize && Height <= ExactSize) {
      return dx * dx * Height * Height + dy * dy * Width * Width <= Width * Width * Height * Height;
    }
    const long double fx = static_cast<long double>(dx) / Width;
    const long double fy = static_cast<long double>(dy) / Height;
    return fx * fx + fy * fy <= 1;
  }
  /// On the outline: inside, with a side neighbour outside.
  bool OnOutline(int x, int y) const {
    return !Contains(x - 1, y) || !Contains(x + 1, y) || !Contains(x, y - 1) || !Contains(x, y + 1);
  }
};

}  // namespace

TCanvas::TCanvas(int width, int height, TColor background)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      bits_(std::size_t(width_) * std::size_t(height_), ToPixel(background)) {}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const TEllipseShape shape{std::int64_t(left) + right, std::int64_t(top) + bottom,
                            std::int64_t(right) - left, std::int64_t(bottom) - top};
  const int x0 = std::max(left, 0), x1 = std::min(right, Width());
  const int y0 = std::max(top, 0), y1 = std::min(bottom, Height());
  const std::uint32_t pen = ToPixel(Pen.Color), brush = ToPixel(Brush.Color);
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* line = Line(y);
    for (int x = x0; x < x1; ++x) {
      if (shape.Contains(x, y)) line[x] = shape.OnOutline(x, y) ? pen : brush;
    }
  }
  Changed();
}

void TCanvas::FillRect(int left, int top, int right, int bottom) {
  const int x0 = std::max(left, 0), x1 = std::min(right, Width());
  const int y0 = std::max(top, 0), y1 = std::min(bottom, Height());
  const std::uint32_t brush = ToPixel(Brush.Color);
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* line = Line(y);
    std::fill(line + x0, line + std::max(x0, x1), brush);
  }
  Changed();
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Line(y)[x] = ToPixel(color);
  Changed();
}

TColor TCanvas::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return clBlack;
  return FromPixel(bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]);
}

int CountPixels(const TCanvas& canvas, TColor color) {
  int count = 0;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) count += canvas.GetPixel(x, y) == color;
  return count;
}
