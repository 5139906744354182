// electron-trace as a function of its arguments, so tests can call it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

/// Runs the command the arguments (after the program's name) ask for and
/// returns the exit status: 0 done, 1 an error (conversion, arithmetic, a
/// file), 2 wrong usage (with the usage on `err`).
int ElectronTrace(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
