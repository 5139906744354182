// The label's shared part: it takes the extent of its text.
#include "label.h"

void TLabel::SetBounds(int left, int top, int, int) {
  const TSize extent = TextExtent(Font(), caption_);
  TControl::SetBounds(left, top, extent.Width, extent.Height);
}

void TLabel::AdjustSize() { SetBounds(Left(), Top(), Width(), Height()); }
