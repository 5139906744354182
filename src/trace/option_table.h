// electron-trace's options declared once: each option's name, the forms of
// the command line that take it, its value's name (none for a flag), its
// line in the usage and where its value goes. The splitter, the checks of
// what a command takes, the reading into TOptions and the usage text are all
// made from this table, so a new option is one row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "options.h"

/// One form of the command line, as the usage's synopsis shows it.
enum TForm : unsigned {
  TraceForm = 1,        ///< electron-trace [options]
  CutoffForm = 2,       ///< electron-trace cutoff [options]
  SweepForm = 4,        ///< electron-trace sweep RANGE [options]
  CutoffCurveForm = 8,  ///< electron-trace cutoff RANGE [options]
  EveryForm = 1 | 2 | 4 | 8,
};

/// Where an option's value goes: a flag's field, a box's text, a file's
/// name, or a reader for a value that needs checking (the reader throws
/// EUsageError). It has no default, so a row cannot leave it out.
class TOptionTarget {
 public:
  using TReader = void (*)(TOptions& options, const std::string& value);
  constexpr TOptionTarget(bool TOptions::*flag) : Flag(flag) {}
  constexpr TOptionTarget(std::string TInputTexts::*box) : Box(box) {}
  constexpr TOptionTarget(std::optional<std::string> TOptions::*file) : File(file) {}
  constexpr TOptionTarget(TReader read) : Read(read), Reads(true) {}

  /// Exactly one of these is set.
  bool TOptions::*Flag = nullptr;
  std::string TInputTexts::*Box = nullptr;
  std::optional<std::string> TOptions::*File = nullptr;
  TReader Read = nullptr;
  /// Set with Read: a function's address is no constant under the address
  /// sanitizer, so the table's check below counts this instead.
  bool Reads = false;
};

/// The readers of the values that need checking (options.cpp).
void ReadSeparator(TOptions& options, const std::string& text);
void ReadMaxPasses(TOptions& options, const std::string& text);
void ReadJobs(TOptions& options, const std::string& text);
/// --method, then --step and --line-width, which read their numbers with
/// the separator and check what the rows before them set (the method, --svg).
void ReadMethod(TOptions& options, const std::string& text);
void ReadStep(TOptions& options, const std::string& text);
void ReadLineWidth(TOptions& options, const std::string& text);

struct TOptionSpec {
  const char* Name;   ///< "--Name"; a one-letter name also goes with one dash
  const char* Alias;  ///< another name of it, or nullptr
  const char* Value;  ///< what its value is called in the usage; nullptr: a flag
  unsigned Forms;     ///< the forms that take it (TForm bits)
  bool InSynopsis;    ///< shown in the forms' synopsis lines
  /// Its line in the usage, after the name and value; a second line is
  /// indented to where the help starts.
  const char* Help;
  TOptionTarget Target;
  /// Given twice it still means the same (asking for the usage twice);
  /// any other option given twice is an error.
  bool MayRepeat = false;
};

inline constexpr TOptionSpec OptionTable[] = {
    {"B", nullptr, "TEXT", TraceForm | SweepForm, true, "magnetic induction, as typed into its box (default 0,05)",
     &TInputTexts::B},
    {"U", nullptr, "TEXT", EveryForm, true, "voltage (default 50)", &TInputTexts::U},
    {"Vo", nullptr, "TEXT", EveryForm, true, "initial speed (default 10)", &TInputTexts::Vo},
    {"Angle", nullptr, "TEXT", EveryForm, true, "launch angle in radians (default 0)", &TInputTexts::Angle},
    {"separator", nullptr, "C", EveryForm, true, "decimal separator, one character (default: the regional settings')",
     ReadSeparator},
    {"max-passes", nullptr, "N", EveryForm, true, "pass bound, a non-negative integer (default 20000000)",
     ReadMaxPasses},
    {"jobs", nullptr, "N", CutoffForm | CutoffCurveForm | SweepForm, true,
     "runs at once on N threads (default: one per hardware thread)", ReadJobs},
    {"method", nullptr, "NAME", EveryForm, true,
     "exact (the window's own steps, the default) or boris (a step\n"
     "                    that keeps the energy)",
     ReadMethod},
    {"step", nullptr, "DT", EveryForm, true, "the boris method's time step, read as a box is (default 0,00001)",
     ReadStep},
    {"json", nullptr, nullptr, EveryForm, true, "print JSON instead of text (sweep, cutoff curve: instead of CSV)",
     &TOptions::Json},
    {"csv", nullptr, "FILE", TraceForm, true, "write each plotted position to FILE", &TOptions::Csv},
    {"png", nullptr, "FILE", TraceForm | SweepForm, true, "write the drawing area after the run (sweep: all paths)",
     &TOptions::Png},
    {"svg", nullptr, "FILE", TraceForm | SweepForm | CutoffCurveForm, true,
     "write it as an SVG picture (sweep: the paths coloured by value;\n"
     "                    cutoff curve: the cutoff against the swept value)",
     &TOptions::Svg},
    {"line-width", nullptr, "W", TraceForm | SweepForm | CutoffCurveForm, true,
     "the SVG's lines W pixels wide, above 0 and up to 20, for slides (default 1)", ReadLineWidth},
    {"quiet", nullptr, nullptr, EveryForm, true, "no progress line on a terminal", &TOptions::Quiet},
    {"help", "h", nullptr, EveryForm, false, "print this text", &TOptions::Help, true},
    {"version", nullptr, nullptr, EveryForm, false, "print the version", &TOptions::Version, true},
};

/// Whether every row has exactly one target, a flag's being a field of
/// TOptions and a value's anything else.
constexpr bool EveryRowHasOneTarget() {
  for (const TOptionSpec& option : OptionTable) {
    const TOptionTarget& target = option.Target;
    const int set = (target.Flag != nullptr) + (target.Box != nullptr) + (target.File != nullptr) + int(target.Reads);
    if (set != 1 || (target.Flag != nullptr) != (option.Value == nullptr)) return false;
  }
  return true;
}
static_assert(EveryRowHasOneTarget(), "each option's row says where its value goes");
static_assert(!std::is_default_constructible_v<TOptionTarget>, "a row cannot leave out its target");

/// The forms of a command.
unsigned FormsOf(TCommand command);

/// The option `name` (its name or its alias) if `command` takes it.
const TOptionSpec* FindOption(TCommand command, std::string_view name);

/// The synopsis of every form and the line of every option.
std::string UsageFromTable(std::string_view description);
