// What the window system knows of another program's windows, for the
// Windows end-to-end test (run in the same Wine prefix as the program):
//   window_probe client CAPTION   the client area's place on the screen: X Y WIDTH HEIGHT
//   window_probe box CAPTION      a message box's caption, text, icon and the
//                                 middle of its OK button on the screen, one a line
//   window_probe area CAPTION     its drawing area's place on the screen: X Y WIDTH HEIGHT
//   window_probe clipboard dib    the clipboard's CF_DIB as a PPM picture
//   window_probe clipboard png    the clipboard's PNG, its bytes as they are
// Exits 1 when no visible top-level window has that caption, or the
// clipboard holds no such picture.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "wide.h"

namespace {

std::wstring Text(HWND window) {
  std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
  return text;
}

/// The message box's parts: its text is the static control of id 0xFFFF,
/// its icon a static control with SS_ICON, its OK button of id IDOK.
void PrintBox(HWND box) {
  std::printf("caption=%s\n", Utf8(Text(box)).c_str());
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
    if (GetDlgCtrlID(child) == 0xFFFF) std::printf("text=%s\n", Utf8(Text(child)).c_str());
  }
  std::printf("icon=%s\n", icon ? "yes" : "no");
}

/// Prints a 24- or 32-bit uncompressed DIB as a plain PPM (P3), which
/// survives the line ends' translation on its way out of Wine.
bool PrintDib(const BITMAPINFOHEADER& header) {
  if (header.biCompression != BI_RGB || (header.biBitCount != 24 && header.biBitCount != 32)) return false;
  const long width = header.biWidth, height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  const std::size_t step = header.biBitCount / 8, stride = (std::size_t(width) * step + 3) & ~std::size_t(3);
  const auto* rows = reinterpret_cast<const std::uint8_t*>(&header) + header.biSize;
  std::printf("P3\n%ld %ld\n255\n", width, height);
  for (long y = 0; y < height; ++y) {
    const std::uint8_t* row = rows + stride * std::size_t(header.biHeight < 0 ? y : height - 1 - y);
    for (long x = 0; x < width; ++x, row += step) std::printf("%d %d %d\n", row[2], row[1], row[0]);
  }
  return true;
}

/// The clipboard's picture in `format` ("dib" or "png") on the standard output.
int PrintClipboard(const std::wstring& format) {
  if (!OpenClipboard(nullptr)) return 1;
  const UINT id = format == L"png" ? RegisterClipboardFormatW(L"PNG") : CF_DIB;
  HANDLE data = GetClipboardData(id);
  const void* bytes = data ? GlobalLock(data) : nullptr;
  bool printed = false;
  if (bytes && id == CF_DIB) printed = PrintDib(*static_cast<const BITMAPINFOHEADER*>(bytes));
  if (bytes && id != CF_DIB) {
    _setmode(_fileno(stdout), _O_BINARY);
    printed = std::fwrite(bytes, 1, GlobalSize(data), stdout) == GlobalSize(data);
  }
  if (bytes) GlobalUnlock(data);
  CloseClipboard();
  return printed ? 0 : 1;
}

void PrintPlace(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_probe client|box|area CAPTION | clipboard dib|png\n");
    return 2;
  }
  const std::wstring what = argv[1];
  if (what == L"clipboard") return PrintClipboard(argv[2]);
  HWND window = FindWindowW(what == L"box" ? L"#32770" : nullptr, argv[2]);
  if (!window || !IsWindowVisible(window)) return 1;
  if (what == L"box") {
    PrintBox(window);
    return 0;
  }
  if (what == L"area") window = FindWindowExW(window, nullptr, L"TPaintBox", nullptr);
  if (!window) return 1;
  PrintPlace(window);
  return 0;
}
