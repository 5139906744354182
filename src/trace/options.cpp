// Reading the command line: the table of options (option_table.h) says which
// names each command takes and which take a value; the arguments are split
// into options and values by the rules scripts calling the tool rely on, then
// checked for what the table cannot say (one-character separator, pass
// count, the sweep's range, one file given for two uses).
#include "options.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <utility>

#include "electron_version.h"
#include "option_table.h"
#include "output_file.h"
#include "parallel.h"
#include "regional.h"
#include "str_to_float.h"
#include "utf8.h"

namespace {

/// The arguments split into options and values, and what is left over.
struct TSplit {
  /// The values each option was given, by its row, in the order given; a
  /// flag has an empty value for each time it was given.
  std::map<const TOptionSpec*, std::vector<std::string>> Given;
  std::vector<std::string> Positional;
  std::vector<std::string> Unknown;  ///< option names the command does not take
  std::string Error;                 ///< a value missing or one too many
};

/// The arguments' rules: "--name" or "--name=value"; "-abc" as the
/// one-letter options a, b and c, the rest of it (after an "=") the value of
/// the first that takes one; otherwise a value is the next argument,
/// whatever it looks like; after "--" every argument is positional.
class TSplitter {
 public:
  TSplitter(TCommand command, const std::vector<std::string>& args, std::size_t first)
      : command_(command), args_(args), next_(first) {}

  TSplit Split() {
    bool positionalOnly = false;
    while (next_ < args_.size()) {
      const std::string& arg = args_[next_++];
      if (positionalOnly || arg.size() < 2 || arg[0] != '-') {
        split_.Positional.push_back(arg);
      } else if (arg == "--") {
        positionalOnly = true;
      } else if (arg[1] == '-') {
        LongOption(arg);
      } else {
        ShortOptions(arg);
      }
    }
    return split_;
  }

 private:
  const TOptionSpec* Find(const std::string& name) const { return FindOption(command_, name); }
  static bool TakesValue(const TOptionSpec* option) { return option->Value != nullptr; }

  void LongOption(const std::string& arg) {
    const std::string name = arg.substr(2, arg.find('=') - 2);
    if (!Find(name)) return split_.Unknown.push_back(name);
    TakeOption(name, arg);
  }

  /// "-abc": one-letter options. The first that takes a value takes the
  /// rest of the argument (after an "="), or at its end the next argument.
  void ShortOptions(const std::string& arg) {
    std::string name;
    for (std::size_t at = 1; at < arg.size(); at += name.size()) {
      name = arg.substr(at, Utf8CharacterLength(std::string_view(arg).substr(at)));
      const TOptionSpec* option = Find(name);
      if (!option) {
        split_.Unknown.push_back(name);
        continue;
      }
      const std::size_t rest = at + name.size();
      const bool equalsFollows = rest < arg.size() && arg[rest] == '=';
      if (TakesValue(option) && rest < arg.size()) return Add(name, arg.substr(rest + equalsFollows));
      if (TakesValue(option) || equalsFollows) break;
      Add(name, "");
    }
    // The last one read goes on as a long option would: a value from the
    // next argument, or an "=" a flag cannot take.
    const TOptionSpec* last = Find(name);
    if (last && (TakesValue(last) || arg.find('=') != std::string::npos)) TakeOption(name, arg);
  }

  /// Takes the option `name` found in `arg`, with its value after the first
  /// "=", or the next argument, or none for a flag.
  void TakeOption(const std::string& name, const std::string& arg) {
    const std::size_t equals = arg.find('=');
    if (!TakesValue(Find(name))) {
      if (equals == std::string::npos) return Add(name, "");
      split_.Error = "Unexpected value after '" + arg.substr(0, equals) + "'.";
      return;
    }
    if (equals != std::string::npos) return Add(name, arg.substr(equals + 1));
    if (next_ == args_.size()) {
      split_.Error = "Missing value after '" + arg + "'.";
      return;
    }
    Add(name, args_[next_++]);
  }

  void Add(const std::string& name, const std::string& value) { split_.Given[Find(name)].push_back(value); }

