// The paint box's shared part: the picture it owns, how a screen of more
// pixels shows it, and how often a long command that keeps the event loop
// waiting shows it (every 30 ms or so).
#include "paint_box.h"

#include "backend.h"
#include "fp_errors.h"
#include "layer_constants.h"
#include "stretch.h"

TPaintBox::~TPaintBox() = default;

void TPaintBox::NewCanvas(int width, int height) {
  canvas_ = std::make_unique<TCanvas>(width, height, ScreenColor(Color()));
  canvas_->Brush.Color = ScreenColor(Color());
  canvas_->OnChange = [this] { Changed(); };
}

void TPaintBox::SetPictureSize(int width, int height) {
  if (width != canvas_->Width() || height != canvas_->Height()) NewCanvas(width, height);
}

const std::uint32_t* TPaintBox::ScreenPixels(int width, int height) {
  if (width == canvas_->Width() && height == canvas_->Height()) return canvas_->Bits();
  StretchNearest(canvas_->Bits(), canvas_->Width(), canvas_->Height(), width, height, screenPixels_);
  return screenPixels_.data();
}

TColor TPaintBox::ShownColor(TColor color) { return ScreenColor(color); }

void TPaintBox::SetColor(TColor color) {
  TControl::SetColor(color);
  canvas_->Brush.Color = ScreenColor(color);
}

void TPaintBox::Erase() {
  canvas_->Brush.Color = ScreenColor(Color());
  canvas_->FillRect(0, 0, canvas_->Width(), canvas_->Height());
  notes_ = {};
}

void TPaintBox::Paint() {
  updatePending_ = false;
  canvas_->Brush.Color = ScreenColor(Color());
}

/// Called for every pixel drawn: asks the event loop for one paint, and in a
/// run that keeps the loop waiting shows the picture at intervals. The
/// toolkit's arithmetic runs inside the guard so that it neither raises nor
/// clears the model's errors.
void TPaintBox::Changed() {
  if (!updatePending_) {
    updatePending_ = true;
    TFloatingPointGuard guard;
    RequestRepaint(*this);
  }
  if (++changes_ % ChangesPerClockCheck != 0) return;
  if (std::chrono::steady_clock::now() - lastShown_ >= PaintShowInterval) ShowNow();
}

void TPaintBox::ShowNow() {
  TFloatingPointGuard guard;
  RepaintNow(*this);
  lastShown_ = std::chrono::steady_clock::now();
}
