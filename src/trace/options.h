// The command line of electron-trace: which command, the boxes' texts and
// what to write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inputs.h"

enum class TCommand {
  Trace,   ///< one run, as Start draws it
  Cutoff,  ///< the field above which the electron no longer reaches the anode
  Sweep,   ///< one run per value of one quantity
};

/// A sweep's FROM:TO:STEPS, split but not yet converted.
struct TRangeTexts {
  std::string From, To;
  std::int64_t Steps = 0;  ///< number of values, FROM and TO included
};

struct TOptions {
  TCommand Command = TCommand::Trace;
  bool Help = false;
  TInputTexts Texts;
  std::string Separator;  ///< the regional settings' one unless --separator
  std::int64_t MaxPasses = ::MaxPasses;
  bool Json = false;
  std::optional<std::string> Csv, Png;  ///< files to write, when asked for
  const TBox* Swept = nullptr;          ///< sweep: the box given as a range
  TRangeTexts Range;                    ///< sweep: that box's range
};

/// Wrong usage, with what is wrong.
struct TUsageError {
  std::string Message;
};

/// Reads the arguments that follow the program's name; throws TUsageError.
TOptions ParseOptions(const std::vector<std::string>& args);

/// The usage of all three commands.
std::string UsageText();
