// electron-trace as a function of its arguments, so tests can call it, and
// the one place its errors are shown.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "options.h"

/// Runs the command the arguments (after the program's name) ask for and
/// returns the exit status: 0 done, 1 an error (conversion, arithmetic, a
/// file, the output) with its message on `err`, 2 wrong usage (what is
/// wrong and the usage on `err`).
int ElectronTrace(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The same for options already read.
int ElectronTrace(const TOptions& options, std::ostream& out, std::ostream& err);

/// A message as stderr shows it: at most a few hundred characters of it
/// (ShortenedForDisplay), control characters escaped ("\x1b", "\n"), and so
/// are the bidirectional controls ("\u202e") and bytes that are not UTF-8
/// ("\xff"), so what a user typed cannot steer the terminal or reorder the
/// line; other characters as they are.
std::string ShownOnTerminal(std::string_view message);
