// The picture on the Windows clipboard: as a device-independent bitmap
// (CF_DIB, which every program pastes) and as PNG, the registered format
// that programs with transparency and exact colours prefer; the SVG beside
// them in the registered "image/svg+xml" format, for slides.
#include <cstring>
#include <string>
#include <vector>

#include "control_impl.h"
#include "errors.h"
#include "picture_backend.h"
#include "png_file.h"

namespace {

/// Moveable global memory holding `size` bytes written by `fill`, for the
/// clipboard, which takes it over; nullptr when there is none.
template <class TFill>
HGLOBAL GlobalBytes(std::size_t size, TFill fill) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return nullptr;
  fill(static_cast<unsigned char*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  return memory;
}

/// A 24-bit bottom-up DIB: a header, then rows of blue, green and red
/// padded to four bytes, the bottom row first.
HGLOBAL Dib(const TCanvas& picture) {
  const int width = picture.Width(), height = picture.Height();
  const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = DWORD(stride * std::size_t(height));
  return GlobalBytes(sizeof header + header.biSizeImage, [&](unsigned char* out) {
    std::memcpy(out, &header, sizeof header);
    out += sizeof header;
    for (int y = height - 1; y >= 0; --y, out += stride) {
      std::memset(out, 0, stride);
      const std::uint32_t* row = picture.Bits() + std::size_t(y) * std::size_t(width);
      for (int x = 0; x < width; ++x) {
        out[3 * x] = std::uint8_t(row[x]);
        out[3 * x + 1] = std::uint8_t(row[x] >> 8);
        out[3 * x + 2] = std::uint8_t(row[x] >> 16);
      }
    }
  });
}

HGLOBAL Png(const TCanvas& picture) {
  const std::vector<char> png = PngBytes(picture);
  if (png.empty()) return nullptr;
  return GlobalBytes(png.size(), [&](unsigned char* out) { std::memcpy(out, png.data(), png.size()); });
}

[[noreturn]] void CannotCopy() {
  throw Exception("Cannot copy the picture to the clipboard: error " + std::to_string(GetLastError()));
}

/// A format the clipboard owns once given: freed here when it is refused.
void Offer(const wchar_t* format, HGLOBAL data) {
  if (data && !SetClipboardData(RegisterClipboardFormatW(format), data)) GlobalFree(data);
}

}  // namespace

void PutPictureOnClipboard(const TCanvas& picture, const std::string& svg) {
  HGLOBAL dib = Dib(picture), png = Png(picture);
  HGLOBAL vector = svg.empty()
                       ? nullptr
                       : GlobalBytes(svg.size(), [&](unsigned char* out) { std::memcpy(out, svg.data(), svg.size()); });
  if (!dib) CannotCopy();
  // Another program may hold the clipboard for a moment.
  bool open = false;
  for (int attempt = 0; attempt < 10 && !(open = OpenClipboard(ApplicationWindow())); ++attempt) Sleep(20);
  if (!open) {
    GlobalFree(dib);
    if (png) GlobalFree(png);
    if (vector) GlobalFree(vector);
    CannotCopy();
  }
  EmptyClipboard();
  // The clipboard owns what it was given; what it refused is freed here.
  const bool copied = SetClipboardData(CF_DIB, dib) != nullptr;
  if (!copied) GlobalFree(dib);
  Offer(L"PNG", png);
  Offer(L"image/svg+xml", vector);
  CloseClipboard();
  if (!copied) CannotCopy();
}
