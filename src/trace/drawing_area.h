// The window's drawing area without the window: its colour and its brush
// on a canvas of its size, and writing it as PNG.
#pragma once

#include <string>

#include "canvas.h"
#include "plot.h"  // DrawingAreaWidth, DrawingAreaHeight

/// A canvas as the drawing area has it before a Start: filled with the
/// window's colour clBtnFace, which is also its brush's colour.
class TDrawingArea {
 public:
  TDrawingArea();
  TCanvas Canvas;

  /// Writes the picture to `path`; the error's text, or empty when written.
  std::string SavePng(const std::string& path) const;

  /// Throws EFileError, with the reason, when `path` cannot be written, so
  /// that a long run is not spent on a picture that cannot be kept. Leaves
  /// the file as it was: one that did not exist is not left behind.
  static void CheckPngPath(const std::string& path);
};
