// The application object over the Win32 API. Its own window, never larger
// than nothing, holds the taskbar button with the application's title and
// icon and owns the forms, so the taskbar shows the title, not the main
// form's caption.
#include "application.h"

#include <algorithm>
#include <string_view>

#include "backend.h"
#include "control_impl.h"
#include "layer_constants.h"
#include "regional.h"
#include "wide.h"

namespace {

HWND applicationWindow = nullptr;
/// The main form was hidden when the application was minimised.
bool hiddenByMinimize = false;

/// Activating the application (its taskbar button, Alt+Tab) activates the
/// window the user last worked in: the main form or its message box.
void ActivateLastWindow() {
  HWND last = GetLastActivePopup(applicationWindow);
  if (last == applicationWindow && Application->MainForm()) last = HandleOf(*Application->MainForm());
  for (HWND popup; !IsWindowEnabled(last) && (popup = GetLastActivePopup(last)) != last;) last = popup;
  if (last != applicationWindow && IsWindowVisible(last)) SetForegroundWindow(last);
}

/// Sent to itself: activation is handed on once the system's is done.
constexpr UINT WM_ACTIVATE_LAST = WM_APP;

LRESULT CALLBACK ApplicationProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTINGCHANGE:
      if (lParam && std::wstring_view(reinterpret_cast<const wchar_t*>(lParam)) == L"intl")
        Application->ReadRegionalSettings();
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) PostMessageW(handle, WM_ACTIVATE_LAST, 0, 0);
      return 0;
    case WM_ACTIVATE_LAST:
      ActivateLastWindow();
      return 0;
    case WM_SIZE:
      if (wParam == SIZE_RESTORED && hiddenByMinimize && Application->MainForm()) {
        hiddenByMinimize = false;
        ShowWindow(HandleOf(*Application->MainForm()), SW_SHOW);
        PostMessageW(handle, WM_ACTIVATE_LAST, 0, 0);
      }
      break;
    case WM_CLOSE:  // from the taskbar button's menu
      if (TForm* main = Application->MainForm()) main->Close();
      else Application->Terminate();
      return 0;
  }
  return DefWindowProcW(handle, message, wParam, lParam);
}

