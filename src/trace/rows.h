// Rows a command prints as it goes: CSV lines under a header, or the
// elements of one JSON array. Rows gather in a buffer that goes out when the
// command flushes it (before it waits for the next row, so a reader sees
// every row as soon as it and all before it are known), when it is full and
// at the end: one write for many short rows. A row may be a failed
// run; the command's exit status then follows the one rule of every
// command (Status()).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "output_file.h"
#include "run_status.h"

/// Bytes of rows gathered before they are written whether or not the command
/// waits.
inline constexpr std::size_t RowBufferBytes = 64 * 1024;

/// What goes before row `index` (from 0) of a command's rows: nothing in
/// CSV; in a JSON array a line break, and a comma before it after the first.
/// Threads that lay out many rows at once (the sweep's) put it in themselves.
inline std::string_view RowSeparator(bool json, std::int64_t index) { return !json ? "" : index == 0 ? "\n" : ",\n"; }

class TRows {
 public:
  /// `csvHeader` ends in a line break; a JSON array has none.
  TRows(std::ostream& out, bool json, const std::string& csvHeader) : out_(out), json_(json) {
    buffer_ = json_ ? "[" : csvHeader;
  }
  bool Json() const { return json_; }
  /// One row: a CSV line with its line break, or a JSON element, `failed`
  /// when it reports a run that ended in an error; written
  /// at once (after `beforeWrite`) when the buffer is full, and when it is
  /// the first, so that output that cannot be written ends a command
  /// before its runs are lost.
  template <class TBeforeWrite>
  void Row(const std::string& text, TBeforeWrite beforeWrite, bool failed = false) {
    const bool first = first_;
    buffer_ += RowSeparator(json_, first ? 0 : 1);
    buffer_ += text;
    first_ = false;
    failed_ = failed_ || failed;
    if (first || buffer_.size() >= RowBufferBytes) Flush(beforeWrite);
  }
  /// Rows laid out already, each after its RowSeparator, `failed` when any
  /// of them reports a failed run; written as Row writes one.
  template <class TBeforeWrite>
  void Rows(std::string_view text, TBeforeWrite beforeWrite, bool failed) {
    const bool first = first_;
    // Written first when the rows would not fit: the buffer does not grow.
    if (buffer_.size() + text.size() > RowBufferBytes) Flush(beforeWrite);
    buffer_ += text;
    first_ = false;
    failed_ = failed_ || failed;
    if (first || buffer_.size() >= RowBufferBytes) Flush(beforeWrite);
  }
  /// Writes the rows gathered, if any, after calling `beforeWrite`; the
  /// header waits for the first row.
  template <class TBeforeWrite>
  void Flush(TBeforeWrite beforeWrite) {
    if (buffer_.empty() || first_) return;
    beforeWrite();
    out_.write(buffer_.data(), std::streamsize(buffer_.size()));
    buffer_.clear();
    FlushOutput(out_);
  }
  void End() {
    if (json_) buffer_ += "\n]\n";
    first_ = false;
    Flush([] {});
  }
  /// Every row is written whatever the others did; then the command exits
  /// by RunsStatus: 1 when any of them failed.
  int Status() const { return RunsStatus(failed_); }

 private:
  std::ostream& out_;
  bool json_;
  bool first_ = true;
  std::string buffer_;
  bool failed_ = false;
};
