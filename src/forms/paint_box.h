// A drawing area that owns its picture: drawing goes into the canvas and
// painting copies the canvas to the screen, so the picture survives repaints.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"
#include "control.h"

class TForm;

/// What the program says of the picture it drew, for the picture menu:
/// empty until it says so, and again once the picture is erased.
struct TPictureNotes {
  std::string FileStem;  ///< the name proposed for its file, without the type
  std::string Svg;       ///< the picture as an SVG document; empty: PNG only
  std::string Details;   ///< the text of Details; empty: the item greyed
};

class TPaintBox : public TControl {
 public:
  TPaintBox(TForm& owner, std::string name);
  ~TPaintBox() override;
  const char* ClassName() const override { return "TPaintBox"; }

  /// The picture, filled with the area's colour at first. It keeps the
  /// design's size whatever the area's on the screen: the plot's pixels
  /// and the tool's pictures are in the design's pixels.
  TCanvas& Canvas() { return *canvas_; }
  const TCanvas& Canvas() const { return *canvas_; }

  /// A new size starts a new picture.
  void SetPictureSize(int width, int height);
  /// The picture as `width` x `height` screen pixels show it, rows top to
  /// bottom: each picture pixel a block of them (nearest neighbour); the
  /// canvas's own pixels when the sizes are the same.
  const std::uint32_t* ScreenPixels(int width, int height);
  void SetColor(TColor color) override;
  /// How the screen shows `color` now: a system colour as the user's
  /// scheme has it (Win32), the design's value where the toolkit keeps it.
  static TColor ShownColor(TColor color);
  /// Wipes the picture to the area's colour, and its notes.
  void Erase() override;

  const TPictureNotes& Notes() const { return notes_; }
  void SetNotes(TPictureNotes notes) { notes_ = std::move(notes); }

  /// Whether the program draws its next runs slowly; off at first, and
  /// kept while the program runs.
  bool SlowMotion() const { return slowMotion_; }
  void SetSlowMotion(bool on) { slowMotion_ = on; }

  /// What every paint does before the toolkit copies the picture to the
  /// screen: writes the area's colour into the canvas's brush, and lets the
  /// next change ask for a paint again.
  void Paint();

 private:
  void NewCanvas(int width, int height);
  void Changed();
  void ShowNow();

  std::unique_ptr<TCanvas> canvas_;
  TPictureNotes notes_;
  bool slowMotion_ = false;
  std::vector<std::uint32_t> screenPixels_;  ///< the stretched picture, on a scaled screen
  bool updatePending_ = false;
  std::uint32_t changes_ = 0;
  std::chrono::steady_clock::time_point lastShown_;
};
