// The scratch file on Windows: a named file the system deletes once its
// handle closes, kept out of the disk's way where it can be.
#include <windows.h>

#include <algorithm>
#include <string>

#include "output_file.h"
#include "output_file_system.h"
#include "scratch_file.h"

namespace {

namespace fs = std::filesystem;

HANDLE OpenIn(const fs::path& folder) {
  wchar_t name[MAX_PATH + 1];
  // With 0 as its number the call picks an unused name and creates an empty file under it, which
  // CREATE_ALWAYS then replaces.
  if (GetTempFileNameW(folder.c_str(), L"els", 0, name) == 0) return INVALID_HANDLE_VALUE;
  const HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  // Without a handle there is no deletion on close, so the file made with the name is removed
  // here.
  if (file == INVALID_HANDLE_VALUE) DeleteFileW(name);
  return file;
}

[[noreturn]] void Fail(const std::string& where) {
  throw EFileError(CannotWrite("scratch", where, output_system::ErrnoOf(GetLastError())));
}

// Splits a 64-bit offset into the two halves the API takes: 0x100000010 gives Offset 0x10 and
// OffsetHigh 1. Passing the place with each call keeps threads from depending on the handle's one
// shared file position.
OVERLAPPED At(std::int64_t offset) {
  OVERLAPPED at{};
  at.Offset = DWORD(std::uint64_t(offset) & 0xffffffffu);
  at.OffsetHigh = DWORD(std::uint64_t(offset) >> 32);
  return at;
}

/// Pieces of at most this many bytes, as one call moves.
constexpr std::size_t LargestCall = 1 << 30;

}  // namespace

TScratchFile::TScratchFile(const fs::path& folder) {
  HANDLE file = folder.empty() ? INVALID_HANDLE_VALUE : OpenIn(folder);
  if (file == INVALID_HANDLE_VALUE) {
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (!error) file = OpenIn(temporary);
  }
  if (file == INVALID_HANDLE_VALUE) Fail(folder.string());
  file_ = reinterpret_cast<std::intptr_t>(file);
}

// The constructor throws unless it got a handle, so there is one to close here; closing it deletes
// the file.
TScratchFile::~TScratchFile() { CloseHandle(reinterpret_cast<HANDLE>(file_)); }

std::int64_t TScratchFile::Append(const char* data, std::size_t size) {
  const std::int64_t offset = Reserve(size);
  for (std::size_t done = 0; done < size;) {
    OVERLAPPED at = At(offset + std::int64_t(done));
    DWORD written = 0;
    // A DWORD cannot hold every size_t, so the size is capped before the cast: 3 GiB go in three
    // calls of 1 GiB if each writes its whole part.
    const DWORD part = DWORD(std::min(size - done, LargestCall));
    if (!WriteFile(reinterpret_cast<HANDLE>(file_), data + done, part, &written, &at) || written == 0)
      Fail("(unnamed)");
    done += written;
  }
  return offset;
}

void TScratchFile::Read(std::int64_t offset, char* data, std::size_t size) const {
  for (std::size_t done = 0; done < size;) {
    OVERLAPPED at = At(offset + std::int64_t(done));
    DWORD read = 0;
    const DWORD part = DWORD(std::min(size - done, LargestCall));
    if (!ReadFile(reinterpret_cast<HANDLE>(file_), data + done, part, &read, &at)) Fail("(unnamed)");
    if (read == 0) {
      // A read that succeeds with no bytes leaves no error of its own, and Fail takes its reason
      // from GetLastError.
      SetLastError(ERROR_HANDLE_EOF);  // shorter than what went in
      Fail("(unnamed)");
    }
    done += read;
  }
}
