// Slow motion: a computed run's path revealed pixel by pixel on the event
// loop's timer, so that a class can watch the electron move; the window
// stays usable meanwhile, and the final picture is the one drawn at once.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "paint_box.h"
#include "plot.h"
#include "timer.h"

/// The rate a path is revealed at, in pixels per second: the default run's
/// 332 pixels in about five seconds.
inline constexpr double SlowMotionPixelsPerSecond = 66;
/// The longest a reveal takes; a longer path skips ahead evenly.
inline constexpr std::chrono::seconds SlowMotionLongest{20};
/// How often the revealed part grows, in milliseconds.
inline constexpr int SlowMotionTickMs = 30;

/// The path's pixels inside the drawing area, each once, in the order the
/// run first reached them: drawn in that order they make the run's picture.
class TRevealOrder {
 public:
  TRevealOrder(int width, int height);
  void Add(TPixelPos pixel);
  const std::vector<TPixelPos>& Pixels() const { return pixels_; }

 private:
  int width_, height_;
  std::vector<bool> seen_;
  std::vector<TPixelPos> pixels_;
};

class TSlowMotion {
 public:
  /// Starts revealing `pixels` in `color` on the box's picture, the
  /// electron's place marked in `markColor`; a reveal under way ends first.
  void Reveal(TPaintBox& box, std::vector<TPixelPos> pixels, TColor color, TColor markColor);
  /// Ends a reveal where it stands, the mark removed.
  void Stop();
  bool Running() const { return timer_.Running(); }

 private:
  void Tick();
  void PutMark(TCanvas& canvas, TPixelPos at);
  void RemoveMark(TCanvas& canvas);

  TTimer timer_;
  TPaintBox* box_ = nullptr;
  std::vector<TPixelPos> pixels_;
  std::size_t shown_ = 0;
  double rate_ = SlowMotionPixelsPerSecond;
  TColor color_ = PathColor, markColor_ = clBlack;
  std::chrono::steady_clock::time_point started_;
  struct TUnder {
    TPixelPos At;
    TColor Color;
  };
  std::vector<TUnder> under_;  ///< the pixels the mark covers
};
