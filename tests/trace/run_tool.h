// Running the built electron-trace as a script would: its arguments, its
// environment, its working folder, and what it printed and returned.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TToolRun {
  int Status = -1;  ///< the exit status; -1 when it did not exit normally
  int Signal = 0;   ///< the signal that ended it, 0 when none (POSIX)
  std::string Out, Err;
  std::int64_t PeakResidentKiB = 0;  ///< the most memory it held resident; 0 where unknown
};

struct TRunSettings {
  std::string Program = ELECTRON_TRACE_PATH;
  std::vector<std::string> Environment;  ///< "NAME=value", over this process's own
  std::string Directory;                 ///< working folder; empty: this one's
  std::string Stdout;                    ///< a file to send stdout to; empty: captured
  std::string Stderr;                    ///< a file (a terminal, say) to send stderr to; empty: captured (POSIX)
  std::int64_t FileSizeLimit = 0;        ///< bytes any file it writes may hold; 0: no limit
  bool AppendToStdout = false;           ///< Stdout opened to append, as ">>" opens it (POSIX)
  std::vector<int> Closed;               ///< standard descriptors (0, 1, 2) it starts without
  std::function<void(int process)> WhileRunning;  ///< called once it started, before it is waited for (POSIX)
};

/// Runs the program with `args` and waits for it to end.
TToolRun RunTool(const std::vector<std::string>& args, const TRunSettings& settings = {});
