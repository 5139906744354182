// A push button with its click handler.
#pragma once

#include <functional>
#include <string>

#include "control.h"

class TForm;

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TButton : public TControl {
 public:
  TButton(TForm& owner, std::string name);
  const char* ClassName() const override { return "TButton"; }

  std::string Caption() const;
  void SetCaption(const std::string& caption);

  /// Runs when the button is clicked. An exception it throws goes to the
  /// application's error display and never into the event loop.
  TNotifyEvent OnClick;
  /// Clicks the button as the user would.
  void Click();

 private:
  void Dispatch();
};
