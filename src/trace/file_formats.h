// The files the tool writes, each in its format: the plotted positions as
// CSV and the drawing area as PNG, through an output file that appears only
// once it is complete.
#pragma once

#include <cstdint>
#include <string>

#include "canvas.h"
#include "output_file.h"
#include "plot.h"

/// The plotted positions as CSV, "pass,X,Y,column,row", a line per position
/// gathered in a large buffer, so a run of millions of passes costs little.
class TCsvWriter {
 public:
  explicit TCsvWriter(TOutputFile& file);
  void Line(std::int64_t pass, double X, double Y, TPixelPos pixel);
  /// Writes what is buffered and commits the file; throws EFileError.
  void Commit();

 private:
  void Flush();

  TOutputFile& file_;
  std::string buffer_;
};

/// Writes the canvas as a PNG of 8-bit RGB into `file` and commits it; throws EFileError.
void SavePng(const TCanvas& canvas, TOutputFile& file);
