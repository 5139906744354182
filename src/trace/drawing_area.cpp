// The drawing area's canvas and its PNG file.
#include "drawing_area.h"

#include "colors.h"

TDrawingArea::TDrawingArea() : Canvas(DrawingAreaWidth, DrawingAreaHeight, clBtnFace) {
  Canvas.Brush.Color = clBtnFace;
}

std::string TDrawingArea::SavePng(const std::string& path) const {
  if (Canvas.SaveToFile(path)) return "";
  return "Cannot write the PNG file '" + path + "'";
}
