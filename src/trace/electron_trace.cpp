// Choosing the command and showing its errors: the message box's text on
// stderr, or what is wrong with the usage.
#include "electron_trace.h"

#include "commands.h"
#include "errors.h"
#include "output.h"

namespace {

int Run(const TOptions& options, std::ostream& out, std::ostream& err) {
  switch (options.Command) {
    case TCommand::Cutoff:
      return CutoffCommand(options, out, err);
    case TCommand::Sweep:
      return SweepCommand(options, out, err);
    case TCommand::Trace:
      break;
  }
  return TraceCommand(options, out, err);
}

/// A command that failed has said why; one that succeeded is done only once
/// its output has been written.
int Finished(int status, std::ostream& out, std::ostream& err) {
  if (status != 0) return status;
  const std::string error = OutputError(out);
  if (error.empty()) return 0;
  err << DisplayText(error) << '\n';
  return 1;
}

}  // namespace

int ElectronTrace(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const TOptions options = ParseOptions(args);
    if (options.Help) {
      out << UsageText();
      return Finished(0, out, err);
    }
    return Finished(Run(options, out, err), out, err);
  } catch (const TUsageError& error) {
    err << "electron-trace: " << error.Message << "\n\n" << UsageText();
    return 2;
  } catch (const Exception& error) {
    err << DisplayText(error.Message()) << '\n';
    return 1;
  }
}
