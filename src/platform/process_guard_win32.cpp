// The console's Ctrl+C, Ctrl+Break and close on Windows.
#include <windows.h>

#include "process_guard.h"

namespace {

/// The status a console program's Ctrl+C ends it with (STATUS_CONTROL_C_EXIT).
constexpr UINT ControlCExit = 0xC000013A;

void WriteToStderr(const char* bytes, std::size_t size) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), bytes, DWORD(size), &written, nullptr);
}

/// Runs on a thread of its own while the program goes on: the files kept
/// for removal are deleted (they are open with FILE_SHARE_DELETE, and go
/// once the process ends), then the process ends as Ctrl+C would end it.
BOOL WINAPI EndByControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  for (int slot = 0; slot < RemovalSlots; ++slot) {
    if (const TKeptFile* file = KeptForRemoval(slot)) DeleteFileW(file->Name);
  }
  ClearProgressLine(WriteToStderr);
  TerminateProcess(GetCurrentProcess(), ControlCExit);
  return TRUE;
}

}  // namespace

void HoldEndingSignals() {}
void HoldAsynchronousSignals() {}

void ReleaseEndingSignals() {}

void PrepareProcess() {
  // The C runtime keeps 0, 1 and 2 for the standard streams even when the
  // program starts without them, so there is nothing to hold; a write to
  // such a stream fails with "Bad file descriptor" (the streams test).
  // A process started with Ctrl+C ignored keeps ignoring it: the system then calls no handler for it.
  SetConsoleCtrlHandler(EndByControl, TRUE);
}
