// electron-trace: the electron's path from the command line.
#include <iostream>

#include "electron_trace.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return ElectronTrace(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
