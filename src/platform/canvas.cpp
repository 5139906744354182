// The canvas over a Qt image.
#include "canvas.h"

#include <algorithm>
#include <cstdint>

#include "canvas_image.h"

namespace {

QRgb ToRgb(TColor c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
TColor FromRgb(QRgb c) { return RGB(std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))); }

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
    : image_(std::make_unique<TImage>(TImage{QImage(width, height, QImage::Format_RGB32)})) {
  image_->Picture.fill(ToRgb(background));
}

TCanvas::~TCanvas() = default;

int TCanvas::Width() const { return image_->Picture.width(); }
int TCanvas::Height() const { return image_->Picture.height(); }

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const TEllipseShape shape{std::int64_t(left) + right, std::int64_t(top) + bottom,
                            std::int64_t(right) - left, std::int64_t(bottom) - top};
  const int x0 = std::max(left, 0), x1 = std::min(right, Width());
  const int y0 = std::max(top, 0), y1 = std::min(bottom, Height());
  QImage& picture = image_->Picture;
  const QRgb pen = ToRgb(Pen.Color), brush = ToRgb(Brush.Color);
  for (int y = y0; y < y1; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = x0; x < x1; ++x) {
      if (shape.Contains(x, y)) line[x] = shape.OnOutline(x, y) ? pen : brush;
    }
  }
  Changed();
}

void TCanvas::FillRect(int left, int top, int right, int bottom) {
  const int x0 = std::max(left, 0), x1 = std::min(right, Width());
  const int y0 = std::max(top, 0), y1 = std::min(bottom, Height());
  QImage& picture = image_->Picture;
  const QRgb brush = ToRgb(Brush.Color);
  for (int y = y0; y < y1; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    std::fill(line + x0, line + std::max(x0, x1), brush);
  }
  Changed();
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  QImage& picture = image_->Picture;
  if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) return;
  reinterpret_cast<QRgb*>(picture.scanLine(y))[x] = ToRgb(color);
  Changed();
}

TColor TCanvas::GetPixel(int x, int y) const {
  const QImage& picture = image_->Picture;
  if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) return clBlack;
  return FromRgb(picture.pixel(x, y));
}

bool TCanvas::SaveToFile(const std::string& path) const {
  return image_->Picture.save(QString::fromStdString(path), "PNG");
}
