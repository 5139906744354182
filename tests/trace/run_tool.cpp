// The program's output goes to temporary files rather than pipes, so a
// program that fills one stream while the test waits on the other cannot
// stall either of them.
#include "run_tool.h"

#include <cstdio>
#include <iterator>
#include <sstream>

#include "read_file.h"

#ifdef _WIN32
#include <windows.h>

#include <filesystem>

#include "wide.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace {

/// This process's environment with `changes` ("NAME=value") put over it.
template <class TString>
std::vector<TString> MergedEnvironment(std::vector<TString> environment, const std::vector<TString>& changes) {
  for (const TString& change : changes) {
    const auto name = change.substr(0, change.find('=') + 1);
    std::erase_if(environment, [&](const TString& setting) { return setting.rfind(name, 0) == 0; });
    environment.push_back(change);
  }
  return environment;
}

}  // namespace

#ifndef _WIN32

namespace {

std::string ReadAll(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

/// In the child between fork and exec: only calls safe there.
[[noreturn]] void Exec(const TRunSettings& settings, int out, int err, char** argv, char** envp) {
  if (!settings.Directory.empty() && chdir(settings.Directory.c_str()) != 0) _exit(126);
  if (dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) _exit(126);
  for (int descriptor : settings.Closed) close(descriptor);
  // A program started from a shell finds these at their defaults, whatever this process does with them.
  for (int ending : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(ending, SIG_DFL);
  if (settings.FileSizeLimit > 0) {
    const rlimit limit{rlim_t(settings.FileSizeLimit), rlim_t(settings.FileSizeLimit)};
    // A write past the limit then fails with EFBIG, as on a full disk, instead of killing.
    signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  execve(argv[0], argv, envp);
  _exit(127);
}

}  // namespace

TToolRun RunTool(const std::vector<std::string>& args, const TRunSettings& settings) {
  std::vector<std::string> argv{settings.Program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> current;
  for (char** setting = environ; *setting; ++setting) current.emplace_back(*setting);
  std::vector<std::string> envp = MergedEnvironment(current, settings.Environment);
  std::vector<char*> argvPointers = Pointers(argv), envpPointers = Pointers(envp);

  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int outFd = settings.Stdout.empty() ? fileno(out)
                                            : open(settings.Stdout.c_str(),
                                                   O_WRONLY | O_CLOEXEC | (settings.AppendToStdout ? O_APPEND : 0));
  const int errFd =
      settings.Stderr.empty() ? fileno(err) : open(settings.Stderr.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  TToolRun run;
  if (out && err && outFd >= 0 && errFd >= 0) {
    const pid_t child = fork();
    if (child == 0) Exec(settings, outFd, errFd, argvPointers.data(), envpPointers.data());
    if (child > 0 && settings.WhileRunning) settings.WhileRunning(child);
    int status = 0;
    rusage usage{};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
      if (WIFEXITED(status)) run.Status = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) run.Signal = WTERMSIG(status);
      run.PeakResidentKiB = usage.ru_maxrss;  // in KiB on Linux
    }
  }
  if (!settings.Stdout.empty() && outFd >= 0) close(outFd);
  if (!settings.Stderr.empty() && errFd >= 0) close(errFd);
  if (out) run.Out = ReadAll(out);
  if (err) run.Err = ReadAll(err);
  return run;
}

#else

namespace {

/// How a run that Wine did not let happen begins its stderr, for the
/// Windows leg's script to find.
constexpr char NotRun[] = "RunTool: the program did not run (";

/// One argument as CommandLineToArgvW reads it back: quoted when needed, a
/// quote and the backslashes before it escaped.
std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

std::vector<std::wstring> CurrentEnvironment() {
  std::vector<std::wstring> environment;
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* setting = block; *setting; setting += wcslen(setting) + 1) environment.emplace_back(setting);
  FreeEnvironmentStringsW(block);
  return environment;
}

HANDLE Inheritable(const std::filesystem::path& path, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

TToolRun RunTool(const std::vector<std::string>& args, const TRunSettings& settings) {
  std::wstring commandLine = Quoted(Wide(settings.Program));
  for (const std::string& arg : args) commandLine += L" " + Quoted(Wide(arg));
  std::vector<std::wstring> changes;
  for (const std::string& change : settings.Environment) changes.push_back(Wide(change));
  std::wstring environment;
  for (const std::wstring& setting : MergedEnvironment(CurrentEnvironment(), changes)) environment += setting + L'\0';
  environment += L'\0';

  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path();
  const fs::path outPath = folder / ("run-tool-" + std::to_string(GetCurrentProcessId()) + ".out");
  const fs::path errPath = folder / ("run-tool-" + std::to_string(GetCurrentProcessId()) + ".err");
  HANDLE out = settings.Stdout.empty() ? Inheritable(outPath, CREATE_ALWAYS) : Inheritable(Wide(settings.Stdout), OPEN_EXISTING);
  HANDLE err = Inheritable(errPath, CREATE_ALWAYS);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  // A stream it starts without has no handle.
  HANDLE* streams[] = {&startup.hStdInput, &startup.hStdOutput, &startup.hStdError};
  for (int closed : settings.Closed) *streams[closed] = nullptr;
  PROCESS_INFORMATION process{};
  const std::wstring directory = Wide(settings.Directory);
  TToolRun run;
  const bool started =
      out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
      CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                     environment.data(), directory.empty() ? nullptr : directory.c_str(), &startup, &process);
  const DWORD startError = started ? 0 : GetLastError();
  DWORD code = 0;
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    if (GetExitCodeProcess(process.hProcess, &code)) run.Status = int(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
  if (settings.Stdout.empty()) run.Out = ReadFile(outPath);
  run.Err = ReadFile(errPath);
  // Wine now and then fails to start a program, or ends one with this code
  // before it has written anything, which no program run here does. Said in the
  // run's stderr, which a failing test prints, so that the Windows leg's
  // script can tell Wine's failure from the tool's and run the test again.
  if (!started) {
    run.Err += NotRun + ("CreateProcessW error " + std::to_string(startError)) + ")\n";
  } else if (code == 0xFFFFFFFF && run.Out.empty() && run.Err.empty()) {
    run.Err = NotRun + std::string("exit code 0xFFFFFFFF, nothing written)\n");
  }
  std::error_code ignored;
  fs::remove(outPath, ignored);
  fs::remove(errPath, ignored);
  return run;
}

#endif
