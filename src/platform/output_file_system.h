// What an output file asks of the operating system, one file per system
// (output_file_posix.cpp, output_file_win32.cpp). Each call returns -1 (or
// false) with errno set when it fails.
#pragma once

#include <cstddef>
#include <filesystem>

namespace output_system {

namespace fs = std::filesystem;

/// The name standard output is also known by ("/dev/stdout"), or empty.
fs::path StandardOutputName();
/// The standard stream (0, 1, 2) open for writing whose file `path` names
/// (/dev/stdout, a link to the terminal standard error is on), or -1.
int StandardStreamAt(const fs::path& path);
/// A descriptor that writes in order with standard stream `stream`, at its
/// offset and appending where it appends; EBADF when the stream is closed
/// or open for reading only.
int WriteAlongside(int stream);
/// An existing file opened for writing as it is, neither created nor truncated.
int OpenExisting(const fs::path& path);
bool IsRegularFile(int descriptor);
/// A new file only its owner may read, which `RemoveOnSignal` can remove while it is open.
int CreateTemporary(const fs::path& path);
/// Writes some of `size` bytes and says how many.
long WriteSome(int descriptor, const char* data, std::size_t size);
int Sync(int descriptor);
int Close(int descriptor);
/// The file `temporary` is about to replace `target`: it takes the target's
/// permissions (and, for the superuser, its owner), or a new file's.
void TakeAttributes(int temporary, const fs::path& target);
/// Renames `from` over `to`, which may exist.
int Replace(const fs::path& from, const fs::path& to);

}  // namespace output_system
