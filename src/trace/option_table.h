// electron-trace's options declared once: each option's name, the forms of
// the command line that take it, its value's name (none for a flag) and its
// line in the usage. The splitter, the checks of what a command takes and the
// usage text are all made from this table, so a new option is one row.
#pragma once

#include <string>
#include <string_view>

enum class TCommand;

/// One form of the command line, as the usage's synopsis shows it.
enum TForm : unsigned {
  TraceForm = 1,        ///< electron-trace [options]
  CutoffForm = 2,       ///< electron-trace cutoff [options]
  SweepForm = 4,        ///< electron-trace sweep RANGE [options]
  CutoffCurveForm = 8,  ///< electron-trace cutoff RANGE [options]
  EveryForm = 1 | 2 | 4 | 8,
};

struct TOptionSpec {
  const char* Name;   ///< "--Name"; a one-letter name also goes with one dash
  const char* Alias;  ///< another name of it, or nullptr
  const char* Value;  ///< what its value is called in the usage; nullptr: a flag
  unsigned Forms;     ///< the forms that take it (TForm bits)
  bool InSynopsis;    ///< shown in the forms' synopsis lines
  /// Its line in the usage, after the name and value; a second line is
  /// indented to where the help starts.
  const char* Help;
  /// Given twice it still means the same (asking for the usage twice);
  /// any other option given twice is an error.
  bool MayRepeat = false;
};

inline constexpr TOptionSpec OptionTable[] = {
    {"B", nullptr, "TEXT", TraceForm | SweepForm, true, "magnetic induction, as typed into its box (default 0,05)"},
    {"U", nullptr, "TEXT", EveryForm, true, "voltage (default 50)"},
    {"Vo", nullptr, "TEXT", EveryForm, true, "initial speed (default 10)"},
    {"Angle", nullptr, "TEXT", EveryForm, true, "launch angle in radians (default 0)"},
    {"separator", nullptr, "C", EveryForm, true, "decimal separator, one character (default: the regional settings')"},
    {"max-passes", nullptr, "N", EveryForm, true, "pass bound, a non-negative integer (default 20000000)"},
    {"jobs", nullptr, "N", CutoffForm | CutoffCurveForm | SweepForm, true,
     "runs at once on N threads (default: one per hardware thread)"},
    {"method", nullptr, "NAME", EveryForm, true,
     "exact (the window's own steps, the default) or boris (a step\n"
     "                    that keeps the energy)"},
    {"step", nullptr, "DT", EveryForm, true, "the boris method's time step, read as a box is (default 0,00001)"},
    {"json", nullptr, nullptr, EveryForm, true, "print JSON instead of text (sweep, cutoff curve: instead of CSV)"},
    {"csv", nullptr, "FILE", TraceForm, true, "write each plotted position to FILE"},
    {"png", nullptr, "FILE", TraceForm | SweepForm, true, "write the drawing area after the run (sweep: all paths)"},
    {"svg", nullptr, "FILE", TraceForm | SweepForm | CutoffCurveForm, true,
     "write it as an SVG picture (sweep: the paths coloured by value;\n"
     "                    cutoff curve: the cutoff against the swept value)"},
    {"line-width", nullptr, "W", TraceForm | SweepForm | CutoffCurveForm, true,
     "the SVG's lines W pixels wide, above 0 and up to 20, for slides (default 1)"},
    {"quiet", nullptr, nullptr, EveryForm, true, "no progress line on a terminal"},
    {"help", "h", nullptr, EveryForm, false, "print this text", true},
    {"version", nullptr, nullptr, EveryForm, false, "print the version", true},
};

/// The forms of a command.
unsigned FormsOf(TCommand command);

/// The option `name` (its name or its alias) if `command` takes it.
const TOptionSpec* FindOption(TCommand command, std::string_view name);

/// The synopsis of every form and the line of every option.
std::string UsageFromTable(std::string_view description);
