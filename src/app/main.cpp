// The program's start-up: answer --help or --version, or create the main
// window and run the event loop.
#include <iostream>

#include "Unit1.h"
#include "application.h"
#include "command_line.h"

int main(int argc, char* argv[]) {
  if (const std::optional<int> status = AnswerCommandLine(argc, argv, std::cout)) return *status;
  Application->Initialize(argc, argv);
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
