// A line of progress for long work, redrawn in place on a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

/// Whether standard error is a terminal, where a progress line belongs.
bool StderrIsTerminal();

/// The clock a progress line reads; a test puts its own in place.
using TClock = std::chrono::steady_clock::time_point (*)();

/// One line on `err`, redrawn with a carriage return at most a few times a
/// second and cleared when the work is done (or the object goes). Shows
/// nothing when disabled: standard error is not a terminal, or --quiet.
class TProgress {
 public:
  TProgress(std::ostream& err, bool enabled, TClock now = std::chrono::steady_clock::now);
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

 private:
  bool Due();
  void Show(const std::string& line);

  std::ostream& err_;
  bool enabled_;
  TClock now_;
  std::chrono::steady_clock::time_point start_, shown_;
  std::size_t width_ = 0;  ///< of the line on the terminal now
};

/// "4.2 s", "3 min 05 s", "2 h 07 min"
std::string Duration(double seconds);
