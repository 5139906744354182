// The output file's system calls on Windows, through the C runtime's
// descriptors where it has them.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "output_file_system.h"

namespace output_system {

namespace {

/// errno for what the system said.
int Errno(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EIO;
  }
}

}  // namespace

// Windows has no names such as /dev/stdout; "-" reaches standard output.
fs::path StandardOutputName() { return {}; }

int StandardStreamAt(const fs::path&) { return -1; }

int WriteAlongside(int stream) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(stream));
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    errno = EBADF;
    return -1;
  }
  return _dup(stream);
}

int OpenExisting(const fs::path& path) { return _wopen(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT); }

bool IsRegularFile(int descriptor) {
  struct _stat64 status {};
  return _fstat64(descriptor, &status) == 0 && (status.st_mode & _S_IFREG) != 0;
}

int CreateTemporary(const fs::path& path) {
  // FILE_SHARE_DELETE: the console's Ctrl+C handler deletes the file while it is open.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = Errno(GetLastError());
    return -1;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) CloseHandle(handle);
  return descriptor;
}

long WriteSome(int descriptor, const char* data, std::size_t size) {
  return _write(descriptor, data, unsigned(std::min<std::size_t>(size, 1u << 30)));
}

int Sync(int descriptor) { return _commit(descriptor); }

int Close(int descriptor) { return _close(descriptor); }

// A new file takes the folder's permissions; a replaced one's are its
// folder's too, Windows keeping no mode beside them.
void TakeAttributes(int, const fs::path&) {}

int Replace(const fs::path& from, const fs::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  errno = Errno(GetLastError());
  return -1;
}

}  // namespace output_system
