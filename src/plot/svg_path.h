// A path as an SVG polyline in the drawing area's coordinates: the positions
// unrounded, thinned to points at least a quarter of a pixel apart, so that a
// run of millions of passes stays a small file and still draws where the
// PNG's pixels are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Points closer than this to the last one kept are left out, in pixels.
inline constexpr double SvgPathResolution = 0.25;
/// Points of one polyline at most: an XML reader refuses an attribute of
/// more than 10 MB (libxml2, which librsvg uses), and a long run's path is
/// longer than that; the next polyline starts where this one ends.
inline constexpr std::int64_t SvgPointsPerPiece = 10'000;

/// A position in the drawing area's continuous coordinates, in pixels: pixel
/// (column, row) is the unit square from (column, row), so the position that
/// MapToPixel puts in a pixel lies within half a pixel of that square's centre.
struct TAreaPoint {
  double X = 0, Y = 0;
};
TAreaPoint AreaPoint(double X, double Y);

/// Appends a coordinate to a tenth of a pixel, which keeps it within a
/// quarter of one: "240.5", "13" (no ".0").
void AppendCoordinate(std::string& out, double value);

class TSvgPath {
 public:
  /// The next position handed to the plot, in normalised coordinates.
  void Add(double X, double Y);
  /// The next positions, `count` X, Y pairs at `xy`, up to the one that
  /// makes a polyline full (HasFullPiece), if any: how many were added.
  std::int64_t Add(const double* xy, std::int64_t count);
  /// The path's polylines, each of at most SvgPointsPerPiece points: i < Pieces().
  std::size_t Pieces() const { return pieces_.size(); }
  /// Polyline `i`'s points, "x,y x,y ...", the path's last position always
  /// at the end of the last one; a lone position twice, so that it draws as
  /// a dot.
  std::string Points(std::size_t i) const;
  /// The same appended to `out`.
  void AppendPoints(std::string& out, std::size_t i) const;
  /// Positions kept, the last included.
  std::int64_t Count() const { return kept_ + (lastKept_ ? 0 : 1); }
  bool Empty() const { return pieces_.empty(); }
  /// Whether a polyline is full, one that no later position changes (all
  /// but the last are).
  bool HasFullPiece() const { return pieces_.size() > 1; }
  /// The first full polyline's points, taken out of the path, so that a
  /// long run's path need not be held whole (the sweep's SVG); Pieces and
  /// Points then speak of the polylines left.
  std::string TakeFullPiece();
  /// Empty again, for the next path, keeping a short piece's buffer: a
  /// sweep of short runs then allocates none per run.
  void Clear();

 private:
  void Keep(TAreaPoint point);

  std::vector<std::string> pieces_;
  std::string spare_;         ///< a cleared piece's buffer, for the next path's first
  std::int64_t inPiece_ = 0;  ///< points in the last piece
  TAreaPoint keptPoint_, last_;
  std::int64_t kept_ = 0;
  bool lastKept_ = true;
};
