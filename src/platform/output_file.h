// A file the programs write (the tool's CSV and PNG, the window's saved
// picture), whole or not at all: it goes into a temporary file in its
// folder, held open so that a renamed folder takes the file along (a file
// with no name where the file system has them), readable by its owner
// alone, and takes its place only once complete, with the old file's
// permissions, ACL and extended attributes, so a full disk, a failed write
// or a signal never leaves a damaged file or a stray one. What cannot be
// renamed over (a device, a pipe, a socket, a descriptor named as
// /dev/fd/N, and "-" for standard output) is written in place, in order
// with what else goes there. The system resolves every name: ".." and links
// mean what they mean to touch, and a link the kernel would not follow is
// refused.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "errors.h"
#include "output_file_system.h"
#include "process_guard.h"

/// A file that cannot be written, with the reason.
class EFileError : public Exception {
  using Exception::Exception;
};

/// "Cannot write the <kind> file '<path>': <the reason of errno `error`>"
std::string CannotWrite(const char* kind, const std::string& path, int error);

/// Writes some of a file's bytes: how many, or -1 with errno.
using TWriteCall = std::function<long(int descriptor, const char* data, std::size_t size)>;

/// How an output file meets the system: through the system's own calls,
/// unless a test gives it a write that is short or interrupted, or named
/// temporary files as on a file system that has no unnamed ones (FAT, NFS),
/// to show what a signal leaves.
struct TOutputCalls {
  TWriteCall Write = output_system::WriteSome;
  bool NamedTemporary = false;  ///< a name from the start
};

class TOutputFile {
 public:
  /// Finds out at once, before a long run is spent on it, whether `path`
  /// (UTF-8, "-" for standard output) can be written; throws EFileError
  /// with the reason. What is at `path` stays as it is until Commit. `kind`
  /// names the file in messages.
  TOutputFile(std::string path, const char* kind, TOutputCalls calls = {});
  /// A file not committed leaves nothing behind.
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  /// Appends `size` bytes; the first error is kept for Commit.
  void Write(const char* data, std::size_t size);
  /// Completes the file without putting it in its place: written, given
  /// the old file's attributes, flushed to the disk and closed; throws
  /// EFileError with the reason of the first write or call that failed.
  void Finish();
  /// Finishes the file and puts it in its place; throws EFileError.
  void Commit();
  /// What a failed command keeps: the file, if it can be completed, only
  /// where no file has its name; otherwise nothing. Never throws.
  void KeepIfNew() noexcept;

  const std::string& Path() const { return path_; }

 private:
  enum class TState { Writing, Finished, Done };
  void OpenInPlace(int descriptor);
  void CreateTemporary();
  bool CreateNamedTemporary(int& error);
  bool LinkTemporary(int& error);
  template <class TMake>
  bool TemporaryEntry(int& error, TMake make);
  int Place();
  int Renamed(int result);
  int PlaceIfNew();
  bool Replaces() const;
  void SendOnToDisk();
  void Discard() noexcept;
  void RemoveTemporary() noexcept;
  [[noreturn]] void Fail(int error);

  std::string path_;
  const char* kind_;
  TOutputCalls calls_;
  std::mt19937 random_;             ///< of the temporary names, one sequence per file
  output_system::TPlace place_;     ///< the folder and the name; no folder when written in place
  output_system::TName temporary_;  ///< the temporary file's name; empty when it has none
  output_system::TName kept_;       ///< what a signal's handler removes
  TKeptFile keptFile_;
  bool unnamed_ = false;  ///< a file with no name yet, which nothing can leave behind
  int descriptor_ = -1;
  int existing_ = -1;  ///< the file replaced, held open for its attributes
  int error_ = 0;
  long long written_ = 0;  ///< bytes written so far
  long long sentOn_ = 0;   ///< of them, sent on to the disk before Finish
  int removalSlot_ = -1;   ///< of the temporary file, removed if a signal ends the process
  TState state_ = TState::Writing;
};

/// The files of one command, put in their places together once it has
/// succeeded: a failed command (any exception, or Abandon) leaves every
/// existing file as it was, and keeps the complete files that took new
/// names. Destroyed before its files.
class TOutputSet {
 public:
  explicit TOutputSet(std::initializer_list<TOutputFile*> files);
  ~TOutputSet();
  TOutputSet(const TOutputSet&) = delete;
  TOutputSet& operator=(const TOutputSet&) = delete;
  /// Finishes every file; throws the first EFileError, the set then
  /// abandoned.
  void Finish();
  /// Finishes every file, then puts each in its place; throws the first
  /// EFileError, before any is placed when one cannot be finished.
  void Commit();
  /// The command failed: the new names are kept, nothing is replaced.
  void Abandon() noexcept;

 private:
  std::vector<TOutputFile*> files_;
  bool over_ = false;
};

/// Whether two FILE arguments name one file, so that writing both would
/// leave one: the same text, "-" and a name of standard output, two names of
/// an existing file, or names that lead to one new name in one folder (as
/// its file system compares names: ignoring case on Windows), through
/// links or a bind mount.
bool SameOutputFile(const std::string& a, const std::string& b);

/// Flushes `out`; a full disk or a closed pipe is an error, not a silent
/// success: throws Exception "Cannot write the output: <reason>".
void FlushOutput(std::ostream& out);
