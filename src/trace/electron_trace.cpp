// Choosing the command and showing its errors: the message box's text on
// stderr, or what is wrong with the usage followed by the usage.
#include "electron_trace.h"

#include <exception>

#include "cutoff.h"
#include "cutoff_curve.h"
#include "errors.h"
#include "hex_text.h"
#include "output_file.h"
#include "sweep.h"
#include "trace_command.h"
#include "utf8.h"

namespace {

int Run(const TOptions& options, std::ostream& out, std::ostream& err) {
  if (options.Help) {
    out << UsageText();
    return 0;
  }
  if (options.Version) {
    out << VersionText();
    return 0;
  }
  TPool& pool = TPool::Process();
  switch (options.Command) {
    case TCommand::Cutoff:
      return options.Swept ? CutoffCurveCommand(options, out, err, pool) : CutoffCommand(options, out, err, pool);
    case TCommand::Sweep:
      return SweepCommand(options, out, err, pool);
    case TCommand::Trace:
      break;
  }
  return TraceCommand(options, out, err);
}

/// Runs `command` and shows what it throws; a command is done only once its
/// output has been written.
template <class TCommandCall>
int RunReportingErrors(TCommandCall command, std::ostream& out, std::ostream& err) {
  try {
    const int status = command();
    FlushOutput(out);
    return status;
  } catch (const EUsageError& error) {
    err << "electron-trace: " << ShownOnTerminal(error.Message()) << "\n\n" << UsageText();
    return 2;
  } catch (const Exception& error) {
    err << ShownOnTerminal(DisplayText(error.Message())) << '\n';
    return 1;
  } catch (const std::exception& error) {  // no memory, a path the system cannot hold
    err << ShownOnTerminal(DisplayText(error.what())) << '\n';
    return 1;
  }
}

/// The characters that reorder the text after them (U+202E turns "txt.exe"
/// into "exe.txt" on the screen): escaped like the control characters.
bool IsBidirectionalControl(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

/// "\x1b", "\u202e": `value` escaped after `prefix` in `digits` hex digits.
void AppendEscape(std::string& out, const char* prefix, unsigned value, int digits) {
  out += prefix;
  AppendHex(out, value, digits);
}

}  // namespace

int ElectronTrace(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunReportingErrors([&] { return Run(ParseOptions(args), out, err); }, out, err);
}

int ElectronTrace(const TOptions& options, std::ostream& out, std::ostream& err) {
  return RunReportingErrors([&] { return Run(options, out, err); }, out, err);
}

std::string ShownOnTerminal(std::string_view message) {
  const std::string text = ShortenedForDisplay(message);
  std::string shown;
  shown.reserve(text.size());
  for (std::string_view rest = text; !rest.empty();) {
    char32_t c = 0;
    const std::size_t length = Utf8Sequence(rest, c);
    if (length == 0) {
      AppendEscape(shown, "\\x", static_cast<unsigned char>(rest[0]), 2);
      rest.remove_prefix(1);
      continue;
    }
    if (c == '\n') shown += "\\n";
    else if (c == '\t') shown += "\\t";
    else if (c == '\r') shown += "\\r";
    else if (c < 0x20 || c == 0x7F) AppendEscape(shown, "\\x", unsigned(c), 2);
    else if (c >= 0x80 && c < 0xA0) AppendEscape(shown, "\\u", unsigned(c), 4);  // C1 controls such as CSI
    else if (IsBidirectionalControl(c)) AppendEscape(shown, "\\u", unsigned(c), 4);
    else shown.append(rest.substr(0, length));
    rest.remove_prefix(length);
  }
  return shown;
}
