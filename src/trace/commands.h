// The three commands of electron-trace. Each returns the exit status: 0 done,
// 1 an error (its text on `err`); conversion errors are thrown to the caller.
#pragma once

#include <ostream>

#include "options.h"

int TraceCommand(const TOptions& options, std::ostream& out, std::ostream& err);
int CutoffCommand(const TOptions& options, std::ostream& out, std::ostream& err);
int SweepCommand(const TOptions& options, std::ostream& out, std::ostream& err);
