// Where a window goes on the screen: moved onto the area it may take.
#include <algorithm>

#include "form.h"

TBounds KeptWithin(const TBounds& outer, const TBounds& area) {
  TBounds kept = outer;
  kept.Left = std::max(std::min(outer.Left, area.Left + area.Width - outer.Width), area.Left);
  kept.Top = std::max(std::min(outer.Top, area.Top + area.Height - outer.Height), area.Top);
  return kept;
}
