// The progress line: carriage return, the text, spaces over what was longer.
#include "progress.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "process_guard.h"
#include "utf8.h"

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(250);
/// The width taken when the terminal does not say.
constexpr std::size_t DefaultColumns = 80;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string TwoDigits(long value) { return (value < 10 ? "0" : "") + std::to_string(value); }

/// At most `room` bytes of `line`, cut where a UTF-8 character begins.
std::string Fitted(const std::string& line, std::size_t room) {
  if (line.size() <= room) return line;
  std::size_t cut = 0;
  while (cut < line.size()) {
    const std::size_t next = cut + Utf8CharacterLength(std::string_view(line).substr(cut));
    if (next > room) break;
    cut = next;
  }
  return line.substr(0, cut);
}

}  // namespace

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

TProgress::TProgress(std::ostream& err, bool enabled, TTerminal terminal, TClock now)
    : err_(err), enabled_(enabled), terminal_(terminal), now_(now), start_(now_()), shown_(start_) {}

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

/// One column short of the width: a line as wide as the terminal wraps on some.
std::size_t TProgress::Room() const {
  const std::size_t columns = terminal_.Columns();
  return (columns > 0 ? columns : DefaultColumns) - 1;
}

void TProgress::Show(const std::string& text) {
  const std::size_t room = Room();
  const std::string line = Fitted(text, room);
  // Spaces over what is left of the longer line before, within the width.
  const std::size_t before = std::min(width_, room);
  err_ << '\r' << line;
  if (line.size() < before) err_ << std::string(before - line.size(), ' ');
  err_ << std::flush;
  width_ = line.size();
  ProgressShownOnSignal(width_);
}

void TProgress::Clear() {
  if (width_ == 0) return;
  // No wider than the terminal now is, which may have narrowed since.
  err_ << '\r' << std::string(std::min(width_, Room()), ' ') << '\r' << std::flush;
  width_ = 0;
  ProgressShownOnSignal(0);
}

void TProgress::ClearForOutput() {
  if (width_ > 0 && terminal_.SharesOutput()) Clear();
}
