// A line of progress for long work, redrawn in place on a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "terminal.h"

/// What the progress line asks of the terminal; a test puts its own answers in place.
struct TTerminal {
  std::size_t (*Columns)() = StderrColumns;         ///< the width the line must fit; 0 when not known
  bool (*SharesOutput)() = StdoutIsStderrTerminal;  ///< whether the output lands on the line's terminal
};

/// The clock a progress line reads; a test puts its own in place.
using TClock = std::chrono::steady_clock::time_point (*)();

/// One line on `err`, redrawn with a carriage return at most a few times a
/// second, cut to the terminal's width (a line that wraps leaves its first
/// part behind at every redraw), and cleared when the work is done (or the
/// object goes, or a signal ends the process). Shows nothing when disabled:
/// standard error is not a terminal, or --quiet.
class TProgress {
 public:
  TProgress(std::ostream& err, bool enabled, TTerminal terminal = {}, TClock now = std::chrono::steady_clock::now);
  ~TProgress();
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;

  bool Enabled() const { return enabled_; }
  /// "<what> <done>/<total>, <elapsed> elapsed, about <left> left"
  void Count(const char* what, std::int64_t done, std::int64_t total);
  /// Any text, with the time elapsed.
  void Text(const std::string& text);
  /// Clears the line.
  void Clear();
  /// Clears the line before output that lands on its terminal; where the
  /// output goes elsewhere the line stays, and does not flicker.
  void ClearForOutput();

 private:
  bool Due();
  void Show(const std::string& line);

  std::size_t Room() const;

  std::ostream& err_;
  bool enabled_;
  TTerminal terminal_;
  TClock now_;
  std::chrono::steady_clock::time_point start_, shown_;
  std::size_t width_ = 0;  ///< of the line on the terminal now
};

/// "4.2 s", "3 min 05 s", "2 h 07 min"
std::string Duration(double seconds);
