// A file of the program's own for bytes it need not hold in memory (the
// paths of an SVG sweep's runs waiting for their turn): it has no name, or
// none once open, so an ending process leaves nothing behind; only its owner
// may read it. Bytes go in at its end and come back from where they went;
// appending and reading back may go on at once on different threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>

class TScratchFile {
 public:
  /// A new file in `folder`, or where that fails (or none is given) in the
  /// system's folder for temporary files; throws EFileError (output_file.h)
  /// with the reason.
  explicit TScratchFile(const std::filesystem::path& folder);
  ~TScratchFile();
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;

  /// Appends `size` bytes; where they start. Throws EFileError.
  std::int64_t Append(const char* data, std::size_t size);
  /// The `size` bytes that Append put at `offset`. Throws EFileError.
  void Read(std::int64_t offset, char* data, std::size_t size) const;

 private:
  /// Where `size` bytes appended by this call go: threads appending at once
  /// each get a place of their own.
  std::int64_t Reserve(std::size_t size) {
    const std::lock_guard lock(end_);
    const std::int64_t offset = size_;
    size_ += std::int64_t(size);
    return offset;
  }

  std::intptr_t file_ = -1;  ///< the descriptor (POSIX) or the handle (Windows)
  std::mutex end_;           ///< taken to reserve a place at the end
  std::int64_t size_ = 0;
};
