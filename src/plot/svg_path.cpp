// Thinning a path and writing its coordinates.
#include "svg_path.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "plot.h"

TAreaPoint AreaPoint(double X, double Y) {
  // The pixel's centre is half a pixel in from its corner.
  return {Scale * X + Centre + 0.5, Centre - Scale * Y + 0.5};
}

namespace {

/// A cleared path keeps its first piece's buffer for the next when it is
/// no larger than this, in bytes: a short run's, not a long one's 100 kB.
constexpr std::size_t KeptPieceBytes = 4096;

/// Tenths beyond this are written in the general form.
constexpr double LargestTenths = 1e15;

/// `tenths` (|tenths| < 2^52) to a whole number, halves to even, by the
/// unit's own rounding: adding and taking away 2^52 leaves no fraction. No
/// library call, since this runs inside the plot's callback, which must
/// leave the unit's error flags as the run set them (MinGW's nearbyint
/// clears them).
double Whole(double tenths) {
  constexpr double Shift = 0x1p52;
  return tenths >= 0 ? (tenths + Shift) - Shift : (tenths - Shift) + Shift;
}

}  // namespace

void AppendCoordinate(std::string& out, double value) {
  // Tenths as a whole number: a million of these in a long run, so no
  // general formatting.
  if (!std::isfinite(value) || !(std::fabs(value * 10) < LargestTenths)) {
    char text[400];
    out.append(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1).ptr);
    return;
  }
  long long whole = static_cast<long long>(Whole(value * 10));
  if (whole < 0) {
    out += '-';
    whole = -whole;
  }
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, whole / 10).ptr;
  if (whole % 10 != 0) {
    *end++ = '.';
    *end++ = char('0' + whole % 10);
  }
  out.append(digits, end);
}

namespace {

void AppendPoint(std::string& out, TAreaPoint point) {
  AppendCoordinate(out, point.X);
  out += ',';
  AppendCoordinate(out, point.Y);
}

/// The next point of a piece, after a space unless it is the first.
void AppendPieceNext(std::string& piece, TAreaPoint point) {
  if (!piece.empty()) piece += ' ';
  AppendPoint(piece, point);
}

}  // namespace

void TSvgPath::Keep(TAreaPoint point) {
  if (pieces_.empty() || inPiece_ == SvgPointsPerPiece) {
    pieces_.push_back(std::move(spare_));
    spare_ = std::string();
    inPiece_ = 0;
    // The new piece goes on from where the last one ended.
    if (pieces_.size() > 1) {
      AppendPieceNext(pieces_.back(), keptPoint_);
      ++inPiece_;
    }
  }
  AppendPieceNext(pieces_.back(), point);
  ++inPiece_;
  keptPoint_ = point;
  ++kept_;
}

void TSvgPath::Add(double X, double Y) {
  const TAreaPoint point = AreaPoint(X, Y);
  last_ = point;
  const double dx = point.X - keptPoint_.X, dy = point.Y - keptPoint_.Y;
  lastKept_ = pieces_.empty() || dx * dx + dy * dy >= SvgPathResolution * SvgPathResolution;
  if (lastKept_) Keep(point);
}

std::string TSvgPath::Points(std::size_t i) const {
  std::string points;
  AppendPoints(points, i);
  return points;
}

void TSvgPath::AppendPoints(std::string& out, std::size_t i) const {
  out += pieces_[i];
  if (i + 1 == pieces_.size() && (!lastKept_ || kept_ == 1)) {
    out += ' ';  // after the piece's own points: it has one at least
    AppendPoint(out, last_);
  }
}

std::string TSvgPath::TakeFullPiece() {
  std::string points = std::move(pieces_.front());
  pieces_.erase(pieces_.begin());
  return points;
}

void TSvgPath::Clear() {
  if (!pieces_.empty() && pieces_.front().capacity() <= KeptPieceBytes) {
    spare_ = std::move(pieces_.front());
    spare_.clear();
  }
  pieces_.clear();
  inPiece_ = 0;
  keptPoint_ = last_ = TAreaPoint();
  kept_ = 0;
  lastKept_ = true;
}
