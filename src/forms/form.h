// A top-level window holding the controls it was described with.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control.h"

struct TBounds {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  friend bool operator==(const TBounds&, const TBounds&) = default;
};

/// The window's own entries of a form description.
struct TFormProperties {
  std::string Caption;
  TBounds Bounds;  ///< outer bounds on the screen, frame included
  TColor Color = clBtnFace;
  TFont Font;
  /// The text height of the window's font the layout was designed for.
  int TextHeight = 13;
  /// The screen resolution the design's pixel sizes are for.
  int PixelsPerInch = 96;
};

/// `outer` moved up and left as far as it needs to lie within `area`; one
/// larger than the area gets the area's top-left corner.
TBounds KeptWithin(const TBounds& outer, const TBounds& area);

/// A scale of the design's lengths, numerator over denominator.
struct TScale {
  int Numerator = 1, Denominator = 1;
  friend bool operator==(const TScale&, const TScale&) = default;
};

/// The scale a window of the design's outer size `design` is laid out at:
/// `scale` when the window fits `area` at it; otherwise the largest that
/// fits, but never below `least` (the design's own size in the screen's
/// pixels), where a screen too small for the design gets the design.
TScale FittedScale(const TBounds& design, TScale scale, const TBounds& area, TScale least);

class TForm : public TControl {
 public:
  explicit TForm(std::string name);
  ~TForm() override;
  const char* ClassName() const override { return "TForm"; }

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  /// Outer bounds: the window with its frame. Without a frame from the
  /// window system, the design's frame is assumed around the client area.
  void SetBounds(int left, int top, int width, int height) override;
  int Width() const override;
  int Height() const override;
  int ClientWidth() const;
  int ClientHeight() const;
  void SetColor(TColor color) override;

  void Show();
  void Hide();
  /// Closes the window; closing the main form ends the application.
  void Close();
  /// Erases the whole window, the drawing areas' pictures included, and
  /// repaints it at once.
  void Refresh();

  /// The controls in their creation order.
  const std::vector<std::unique_ptr<TControl>>& Components() const { return components_; }
  TControl* FindComponent(std::string_view name) const;
  /// The control that takes the focus when the window shows: the first in
  /// the tab order.
  TControl* ActiveControl() const;

  /// Takes the window's entries of a description; works out the scaling for
  /// a window font whose text height on this screen differs from the design's.
  void LoadProperties(const TFormProperties& properties);
  /// A design length scaled as the window is.
  int Scaled(int length) const;
  TFont Scaled(const TFont& font) const;
  /// Adds a control, which the window owns.
  template <class TC>
  TC* Add(std::string name) {
    components_.push_back(std::make_unique<TC>(*this, std::move(name)));
    return static_cast<TC*>(components_.back().get());
  }
  /// Chains the controls' focus in their tab order.
  void ApplyTabOrder();

 private:
  std::vector<std::unique_ptr<TControl>> components_;
  int scaleNumerator_ = 1, scaleDenominator_ = 1;
};
