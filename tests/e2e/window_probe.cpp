// What the window system knows of another program's windows, for the
// Windows end-to-end test (run in the same Wine prefix as the program):
//   window_probe client CAPTION   the client area's place on the screen: X Y WIDTH HEIGHT
//   window_probe box CAPTION      a message box's caption, text, icon and the
//                                 middle of its OK button on the screen, one a line
// Exits 1 when no visible top-level window has that caption.
#include <windows.h>

#include <cstdio>
#include <string>

#include "wide_text.h"

namespace {

std::wstring Text(HWND window) {
  std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
  return text;
}

/// The message box's parts: its text is the static control of id 0xFFFF,
/// its icon a static control with SS_ICON, its OK button of id IDOK.
void PrintBox(HWND box) {
  std::printf("caption=%s\n", Utf8(Text(box).c_str()).c_str());
  bool icon = false;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t cls[32] = {};
    GetClassNameW(child, cls, 32);
    if (lstrcmpiW(cls, L"Button") == 0 && GetDlgCtrlID(child) == IDOK) {
      RECT r{};
      GetWindowRect(child, &r);
      std::printf("ok=%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    if (lstrcmpiW(cls, L"Static") != 0) continue;
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) icon = true;
    if (GetDlgCtrlID(child) == 0xFFFF) std::printf("text=%s\n", Utf8(Text(child).c_str()).c_str());
  }
  std::printf("icon=%s\n", icon ? "yes" : "no");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_probe client|box CAPTION\n");
    return 2;
  }
  const std::wstring what = argv[1];
  HWND window = FindWindowW(what == L"box" ? L"#32770" : nullptr, argv[2]);
  if (!window || !IsWindowVisible(window)) return 1;
  if (what == L"box") {
    PrintBox(window);
    return 0;
  }
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
  return 0;
}