  TCommand command_;
  const std::vector<std::string>& args_;
  std::size_t next_;
  TSplit split_;
};

/// The split's errors, in the order scripts reading the messages see them.
void CheckSplit(const TSplit& split) {
  if (!split.Error.empty()) throw EUsageError(split.Error);
  if (split.Unknown.size() == 1) throw EUsageError("Unknown option '" + split.Unknown.front() + "'.");
  if (split.Unknown.size() > 1) {
    std::string names = split.Unknown.front();
    for (std::size_t i = 1; i < split.Unknown.size(); ++i) names += ", " + split.Unknown[i];
    throw EUsageError("Unknown options: " + names + ".");
  }
}

/// Given twice, an option is an error rather than the last one silently winning.
void GivenOnce(const TSplit& split, const TOptionSpec& option) {
  const auto given = split.Given.find(&option);
  if (given != split.Given.end() && given->second.size() > 1) {
    throw EUsageError(std::string("--") + option.Name + " can be given only once");
  }
}

/// A non-negative integer of decimal digits only.
bool ReadCount(const std::string& text, std::int64_t& count) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size();
}

/// FROM:TO:STEPS, STEPS a positive integer.
TRangeTexts ReadRange(const std::string& text, const std::string& separator) {
  if (separator == ":") throw EUsageError("a sweep cannot use ':' as the decimal separator");
  const auto first = text.find(':'), second = text.find(':', first + 1);
  const std::string what = "a sweep's range is FROM:TO:STEPS, got '" + text + "'";
  if (second == std::string::npos || text.find(':', second + 1) != std::string::npos) throw EUsageError(what);
  TRangeTexts range{text.substr(0, first), text.substr(first + 1, second - first - 1), 0};
  if (!ReadCount(text.substr(second + 1), range.Steps) || range.Steps < 1) {
    throw EUsageError(what + " (STEPS: the number of values, at least 1)");
  }
  return range;
}

/// The one box given as a range, if any; the command converts FROM in its
/// box's place. A sweep's range may be in any box, a cutoff curve's in any
/// but B, which the cutoff finds.
void ReadRangeBox(TOptions& options) {
  const bool sweep = options.Command == TCommand::Sweep;
  const std::string boxes = sweep ? "--B, --U, --Vo, --Angle" : "--U, --Vo, --Angle";
  // Under a ':' separator a cutoff's "0:5" is the number 0.5, which scripts may pass; no curve then.
  const bool ranges = sweep || options.Separator != ":";
  for (const TBox& box : Boxes) {
    if (!ranges) break;
    const std::string& text = options.Texts.*box.Text;
    if (text.find(':') == std::string::npos || (!sweep && &box == FindBox("B"))) continue;
    if (options.Swept) {
      throw EUsageError(std::string(sweep ? "a sweep" : "a cutoff curve") + " takes one range, in one of " + boxes);
    }
    options.Swept = &box;
    options.Range = ReadRange(text, options.Separator);
  }
  if (!options.Swept && sweep) throw EUsageError("a sweep needs one of " + boxes + " as FROM:TO:STEPS");
  // One cutoff is a line of text, not a picture.
  if (!options.Swept && options.Svg) {
    throw EUsageError("--svg draws the cutoff curve: give one of " + boxes + " as FROM:TO:STEPS");
  }
}

/// No two of the files to write one file.
void CheckFilesDiffer(const TOptions& options) {
  std::vector<const TOptionSpec*> files;
  for (const TOptionSpec& option : OptionTable) {
    if (option.Target.File && options.*option.Target.File) files.push_back(&option);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      const std::string &first = *(options.*files[i]->Target.File), &second = *(options.*files[j]->Target.File);
      if (SameOutputFile(first, second)) {
        throw EUsageError(std::string("--") + files[i]->Name + " and --" + files[j]->Name + " name the same file, '" +
                          second + "'");
      }
    }
  }
}

/// Puts the value an option was given where its row says.
void Apply(const TOptionSpec& option, const std::string& value, TOptions& options) {
  const TOptionTarget& target = option.Target;
  if (target.Flag) options.*target.Flag = true;
  else if (target.Box) options.Texts.*target.Box = value;
  else if (target.File) options.*target.File = value;
  else target.Read(options, value);
}

TOptions ReadOptions(const TSplit& split, TCommand command) {
  if (!split.Positional.empty()) {
    const std::string& argument = split.Positional.front();
    const bool misplaced = argument == "cutoff" || argument == "sweep";
    throw EUsageError("unexpected argument '" + argument + "'" + (misplaced ? " (a command comes first)" : ""));
  }
  // An option given twice is refused before any is read.
  for (const TOptionSpec& option : OptionTable) {
    if (!option.MayRepeat) GivenOnce(split, option);
  }
  TOptions options;
  options.Command = command;
  if (command != TCommand::Trace) options.Jobs = DefaultJobs();
  // In the table's order, which is the order scripts see the errors in.
  for (const TOptionSpec& option : OptionTable) {
    const auto given = split.Given.find(&option);
    if (given != split.Given.end()) Apply(option, given->second.front(), options);
  }
  if (options.Separator.empty()) options.Separator = RegionalDecimalSeparator();
  CheckFilesDiffer(options);
  if (command != TCommand::Trace && !options.Help && !options.Version) ReadRangeBox(options);
  return options;
}

}  // namespace

