// The drawing area's canvas and its PNG file.
#include "drawing_area.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "colors.h"
#include "file_error.h"

TDrawingArea::TDrawingArea() : Canvas(DrawingAreaWidth, DrawingAreaHeight, clBtnFace) {
  Canvas.Brush.Color = clBtnFace;
}

std::string TDrawingArea::SavePng(const std::string& path) const {
  if (Canvas.SaveToFile(path)) return "";
  return "Cannot write the PNG file '" + path + "'";
}

void TDrawingArea::CheckPngPath(const std::string& path) {
  std::error_code ignored;
  // A link to nowhere is there: removing it afterwards would lose it.
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
  std::FILE* file = std::fopen(path.c_str(), "ab");  // appending keeps what is there
  if (!file) throw EFileError(CannotWrite("PNG", path, errno));
  std::fclose(file);
  if (!existed) std::remove(path.c_str());
}
