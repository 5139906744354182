// The PNG encoding through stb_image_write, into memory, so that the file
// is written whole by TOutputFile and the clipboard gets the same bytes.
#include "png_file.h"

#include <cerrno>
#include <cstdint>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace {

void AppendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<char>*>(context);
  bytes->insert(bytes->end(), static_cast<char*>(data), static_cast<char*>(data) + size);
}

}  // namespace

std::vector<char> PngBytes(const TCanvas& canvas) {
  std::vector<unsigned char> rgb;
  const std::size_t size = std::size_t(canvas.Width()) * std::size_t(canvas.Height());
  rgb.reserve(size * 3);
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint32_t pixel = canvas.Bits()[i];
    rgb.insert(rgb.end(), {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                           static_cast<unsigned char>(pixel)});
  }
  std::vector<char> png;
  // The encoder fails only when it cannot get memory.
  if (!stbi_write_png_to_func(AppendBytes, &png, canvas.Width(), canvas.Height(), 3, rgb.data(), canvas.Width() * 3)) {
    png.clear();
  }
  return png;
}

void WritePng(const TCanvas& canvas, TOutputFile& file) {
  const std::vector<char> png = PngBytes(canvas);
  if (png.empty()) throw EFileError(CannotWrite("PNG", file.Path(), ENOMEM));
  file.Write(png.data(), png.size());
}

void SavePng(const TCanvas& canvas, TOutputFile& file) {
  WritePng(canvas, file);
  file.Commit();
}
