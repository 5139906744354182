// The paint box over a window of its own class that copies its canvas's
// pixels when it paints: the canvas is laid out as a top-down 32-bit DIB.
#include "paint_box.h"

#include "control_impl.h"
#include "form.h"

namespace {

void CopyPicture(HDC dc, const TCanvas& canvas) {
  if (canvas.Width() == 0 || canvas.Height() == 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = canvas.Width();
  info.bmiHeader.biHeight = -canvas.Height();  // rows top to bottom
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  StretchDIBits(dc, 0, 0, canvas.Width(), canvas.Height(), 0, 0, canvas.Width(), canvas.Height(), canvas.Bits(),
                &info, DIB_RGB_COLORS, SRCCOPY);
}

LRESULT CALLBACK PaintBoxProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(handle, &paint);
      if (auto* box = static_cast<TPaintBox*>(ControlOf(handle))) {
        box->Paint();
        CopyPicture(dc, box->Canvas());
      }
      EndPaint(handle, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the picture covers the whole area
  }
  return DefWindowProcW(handle, message, wParam, lParam);
}

}  // namespace

const wchar_t* PaintBoxWindowClass() {
  static const ATOM atom = [] {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = PaintBoxProcedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = L"TPaintBox";
    return RegisterClassExW(&c);
  }();
  return MAKEINTATOM(atom);
}

TPaintBox::TPaintBox(TForm& owner, std::string name)
    : TControl(std::move(name), NewChildWindow(owner, PaintBoxWindowClass(), 0)) {
  NewCanvas(Width(), Height());
}
