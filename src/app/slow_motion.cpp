// The reveal: how many pixels are due by the clock, then the mark.
#include "slow_motion.h"

#include <algorithm>
#include <cmath>

namespace {

/// The mark: a cross of this many pixels each side of the electron.
constexpr int MarkArm = 3;

bool Inside(const TCanvas& canvas, TPixelPos p) {
  return p.Column >= 0 && p.Row >= 0 && p.Column < canvas.Width() && p.Row < canvas.Height();
}

}  // namespace

// One flag per pixel, all false at first; both sides are widened before multiplying so the product
// isn't computed in int.
TRevealOrder::TRevealOrder(int width, int height)
    : width_(width), height_(height), seen_(std::size_t(width) * std::size_t(height)) {}

void TRevealOrder::Add(TPixelPos p) {
  if (p.Column < 0 || p.Row < 0 || p.Column >= width_ || p.Row >= height_) return;
  // Row by row: with width 449, column 3 of row 2 has index 2 * 449 + 3 = 901.
  const std::size_t i = std::size_t(p.Row) * std::size_t(width_) + std::size_t(p.Column);
  if (seen_[i]) return;
  seen_[i] = true;
  pixels_.push_back(p);
}

void TSlowMotion::Reveal(TPaintBox& box, std::vector<TPixelPos> pixels, TColor color, TColor markColor) {
  // Must come before box_ changes, because Stop takes the old mark off the box it was drawn on.
  Stop();
  box_ = &box;
  pixels_ = std::move(pixels);
  shown_ = 0;
  color_ = color;
  markColor_ = markColor;
  // Proportionally longer for more pixels, up to the longest.
  rate_ = std::max(SlowMotionPixelsPerSecond, double(pixels_.size()) / double(SlowMotionLongest.count()));
  started_ = std::chrono::steady_clock::now();
  timer_.Start(SlowMotionTickMs, [this] { Tick(); });
}

void TSlowMotion::Stop() {
  // This also covers a call before the first Reveal, when box_ is still null.
  if (!timer_.Running()) return;
  timer_.Stop();
  RemoveMark(box_->Canvas());
}

void TSlowMotion::Tick() {
  TCanvas& canvas = box_->Canvas();
  // The mark goes before new pixels are drawn; restoring its saved colours afterwards could wipe
  // out path pixels just painted.
  RemoveMark(canvas);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started_;
  // Counted from the clock, not from ticks, so a late tick catches up. At 66 pixels per second,
  // 0.03 s gives 1.98, rounded up to 2.
  const auto due = std::min(pixels_.size(), std::size_t(std::ceil(elapsed.count() * rate_)));
  for (; shown_ < due; ++shown_) canvas.Pixels(pixels_[shown_].Column, pixels_[shown_].Row) = color_;
  if (shown_ == pixels_.size()) {
    timer_.Stop();
    return;
  }
  if (shown_ > 0) PutMark(canvas, pixels_[shown_ - 1]);
}

void TSlowMotion::PutMark(TCanvas& canvas, TPixelPos at) {
  std::vector<TPixelPos> cross{at};
  for (int d = 1; d <= MarkArm; ++d)
    cross.insert(cross.end(),
                 {{at.Column + d, at.Row}, {at.Column - d, at.Row}, {at.Column, at.Row + d}, {at.Column, at.Row - d}});
  for (const TPixelPos p : cross) {
    if (!Inside(canvas, p)) continue;
    // The colour is saved before it is painted over, and the cross holds no pixel twice, so the
    // mark's own colour is never saved.
    under_.push_back({p, canvas.GetPixel(p.Column, p.Row)});
    canvas.Pixels(p.Column, p.Row) = markColor_;
  }
}

void TSlowMotion::RemoveMark(TCanvas& canvas) {
  for (const TUnder& u : under_) canvas.Pixels(u.At.Column, u.At.Row) = u.Color;
  // Emptying the list makes a second call do nothing.
  under_.clear();
}
