// The process's standard descriptors and the console's Ctrl+C, Ctrl+Break
// and close on Windows.
#include <fcntl.h>
#include <io.h>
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
    if (const wchar_t* path = KeptForRemoval(slot)) DeleteFileW(path);
  }
  ClearProgressLine(WriteToStderr);
  TerminateProcess(GetCurrentProcess(), ControlCExit);
  return TRUE;
}

/// A standard stream the program was started without, held on the null
/// device for reading, so writes to it still fail as they would have.
void HoldIfClosed(DWORD stream, int descriptor) {
  const HANDLE handle = GetStdHandle(stream);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) return;
  const int null = _open("NUL", _O_RDONLY | _O_BINARY);
  if (null >= 0 && null != descriptor) {
    _dup2(null, descriptor);
    _close(null);
  }
}

}  // namespace

void HoldEndingSignals() {}

void ReleaseEndingSignals() {}

void PrepareProcess() {
  HoldIfClosed(STD_INPUT_HANDLE, 0);
  HoldIfClosed(STD_OUTPUT_HANDLE, 1);
  HoldIfClosed(STD_ERROR_HANDLE, 2);
  // A process started with Ctrl+C ignored keeps ignoring it: the system then calls no handler for it.
  SetConsoleCtrlHandler(EndByControl, TRUE);
}
