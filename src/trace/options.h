// electron-trace's command line: which command, the boxes' texts it fills
// (inputs.h), the other settings and the files to write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "inputs.h"
#include "method.h"
#include "trajectory.h"

/// Wrong usage: what is wrong; the usage follows it on stderr.
class EUsageError : public Exception {
  using Exception::Exception;
};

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
  bool Version = false;  ///< --version: the version line, nothing else
  TInputTexts Texts;
  std::string Separator;  ///< the regional settings' one unless --separator
  std::int64_t MaxPasses = ::MaxPasses;
  TMethodChoice Method;  ///< the integrator, exact unless --method boris
  bool Json = false;
  std::optional<std::string> Csv, Png, Svg;  ///< files to write, when asked for
  const TBox* Swept = nullptr;               ///< sweep, cutoff curve: the box given as a range
  TRangeTexts Range;                         ///< sweep, cutoff curve: that box's range
  int Jobs = 1;        ///< sweep and cutoff: threads running the model at once
  bool Quiet = false;  ///< no progress line, even on a terminal
  /// --svg: the width of its lines, in pixels.
  double LineWidth = 1;
};

/// Reads the arguments that follow the program's name; throws EUsageError.
TOptions ParseOptions(const std::vector<std::string>& args);

/// The usage of all three commands.
std::string UsageText();

/// What --version prints: "electron-trace 1.0.0" and a line break.
std::string VersionText();
