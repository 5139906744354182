// The console on Windows.
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "terminal.h"

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

std::size_t StderrColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) return 0;
  return std::size_t(info.srWindow.Right - info.srWindow.Left + 1);
}

// A process has one console: both streams on it share its window.
bool StdoutIsStderrTerminal() { return _isatty(_fileno(stdout)) != 0 && StderrIsTerminal(); }
