// The usage made from the table of options, and the look-ups in it.
#include "option_table.h"

#include "options.h"

namespace {

/// One line of the synopsis: the command's word and whether this form takes
/// one box as a range.
struct TSynopsisLine {
  TForm Form;
  const char* Command;  ///< "" for the trace
  bool Range;
};

constexpr TSynopsisLine Synopsis[] = {
    {TraceForm, "", false},
    {CutoffForm, "cutoff", false},
    {CutoffCurveForm, "cutoff", true},
    {SweepForm, "sweep", true},
};

/// Where a synopsis line's options wrap, and how far its later lines are
/// indented (under the first option, after "Usage: electron-trace ").
constexpr std::size_t SynopsisWidth = 104, SynopsisIndent = 22;
/// The column where an option's help starts, after two spaces and its name.
constexpr std::size_t HelpColumn = 20;

std::string NameAndValue(const TOptionSpec& option) {
  return std::string("--") + option.Name + (option.Value ? std::string(" ") + option.Value : "");
}

bool IsBox(const TOptionSpec& option) { return FindBox(option.Name) != nullptr; }

/// "electron-trace cutoff [--U TEXT] ..." or "electron-trace sweep
/// --B|--U|--Vo|--Angle FROM:TO:STEPS [the other boxes]", then the other
/// options in brackets, wrapped.
std::string SynopsisOf(const TSynopsisLine& line, bool first) {
  std::string text = first ? "Usage: electron-trace " : "       electron-trace ";
  if (*line.Command) text += std::string(line.Command) + " ";
  std::string boxes;
  for (const TOptionSpec& option : OptionTable) {
    if (!(option.Forms & line.Form) || !IsBox(option)) continue;
    if (line.Range) boxes += std::string(boxes.empty() ? "--" : "|--") + option.Name;
    else boxes += std::string(boxes.empty() ? "[" : " [") + NameAndValue(option) + "]";
  }
  text += line.Range ? boxes + " FROM:TO:STEPS [the other boxes]" : boxes;
  std::string row = std::string(SynopsisIndent, ' ');
  for (const TOptionSpec& option : OptionTable) {
    if (!(option.Forms & line.Form) || !option.InSynopsis || IsBox(option)) continue;
    const std::string item = "[" + NameAndValue(option) + "]";
    if (row.size() > SynopsisIndent && row.size() + 1 + item.size() > SynopsisWidth) {
      text += "\n" + row;
      row = std::string(SynopsisIndent, ' ');
    }
    row += (row.size() > SynopsisIndent ? " " : "") + item;
  }
  return text + "\n" + row + "\n";
}

}  // namespace

unsigned FormsOf(TCommand command) {
  switch (command) {
    case TCommand::Cutoff:
      return CutoffForm | CutoffCurveForm;
    case TCommand::Sweep:
      return SweepForm;
    case TCommand::Trace:
      break;
  }
  return TraceForm;
}

const TOptionSpec* FindOption(TCommand command, std::string_view name) {
  for (const TOptionSpec& option : OptionTable) {
    const bool named = name == option.Name || (option.Alias && name == option.Alias);
    if (named && (option.Forms & FormsOf(command))) return &option;
  }
  return nullptr;
}

std::string UsageFromTable(std::string_view description) {
  std::string usage;
  for (const TSynopsisLine& line : Synopsis) usage += SynopsisOf(line, &line == Synopsis);
  usage += "\n" + std::string(description) + "\n";
  for (const TOptionSpec& option : OptionTable) {
    std::string entry = "  " + NameAndValue(option);
    entry.resize(std::max(HelpColumn, entry.size() + 1), ' ');
    usage += entry + option.Help + "\n";
  }
  return usage;
}
