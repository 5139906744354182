// The message box over MessageBoxW: the program's errors and notices, at
// least as wide as its caption, a text the system laid out wider than a
// line broken inside a line's width, OK kept in the middle.
#include <algorithm>

#include "application.h"
#include "backend.h"
#include "control_impl.h"
#include "layer_constants.h"
#include "wide.h"

namespace {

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

/// The hook that watches for the box being opened, while it is. A global:
/// a CBT hook's procedure gets no context to find it by, and must unhook it.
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

UINT KindOf(TBoxIcon icon) {
  switch (icon) {
    case TBoxIcon::Error:
      return MB_OK | MB_ICONERROR;
    case TBoxIcon::Question:
      return MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
    default:
      return MB_OK | MB_ICONINFORMATION;
  }
}

}  // namespace

bool ShowMessageBox(const std::string& caption, const std::string& text, TBoxIcon icon) {
  HWND owner = GetActiveWindow();
  if (!owner && Application->MainForm()) owner = HandleOf(*Application->MainForm());
  boxHook = SetWindowsHookExW(WH_CBT, WatchForBox, nullptr, GetCurrentThreadId());
  const int answer =
      MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), KindOf(icon) | (owner ? 0 : MB_TASKMODAL));
  if (boxHook) UnhookWindowsHookEx(boxHook);
  boxHook = nullptr;
  return answer == IDOK || answer == IDYES;
}
