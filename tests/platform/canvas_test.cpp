// The canvas's ellipse and pixels, on a white fixture so that what the
// ellipse paints stands out from what it leaves alone.
#include "canvas.h"

#include <gtest/gtest.h>


namespace {

// Draws on a white canvas of 449 by 425 pixels, made afresh for each test, and reads the result
// back through GetPixel, CountPixels or the raw Bits. The tests pin down which edges of a
// rectangle are painted, how shapes and single pixels are clipped at the picture's border, and how
// a colour value maps to the stored pixel.
constexpr TColor Fill = clBtnFace;

class CanvasTest : public testing::Test {
 protected:
  CanvasTest() : canvas(449, 425, clWhite) { canvas.Brush.Color = Fill; }

  // Scans the full width, so paint outside the ellipse would be counted too.
  int CountInRow(int row, TColor colour) const {
    int count = 0;
    for (int x = 0; x < canvas.Width(); ++x) count += canvas.GetPixel(x, row) == colour;
    return count;
  }

  TCanvas canvas;
};

// The rectangle 0 to 400 covers pixels 0 to 399. Row 200 therefore meets the black outline just
// twice, at 0 and 399.
TEST_F(CanvasTest, EllipseOutlinesWithThePenAndFillsWithTheBrush) {
  canvas.Ellipse(0, 0, 400, 400);
  const struct {
    int X, Y;
    TColor Colour;
  } pixels[] = {
      {0, 199, clBlack},   {0, 200, clBlack},    {399, 200, clBlack}, {200, 0, clBlack},
      {199, 0, clBlack},   {200, 399, clBlack},  {1, 200, Fill},      {200, 200, Fill},
      {398, 200, Fill},    {200, 398, Fill},     {0, 0, clWhite},     {399, 399, clWhite},
      {400, 200, clWhite},  // the right edge of the rectangle is not painted
      {200, 400, clWhite},  // nor the bottom edge
  };
  for (const auto& p : pixels) EXPECT_EQ(p.Colour, canvas.GetPixel(p.X, p.Y)) << p.X << ", " << p.Y;
  EXPECT_EQ(2, CountInRow(200, clBlack)) << "the outline is one pixel wide";
}

TEST_F(CanvasTest, CountPixelsCountsEachPixelOfTheColourOnce) {
  EXPECT_EQ(449 * 425, CountPixels(canvas, clWhite));
  EXPECT_EQ(0, CountPixels(canvas, clRed));
  canvas.Pixels(0, 0) = clRed;
  canvas.Pixels(448, 424) = clRed;
  canvas.Pixels(448, 424) = clRed;  // the same pixel again
  canvas.Pixels(449, 0) = clRed;    // outside the picture
  EXPECT_EQ(2, CountPixels(canvas, clRed));
  // Right and bottom are excluded here as well: (20 - 10) * (15 - 10) = 50 pixels, which with the
  // two red ones makes the 52 missing from white below.
  canvas.FillRect(10, 10, 20, 15);
  EXPECT_EQ(50, CountPixels(canvas, Fill));
  EXPECT_EQ(449 * 425 - 52, CountPixels(canvas, clWhite));
}

TEST_F(CanvasTest, EllipseIsSymmetricInItsRectangle) {
  canvas.Ellipse(160, 160, 240, 240);
  for (int y = 150; y < 250; ++y) {
    for (int x = 150; x < 250; ++x) {
      // The ellipse covers 160 to 239, so its mirror axis is 199.5 and x pairs with 399 - x.
      // Swapping x and y must also change nothing, because the rectangle is a square on the
      // diagonal.
      ASSERT_EQ(canvas.GetPixel(x, y), canvas.GetPixel(399 - x, y)) << x << ", " << y;
      ASSERT_EQ(canvas.GetPixel(x, y), canvas.GetPixel(y, x)) << x << ", " << y;
    }
  }
  EXPECT_EQ(clBlack, canvas.GetPixel(160, 200));
  EXPECT_EQ(clBlack, canvas.GetPixel(239, 200));
  EXPECT_EQ(clWhite, canvas.GetPixel(240, 200));
}

TEST_F(CanvasTest, TinyAndClippedEllipses) {
  // An empty rectangle paints nothing, and one of a single pixel is all outline.
  canvas.Ellipse(5, 5, 5, 5);
  EXPECT_EQ(clWhite, canvas.GetPixel(5, 5));
  canvas.Ellipse(10, 10, 11, 11);
  EXPECT_EQ(clBlack, canvas.GetPixel(10, 10));
  EXPECT_EQ(clWhite, canvas.GetPixel(11, 10));
  canvas.Ellipse(-100, -100, 100, 100);  // mostly off the picture
  EXPECT_EQ(clBlack, canvas.GetPixel(0, 99));
  // The radii are 100000, whose squares do not fit in 32 bits. The topmost point lies at x = 0, y
  // = 200.
  canvas.Ellipse(-100000, 200, 100000, 200200);  // drawn only where it meets the picture
  EXPECT_EQ(clWhite, canvas.GetPixel(0, 199));
  EXPECT_EQ(clBlack, canvas.GetPixel(0, 200));
  EXPECT_EQ(Fill, canvas.GetPixel(0, 300));
}

TEST_F(CanvasTest, PixelsTakeColourValues) {
  canvas.Pixels(3, 4) = 255;
  EXPECT_EQ(TColor(255), TColor(canvas.Pixels(3, 4)));
  // A colour value keeps red in its low byte, a stored pixel in bits 16 to 23. The index is y *
  // width + x.
  EXPECT_EQ(0x00FF0000u, canvas.Bits()[4 * 449 + 3]) << "255 is pure red, as the pixel 0x00RRGGBB";
  canvas.Pixels(-1, 0) = 255;  // outside: nothing happens
  // Unchecked, this index would be 449, the first pixel of the next row.
  canvas.Pixels(449, 0) = 255;
  canvas.Pixels(0, 425) = 255;
  EXPECT_EQ(clWhite, canvas.GetPixel(0, 0));
}

TEST_F(CanvasTest, BitsAreRowsOfRgbPixelsWithoutPadding) {
  canvas.Pixels(0, 1) = RGB(1, 2, 3);
  canvas.Pixels(448, 424) = RGB(0xAB, 0xCD, 0xEF);
  EXPECT_EQ(0x00010203u, canvas.Bits()[449]);
  EXPECT_EQ(0x00ABCDEFu, canvas.Bits()[449 * 425 - 1]);
  EXPECT_EQ(0x00FFFFFFu, canvas.Bits()[0]);
}

}  // namespace
