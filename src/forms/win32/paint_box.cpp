// The paint box over a window of its own class that copies its canvas's
// pixels when it paints: the canvas is laid out as a top-down 32-bit DIB.
// At a resolution above the design's the window is larger than the canvas,
// and the picture is stretched over it by the layer's rule.
#include "paint_box.h"

#include "context_menu.h"
#include "control_impl.h"
#include "form.h"

namespace {

void CopyPicture(HDC dc, HWND handle, TPaintBox& box) {
  RECT client{};
  GetClientRect(handle, &client);
  const int width = int(client.right), height = int(client.bottom);
  if (width == 0 || height == 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows top to bottom
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Already the window's size: the system copies it pixel for pixel, and
  // would it stretch, it would neither blend nor smooth.
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, 0, 0, width, height, 0, 0, width, height, box.ScreenPixels(width, height), &info, DIB_RGB_COLORS,
                SRCCOPY);
}

LRESULT CALLBACK PaintBoxProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(handle, &paint);
      if (auto* box = static_cast<TPaintBox*>(ControlOf(handle))) {
        box->Paint();
        CopyPicture(dc, handle, *box);
      }
      EndPaint(handle, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the picture covers the whole area
    case WM_CONTEXTMENU:  // the system's answer to a right-click
      if (auto* box = static_cast<TPaintBox*>(ControlOf(handle)))
        ShowPictureMenu(*box, POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
      return 0;
  }
  return DefWindowProcW(handle, message, wParam, lParam);
}

}  // namespace

const wchar_t* PaintBoxWindowClass() {
  static const ATOM atom = RegisterLayerClass(L"TPaintBox", PaintBoxProcedure, false, true);
  return MAKEINTATOM(atom);
}

TPaintBox::TPaintBox(TForm& owner, std::string name)
    : TControl(std::move(name), NewChildWindow(owner, PaintBoxWindowClass(), 0)) {
  NewCanvas(Width(), Height());
}
