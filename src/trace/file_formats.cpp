// The CSV of the plotted positions and the PNG of the drawing area.
#include "file_formats.h"

#include <cerrno>
#include <charconv>
#include <vector>

#include "number_text.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace {

/// The CSV goes to its file in pieces of about this size.
constexpr std::size_t CsvBufferSize = 1 << 20;
/// Room for one CSV line: three integers of at most 20 characters, two
/// numbers, four commas and the line break.
constexpr std::size_t MaxCsvLine = 3 * 20 + 2 * MaxNumberLength + 5;

char* WriteInteger(char* out, std::int64_t value) { return std::to_chars(out, out + 20, value).ptr; }

void AppendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<char>*>(context);
  bytes->insert(bytes->end(), static_cast<char*>(data), static_cast<char*>(data) + size);
}

}  // namespace

TCsvWriter::TCsvWriter(TOutputFile& file) : file_(file) {
  buffer_.reserve(CsvBufferSize + MaxCsvLine);
  buffer_ = "pass,X,Y,column,row\n";
}

void TCsvWriter::Line(std::int64_t pass, double X, double Y, TPixelPos pixel) {
  char line[MaxCsvLine];
  char* end = WriteInteger(line, pass);
  *end++ = ',';
  end = WriteNumber(end, X);
  *end++ = ',';
  end = WriteNumber(end, Y);
  *end++ = ',';
  end = WriteInteger(end, pixel.Column);
  *end++ = ',';
  end = WriteInteger(end, pixel.Row);
  *end++ = '\n';
  buffer_.append(line, end);
  if (buffer_.size() >= CsvBufferSize) Flush();
}

void TCsvWriter::Flush() {
  file_.Write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void TCsvWriter::Commit() {
  Flush();
  file_.Commit();
}

void SavePng(const TCanvas& canvas, TOutputFile& file) {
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
    throw EFileError(CannotWrite("PNG", file.Path(), ENOMEM));
  }
  file.Write(png.data(), png.size());
  file.Commit();
}
