// The base of the controls over a window of their own.
#include <string>

#include "backend.h"
#include "control_impl.h"
#include "errors.h"
#include "form.h"

namespace {

/// Control ids start above the dialog manager's IDOK and IDCANCEL, which
/// Enter and Escape send to a window.
int NextControlId() {
  static int id = 100;
  return id++;
}

}  // namespace

ATOM RegisterLayerClass(const wchar_t* name, WNDPROC procedure, bool icon, bool arrow) {
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.lpfnWndProc = procedure;
  c.hInstance = GetModuleHandleW(nullptr);
  if (icon) {
    c.hIcon = ApplicationIcon(false);
    c.hIconSm = ApplicationIcon(true);
  }
  if (arrow) c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.lpszClassName = name;
  return RegisterClassExW(&c);
}

TControl* ControlOf(HWND handle) {
  return reinterpret_cast<TControl*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

std::unique_ptr<TControl::TImpl> NewChildWindow(TForm& owner, const wchar_t* windowClass, DWORD style,
                                                DWORD exStyle) {
  auto impl = std::make_unique<TControl::TImpl>();
  impl->Handle = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                 HandleOf(owner), reinterpret_cast<HMENU>(INT_PTR(NextControlId())),
                                 GetModuleHandleW(nullptr), nullptr);
  if (!impl->Handle) throw Exception("Cannot create a window: error " + std::to_string(GetLastError()));
  return impl;
}

TControl::TControl(std::string name, std::unique_ptr<TImpl> impl)
    : name_(std::move(name)), impl_(std::move(impl)) {
  SetWindowLongPtrW(impl_->Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// The window forgets the control first: destroying it sends messages
// (focus, activation) that must not reach a control half destroyed.
TControl::~TControl() {
  SetWindowLongPtrW(impl_->Handle, GWLP_USERDATA, 0);
  DestroyWindow(impl_->Handle);
  if (impl_->Font) DeleteObject(impl_->Font);
  if (impl_->Background) DeleteObject(impl_->Background);
}

namespace {

/// The control's rectangle in its parent's client area (a form's: on the screen).
RECT PlaceOf(HWND handle) {
  RECT r{};
  GetWindowRect(handle, &r);
  if (HWND parent = GetParent(handle); parent && (GetWindowLongW(handle, GWL_STYLE) & WS_CHILD))
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

int TControl::Left() const { return int(PlaceOf(impl_->Handle).left); }
int TControl::Top() const { return int(PlaceOf(impl_->Handle).top); }
int TControl::Width() const {
  const RECT r = PlaceOf(impl_->Handle);
  return int(r.right - r.left);
}
int TControl::Height() const {
  const RECT r = PlaceOf(impl_->Handle);
  return int(r.bottom - r.top);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  SetWindowPos(impl_->Handle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  HFONT old = impl_->Font;
  impl_->Font = NewGdiFont(font);
  SendMessageW(impl_->Handle, WM_SETFONT, reinterpret_cast<WPARAM>(impl_->Font), TRUE);
  if (old) DeleteObject(old);
  FontChanged();
}

void TControl::SetColor(TColor color) {
  color_ = color;
  InvalidateRect(impl_->Handle, nullptr, TRUE);
}

void TControl::SetTabOrder(int order) {
  tabOrder_ = order;
  LONG_PTR style = GetWindowLongPtrW(impl_->Handle, GWL_STYLE);
  style = order == NoTabStop ? style & ~LONG_PTR(WS_TABSTOP) : style | WS_TABSTOP;
  SetWindowLongPtrW(impl_->Handle, GWL_STYLE, style);
}

std::wstring WindowText(HWND handle) {
  std::wstring text(std::size_t(GetWindowTextLengthW(handle)) + 1, L'\0');
  text.resize(std::size_t(GetWindowTextW(handle, text.data(), int(text.size()))));
  return text;
}

HBRUSH BackgroundBrush(TControl& control) {
  TControl::TImpl& impl = control.Impl();
  const COLORREF color = ScreenColorRef(control.Color());
  if (!impl.Background || impl.BackgroundColor != color) {
    if (impl.Background) DeleteObject(impl.Background);
    impl.Background = CreateSolidBrush(color);
    impl.BackgroundColor = color;
  }
  return impl.Background;
}

bool TControl::Focused() const { return GetFocus() == impl_->Handle; }
void TControl::SetFocus() { ::SetFocus(impl_->Handle); }

void RequestRepaint(TControl& control) { InvalidateRect(HandleOf(control), nullptr, FALSE); }

// The paint is sent at once, and the system's compositor (Wine: its window
// surface, after 50 ms without idling) takes it to the screen.
void RepaintNow(TControl& control) {
  RedrawWindow(HandleOf(control), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
