// Running the built electron-trace as a script would: its arguments, its
// environment, its working folder, and what it printed and returned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TToolRun {
  int Status = -1;  ///< the exit status; -1 when it did not exit normally
  std::string Out, Err;
  std::int64_t PeakResidentKiB = 0;  ///< the most memory it held resident; 0 where unknown
};

struct TRunSettings {
  std::string Program = ELECTRON_TRACE_PATH;
  std::vector<std::string> Environment;  ///< "NAME=value", over this process's own
  std::string Directory;                 ///< working folder; empty: this one's
  std::string Stdout;                    ///< a file to send stdout to; empty: captured
  std::int64_t FileSizeLimit = 0;        ///< bytes any file it writes may hold; 0: no limit
};

/// Runs the program with `args` and waits for it to end.
TToolRun RunTool(const std::vector<std::string>& args, const TRunSettings& settings = {});
