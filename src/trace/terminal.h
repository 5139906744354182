// What the progress line needs to know of the terminal, asked of the
// system each time (a window resized shows at the next redraw).
#pragma once

#include <cstddef>

/// Whether standard error is a terminal, where a progress line belongs.
bool StderrIsTerminal();

/// The width in columns of the terminal standard error is on; 0 when not known.
std::size_t StderrColumns();

/// Whether standard output is the terminal standard error is on, so that
/// what is printed lands where the progress line is.
bool StdoutIsStderrTerminal();
