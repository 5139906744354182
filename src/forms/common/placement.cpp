// Where a window goes on the screen and at what size: laid out smaller
// where its scale would not fit, and moved onto the area it may take.
#include <algorithm>
#include <cstdint>

#include "form.h"

TBounds KeptWithin(const TBounds& outer, const TBounds& area) {
  TBounds kept = outer;
  kept.Left = std::max(std::min(outer.Left, area.Left + area.Width - outer.Width), area.Left);
  kept.Top = std::max(std::min(outer.Top, area.Top + area.Height - outer.Height), area.Top);
  return kept;
}

namespace {

/// a < b for two scales, exactly.
bool Below(TScale a, TScale b) {
  return std::int64_t(a.Numerator) * b.Denominator < std::int64_t(b.Numerator) * a.Denominator;
}

}  // namespace

TScale FittedScale(const TBounds& design, TScale scale, const TBounds& area, TScale least) {
  if (design.Width <= 0 || design.Height <= 0) return scale;
  // The width's and the height's room, the smaller of the two.
  const TScale across{area.Width, design.Width}, down{area.Height, design.Height};
  const TScale room = Below(across, down) ? across : down;
  if (!Below(room, scale)) return scale;
  return Below(room, least) ? least : room;
}
