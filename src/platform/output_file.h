// A file the programs write (the tool's CSV and PNG, the window's saved
// picture), whole or not at all: it goes into a temporary file beside its
// place, readable by its owner alone, and is renamed over it only once
// complete, with the old file's permissions, so a full disk, a failed write
// or a signal never leaves a damaged file or a stray one. What cannot be
// renamed over (a device, a pipe, a socket, one of the process's standard
// streams, and "-" for standard output) is written in place, in order with
// what else goes there.
#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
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
  /// (UTF-8, "-" for standard output) can be written; throws EFileError
  /// with the reason. What is at `path` stays as it is until Commit. `kind`
  /// names the file in messages.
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
  void OpenInPlace(int descriptor);
  void CreateTemporary();
  void Discard();
  [[noreturn]] void Fail(int error);

  std::string path_;
  const char* kind_;
  std::filesystem::path target_;     ///< the file replaced: where the name's links lead
  std::filesystem::path temporary_;  ///< empty when written in place
  int descriptor_ = -1;
  int error_ = 0;
  int removalSlot_ = -1;  ///< of the temporary file, removed if a signal ends the process
};

/// Whether two FILE arguments name one file, so that writing both would
/// leave one: the same text, "-" and a name of standard output, two names of
/// an existing file, or names whose links lead to the same new name.
bool SameOutputFile(const std::string& a, const std::string& b);

/// The call that writes a file's bytes, the system's write() unless a test
/// puts one in place that writes short or is interrupted. Returns the call
/// it replaces.
using TWriteCall = long (*)(int descriptor, const char* data, std::size_t size);
TWriteCall ReplaceWriteCall(TWriteCall call);

/// Flushes `out`; a full disk or a closed pipe is an error, not a silent
/// success: throws Exception "Cannot write the output: <reason>".
void FlushOutput(std::ostream& out);
