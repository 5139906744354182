// The process around the commands: its standard descriptors as it starts,
// and the signals that end it, which must not leave half-written temporary
// files or a progress line behind.
#pragma once

#include <cstddef>
#include <filesystem>

/// What electron-trace's main() does first. On POSIX systems a standard
/// descriptor (0, 1, 2) the program was started without is held on the null
/// device, opened for reading only: a file the tool opens can then never
/// become its standard output, and a write to that stream still fails with
/// "Bad file descriptor". Then every signal whose default action ends the
/// process and that no fault raises (SIGINT, SIGTERM, SIGHUP, SIGPIPE,
/// SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXFSZ, SIGXCPU;
/// on Windows Ctrl+C, Ctrl+Break and closing the console) first removes the
/// files kept for removal and clears the progress line, and the process then
/// dies of the signal as it would have (a shell sees 130, 143, 129, 141, ...;
/// a core dump for SIGQUIT is the kernel's to make). A signal ignored at
/// start stays ignored (nohup).
void PrepareProcess();

using TPathChar = std::filesystem::path::value_type;

/// A file to remove: its name in an open folder (a descriptor on POSIX
/// systems; on Windows -1, the name then being the whole path).
struct TKeptFile {
  int Folder = -1;
  const TPathChar* Name = nullptr;
};

/// Keeps `file` to be removed if a signal ends the process; it must stay as
/// it is until ForgetOnSignal. Returns the slot to forget, or -1 when every
/// slot is taken (the file is then only removed as usual).
int RemoveOnSignal(const TKeptFile* file);
/// The file of `slot` is no longer removed on a signal; -1 does nothing.
void ForgetOnSignal(int slot);

/// Between these two, on this thread, the signals that end the process wait,
/// so that a file and its entry for removal come into being together. (On
/// Windows, whose console handler runs on a thread of its own, nothing.)
void HoldEndingSignals();
void ReleaseEndingSignals();

/// On a worker thread, for its whole life: every signal but those a fault
/// raises waits for the command's thread, so no handler (the ending
/// signals' clean-up, a fuzzer's or profiler's timer) runs on a worker in
/// the middle of its locked work. (On Windows, nothing.)
void HoldAsynchronousSignals();

/// The width of the progress line now on standard error, which a signal
/// clears; 0 when none is shown.
void ProgressShownOnSignal(std::size_t width);

// For the handlers: what is kept, read without locks or memory allocation.
inline constexpr int RemovalSlots = 8;
/// The file of a slot, or nullptr.
const TKeptFile* KeptForRemoval(int slot);
/// Writes, with `write` alone, what clears the progress line shown: a
/// carriage return, spaces over it, a carriage return.
void ClearProgressLine(void (*write)(const char* bytes, std::size_t size));
