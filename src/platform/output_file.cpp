// The output file's system calls: open, write and close checked one by one,
// the temporary file flushed to the disk before it replaces the old one.
#include "output_file.h"

#include <cerrno>
#include <cstring>
#include <random>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

int Open(const fs::path& path, int flags) {
  return _wopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
constexpr int Append = _O_WRONLY | _O_APPEND | _O_CREAT, CreateNew = _O_WRONLY | _O_CREAT | _O_EXCL;
long WriteSome(int descriptor, const char* data, std::size_t size) {
  return _write(descriptor, data, unsigned(std::min<std::size_t>(size, 1u << 30)));
}
int Sync(int descriptor) { return _commit(descriptor); }
int Close(int descriptor) { return _close(descriptor); }
/// Renames over an existing file, which rename() on Windows refuses to do.
int Replace(const fs::path& from, const fs::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
  return -1;
}

#else

int Open(const fs::path& path, int flags) { return open(path.c_str(), flags | O_CLOEXEC, 0666); }
constexpr int Append = O_WRONLY | O_APPEND | O_CREAT, CreateNew = O_WRONLY | O_CREAT | O_EXCL;
long WriteSome(int descriptor, const char* data, std::size_t size) { return write(descriptor, data, size); }
int Sync(int descriptor) { return fsync(descriptor); }
int Close(int descriptor) { return close(descriptor); }
int Replace(const fs::path& from, const fs::path& to) { return rename(from.c_str(), to.c_str()); }

#endif

fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

/// A name beside `target` that no other file has yet.
fs::path TemporaryName(const fs::path& target) {
  static std::random_device random;
  fs::path name = target;
  name += "." + std::to_string(random()) + ".tmp";
  return name;
}

}  // namespace

std::string CannotWrite(const char* kind, const std::string& path, int error) {
  return std::string("Cannot write the ") + kind + " file '" + path + "': " + std::strerror(error);
}

TOutputFile::TOutputFile(std::string path, const char* kind) : path_(std::move(path)), kind_(kind) {
  const fs::path given = FromUtf8(path_);
  std::error_code ignored;
  const bool existed = fs::exists(fs::status(given, ignored));
  // Opening to append says whether the file can be written (a missing
  // folder, a folder, no permission) and changes nothing in it.
  const int probe = Open(given, Append);
  if (probe < 0) Fail(errno);
  if (!fs::is_regular_file(fs::status(given, ignored))) {
    descriptor_ = probe;  // a device or a pipe
    return;
  }
  Close(probe);
  target_ = fs::is_symlink(fs::symlink_status(given, ignored)) ? fs::canonical(given, ignored) : given;
  if (target_.empty()) target_ = given;
  if (!existed) fs::remove(target_, ignored);
  for (int attempt = 0; descriptor_ < 0 && attempt < 16; ++attempt) {
    temporary_ = TemporaryName(target_);
    descriptor_ = Open(temporary_, CreateNew);
    if (descriptor_ < 0 && errno != EEXIST) break;
  }
  if (descriptor_ < 0) {
    temporary_.clear();
    Fail(errno);
  }
}

TOutputFile::~TOutputFile() { Discard(); }

void TOutputFile::Write(const char* data, std::size_t size) {
  while (size > 0 && error_ == 0) {
    const long written = WriteSome(descriptor_, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 && errno != 0 ? errno : EIO;
      break;
    }
    data += written;
    size -= std::size_t(written);
  }
}

void TOutputFile::Commit() {
  // Flushed to the disk before the rename, so the old file is replaced only
  // by one that is all there.
  if (error_ == 0 && !temporary_.empty() && Sync(descriptor_) != 0) error_ = errno;
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (Close(descriptor) != 0 && error_ == 0) error_ = errno;
  if (error_ != 0) Fail(error_);
  if (temporary_.empty()) return;
  std::error_code ignored;
  if (fs::exists(target_, ignored)) {
    // The new file keeps the old one's permissions.
    fs::permissions(temporary_, fs::status(target_, ignored).permissions(), ignored);
  }
  if (Replace(temporary_, target_) != 0) Fail(errno);
  temporary_.clear();
}

void TOutputFile::Discard() {
  if (descriptor_ >= 0) Close(descriptor_);
  descriptor_ = -1;
  std::error_code ignored;
  if (!temporary_.empty()) fs::remove(temporary_, ignored);
  temporary_.clear();
}

void TOutputFile::Fail(int error) {
  Discard();
  throw EFileError(CannotWrite(kind_, path_, error != 0 ? error : EIO));
}
