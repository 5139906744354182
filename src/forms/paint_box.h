// A drawing area that owns its picture: drawing goes into the canvas and
// painting copies the canvas to the screen, so the picture survives repaints.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "canvas.h"
#include "control.h"

class TForm;

class TPaintBox : public TControl {
 public:
  TPaintBox(TForm& owner, std::string name);
  ~TPaintBox() override;
  const char* ClassName() const override { return "TPaintBox"; }

  /// The picture, of the area's size, filled with its colour at first.
  TCanvas& Canvas() { return *canvas_; }
  const TCanvas& Canvas() const { return *canvas_; }

  /// A new size starts a new picture.
  void SetBounds(int left, int top, int width, int height) override;
  void SetColor(TColor color) override;
  /// Wipes the picture to the area's colour.
  void Erase() override;

  /// What every paint does before the toolkit copies the picture to the
  /// screen: writes the area's colour into the canvas's brush, and lets the
  /// next change ask for a paint again.
  void Paint();

 private:
  void NewCanvas(int width, int height);
  void Changed();
  void ShowNow();

  std::unique_ptr<TCanvas> canvas_;
  bool updatePending_ = false;
  std::uint32_t changes_ = 0;
  std::chrono::steady_clock::time_point lastShown_;
};
