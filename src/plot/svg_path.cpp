// Thinning a path and writing its coordinates.
#include "svg_path.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "plot.h"

namespace {

/// AreaPoint's rule, where the path's positions go through it one by one.
inline TAreaPoint ToArea(double X, double Y) {
  // The pixel's centre is half a pixel in from its corner.
  return {Scale * X + Centre + 0.5, Centre - Scale * Y + 0.5};
}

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

TAreaPoint AreaPoint(double X, double Y) { return ToArea(X, Y); }

namespace {

/// Room for a point's text: two coordinates in the general form at most.
constexpr std::size_t PointTextBytes = 2 * 400 + 2;

/// A coordinate's text written at `at`, where it ends returned.
char* WriteCoordinate(char* at, double value) {
  // Tenths as a whole number: a million of these in a long run, so no
  // general formatting.
  if (!std::isfinite(value) || !(std::fabs(value * 10) < LargestTenths)) {
    return std::to_chars(at, at + PointTextBytes / 2 - 1, value, std::chars_format::fixed, 1).ptr;
  }
  long long whole = static_cast<long long>(Whole(value * 10));
  if (whole < 0) {
    *at++ = '-';
    whole = -whole;
  }
  at = std::to_chars(at, at + 24, whole / 10).ptr;
  if (whole % 10 != 0) {
    *at++ = '.';
    *at++ = char('0' + whole % 10);
  }
  return at;
}

}  // namespace

void AppendCoordinate(std::string& out, double value) {
  char text[PointTextBytes];
  out.append(text, std::size_t(WriteCoordinate(text, value) - text));
}

namespace {

/// "x,y", after `separator` unless it is 0, in one append: a sweep's
/// picture is millions of points.
void AppendPoint(std::string& out, TAreaPoint point, char separator = 0) {
  char text[PointTextBytes + 1];
  char* at = text;
  if (separator != 0) *at++ = separator;
  at = WriteCoordinate(at, point.X);
  *at++ = ',';
  at = WriteCoordinate(at, point.Y);
  out.append(text, std::size_t(at - text));
}

/// The next point of a piece, after a space unless it is the first.
void AppendPieceNext(std::string& piece, TAreaPoint point) { AppendPoint(piece, point, piece.empty() ? 0 : ' '); }

/// Whether `point` is far enough from the last point kept to be kept too.
bool FarEnough(TAreaPoint point, TAreaPoint kept) {
  const double dx = point.X - kept.X, dy = point.Y - kept.Y;
  return dx * dx + dy * dy >= SvgPathResolution * SvgPathResolution;
}

/// The first of the positions from `from` on far enough from `kept` to be
/// kept, mapped into `point`; `count` when none is. Most of a sweep's
/// positions land within a quarter pixel of the last point kept.
std::int64_t NextFarEnough(const double* xy, std::int64_t from, std::int64_t count, TAreaPoint kept,
                           TAreaPoint& point) {
  for (std::int64_t i = from; i < count; ++i) {
    point = ToArea(xy[2 * i], xy[2 * i + 1]);
    if (FarEnough(point, kept)) return i;
  }
  return count;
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
  const double xy[2] = {X, Y};
  Add(xy, 1);
}

std::int64_t TSvgPath::Add(const double* xy, std::int64_t count) {
  if (count <= 0) return 0;
  const bool wasFull = HasFullPiece();
  TAreaPoint point = ToArea(xy[0], xy[1]);
  std::int64_t i = pieces_.empty() ? 0 : NextFarEnough(xy, 0, count, keptPoint_, point);
  std::int64_t keptAt = -1;
  while (i < count) {
    Keep(point);
    keptAt = i;
    if (!wasFull && HasFullPiece()) break;  // the caller may take it now
    i = NextFarEnough(xy, i + 1, count, keptPoint_, point);
  }
  const std::int64_t added = i < count ? i + 1 : count;
  lastKept_ = keptAt == added - 1;
  last_ = ToArea(xy[2 * added - 2], xy[2 * added - 1]);
  return added;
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
