// Rows a command prints as it goes: CSV lines under a header, or the
// elements of one JSON array, each written out and flushed at once, so a
// reader sees every row as soon as it and all before it are known. A row may
// be a failed run; the command's exit status then follows one rule for every
// command that prints rows (Status()).
#pragma once

#include <ostream>
#include <string>

#include "reports.h"

class TRows {
 public:
  /// `csvHeader` ends in a line break; a JSON array has none.
  TRows(std::ostream& out, bool json, const std::string& csvHeader) : out_(out), json_(json) {
    out_ << (json_ ? "[" : csvHeader);
  }
  bool Json() const { return json_; }
  /// One row: a CSV line with its line break, or a JSON element; `failed`
  /// when it reports a run that ended in an error.
  void Row(const std::string& text, bool failed) {
    if (json_) out_ << (first_ ? "\n" : ",\n");
    out_ << text;
    first_ = false;
    failed_ = failed_ || failed;
    FlushOutput(out_);
  }
  void End() {
    if (json_) out_ << "\n]\n";
    FlushOutput(out_);
  }
  /// Every row is written whatever the others did; then the command exits 1
  /// when any of them failed, 0 otherwise. Scripts test this status to know
  /// whether every row holds a result.
  int Status() const { return failed_ ? 1 : 0; }

 private:
  std::ostream& out_;
  bool json_;
  bool first_ = true;
  bool failed_ = false;
};
