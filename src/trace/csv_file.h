// The plotted positions as CSV, the tool's --csv file, through an output
// file that appears only once it is complete (the PNG is platform/png_file.h).
#pragma once

#include <cstdint>
#include <string>

#include "output_file.h"
#include "plot.h"

/// The plotted positions as CSV, "pass,X,Y,column,row,time,Vx,Vy,E,L", a
/// line per position gathered in a large buffer, so a run of millions of
/// passes costs little. The columns after the pixel's are the pass's start:
/// its time, the velocity and the conserved quantities there (a teacher
/// plots E(t) and R(t) from them); added at the end for readers by place.
class TCsvWriter {
 public:
  explicit TCsvWriter(TOutputFile& file);
  /// What a line holds besides the position and its pixel.
  struct TPassValues {
    double Time, Vx, Vy, E, L;
  };
  void Line(std::int64_t pass, double X, double Y, TPixelPos pixel, const TPassValues& values);
  /// Writes what is buffered into the file, for the caller to commit.
  void End();

 private:
  void Flush();

  TOutputFile& file_;
  std::string buffer_;
};
