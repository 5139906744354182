// The progress line: carriage return, the text, spaces over what was longer.
#include "progress.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(250);

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string TwoDigits(long value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

bool StderrIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

std::string Duration(double seconds) {
  if (!(seconds >= 0) || seconds > 1e9) return "?";
  if (seconds < 60) {
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 1).ptr;
    return std::string(text, end) + " s";
  }
  const long whole = std::lround(seconds);
  if (whole < 3600) return std::to_string(whole / 60) + " min " + TwoDigits(whole % 60) + " s";
  return std::to_string(whole / 3600) + " h " + TwoDigits(whole / 60 % 60) + " min";
}

TProgress::TProgress(std::ostream& err, bool enabled, TClock now)
    : err_(err), enabled_(enabled), now_(now), start_(now_()), shown_(start_) {}

TProgress::~TProgress() { Clear(); }

bool TProgress::Due() {
  if (!enabled_) return false;
  const auto now = now_();
  if (now - shown_ < RedrawInterval) return false;
  shown_ = now;
  return true;
}

void TProgress::Count(const char* what, std::int64_t done, std::int64_t total) {
  if (!Due()) return;
  const double elapsed = Seconds(shown_ - start_);
  std::string line = std::string(what) + " " + std::to_string(done) + "/" + std::to_string(total) + ", " +
                     Duration(elapsed) + " elapsed";
  if (done > 0 && done < total) line += ", about " + Duration(elapsed / double(done) * double(total - done)) + " left";
  Show(line);
}

void TProgress::Text(const std::string& text) {
  if (!Due()) return;
  Show(text + ", " + Duration(Seconds(shown_ - start_)) + " elapsed");
}

void TProgress::Show(const std::string& line) {
  const std::size_t width = line.size();
  err_ << '\r' << line;
  if (width < width_) err_ << std::string(width_ - width, ' ');
  err_ << std::flush;
  width_ = width;
}

void TProgress::Clear() {
  if (width_ == 0) return;
  err_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
  width_ = 0;
}
