// The plotted positions as CSV, the tool's --csv file, through an output
// file that appears only once it is complete (the PNG is platform/png_file.h).
#pragma once

#include <cstdint>
#include <string>

#include "output_file.h"
#include "plot.h"

/// The plotted positions as CSV, "pass,X,Y,column,row", a line per position
/// gathered in a large buffer, so a run of millions of passes costs little.
class TCsvWriter {
 public:
  explicit TCsvWriter(TOutputFile& file);
  void Line(std::int64_t pass, double X, double Y, TPixelPos pixel);
  /// Writes what is buffered into the file, for the caller to commit.
  void End();

 private:
  void Flush();

  TOutputFile& file_;
  std::string buffer_;
};
