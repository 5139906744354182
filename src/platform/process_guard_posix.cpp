// The process's standard descriptors and its fatal signals on POSIX systems.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "process_guard.h"

namespace {

/// The signals whose default action ends the process, faults aside (their
/// handler would run in the middle of the faulty code): each removes the
/// temporary files first. SIGXFSZ comes from a file size limit (ulimit -f).
constexpr int EndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGPIPE, SIGQUIT, SIGUSR1,
                                 SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXFSZ, SIGXCPU};

/// write() alone: a handler may call nothing that allocates or locks.
void WriteToStderr(const char* bytes, std::size_t size) { (void)!write(STDERR_FILENO, bytes, size); }

void EndBySignal(int signal) {
  for (int slot = 0; slot < RemovalSlots; ++slot) {
    if (const TKeptFile* file = KeptForRemoval(slot)) unlinkat(file->Folder, file->Name, 0);
  }
  ClearProgressLine(WriteToStderr);
  // The default action, once this handler returns: the signal is blocked
  // while it runs, so it is delivered then and ends the process.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

/// A descriptor the program was started without, held on the null device
/// for reading, so writes to it still fail as they would have.
void HoldIfClosed(int descriptor) {
  if (fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) return;
  const int null = open("/dev/null", O_RDONLY);
  if (null >= 0 && null != descriptor) {
    dup2(null, descriptor);
    close(null);
  }
}

sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : EndingSignals) sigaddset(&set, signal);
  return set;
}

thread_local sigset_t HeldFrom;

}  // namespace

void HoldEndingSignals() {
  const sigset_t ending = EndingSignalSet();
  pthread_sigmask(SIG_BLOCK, &ending, &HeldFrom);
}

void ReleaseEndingSignals() { pthread_sigmask(SIG_SETMASK, &HeldFrom, nullptr); }

void HoldAsynchronousSignals() {
  sigset_t held;
  sigfillset(&held);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) sigdelset(&held, fault);
  pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

void PrepareProcess() {
  // In order: each open takes the lowest free descriptor, the one held next.
  for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) HoldIfClosed(descriptor);
  struct sigaction action {};
  action.sa_handler = EndBySignal;
  action.sa_mask = EndingSignalSet();
  for (int signal : EndingSignals) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}
