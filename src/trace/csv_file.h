// The plotted positions as CSV, written line by line as the run goes, so a
// run of millions of passes needs no memory for them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "file_error.h"
#include "plot.h"

class TCsvFile {
 public:
  /// Creates the file and writes the header "pass,X,Y,column,row"; throws
  /// EFileError when it cannot be created.
  explicit TCsvFile(std::string path);

  /// One plotted position: pass number (from 1), X and Y read back exactly, its pixel.
  void Line(std::int64_t pass, double X, double Y, TPixelPos pixel);

  /// Flushes and closes; the error's text, or empty when all was written.
  std::string Close();

 private:
  struct TCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::string Failure() const;

  std::string path_;
  std::unique_ptr<std::FILE, TCloser> file_;
  int errno_ = 0;  ///< the first write error
};
