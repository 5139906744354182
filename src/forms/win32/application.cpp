// The application object over the Win32 API. Its own window, never larger
// than nothing, holds the taskbar button with the application's title and
// icon and owns the forms, so the taskbar shows the title, not the main
// form's caption.
#include "application.h"

#include <string_view>

#include "backend.h"
#include "control_impl.h"
#include "regional.h"
#include "wide.h"

struct TApplication::TImpl {
  /// Holds the taskbar button and owns the forms.
  HWND Window = nullptr;
  /// The main form was hidden when the application was minimised.
  bool HiddenByMinimize = false;
};

namespace {

/// Activating the application (its taskbar button, Alt+Tab) activates the
/// window the user last worked in: the main form or its message box.
void ActivateLastWindow() {
  HWND own = Application->Impl().Window;
  HWND last = GetLastActivePopup(own);
  if (last == own && Application->MainForm()) last = HandleOf(*Application->MainForm());
  for (HWND popup; !IsWindowEnabled(last) && (popup = GetLastActivePopup(last)) != last;) last = popup;
  if (last != own && IsWindowVisible(last)) SetForegroundWindow(last);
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
      if (wParam == SIZE_RESTORED && Application->Impl().HiddenByMinimize && Application->MainForm()) {
        Application->Impl().HiddenByMinimize = false;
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
  RegisterLayerClass(L"TApplication", ApplicationProcedure, true, false);
  // Zero-sized at the screen's centre, where a minimised form seems to go.
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
  return CreateWindowExW(0, L"TApplication", Wide(title).c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                         x, y, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

HWND ApplicationWindow() { return Application->Impl().Window; }

HICON ApplicationIcon(bool small) {
  const int size = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
  if (HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, LR_SHARED))
    return static_cast<HICON>(icon);
  return LoadIconW(nullptr, IDI_APPLICATION);
}

bool MinimizeApplication() {
  TApplication::TImpl& state = Application->Impl();
  if (!state.Window || !IsWindowVisible(state.Window) || !Application->MainForm()) return false;
  ShowWindow(HandleOf(*Application->MainForm()), SW_HIDE);
  state.HiddenByMinimize = true;
  ShowWindow(state.Window, SW_MINIMIZE);
  return true;
}

TApplication::TApplication() : impl_(std::make_unique<TImpl>()) {}

TApplication::~TApplication() {
  DestroyForms();
  if (impl_->Window) DestroyWindow(impl_->Window);
  impl_->Window = nullptr;
}

void TApplication::Initialize(int&, char**) {
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  if (!impl_->Window) impl_->Window = NewApplicationWindow(Title());
  ReadRegionalSettings();
}

void TApplication::Run() {
  if (!mainForm_) return;
  ShowWindow(impl_->Window, SW_SHOWNOACTIVATE);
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

TBounds AvailableScreenArea() {
  RECT work{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return {0, 0, 1 << 20, 1 << 20};
  return {int(work.left), int(work.top), int(work.right - work.left), int(work.bottom - work.top)};
}

TScale LeastDesignScale() { return {1, 1}; }

int ScreenPixelsPerInch() {
  HDC screen = GetDC(nullptr);
  const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return pixelsPerInch;
}