void ReadSeparator(TOptions& options, const std::string& text) {
  // The regional reading falls back to "."; a separator typed here is refused instead.
  if (!IsOneCharacter(text)) {
    throw EUsageError("--separator takes exactly one character");
  }
  // Each of these already has a meaning in a number: "1e5" would read as 1.5.
  if (text.find_first_of("0123456789+-eE ") != std::string::npos) {
    throw EUsageError("--separator cannot be a digit, a sign, 'e', 'E' or a space, which a number already uses");
  }
  options.Separator = text;
}

void ReadMaxPasses(TOptions& options, const std::string& text) {
  if (ReadCount(text, options.MaxPasses)) return;
  const bool digits = text.find_first_not_of("0123456789") == std::string::npos;
  if (!text.empty() && digits) {
    throw EUsageError("--max-passes takes a non-negative integer up to " +
                      std::to_string(std::numeric_limits<std::int64_t>::max()));
  }
  throw EUsageError("--max-passes takes a non-negative integer");
}

void ReadJobs(TOptions& options, const std::string& text) {
  std::int64_t count = 0;
  if (!ReadCount(text, count) || count < 1 || count > MaxJobs) {
    throw EUsageError("--jobs takes a whole number of threads from 1 to " + std::to_string(MaxJobs));
  }
  options.Jobs = static_cast<int>(count);
}

/// The separator the numbers of the options after it are read with.
std::string SeparatorOf(const TOptions& options) {
  return options.Separator.empty() ? RegionalDecimalSeparator() : options.Separator;
}

void ReadMethod(TOptions& options, const std::string& text) {
  if (text == "boris") options.Method.Method = TMethod::Boris;
  else if (text != "exact") throw EUsageError("--method takes exact or boris, got '" + text + "'");
}

void ReadStep(TOptions& options, const std::string& text) {
  if (options.Method.Method != TMethod::Boris) {
    throw EUsageError("--step sets the boris method's step: give --method boris");
  }
  const std::string what = "--step takes a positive time step, got '" + text + "'";
  double value = 0;
  try {
    value = StrToFloat(text, SeparatorOf(options));
  } catch (const Exception&) {
    throw EUsageError(what);
  }
  if (!(value > 0) || !std::isfinite(value)) throw EUsageError(what);
  options.Method.Step = value;
}

/// Lines wider than this, in pixels, would hide a path's shape: a
/// twentieth of the anode's radius of 200.
constexpr int MaxLineWidth = 20;

void ReadLineWidth(TOptions& options, const std::string& given) {
  if (!options.Svg) throw EUsageError("--line-width sets the width of the SVG picture's lines: give --svg FILE too");
  // A width in pixels, its decimal point '.' or the separator the boxes use.
  std::string text = given;
  const std::string separator = SeparatorOf(options);
  if (const std::size_t at = text.find(separator); separator != "." && at != std::string::npos) {
    text.replace(at, separator.size(), ".");
  }
  double width = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), width);
  if (error != std::errc() || end != text.data() + text.size() || !(width > 0 && width <= MaxLineWidth)) {
    throw EUsageError("--line-width takes a width in pixels above 0 and up to " + std::to_string(MaxLineWidth) +
                      ", such as 2 or 2.5, got '" + given + "'");
  }
  options.LineWidth = width;
}

TOptions ParseOptions(const std::vector<std::string>& args) {
  TCommand command = TCommand::Trace;
  std::size_t first = 0;
  if (!args.empty() && (args[0] == "cutoff" || args[0] == "sweep")) {
    command = args[0] == "cutoff" ? TCommand::Cutoff : TCommand::Sweep;
    first = 1;
  }
  const TSplit split = TSplitter(command, args, first).Split();
  CheckSplit(split);
  return ReadOptions(split, command);
}

std::string UsageText() {
  return UsageFromTable(
      R"(One run of the electron as the window's Start draws it; `cutoff` finds the
smallest B at which the electron no longer reaches the anode, given a range
at each of its values (the cutoff curve); `sweep` runs STEPS values from FROM
to TO, both included, of one quantity (with STEPS 1, FROM and TO must be
equal).
)");
}

std::string VersionText() { return "electron-trace " ELECTRON_VERSION "\n"; }
