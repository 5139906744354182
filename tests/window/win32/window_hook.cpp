// The window tests' hook on Win32: the user's regional settings with the
// system's announcement, the message loop the program runs, message boxes
// found among the thread's windows, and pictures read back from the screen.
#include "window_hook.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "application.h"
#include "control_impl.h"
#include "wide.h"

#include <oleacc.h>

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
    if (lstrcmpiW(name, L"Button") == 0 && GetDlgCtrlID(child) == IDYES) shown.Question = true;
    if (lstrcmpiW(name, L"Static") != 0) continue;
    if (GetDlgCtrlID(child) == 0xFFFF) shown.Text = Utf8(WindowText(child));
    const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
    if (icon == LoadIconW(nullptr, IDI_ERROR)) shown.ErrorIcon = true;
    if (icon == LoadIconW(nullptr, IDI_INFORMATION)) shown.InformationIcon = true;
  }
  return shown;
}

/// What FindWindowOfClass looks for among the thread's windows.
struct TWindowSearch {
  const wchar_t* Class;
  HWND Found = nullptr;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM search) {
  auto& s = *reinterpret_cast<TWindowSearch*>(search);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (lstrcmpW(name, s.Class) != 0 || !IsWindowVisible(window)) return TRUE;
  s.Found = window;
  return FALSE;
}

/// A visible window of the thread of the class (#32770 a dialog or a message
/// box, #32768 a menu), or nullptr.
HWND FindWindowOfClass(const wchar_t* windowClass) {
  TWindowSearch search{windowClass};
  EnumThreadWindows(GetCurrentThreadId(), FindVisible, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

/// Runs inside the message box's own loop.
void CALLBACK PollForBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = FindWindowOfClass(L"#32770");
  if (!box) return;
  KillTimer(nullptr, timer);
  shownBox = ReadBox(box);
  PostMessageW(box, WM_COMMAND, shownBox->Question ? IDNO : IDOK, 0);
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

/// Presses `key` on `window`, the keys `held` down meanwhile as the
/// keyboard's state says; a key with Alt or F10 comes as a system key.
void PressKey(HWND window, WPARAM key, std::initializer_list<int> held = {}) {
  BYTE saved[256], state[256];
  GetKeyboardState(saved);
  std::memcpy(state, saved, sizeof state);
  for (const int k : held) state[k] |= 0x80;
  SetKeyboardState(state);
  const bool system = key == VK_F10;
  const UINT scan = MapVirtualKeyW(UINT(key), MAPVK_VK_TO_VSC);
  PostMessageW(window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key, LPARAM(1 | scan << 16));
  PostMessageW(window, system ? WM_SYSKEYUP : WM_KEYUP, key, LPARAM(1 | scan << 16 | 0xC0000000u));
  PumpMessages();
  SetKeyboardState(saved);
}

/// The user's part in the picture menu, the save dialog and a message box
/// that follows, played from a timer inside their loops.
struct TMenuPlay {
  std::string Item, FileName, FileType;
  TMenuVisit Visit;
  bool MenuSeen = false;
} menuPlay;

/// The explorer-style save dialog's controls: the file type list and the
/// name's box (an edit or a combo box, as the system has it).
constexpr int FileTypeList = 0x470, FileNameEdit = 0x480, FileNameCombo = 0x47C;

void ChooseFromMenu(HWND menuWindow) {
  menuPlay.MenuSeen = true;
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  int chosen = -1;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, UINT(i), text, 64, MF_BYPOSITION);
    menuPlay.Visit.Items.push_back(Utf8(text));
    menuPlay.Visit.Enabled.push_back(!(GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_GRAYED));
    if (menuPlay.Visit.Items.back() == menuPlay.Item) chosen = i;
  }
  for (int i = 0; i <= chosen; ++i) PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menuWindow, WM_KEYDOWN, chosen >= 0 ? VK_RETURN : VK_ESCAPE, 0);
}

