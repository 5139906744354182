// The form's shared part: its controls, the focus order and the scaling of
// the design for the window font's text height.
#include "form.h"

#include <algorithm>

#include "backend.h"

namespace {

/// value * numerator / denominator, rounded half away from zero.
int MulDiv(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

TForm::~TForm() { components_.clear(); }

void TForm::Refresh() {
  for (const auto& control : components_) control->Erase();
  RepaintNow(*this);
}

TControl* TForm::FindComponent(std::string_view name) const {
  for (const auto& control : components_)
    if (control->Name() == name) return control.get();
  return nullptr;
}

TControl* TForm::ActiveControl() const {
  TControl* first = nullptr;
  for (const auto& control : components_) {
    if (control->TabOrder() == NoTabStop) continue;
    if (!first || control->TabOrder() < first->TabOrder()) first = control.get();
  }
  return first;
}

void TForm::LoadProperties(const TFormProperties& properties) {
  SetCaption(properties.Caption);
  SetColor(properties.Color);
  // The window font as this screen shows it: the design's pixels are for its
  // resolution. A text height other than the design's scales the window and
  // its controls in that proportion.
  TFont screenFont = properties.Font;
  screenFont.Height = MulDiv(screenFont.Height, ScreenPixelsPerInch(), properties.PixelsPerInch);
  const int textHeight = TextExtent(screenFont, "0").Height;
  if (textHeight != properties.TextHeight && textHeight > 0) {
    scaleNumerator_ = textHeight;
    scaleDenominator_ = properties.TextHeight;
  }
  // A window too large for the screen at that scale, all of it smaller.
  const TScale fitted =
      FittedScale(properties.Bounds, {scaleNumerator_, scaleDenominator_}, AvailableScreenArea(), LeastDesignScale());
  scaleNumerator_ = fitted.Numerator;
  scaleDenominator_ = fitted.Denominator;
  SetFont(Scaled(properties.Font));
  const TBounds& b = properties.Bounds;
  SetBounds(b.Left, b.Top, Scaled(b.Width), Scaled(b.Height));
}

int TForm::Scaled(int length) const { return MulDiv(length, scaleNumerator_, scaleDenominator_); }

TFont TForm::Scaled(const TFont& font) const {
  TFont scaled = font;
  scaled.Height = Scaled(font.Height);
  return scaled;
}

void TForm::ApplyTabOrder() {
  std::vector<TControl*> order;
  for (const auto& control : components_)
    if (control->TabOrder() != NoTabStop) order.push_back(control.get());
  std::stable_sort(order.begin(), order.end(),
                   [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
  ChainTabOrder(order);
}
