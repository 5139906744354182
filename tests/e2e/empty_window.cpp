// The start-up benchmark's yardstick under Wine: a program that shows an
// empty window named Form1, of the main window's class and size, and waits.
#include <windows.h>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"TForm";
  RegisterClassW(&windowClass);
  ShowWindow(CreateWindowExW(0, L"TForm", L"Form1", WS_OVERLAPPEDWINDOW, 170, 103, 757, 571, nullptr, nullptr,
                             instance, nullptr),
             SW_SHOW);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
