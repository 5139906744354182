// Rows a command prints as it goes: CSV lines under a header, or the
// elements of one JSON array, each written out and flushed at once, so a
// reader sees every row as soon as it and all before it are known.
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
  /// One row: a CSV line with its line break, or a JSON element.
  void Row(const std::string& text) {
    if (json_) out_ << (first_ ? "\n" : ",\n");
    out_ << text;
    first_ = false;
    FlushOutput(out_);
  }
  void End() {
    if (json_) out_ << "\n]\n";
    FlushOutput(out_);
  }

 private:
  std::ostream& out_;
  bool json_;
  bool first_ = true;
};
