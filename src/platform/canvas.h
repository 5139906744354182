// A drawing surface with a pen and a brush: an ellipse and single pixels.
//
// The canvas owns its picture, a plain buffer of 32-bit pixels; a window
// copies it to the screen when it paints, the command-line tool saves it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "colors.h"

struct TPen {
  TColor Color = clBlack;  ///< solid, one pixel wide
};

struct TBrush {
  TColor Color = clWhite;  ///< solid
};

class TCanvas {
 public:
  /// One pixel, read or written as `canvas.Pixels(x, y) = clRed`.
  class TPixel {
   public:
    TPixel(TCanvas& canvas, int x, int y) : canvas_(canvas), x_(x), y_(y) {}
    TPixel& operator=(TColor color) {
      canvas_.SetPixel(x_, y_, color);
      return *this;
    }
    operator TColor() const { return canvas_.GetPixel(x_, y_); }

   private:
    TCanvas& canvas_;
    int x_, y_;
  };

  /// A picture of `width` x `height` pixels, all of colour `background`.
  TCanvas(int width, int height, TColor background);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  TCanvas(TCanvas&&) = default;
  TCanvas& operator=(TCanvas&&) = default;

  TPen Pen;
  TBrush Brush;
  /// Called after each drawing operation, so a window can show the change.
  std::function<void()> OnChange;

  int Width() const { return width_; }
  int Height() const { return height_; }

  /// The ellipse inscribed in the rectangle (left, top)-(right, bottom),
  /// outlined with the pen and filled with the brush; the right and bottom
  /// edges of the rectangle are not painted.
  void Ellipse(int left, int top, int right, int bottom);
  /// Fills the rectangle, right and bottom edges excluded, with the brush.
  void FillRect(int left, int top, int right, int bottom);

  TPixel Pixels(int x, int y) { return {*this, x, y}; }
  /// Writes one pixel; outside the picture nothing happens.
  void SetPixel(int x, int y, TColor color);
  /// The colour of a pixel; outside the picture, clBlack.
  TColor GetPixel(int x, int y) const;

  /// The picture, rows top to bottom with no padding, each pixel 0x00RRGGBB.
  /// That is the memory layout of a 32-bit RGB image in Qt and of a 32-bit
  /// Windows DIB section, so a window shows it without converting a pixel.
  const std::uint32_t* Bits() const { return bits_.data(); }

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  std::uint32_t* Line(int y) { return bits_.data() + std::size_t(y) * std::size_t(width_); }

  int width_, height_;
  std::vector<std::uint32_t> bits_;
};

/// How many pixels of the picture have `color`: a path's pixels as the tool
/// reports them and the tests count them.
int CountPixels(const TCanvas& canvas, TColor color);
