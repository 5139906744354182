// electron-trace-completion: prints the bash completion made from the option
// table; the build writes it to the file the trace package installs.
#include <iostream>

#include "bash_completion.h"

int main() {
  std::cout << BashCompletion();
  return std::cout.flush() ? 0 : 1;
}
