// The form over a top-level window, owned by the application's window so
// that the taskbar shows the application's title; the form's window
// procedure serves its controls (their notifications, colours, drawing).
#include "form.h"

#include <string>

#include "application.h"
#include "backend.h"
#include "button.h"
#include "context_menu.h"
#include "control_impl.h"
#include "errors.h"
#include "wide.h"

namespace {

TForm* FormOf(HWND handle) { return static_cast<TForm*>(ControlOf(handle)); }

/// What a control's notification (WM_COMMAND) asks of it.
void Command(HWND form, WPARAM wParam, LPARAM lParam) {
  if (lParam == 0) {
    // Enter with no default button: the focused button takes it, as a
    // default button would.
    TControl* focused = ControlOf(GetFocus());
    if (LOWORD(wParam) == IDOK && dynamic_cast<TButton*>(focused) && GetParent(HandleOf(*focused)) == form)
      focused->Impl().Command(BN_CLICKED);
    return;
  }
  if (TControl* control = ControlOf(reinterpret_cast<HWND>(lParam)); control && control->Impl().Command)
    control->Impl().Command(HIWORD(wParam));
}

/// A label's or an edit box's text in its font's colour.
LRESULT ControlColors(HDC dc, HWND child, bool edit) {
  TControl* control = ControlOf(child);
  if (!control) return 0;
  SetTextColor(dc, ScreenColorRef(control->Font().Color));
  if (edit) {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  }
  SetBkColor(dc, ScreenColorRef(control->Color()));
  return reinterpret_cast<LRESULT>(BackgroundBrush(*control));
}

/// Coming back to the window gives the focus back to the control that had
/// it (after a message box, say); true when it did.
bool Activate(TForm& form, HWND handle, WPARAM wParam) {
  HWND& last = form.Impl().LastFocus;
  if (LOWORD(wParam) == WA_INACTIVE) {
    if (HWND focus = GetFocus(); focus && IsChild(handle, focus)) last = focus;
    return false;
  }
  if (!last || !IsChild(handle, last)) return false;
  SetFocus(last);
  return true;
}

LRESULT CALLBACK FormProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  TForm* form = FormOf(handle);
  if (!form) return DefWindowProcW(handle, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:
      Command(handle, wParam, lParam);
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      return ControlColors(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                           message == WM_CTLCOLOREDIT);
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (TControl* control = ControlOf(item.hwndItem); control && control->Impl().Draw)
        control->Impl().Draw(item);
      return TRUE;
    }
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(handle, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, BackgroundBrush(*form));
      return 1;
    }
    case WM_ACTIVATE:
      if (Activate(*form, handle, wParam)) return 0;
      break;
    case WM_SYSCOMMAND:
      // The main form minimises with the application, whose window holds
      // the taskbar button.
      if ((wParam & 0xFFF0) == SC_MINIMIZE && form == Application->MainForm() && MinimizeApplication())
        return 0;
      break;
    case WM_CLOSE:
      form->Close();
      return 0;
  }
  return DefWindowProcW(handle, message, wParam, lParam);
}

ATOM FormClass() {
  static const ATOM atom = RegisterLayerClass(L"TForm", FormProcedure, true, true);
  return atom;
}

std::unique_ptr<TControl::TImpl> NewWindow() {
  auto impl = std::make_unique<TControl::TImpl>();
  impl->Handle = CreateWindowExW(0, FormWindowClass(), L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, ApplicationWindow(), nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  if (!impl->Handle) throw Exception("Cannot create a window: error " + std::to_string(GetLastError()));
  return impl;
}

/// Moves the window, frame included, within the work area of its monitor
/// (the screen less the taskbar), as a scaled place may lie partly off it.
void KeepOnScreen(HWND handle) {
  RECT outer{};
  GetWindowRect(handle, &outer);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const auto bounds = [](const RECT& r) {
    return TBounds{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
  };
  const TBounds kept = KeptWithin(bounds(outer), bounds(monitor.rcWork));
  if (kept.Left != outer.left || kept.Top != outer.top)
    SetWindowPos(handle, nullptr, kept.Left, kept.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

const wchar_t* FormWindowClass() { return MAKEINTATOM(FormClass()); }

void ProcessMessage(MSG& message) {
  if (PictureKey(message)) return;
  HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (root && GetClassWord(root, GCW_ATOM) == FormClass() && IsDialogMessageW(root, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

TForm::TForm(std::string name) : TControl(std::move(name), NewWindow()) {}

std::string TForm::Caption() const { return Utf8(WindowText(HandleOf(*this))); }

void TForm::SetCaption(const std::string& caption) { SetWindowTextW(HandleOf(*this), Wide(caption).c_str()); }

// The outer bounds are the window's own on Windows, frame included.
void TForm::SetBounds(int left, int top, int width, int height) { TControl::SetBounds(left, top, width, height); }
int TForm::Width() const { return TControl::Width(); }
int TForm::Height() const { return TControl::Height(); }

int TForm::ClientWidth() const {
  RECT r{};
  GetClientRect(HandleOf(*this), &r);
  return int(r.right);
}

int TForm::ClientHeight() const {
  RECT r{};
  GetClientRect(HandleOf(*this), &r);
  return int(r.bottom);
}

void TForm::SetColor(TColor color) { TControl::SetColor(color); }

void TForm::Show() {
  HWND handle = HandleOf(*this);
  KeepOnScreen(handle);
  ShowWindow(handle, SW_SHOW);
  SetForegroundWindow(handle);
  if (TControl* first = ActiveControl()) first->SetFocus();
}

void TForm::Hide() { ShowWindow(HandleOf(*this), SW_HIDE); }

void TForm::Close() {
  Hide();
  if (Application->MainForm() == this) Application->Terminate();
}

// The dialog manager moves the focus through the controls in their
// z-order: each one goes right after the one before it.
void ChainTabOrder(std::span<TControl* const> order) {
  for (std::size_t i = 1; i < order.size(); ++i)
    SetWindowPos(HandleOf(*order[i]), HandleOf(*order[i - 1]), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
