// The output file's system calls on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "output_file_system.h"

namespace output_system {

fs::path StandardOutputName() { return "/dev/stdout"; }

namespace {

bool OpenForWriting(int stream) {
  const int flags = fcntl(stream, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

int StandardStreamAt(const fs::path& path) {
  struct stat named {};
  if (stat(path.c_str(), &named) != 0) return -1;
  for (int stream : {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO}) {
    struct stat open {};
    if (OpenForWriting(stream) && fstat(stream, &open) == 0 && open.st_dev == named.st_dev &&
        open.st_ino == named.st_ino) {
      return stream;
    }
  }
  return -1;
}

int WriteAlongside(int stream) {
  if (!OpenForWriting(stream)) {
    errno = EBADF;  // closed, or held for reading only
    return -1;
  }
  // The copy shares the stream's offset and its O_APPEND; never 0, 1 or 2.
  return fcntl(stream, F_DUPFD_CLOEXEC, 3);
}

int OpenExisting(const fs::path& path) { return open(path.c_str(), O_WRONLY | O_CLOEXEC); }

bool IsRegularFile(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

int CreateTemporary(const fs::path& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

long WriteSome(int descriptor, const char* data, std::size_t size) { return write(descriptor, data, size); }

int Sync(int descriptor) { return fsync(descriptor); }

int Close(int descriptor) { return close(descriptor); }

void TakeAttributes(int temporary, const fs::path& target) {
  struct stat old {};
  if (stat(target.c_str(), &old) == 0) {
    // The owner first: a change of owner clears the set-user-ID bits the mode then puts back.
    if (geteuid() == 0) (void)!fchown(temporary, old.st_uid, old.st_gid);
    fchmod(temporary, old.st_mode & 07777);
    return;
  }
  // A new file gets what the shell's ">" would give it: 0666 less the umask.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(temporary, 0666 & ~mask);
}

int Replace(const fs::path& from, const fs::path& to) { return rename(from.c_str(), to.c_str()); }

}  // namespace output_system