/// Reads the dialog's types and chooses the one asked for, as a click in
/// the list does: the selection changes, then the list closes on it
/// (Wine's dialog takes the type at CBN_SELENDOK).
void ChooseType(HWND types, TMenuVisit& visit) {
  const int count = int(SendMessageW(types, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::wstring text(std::size_t(SendMessageW(types, CB_GETLBTEXTLEN, WPARAM(i), 0)) + 1, L'\0');
    SendMessageW(types, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
    visit.DialogTypes.push_back(Utf8(text.c_str()));
    if (menuPlay.FileType.empty() || visit.DialogTypes.back().rfind(menuPlay.FileType, 0) != 0) continue;
    SendMessageW(types, CB_SETCURSEL, WPARAM(i), 0);
    for (const WORD code : {CBN_SELCHANGE, CBN_SELENDOK})
      SendMessageW(GetParent(types), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(types), code),
                   reinterpret_cast<LPARAM>(types));
  }
}

void AnswerSaveDialog(HWND dialog) {
  TMenuVisit& visit = menuPlay.Visit;
  visit.Dialog = true;
  visit.DialogTitle = Utf8(WindowText(dialog));
  HWND types = GetDlgItem(dialog, FileTypeList);
  const LRESULT type = SendMessageW(types, CB_GETCURSEL, 0, 0);
  std::wstring typeName(std::size_t(SendMessageW(types, CB_GETLBTEXTLEN, WPARAM(type), 0)) + 1, L'\0');
  SendMessageW(types, CB_GETLBTEXT, WPARAM(type), reinterpret_cast<LPARAM>(typeName.data()));
  visit.DialogType = Utf8(typeName.c_str());
  ChooseType(types, visit);
  HWND name = GetDlgItem(dialog, FileNameEdit);
  if (!name) name = GetDlgItem(dialog, FileNameCombo);
  visit.DialogName = Utf8(WindowText(name));
  if (menuPlay.FileName.empty()) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  SetWindowTextW(name, Wide(menuPlay.FileName).c_str());
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

void CALLBACK PlayMenu(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND menu = FindWindowOfClass(L"#32768"); menu && !menuPlay.MenuSeen) return ChooseFromMenu(menu);
  HWND window = FindWindowOfClass(L"#32770");
  if (!window) return;
  if (GetDlgItem(window, FileTypeList)) {
    if (!menuPlay.Visit.Dialog) AnswerSaveDialog(window);
    return;
  }
  menuPlay.Visit.Box = ReadBox(window);
  PostMessageW(window, WM_COMMAND, menuPlay.Visit.Box->Question ? IDNO : IDOK, 0);
}

/// The clipboard's data of `format` handed to `read`, which gets its bytes.
template <class TRead>
bool ReadClipboard(UINT format, TRead read) {
  if (!OpenClipboard(nullptr)) return false;
  HANDLE data = GetClipboardData(format);
  const void* bytes = data ? GlobalLock(data) : nullptr;
  if (bytes) {
    read(bytes, GlobalSize(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return bytes != nullptr;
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
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG, 5000,
                      nullptr);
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

TMenuVisit VisitPictureMenu(TControl& control, TMenuWay way, const std::string& item, const std::string& fileName,
                            const std::string& fileType) {
  menuPlay = {item, fileName, fileType, {}, false};
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, PlayMenu);
  HWND window = HandleOf(control);
  switch (way) {
    case TMenuWay::RightClick: {
      RECT r{};
      GetClientRect(window, &r);
      const LPARAM centre = MAKELPARAM(r.right / 2, r.bottom / 2);
      PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, centre);
      PostMessageW(window, WM_RBUTTONUP, 0, centre);
      PumpMessages();
      break;
    }
    case TMenuWay::MenuKey:
      PressKey(window, VK_APPS);
      break;
    case TMenuWay::ShiftF10:
      PressKey(window, VK_F10, {VK_SHIFT});
      break;
  }
  KillTimer(nullptr, timer);
  PumpMessages();
  return menuPlay.Visit;
}

void PressCopy(TForm&) { PressKey(GetFocus(), 'C', {VK_CONTROL}); }

std::optional<TShownPicture> ClipboardPicture() {
  std::optional<TShownPicture> picture;
  ReadClipboard(CF_DIB, [&](const void* bytes, std::size_t) {
    const auto& header = *static_cast<const BITMAPINFOHEADER*>(bytes);
    if (header.biCompression != BI_RGB || (header.biBitCount != 24 && header.biBitCount != 32)) return;
    const int width = int(header.biWidth), height = int(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    const std::size_t step = header.biBitCount / 8, stride = (std::size_t(width) * step + 3) & ~std::size_t(3);
    const auto* rows = static_cast<const std::uint8_t*>(bytes) + header.biSize;
    picture = TShownPicture{width, height, {}};
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* row = rows + stride * std::size_t(header.biHeight < 0 ? y : height - 1 - y);
      for (int x = 0; x < width; ++x, row += step)
        picture->Pixels.push_back(std::uint32_t(row[2]) << 16 | std::uint32_t(row[1]) << 8 | row[0]);
    }
  });
  return picture;
}

std::string ClipboardText() {
  std::string text;
  ReadClipboard(CF_UNICODETEXT,
                [&](const void* bytes, std::size_t) { text = Utf8(static_cast<const wchar_t*>(bytes)); });
  return text;
}

std::string ClipboardSvg() {
  std::string svg;
  ReadClipboard(RegisterClipboardFormatW(L"image/svg+xml"), [&](const void* bytes, std::size_t size) {
    svg.assign(static_cast<const char*>(bytes), size);
    svg.resize(std::min(svg.size(), svg.find('\0')));  // the system may round the size up
  });
  return svg;
}

void SetClipboardText(const std::string& text) {
  const std::wstring wide = Wide(text);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(memory), wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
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

bool ProcessEventsUntil(const std::function<bool()>& done, int limitMs) {
  const DWORD start = GetTickCount();
  while (!done() && GetTickCount() - start < DWORD(limitMs)) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    PumpMessages();
  }
  return done();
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

namespace {

std::string Property(IAccessible& object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  std::string value;
  if (SUCCEEDED((object.*get)(self, &text)) && text) value = Utf8(text);
  SysFreeString(text);
  return value;
}

}  // namespace

TAccessibleText AccessibleText(TControl& control) {
  const TControl::TImpl& impl = control.Impl();
  if (!impl.Annotated) return {impl.AccessibleName, impl.AccessibleDescription, false};
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(impl.Handle, DWORD(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object))))
    return {};
  TAccessibleText text{Property(*object, &IAccessible::get_accName),
                       Property(*object, &IAccessible::get_accDescription)};
  object->Release();
  return text;
}
