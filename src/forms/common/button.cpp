// The button's shared part: a click runs its handler, whose errors go to the
// application's error display, whatever toolkit reported the click.
#include "button.h"

#include "application.h"

void TButton::Dispatch() {
  try {
    if (OnClick) OnClick(this);
  } catch (...) {
    Application->HandleException(this);
  }
}
