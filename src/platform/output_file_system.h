// What an output file asks of the operating system, one file per system
// (output_file_posix.cpp, output_file_win32.cpp). A file is a name in a
// folder held open, so that the system, not the text, decides where a path
// leads. Each call returns -1 (or false) with errno set when it fails; on
// Windows errno may hold one of the system's own errors (ErrorText says it).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace output_system {

namespace fs = std::filesystem;
using TName = fs::path::string_type;

/// Who a file is to the file system: its device and its number there.
struct TFileId {
  unsigned long long Device = 0, Number = 0;
  friend bool operator==(const TFileId&, const TFileId&) = default;
};

/// A name in a folder. POSIX: the folder's descriptor, opened as a path
/// only; Windows: the folder's path, no descriptor.
struct TPlace {
  int Folder = -1;
  fs::path FolderPath;
  TName Name;
};

/// The reason of error `error` in words.
std::string ErrorText(int error);
/// After a write of the C++ library failed with errno `error`: the
/// system's own error where the C runtime's says less (on Windows a closed
/// pipe is EINVAL), or `error`.
int SystemErrorOr(int error);
#ifdef _WIN32
/// The error ErrorText takes for the system's own error `error` (GetLastError).
int ErrnoOf(unsigned long error);
#endif

/// The name standard output is also known by ("/dev/stdout"), or empty.
fs::path StandardOutputName();
/// The descriptor a name such as /dev/fd/4, /proc/self/fd/4 or /dev/stderr
/// stands for, whatever it is open on (a pipe, a socket), or -1.
int DescriptorNamed(const fs::path& path);
/// The standard stream (0, 1, 2) open for writing whose file `path` names
/// (a link to the terminal standard error is on), or -1.
int StandardStreamAt(const fs::path& path);
/// A descriptor that writes in order with `descriptor`, at its offset and
/// appending where it appends; EBADF when it is closed or open for reading
/// only.
int WriteAlongside(int descriptor);

/// Opens the folder of `path` and finds the name in it, following a link
/// at the end as the system would (and refusing one it would refuse); a
/// name that can only be a folder ("", "x/", "x/..") fails with the reason.
int Locate(const fs::path& path, TPlace& place);
/// Closes what Locate opened.
void Release(TPlace& place);
/// Who the folder of `place` is.
int FolderId(const TPlace& place, TFileId& id);
/// Whether two names in one folder are one name to its file system.
bool SameName(const TName& a, const TName& b);

/// The existing file at `place` opened for writing as it is, neither
/// created nor truncated; ENOENT when there is none.
int OpenExisting(const TPlace& place);
bool IsRegularFile(int descriptor);
int IdOf(int descriptor, TFileId& id);
/// Who the existing file at `place` is, found without opening it (a FIFO
/// would wait for its reader); ENOENT when there is none.
int IdAt(const TPlace& place, TFileId& id);

/// A new file in the folder of `place` that has no name yet (so that an
/// ending process leaves nothing), only its owner may read; EOPNOTSUPP
/// where the file system cannot make one.
int CreateUnnamed(const TPlace& place);
/// A new file `name` in the folder of `place` only its owner may read.
int CreateNamed(const TPlace& place, const TName& name);
/// Gives the unnamed file `descriptor` the name `name`; EEXIST when taken.
int LinkUnnamed(int descriptor, const TPlace& place, const TName& name);
/// Renames `from` over `to` in the folder of `place`; `to` may exist.
int Replace(const TPlace& place, const TName& from, const TName& to);
/// Renames `from` to `to` only while no file has that name; EEXIST otherwise.
int RenameIfNew(const TPlace& place, const TName& from, const TName& to);
int Remove(const TPlace& place, const TName& name);
/// What a signal's handler removes: `name` in the folder (POSIX), or the
/// whole path (Windows).
int RemovalFolder(const TPlace& place);
TName RemovalName(const TPlace& place, const TName& name);

/// Writes some of `size` bytes and says how many.
long WriteSome(int descriptor, const char* data, std::size_t size);
int Sync(int descriptor);
/// Starts sending `size` bytes of `descriptor` from `offset` on to the disk
/// without waiting for them, so that a Sync later has less left to wait
/// for; does nothing where the system has no such call (Windows).
void StartWriteBack(int descriptor, long long offset, long long size);
/// Lets the system drop the pages of `descriptor` it holds in memory, its
/// contents unchanged, so that removing the file later has fewer to free;
/// does nothing where the system has no such call (Windows).
void DropCachedPages(int descriptor);
int Close(int descriptor);
/// The file `temporary` (named `temporaryName` in the folder of `place`,
/// or unnamed) is about to replace `existing` (-1: a new name): it takes
/// its permissions, its ACL and its extended attributes (and, for the
/// superuser, its owner), or a new file's permissions.
int TakeAttributes(int temporary, int existing, const TPlace& place, const TName& temporaryName);

}  // namespace output_system
