// electron-trace: the electron's path from the command line.
#include <iostream>

#include "electron_trace.h"
#include "process_guard.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "wide.h"

namespace {

/// The arguments after the program's name as UTF-8: argv holds them in the
/// ANSI code page, which cannot hold every character typed.
std::vector<std::string> Arguments() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide && i < count; ++i) args.push_back(Utf8(wide[i]));
  LocalFree(wide);
  return args;
}

}  // namespace
#endif

int main(int argc, char** argv) {
  PrepareProcess();
  std::ios::sync_with_stdio(false);
#ifdef _WIN32
  // The same bytes as on Linux: no "\r" added before each "\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  (void)argc;
  (void)argv;
  return ElectronTrace(Arguments(), std::cout, std::cerr);
#else
  return ElectronTrace(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
#endif
}
