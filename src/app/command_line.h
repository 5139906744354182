// What electron-capacitor answers on its command line without opening the
// window: its usage and its version, as the manual page lists them.
#pragma once

#include <optional>
#include <ostream>

/// The exit status when the arguments ask for text instead of the window
/// (--help, --version), after writing that text to `out`; nothing when the
/// window is to open. Other arguments are the toolkit's and are left to it.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out);
