// A file the programs write (the tool's CSV and PNG, the window's saved
// picture), whole or not at all: it goes into a temporary file beside its
// place and is renamed over it only once complete, so a full disk or a
// failed write never leaves a damaged file.
// A device or a pipe, which cannot be renamed over, is written directly.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "errors.h"

/// A file that cannot be written, with the reason.
class EFileError : public Exception {
  using Exception::Exception;
};

/// "Cannot write the <kind> file '<path>': <the reason of errno `error`>"
std::string CannotWrite(const char* kind, const std::string& path, int error);

class TOutputFile {
 public:
  /// Finds out at once, before a long run is spent on it, whether `path`
  /// (UTF-8) can be written; throws EFileError with the reason. What is at
  /// `path` stays as it is until Commit. `kind` names the file in messages.
  TOutputFile(std::string path, const char* kind);
  /// A file not committed leaves nothing behind.
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  /// Appends `size` bytes; the first error is kept for Commit.
  void Write(const char* data, std::size_t size);
  /// Puts the complete file in its place; throws EFileError with the reason
  /// of the first write, the close or the rename that failed.
  void Commit();

  const std::string& Path() const { return path_; }

 private:
  void Discard();
  [[noreturn]] void Fail(int error);

  std::string path_;
  const char* kind_;
  std::filesystem::path target_;     ///< the file replaced: the one a link names
  std::filesystem::path temporary_;  ///< empty when written directly
  int descriptor_ = -1;
  int error_ = 0;
};
