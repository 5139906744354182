// Ctrl+C in the console while electron-trace.exe writes a PNG over an old
// one: the tool must remove its temporary file and end as Ctrl+C ends a
// console program, the old file untouched.
//
//   ctrl_c_probe.exe TOOL FOLDER
//
// The probe and the tool share one console; the probe sends Ctrl+C to it
// (GenerateConsoleCtrlEvent, group 0: every process on the console) once the
// temporary file is there, and ignores the event itself. Wine delivers it
// only to a console of its own, which it gives a program started on a
// terminal (ctrl_c.sh runs the probe so). Exit status 0 when all is as it
// should be, 1 otherwise, what was found on stdout.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "read_file.h"

namespace {

/// The status a console program's Ctrl+C ends it with.
constexpr DWORD ControlCExit = 0xC000013A;
const std::string OldBytes = "the old picture";

bool TemporaryThere(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"\\.p.png~*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const std::wstring tool = argv[1], folder = argv[2];
  CreateDirectoryW(folder.c_str(), nullptr);
  std::ofstream(std::filesystem::path(folder + L"\\p.png"), std::ios::binary) << OldBytes;

  // Sixty near-tangential runs: about ten seconds, ended long before.
  std::wstring command = L"\"" + tool + L"\" sweep --separator , --Angle 1,5707:1,5709:60 --jobs 2 --png p.png";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  startup.hStdError = startup.hStdOutput;
  SetHandleInformation(startup.hStdOutput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup,
                      &process)) {
    std::printf("cannot start the tool: error %lu\n", GetLastError());
    return 1;
  }
  SetConsoleCtrlHandler(nullptr, TRUE);  // the probe stays

  bool seen = false;
  for (int waited = 0; waited < 20000 && !(seen = TemporaryThere(folder)); ++waited) Sleep(1);
  const BOOL sent = seen && GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  const bool ended = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  Sleep(100);  // a file deleted while open goes when its last handle closes
  const bool left = TemporaryThere(folder);
  const std::string old = ReadFile(folder + L"\\p.png");
  std::printf(
      "temporary file seen: %d, Ctrl+C sent: %d, tool ended: %d with 0x%lx, temporary file left: %d, old file %s\n",
      seen, sent, ended, code, left, old == OldBytes ? "kept" : "changed");
  return seen && sent && ended && code == ControlCExit && !left && old == OldBytes ? 0 : 1;
}
