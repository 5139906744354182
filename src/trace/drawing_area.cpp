// The drawing area's canvas and its PNG file.
#include "drawing_area.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "colors.h"
#include "file_error.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <vector>

namespace {

// The encoder's output callback: `context` is the byte vector given as `&png`, and each call adds
// to its end, so pieces stay in order.
void Append(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(context);
  bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

// Encodes the whole picture in memory before opening the file, so a failed encoding leaves an
// existing file untouched.
bool SavePngFile(const TCanvas& canvas, const std::string& path) {
  std::vector<unsigned char> rgb;
  rgb.reserve(std::size_t(canvas.Width()) * std::size_t(canvas.Height()) * 3);
  const std::uint32_t* pixel = canvas.Bits();
  for (int i = 0; i < canvas.Width() * canvas.Height(); ++i, ++pixel) {
    // Red, green and blue come from the low 24 bits, the top byte is dropped: 0x00F0A010 gives F0,
    // A0, 10.
    rgb.push_back(static_cast<unsigned char>(*pixel >> 16));
    rgb.push_back(static_cast<unsigned char>(*pixel >> 8));
    rgb.push_back(static_cast<unsigned char>(*pixel));
  }
  std::vector<unsigned char> png;
  if (!stbi_write_png_to_func(Append, &png, canvas.Width(), canvas.Height(), 3, rgb.data(), canvas.Width() * 3)) {
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // fclose comes first so that the file is closed even after a short write; it also flushes, so
  // its failure counts as a failed write.
  return std::fclose(file) == 0 && written;
}

}  // namespace

TDrawingArea::TDrawingArea() : Canvas(DrawingAreaWidth, DrawingAreaHeight, clBtnFace) {
  Canvas.Brush.Color = clBtnFace;
}

std::string TDrawingArea::SavePng(const std::string& path) const {
  if (SavePngFile(Canvas, path)) return "";
  return "Cannot write the PNG file '" + path + "'";
}

void TDrawingArea::CheckPngPath(const std::string& path) {
  // Taking an error code keeps the status query from throwing; must run before fopen, which
  // creates a missing file.
  std::error_code ignored;
  // A link to nowhere is there: removing it afterwards would lose it.
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
  std::FILE* file = std::fopen(path.c_str(), "ab");  // appending keeps what is there
  if (!file) throw EFileError(CannotWrite("PNG", path, errno));
  std::fclose(file);
  if (!existed) std::remove(path.c_str());
}
