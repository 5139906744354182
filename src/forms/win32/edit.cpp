// The box over an edit control.
#include "edit.h"

#include "control_impl.h"
#include "form.h"
#include "wide.h"

TEdit::TEdit(TForm& owner, std::string name)
    : TControl(std::move(name), NewChildWindow(owner, L"EDIT", ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE)) {
  HWND handle = HandleOf(*this);
  // A pasted long number reaches the conversion whole rather than cut at the
  // control's default of 32767 characters.
  SendMessageW(handle, EM_SETLIMITTEXT, 0, 0);
  // The whole text is selected whenever the focus arrives; a click then
  // places the caret where it falls.
  Impl().Command = [handle](WORD code) {
    if (code == EN_SETFOCUS) SendMessageW(handle, EM_SETSEL, 0, -1);
  };
}

std::string TEdit::Text() const { return Utf8(WindowText(HandleOf(*this))); }
void TEdit::SetText(const std::string& text) { SetWindowTextW(HandleOf(*this), Wide(text).c_str()); }

std::string TEdit::SelText() const {
  DWORD start = 0, end = 0;
  SendMessageW(HandleOf(*this), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::wstring text = WindowText(HandleOf(*this));
  return Utf8(std::wstring_view(text).substr(start, end > start ? end - start : 0));
}
