// electron-trace's bash completion, written from its table of options so
// that it offers exactly what the program takes. Made at build time by
// electron-trace-completion and installed with the trace package.
#pragma once

#include <string>

/// The completion script: the commands first, then each command's options,
/// file names after an option of a FILE (as --png FILE and --png=FILE), and
/// nothing after any other value or after an option the command does not take.
std::string BashCompletion();
