// A drawing surface with a pen and a brush: an ellipse and single pixels.
//
// The canvas owns its picture; a window copies it to the screen when it
// paints, the command-line tool saves it as PNG.
#pragma once

#include <functional>
#include <memory>
#include <string>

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
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;
  TBrush Brush;
  /// Called after each drawing operation, so a window can show the change.
  std::function<void()> OnChange;

  int Width() const;
  int Height() const;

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

  /// Writes the picture as a PNG file; false when it cannot be written.
  bool SaveToFile(const std::string& path) const;

  struct TImage;
  TImage& Image() { return *image_; }
  const TImage& Image() const { return *image_; }

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  std::unique_ptr<TImage> image_;
};
