// The label's shared part: it takes the extent of its text.
#include "label.h"

void TLabel::SetBounds(int left, int top, int, int) {
  // Measuring lays the text out: done again only when text or font changed
  // (the loader sets font, caption and place in turn).
  if (!measured_ || measuredFont_ != Font() || measuredCaption_ != caption_) {
    extent_ = TextExtent(Font(), caption_);
    measuredFont_ = Font();
    measuredCaption_ = caption_;
    measured_ = true;
  }
  TControl::SetBounds(left, top, extent_.Width, extent_.Height);
}

void TLabel::AdjustSize() { SetBounds(Left(), Top(), Width(), Height()); }
