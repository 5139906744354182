// The window tests' hook on Win32: the user's regional settings with the
// system's announcement, the message loop the program runs, message boxes
// found among the thread's windows, and pictures read back from the screen.
#include "window_hook.h"

#include <cstdlib>

#include "application.h"
#include "control_impl.h"
#include "wide.h"

namespace {

/// The user's separator before the tests, given back when they end.
std::wstring savedSeparator;

void RestoreSeparator() {
  if (!savedSeparator.empty()) SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, savedSeparator.c_str());
}

/// Handles what is waiting in the queue, as the event loop would.
void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ProcessMessage(message);
}

std::optional<TShownBox> shownBox;

/// The message box's parts: its text is the static control of id 0xFFFF,
/// its icon a static control showing the system's error icon.
TShownBox ReadBox(HWND box) {
  TShownBox shown{Utf8(WindowText(box)), "", false, false, true};
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[32] = {};
    GetClassNameW(child, name, 32);
    if (lstrcmpiW(name, L"Button") == 0 && GetDlgCtrlID(child) != IDOK) shown.OkOnly = false;
    if (lstrcmpiW(name, L"Static") != 0) continue;
    if (GetDlgCtrlID(child) == 0xFFFF) shown.Text = Utf8(WindowText(child));
    const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
    if (icon == LoadIconW(nullptr, IDI_ERROR)) shown.ErrorIcon = true;
    if (icon == LoadIconW(nullptr, IDI_INFORMATION)) shown.InformationIcon = true;
  }
  return shown;
}

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (lstrcmpW(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

/// Runs inside the message box's own loop.
void CALLBACK PollForBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  KillTimer(nullptr, timer);
  shownBox = ReadBox(box);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

std::function<void()> loopAction;

void CALLBACK RunLoopAction(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (auto action = std::move(loopAction)) action();
}

void CALLBACK EndLoop(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  PostQuitMessage(1);
}

LRESULT CALLBACK CountPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR count) {
  if (message == WM_PAINT) ++*reinterpret_cast<int*>(count);
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

void StartToolkit(int& argc, char** argv) {
  wchar_t separator[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 1) {
    savedSeparator = separator;
    std::atexit(RestoreSeparator);
  }
  Application->Initialize(argc, argv);
}

// As the Region settings do: the user's setting, then the broadcast.
void UseDecimalSeparator(const std::string& separator) {
  SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, Wide(separator).c_str());
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG,
                      5000, nullptr);
}

void ShowAndWait(TForm& form) {
  form.Show();
  UpdateWindow(HandleOf(form));
  PumpMessages();
}

std::optional<TShownBox> ClickAndReadBox(TButton& button) {
  shownBox.reset();
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, PollForBox);
  button.Click();
  KillTimer(nullptr, timer);
  PumpMessages();
  return shownBox;
}

TShownPicture ShownPicture(TControl& control) {
  HWND window = HandleOf(control);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT client{};
  GetClientRect(window, &client);
  TShownPicture picture{int(client.right), int(client.bottom), {}};
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, picture.Width, -picture.Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC screen = GetDC(window), copy = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, picture.Width, picture.Height, screen, 0, 0, SRCCOPY);
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  for (std::size_t i = 0; i < std::size_t(picture.Width) * std::size_t(picture.Height); ++i)
    picture.Pixels.push_back(pixels[i] & 0xFFFFFF);
  SelectObject(copy, old);
  DeleteDC(copy);
  ReleaseDC(window, screen);
  DeleteObject(bitmap);
  return picture;
}

void PressTab(TForm&) {
  HWND focus = GetFocus();
  PostMessageW(focus, WM_KEYDOWN, VK_TAB, 0x000F0001);
  PostMessageW(focus, WM_KEYUP, VK_TAB, 0xC00F0001);
  PumpMessages();
}

// The keypad's Enter is the same key with the extended-key bit (24) set.
void PressEnter(TForm&, bool keypad) {
  HWND focus = GetFocus();
  const LPARAM extended = keypad ? 0x01000000 : 0;
  PostMessageW(focus, WM_KEYDOWN, VK_RETURN, 0x001C0001 | extended);
  PostMessageW(focus, WM_KEYUP, VK_RETURN, LPARAM(0xC01C0001) | extended);
  PumpMessages();
}

int PaintsDuring(TControl& control, const std::function<void()>& action) {
  int count = 0;
  SetWindowSubclass(HandleOf(control), CountPaints, 1, reinterpret_cast<DWORD_PTR>(&count));
  action();
  RemoveWindowSubclass(HandleOf(control), CountPaints, 1);
  return count;
}

void WhenLoopRuns(std::function<void()> action, int limitMs) {
  loopAction = std::move(action);
  SetTimer(nullptr, 0, 0, RunLoopAction);
  SetTimer(nullptr, 0, UINT(limitMs), EndLoop);
}

bool BoxesKeepNul() { return false; }

// Wine's edit control analyses its whole line (Uniscribe) at each change, in
// time that grows with the square of its length: 40,000 characters take
// 1.5 s, 100,000 ten.
std::size_t LongTextLength() { return 40000; }
