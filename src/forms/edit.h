// A single-line box of text that selects its whole text when it takes the focus.
#pragma once

#include <string>

#include "control.h"

class TForm;

class TEdit : public TControl {
 public:
  TEdit(TForm& owner, std::string name);
  const char* ClassName() const override { return "TEdit"; }

  /// The text, UTF-8.
  std::string Text() const;
  void SetText(const std::string& text);
  /// The selected part of the text.
  std::string SelText() const;
};
