// electron-trace called within the test's own process, as main() calls it.
#pragma once

#include <sstream>

#include "electron_trace.h"
#include "run_tool.h"

inline TToolRun CallTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  TToolRun run;
  run.Status = ElectronTrace(args, out, err);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}
