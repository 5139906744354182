// The label over a static control, sized to its text's extent.
#include "label.h"

#include "control_impl.h"
#include "form.h"
#include "wide.h"

// No word wrap and no "&" mnemonics: the text shows on one line as written.
TLabel::TLabel(TForm& owner, std::string name)
    : TControl(std::move(name), NewChildWindow(owner, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX)) {}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  SetWindowTextW(HandleOf(*this), Wide(caption).c_str());
  AdjustSize();
}
