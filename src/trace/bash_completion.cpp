// The completion script from the option table: one case per command.
#include "bash_completion.h"

#include "option_table.h"
#include "options.h"

namespace {

// Builds a bash script as one string, with generated parts between two fixed pieces of shell text.
// For each command the option table is filtered by the command's forms and becomes one branch of a
// shell case, which sets the options that the fixed ending then offers. Two placeholder words in
// that ending are replaced last.
struct TCommandWord {
  TCommand Command;
  const char* Word;  ///< "" for the trace, which has no word
};

// The entry with the empty word must stay last: its branch gets the pattern "*", and bash takes
// the first branch that matches, so an entry after it would not be reached.
constexpr TCommandWord Commands[] = {
    {TCommand::Cutoff, "cutoff"},
    {TCommand::Sweep, "sweep"},
    {TCommand::Trace, ""},
};

/// The options of `forms` that `keep` keeps, joined by `separator`; with
/// `short_`, a one-letter name also with one dash ("-B"), as the program takes it.
std::string OptionsOf(unsigned forms, const char* separator, bool (*keep)(const TOptionSpec&), bool short_ = false) {
  std::string list;
  for (const TOptionSpec& option : OptionTable) {
    if (!(option.Forms & forms) || !keep(option)) continue;
    list += (list.empty() ? "" : separator) + std::string("--") + option.Name;
    // With the separator " | ", a one-letter name such as B gives "--B | -B"; a longer name gives
    // just its two-dash form.
    if (short_ && option.Name[1] == '\0') list += separator + std::string("-") + option.Name;
  }
  return list;
}

bool Any(const TOptionSpec&) { return true; }
bool TakesFile(const TOptionSpec& option) { return option.Value && std::string(option.Value) == "FILE"; }
bool TakesValue(const TOptionSpec& option) { return option.Value != nullptr; }

/// The case for one command: file names after its options of a file, and
/// its options.
std::string CommandCase(const TCommandWord& command) {
  const std::string files = OptionsOf(FormsOf(command.Command), " | ", TakesFile, true);
  std::string text = std::string("    ") + (*command.Word ? command.Word : "*") + ")\n";
  // Without an option of a file the pattern would be empty, a syntax error in bash, so the line is
  // left out.
  if (!files.empty()) text += "      case $prev in " + files + ") _electron_trace_files; return ;; esac\n";
  text += "      options=\"" + OptionsOf(FormsOf(command.Command), " ", Any) + "\"\n";
  text += "      ;;\n";
  return text;
}

// Ends inside an open case, so the branches must follow directly and Tail must begin with esac.
constexpr const char* Head = R"(# bash completion for electron-trace, made from its table of options at build
# time: its commands, each command's options, file names after an option
# whose value is a file (--png FILE or --png=FILE), nothing after any other
# value or after an option the command does not take. Installed as
# /usr/share/bash-completion/completions/electron-trace; needs nothing but bash.

_electron_trace_files() {
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  [ -n "$prefix" ] && COMPREPLY=("${COMPREPLY[@]/#/$prefix}")
}

_electron_trace() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} prefix="" value=false
  local command=${COMP_WORDS[1]:-}
  ((COMP_CWORD == 1)) && command=""
  # "--png=FILE": bash splits the word at "=" (COMP_WORDBREAKS), so the
  # option is the word before it; without that split the value follows "=".
  if [[ $cur == = ]]; then
    cur="" value=true
  elif [[ $prev == = ]] && ((COMP_CWORD >= 2)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]} value=true
  elif [[ $cur == --*=* ]]; then
    prev=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=} value=true
  fi
  local options
  case $command in
)";

constexpr const char* Tail = R"(  esac
  # Any other value (a number, a character), a value for an option this
  # command does not take, or one after an option that takes none: nothing.
  case $prev in VALUES) return ;; esac
  $value && return
  # A command comes first, before any option.
  ((COMP_CWORD == 1)) && [[ $cur != -* ]] && options="COMMANDS $options"
  mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
}
complete -F _electron_trace electron-trace
)";

}  // namespace

std::string BashCompletion() {
  std::string text = Head;
  std::string words;
  for (const TCommandWord& command : Commands) {
    text += CommandCase(command);
    if (*command.Word) words += (words.empty() ? "" : " ") + std::string(command.Word);
  }
  std::string tail = Tail;
  // 6 and 8 are the placeholders' lengths. The first occurrence is the one replaced, so neither
  // capitalised word may come earlier in Tail, not even in its shell comments. EveryForm brings in
  // other commands' options too, so a value after one of those gets no suggestions.
  tail.replace(tail.find("VALUES"), 6, OptionsOf(EveryForm, " | ", TakesValue, true));
  tail.replace(tail.find("COMMANDS"), 8, words);
  return text + tail;
}
