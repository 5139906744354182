// The scratch file on POSIX systems: unnamed where the file system can
// (O_TMPFILE), otherwise named only until it is open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "output_file.h"
#include "scratch_file.h"

namespace {

namespace fs = std::filesystem;

// Returns -1 with errno set on failure. The three errno values tested mean that O_TMPFILE is not
// supported here and lead to the named file; another error, such as EACCES, is returned at once.
int OpenIn(const fs::path& folder) {
  const int file = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (file >= 0 || (errno != EISDIR && errno != EINVAL && errno != EOPNOTSUPP)) return file;
  std::string name = (folder / ".electron-scratch-XXXXXX").string();
  // mkostemp writes the name it chose over the X's in place, and unlink then needs that name.
  const int named = mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) unlink(name.c_str());
  return named;
}

[[noreturn]] void Fail(const std::string& where) {
  throw EFileError(CannotWrite("scratch", where, errno != 0 ? errno : EIO));
}

}  // namespace

TScratchFile::TScratchFile(const fs::path& folder) {
  if (!folder.empty()) file_ = OpenIn(folder);
  // Also reached with an empty folder, as file_ is still the -1 it starts with.
  if (file_ < 0) {
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (!error) file_ = OpenIn(temporary);
  }
  if (file_ < 0) Fail(folder.string());
}

TScratchFile::~TScratchFile() {
  if (file_ >= 0) close(int(file_));
}

std::int64_t TScratchFile::Append(const char* data, std::size_t size) {
  // The place is reserved under the lock but written outside it, so appends at once on several
  // threads write side by side into ranges that don't overlap.
  const std::int64_t offset = Reserve(size);
  for (std::size_t done = 0; done < size;) {
    const ssize_t written = pwrite(int(file_), data + done, size - done, off_t(offset + std::int64_t(done)));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail("(unnamed)");
    done += std::size_t(written);
  }
  return offset;
}

void TScratchFile::Read(std::int64_t offset, char* data, std::size_t size) const {
  for (std::size_t done = 0; done < size;) {
    const ssize_t read = pread(int(file_), data + done, size - done, off_t(offset + std::int64_t(done)));
    if (read < 0 && errno == EINTR) continue;
    // pread sets no errno at the end of the file, so one is set for Fail to report.
    if (read == 0) errno = EIO;  // shorter than what went in
    if (read <= 0) Fail("(unnamed)");
    done += std::size_t(read);
  }
}
