// A line of static text that sizes itself to its text.
#pragma once

#include <string>

#include "control.h"

class TForm;

class TLabel : public TControl {
 public:
  TLabel(TForm& owner, std::string name);
  const char* ClassName() const override { return "TLabel"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  /// The place is kept; the size follows the text and the font.
  void SetBounds(int left, int top, int width, int height) override;

 protected:
  void FontChanged() override { AdjustSize(); }

 private:
  void AdjustSize();
  std::string caption_;
  bool measured_ = false;
  TFont measuredFont_;
  std::string measuredCaption_;
  TSize extent_;
};
