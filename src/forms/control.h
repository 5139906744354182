// The base of the layer's controls: a named rectangle of the window with a
// font, a colour and a place in the tab order.
#pragma once

#include <memory>
#include <string>

#include "colors.h"
#include "font.h"

class TObject {
 public:
  virtual ~TObject() = default;
};

/// A control that takes no part in the tab order.
inline constexpr int NoTabStop = -1;

class TControl : public TObject {
 public:
  ~TControl() override;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  /// The class's name as the form description spells it: "TLabel", "TEdit"...
  virtual const char* ClassName() const = 0;
  const std::string& Name() const { return name_; }

  int Left() const;
  int Top() const;
  virtual int Width() const;
  virtual int Height() const;
  virtual void SetBounds(int left, int top, int width, int height);

  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  /// True when the control shows the window's font rather than its own.
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool parentFont) { parentFont_ = parentFont; }

  TColor Color() const { return color_; }
  virtual void SetColor(TColor color);

  /// Its place in the tab order, or NoTabStop.
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int order);
  bool Focused() const;
  void SetFocus();

  /// What assistive technology calls the control, and what it says the
  /// control shows; a new description is announced as a change.
  void SetAccessibleName(const std::string& name);
  void SetAccessibleDescription(const std::string& description);

  /// Called when the window is refreshed with its background erased.
  virtual void Erase() {}

  /// The toolkit's side of the control, for the layer itself.
  struct TImpl;
  TImpl& Impl() { return *impl_; }
  const TImpl& Impl() const { return *impl_; }

 protected:
  TControl(std::string name, std::unique_ptr<TImpl> impl);
  /// Lets a control follow a change of font (a label resizes itself).
  virtual void FontChanged() {}

 private:
  std::string name_;
  TFont font_;
  bool parentFont_ = false;
  TColor color_ = clBtnFace;
  int tabOrder_ = NoTabStop;
  std::unique_ptr<TImpl> impl_;
};
