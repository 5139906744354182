// Reading the command line with Qt's parser: one set of options per command,
// then the checks the parser cannot make (one-character separator, pass
// count, the sweep's range).
#include "options.h"

#include <QCommandLineParser>
#include <charconv>

#include "regional.h"

namespace {

/// Options taking a value, with the value's name in the usage; the rest are flags.
constexpr const char* ValueNames[][2] = {
    {"B", "TEXT"}, {"U", "TEXT"}, {"Vo", "TEXT"}, {"Angle", "TEXT"},
    {"separator", "C"}, {"max-passes", "N"}, {"csv", "FILE"}, {"png", "FILE"},
};

/// The options each command takes.
std::vector<std::string> OptionsOf(TCommand command) {
  switch (command) {
    case TCommand::Cutoff:
      return {"U", "Vo", "Angle", "separator", "max-passes", "json", "help"};
    case TCommand::Sweep:
      return {"B", "U", "Vo", "Angle", "separator", "max-passes", "json", "png", "help"};
    case TCommand::Trace:
      break;
  }
  return {"B", "U", "Vo", "Angle", "separator", "max-passes", "json", "csv", "png", "help"};
}

bool Takes(TCommand command, const std::string& name) {
  for (const std::string& option : OptionsOf(command)) {
    if (option == name) return true;
  }
  return false;
}

void AddOptions(QCommandLineParser& parser, TCommand command) {
  for (const std::string& name : OptionsOf(command)) {
    QStringList names{QString::fromStdString(name)};
    if (name == "help") names.prepend(QStringLiteral("h"));
    QCommandLineOption option(names);
    for (const auto& [optionName, valueName] : ValueNames) {
      if (name == optionName) option.setValueName(QString::fromLatin1(valueName));
    }
    parser.addOption(option);
  }
}

std::string Utf8(const QString& text) { return text.toStdString(); }

/// A non-negative integer of decimal digits only.
bool ReadCount(const std::string& text, std::int64_t& count) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size();
}

std::string ReadSeparator(const QCommandLineParser& parser) {
  if (!parser.isSet("separator")) return RegionalDecimalSeparator();
  // The regional reading falls back to "."; a separator typed here is refused instead.
  const std::string text = Utf8(parser.value("separator"));
  if (text.empty() || SingleCharacterOrDot(text) != text) {
    throw TUsageError{"--separator takes exactly one character"};
  }
  return text;
}

std::int64_t ReadMaxPasses(const QCommandLineParser& parser) {
  if (!parser.isSet("max-passes")) return MaxPasses;
  std::int64_t count = 0;
  if (!ReadCount(Utf8(parser.value("max-passes")), count)) {
    throw TUsageError{"--max-passes takes a non-negative integer"};
  }
  return count;
}

/// FROM:TO:STEPS, STEPS a positive integer.
TRangeTexts ReadRange(const std::string& text, const std::string& separator) {
  if (separator == ":") throw TUsageError{"a sweep cannot use ':' as the decimal separator"};
  const auto first = text.find(':'), second = text.find(':', first + 1);
  const std::string what = "a sweep's range is FROM:TO:STEPS, got '" + text + "'";
  if (second == std::string::npos || text.find(':', second + 1) != std::string::npos) {
    throw TUsageError{what};
  }
  TRangeTexts range{text.substr(0, first), text.substr(first + 1, second - first - 1), 0};
  if (!ReadCount(text.substr(second + 1), range.Steps) || range.Steps < 1) {
    throw TUsageError{what + " (STEPS: the number of values, at least 1)"};
  }
  return range;
}

/// The one box given as a range; the sweep converts FROM in its box's place.
void ReadSweep(TOptions& options) {
  for (const TBox& box : Boxes) {
    const std::string& text = options.Texts.*box.Text;
    if (text.find(':') == std::string::npos) continue;
    if (options.Swept) throw TUsageError{"a sweep takes one range, in one of --B, --U, --Vo, --Angle"};
    options.Swept = &box;
    options.Range = ReadRange(text, options.Separator);
  }
  if (!options.Swept) throw TUsageError{"a sweep needs one of --B, --U, --Vo, --Angle as FROM:TO:STEPS"};
}

TOptions ReadOptions(const QCommandLineParser& parser, TCommand command) {
  if (!parser.positionalArguments().isEmpty()) {
    const std::string argument = Utf8(parser.positionalArguments().first());
    const bool misplaced = argument == "cutoff" || argument == "sweep";
    throw TUsageError{"unexpected argument '" + argument + "'" + (misplaced ? " (a command comes first)" : "")};
  }
  TOptions options;
  options.Command = command;
  options.Help = parser.isSet("help");
  for (const TBox& box : Boxes) {
    const QString name = QString::fromLatin1(box.Name);
    if (Takes(command, box.Name) && parser.isSet(name)) options.Texts.*box.Text = Utf8(parser.value(name));
  }
  options.Separator = ReadSeparator(parser);
  options.MaxPasses = ReadMaxPasses(parser);
  options.Json = parser.isSet("json");
  if (Takes(command, "csv") && parser.isSet("csv")) options.Csv = Utf8(parser.value("csv"));
  if (Takes(command, "png") && parser.isSet("png")) options.Png = Utf8(parser.value("png"));
  if (command == TCommand::Sweep && !options.Help) ReadSweep(options);
  return options;
}

}  // namespace

TOptions ParseOptions(const std::vector<std::string>& args) {
  TCommand command = TCommand::Trace;
  std::size_t first = 0;
  if (!args.empty() && (args[0] == "cutoff" || args[0] == "sweep")) {
    command = args[0] == "cutoff" ? TCommand::Cutoff : TCommand::Sweep;
    first = 1;
  }
  QStringList arguments{QStringLiteral("electron-trace")};
  for (std::size_t i = first; i < args.size(); ++i) arguments << QString::fromStdString(args[i]);
  QCommandLineParser parser;
  AddOptions(parser, command);
  if (!parser.parse(arguments)) throw TUsageError{Utf8(parser.errorText())};
  return ReadOptions(parser, command);
}

std::string UsageText() {
  return R"(Usage: electron-trace [--B TEXT] [--U TEXT] [--Vo TEXT] [--Angle TEXT]
                      [--separator C] [--max-passes N] [--json] [--csv FILE] [--png FILE]
       electron-trace cutoff [--U TEXT] [--Vo TEXT] [--Angle TEXT]
                      [--separator C] [--max-passes N] [--json]
       electron-trace sweep --B|--U|--Vo|--Angle FROM:TO:STEPS [the other boxes]
                      [--separator C] [--max-passes N] [--json] [--png FILE]

One run of the electron as the window's Start draws it; `cutoff` finds the
smallest B at which the electron no longer reaches the anode; `sweep` runs
STEPS values from FROM to TO, both included, of one quantity (with STEPS 1,
FROM and TO must be equal).

  --B TEXT          magnetic induction, as typed into its box (default 0,05)
  --U TEXT          voltage (default 50)
  --Vo TEXT         initial speed (default 10)
  --Angle TEXT      launch angle in radians (default 0)
  --separator C     decimal separator, one character (default: the regional settings')
  --max-passes N    pass bound, a non-negative integer (default 20000000)
  --json            print JSON instead of text (sweep: instead of CSV)
  --csv FILE        write each plotted position to FILE
  --png FILE        write the drawing area after the run (sweep: all paths)
  --help            print this text
)";
}