HWND NewApplicationWindow(const std::string& title) {
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.lpfnWndProc = ApplicationProcedure;
  c.hInstance = GetModuleHandleW(nullptr);
  c.hIcon = ApplicationIcon(false);
  c.hIconSm = ApplicationIcon(true);
  c.lpszClassName = L"TApplication";
  RegisterClassExW(&c);
  // Zero-sized at the screen's centre, where a minimised form seems to go.
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
  return CreateWindowExW(0, L"TApplication", Wide(title).c_str(),
                         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

/// Moves a window by (dx, dy) and grows it by (dw, dh) in its parent's
/// coordinates (the screen's for a top-level window).
void Reshape(HWND window, int dx, int dy, int dw, int dh) {
  RECT r{};
  GetWindowRect(window, &r);
  if (HWND parent = GetParent(window); parent && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  SetWindowPos(window, nullptr, int(r.left) + dx, int(r.top) + dy, int(r.right - r.left) + dw,
               int(r.bottom - r.top) + dh, SWP_NOZORDER | SWP_NOACTIVATE);
}

/// The box's buttons moved by (dx, dy).
void MoveButtons(HWND box, int dx, int dy) {
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (lstrcmpiW(name, L"Button") == 0) Reshape(child, dx, dy, 0, 0);
  }
}

/// A message box whose text the system laid out wider than a line, as it
/// does with a run without spaces, gets its text broken inside a line's
/// width (as an edit control breaks it), the box narrowed and kept centred.
void BreakLongLines(HWND box) {
  HWND text = GetDlgItem(box, 0xFFFF);
  if (!text) return;
  RECT shown{};
  GetClientRect(text, &shown);
  const int maxWidth = MulDiv(MessageBoxLineWidth, ScreenPixelsPerInch(), DesignPixelsPerInch);
  if (shown.right <= maxWidth) return;
  const std::wstring content = WindowText(text);
  HDC dc = GetDC(text);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
  RECT wrapped{0, 0, maxWidth, 0};
  DrawTextW(dc, content.c_str(), int(content.size()), &wrapped,
            DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(text, dc);
  SetWindowLongW(text, GWL_STYLE, GetWindowLongW(text, GWL_STYLE) | SS_EDITCONTROL);
  const int narrower = int(shown.right - wrapped.right), taller = std::max(0, int(wrapped.bottom - shown.bottom));
  Reshape(text, 0, 0, -narrower, taller);
  MoveButtons(box, -narrower / 2, taller);
  Reshape(box, narrower / 2, -taller / 2, -narrower, taller);
}

/// The width a title bar needs for the caption of `box` beside its close
/// button, frame included.
int CaptionRoom(HWND box) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 0;
  const std::wstring caption = WindowText(box);
  HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  HDC dc = GetDC(box);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE text{};
  GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &text);
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  DeleteObject(font);
  RECT frame{};
  AdjustWindowRectEx(&frame, DWORD(GetWindowLongW(box, GWL_STYLE)), FALSE, DWORD(GetWindowLongW(box, GWL_EXSTYLE)));
  // An icon some themes put before the caption, the close button, a gap.
  return int(text.cx) + int(frame.right - frame.left) + GetSystemMetrics(SM_CXSMICON) +
         2 * GetSystemMetrics(SM_CXSIZE) + 8;
}

/// A message box narrower than its caption, which the system sizes to its
/// text only, widened about its middle, its buttons kept in the middle.
void WidenToCaption(HWND box) {
  RECT outer{};
  GetWindowRect(box, &outer);
  const int width = int(outer.right - outer.left), room = CaptionRoom(box);
  if (width >= room) return;
  const int grow = room - width;
  Reshape(box, -grow / 2, 0, grow, 0);
  MoveButtons(box, grow / 2, 0);
}

HHOOK boxHook = nullptr;

/// The message box's procedure while it lays itself out: once its own
/// WM_INITDIALOG has sized it, its text and width are mended.
LRESULT CALLBACK MendBoxAfterLayout(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
  const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
  if (message == WM_INITDIALOG) {
    BreakLongLines(box);
    WidenToCaption(box);
    RemoveWindowSubclass(box, MendBoxAfterLayout, id);
  }
  return result;
}

/// Watches for the message box's window as it is created.
LRESULT CALLBACK WatchForBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    HWND window = reinterpret_cast<HWND>(wParam);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpW(name, L"#32770") == 0) {
      SetWindowSubclass(window, MendBoxAfterLayout, 1, 0);
      UnhookWindowsHookEx(boxHook);
      boxHook = nullptr;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

HWND ApplicationWindow() { return applicationWindow; }

HICON ApplicationIcon(bool small) {
  const int size = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
  if (HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, LR_SHARED))
    return static_cast<HICON>(icon);
  return LoadIconW(nullptr, IDI_APPLICATION);
}

bool MinimizeApplication() {
  if (!applicationWindow || !IsWindowVisible(applicationWindow) || !Application->MainForm()) return false;
  ShowWindow(HandleOf(*Application->MainForm()), SW_HIDE);
  hiddenByMinimize = true;
  ShowWindow(applicationWindow, SW_MINIMIZE);
  return true;
}

struct TApplication::TImpl {};

TApplication::TApplication() : impl_(std::make_unique<TImpl>()) {}

TApplication::~TApplication() {
  DestroyForms();
  if (applicationWindow) DestroyWindow(applicationWindow);
  applicationWindow = nullptr;
}

void TApplication::Initialize(int&, char**) {
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  if (!applicationWindow) applicationWindow = NewApplicationWindow(Title());
  ReadRegionalSettings();
}

void TApplication::Run() {
  if (!mainForm_) return;
  ShowWindow(applicationWindow, SW_SHOWNOACTIVATE);
  mainForm_->Show();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) ProcessMessage(message);
  DestroyForms();
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::ReadRegionalSettings() { decimalSeparator_ = RegionalDecimalSeparator(); }

std::string ExecutableFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length < path.size()) return Utf8(std::wstring_view(path).substr(0, length));
    path.resize(path.size() * 2);
  }
}

int ScreenPixelsPerInch() {
  HDC screen = GetDC(nullptr);
  const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return pixelsPerInch;
}

void ShowMessageBox(const std::string& caption, const std::string& text, TBoxIcon icon) {
  HWND owner = GetActiveWindow();
  if (!owner && Application->MainForm()) owner = HandleOf(*Application->MainForm());
  const UINT kind = icon == TBoxIcon::Error ? MB_ICONERROR : MB_ICONINFORMATION;
  boxHook = SetWindowsHookExW(WH_CBT, WatchForBox, nullptr, GetCurrentThreadId());
  MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | kind | (owner ? 0 : MB_TASKMODAL));
  if (boxHook) UnhookWindowsHookEx(boxHook);
  boxHook = nullptr;
}
