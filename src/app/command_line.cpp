// The window program's own options; each prints one text and ends the program.
#include "command_line.h"

#include <string_view>

#include "electron_version.h"

namespace {

// Looks through the arguments from left to right and answers the first one it knows with a fixed
// text and an exit status, which main returns before the toolkit starts.
constexpr std::string_view Usage =
    "Usage: electron-capacitor [--help] [--version]\n"
    "\n"
    "Opens the window that traces an electron in a cylindrical capacitor with a\n"
    "magnetic field along its axis; electron-trace runs the same model on the\n"
    "command line.\n"
    "  --help            print this text\n"
    "  --version         print the version\n";

constexpr std::string_view Version = "electron-capacitor " ELECTRON_VERSION "\n";

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") out << Usage;
    else if (argument == "--version") out << Version;
    else continue;
    // Flushing first lets a write that fails late, as on a full disk, show in the stream's state
    // and give status 1.
    out.flush();
    return out ? 0 : 1;
  }
  return std::nullopt;
}
