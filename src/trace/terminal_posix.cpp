// The terminal on POSIX systems.
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "terminal.h"

// Queries the standard descriptors, taking a failed call as no terminal or width 0.
bool StderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

std::size_t StderrColumns() {
  winsize size{};
  return ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

bool StdoutIsStderrTerminal() {
  struct stat out {
  }, err{};
  // Both may be terminals yet different ones, so their device numbers must match too.
  return isatty(STDOUT_FILENO) && isatty(STDERR_FILENO) && fstat(STDOUT_FILENO, &out) == 0 &&
         fstat(STDERR_FILENO, &err) == 0 && out.st_rdev == err.st_rdev;
}
