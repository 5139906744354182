// The button over an owner-drawn push button: a standard button ignores the
// font's colour, and the Start caption is pale by design.
#include "button.h"

#include "control_impl.h"
#include "form.h"
#include "wide.h"

namespace {

/// The classic raised frame around a flat face of the button-face colour,
/// whatever the theme: the design's captions (the pale Start) were drawn for
/// that face, and a theme's (white under Wine's, a gradient elsewhere) would
/// hide them. Returns the rectangle left for the caption.
RECT DrawFace(const DRAWITEMSTRUCT& item, bool pressed) {
  RECT bounds = item.rcItem, content = item.rcItem;
  DrawFrameControl(item.hDC, &bounds, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  InflateRect(&content, -3, -3);
  if (pressed) OffsetRect(&content, 1, 1);
  return content;
}

void DrawButton(const TButton& button, const DRAWITEMSTRUCT& item) {
  const bool pressed = item.itemState & ODS_SELECTED, focused = item.itemState & ODS_FOCUS,
             disabled = item.itemState & ODS_DISABLED;
  RECT content = DrawFace(item, pressed);
  const std::wstring caption = WindowText(item.hwndItem);
  HGDIOBJ oldFont = SelectObject(item.hDC, button.Impl().Font);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, disabled ? GetSysColor(COLOR_GRAYTEXT) : ScreenColorRef(button.Font().Color));
  DrawTextW(item.hDC, caption.c_str(), int(caption.size()), &content,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(item.hDC, oldFont);
  if (focused && !(item.itemState & ODS_NOFOCUSRECT)) DrawFocusRect(item.hDC, &content);
}

}  // namespace

TButton::TButton(TForm& owner, std::string name)
    : TControl(std::move(name), NewChildWindow(owner, L"BUTTON", BS_OWNERDRAW)) {
  // An owner-drawn button reports the second click of a quick pair as a
  // double click; it is a click like any other.
  Impl().Command = [this](WORD code) {
    if (code == BN_CLICKED || code == BN_DOUBLECLICKED) Dispatch();
  };
  Impl().Draw = [this](const DRAWITEMSTRUCT& item) { DrawButton(*this, item); };
}

std::string TButton::Caption() const { return Utf8(WindowText(HandleOf(*this))); }
void TButton::SetCaption(const std::string& caption) {
  SetWindowTextW(HandleOf(*this), Wide(caption).c_str());
  InvalidateRect(HandleOf(*this), nullptr, TRUE);
}

// The notification a mouse click sends, through the form's window.
void TButton::Click() {
  HWND handle = HandleOf(*this);
  SendMessageW(GetParent(handle), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(handle), BN_CLICKED),
               reinterpret_cast<LPARAM>(handle));
}
