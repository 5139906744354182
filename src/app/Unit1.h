// The main window: four boxes for the inputs, the drawing area and the
// commands Start, Clear and Close.
#pragma once

#include <optional>
#include <string>

#include "button.h"
#include "edit.h"
#include "form.h"
#include "label.h"
#include "paint_box.h"
#include "slow_motion.h"
#include "trajectory.h"

struct TPlotColors;
struct TRunRecord;
class TSvgPath;

class TForm1 : public TForm {
 public:
  TLabel* Label1 = nullptr;
  TPaintBox* PaintBox1 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label7 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr;
  TLabel* Label8 = nullptr;
  TLabel* Label9 = nullptr;
  TLabel* Label10 = nullptr;
  TLabel* Label11 = nullptr;
  TEdit* Edit1 = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TButton* Button3 = nullptr;
  TEdit* Edit6 = nullptr;
  TEdit* Edit7 = nullptr;
  TEdit* Edit2 = nullptr;

  /// Builds the window from its stored description.
  TForm1();
  const char* ClassName() const override { return "TForm1"; }

  void Button1Click(TObject* Sender);  ///< Start
  void Button2Click(TObject* Sender);  ///< Clear
  void Button3Click(TObject* Sender);  ///< Close

  /// Whether a slow-motion reveal is under way.
  bool Revealing() const { return slowMotion_.Running(); }

 private:
  TRunResult RunAndDraw(const TSimInput& input, const TPlotColors& colors, TSvgPath& path);
  void Describe(const TRunRecord& run, const TSvgPath& path);

  TSlowMotion slowMotion_;
};

extern TForm1* Form1;

/// What Start says when the pass bound, not an electrode, ended the run.
std::string PassBoundMessage();
/// What Start says after a run of `input` that drifted (drift.h): what the
/// energy did and what the energy-keeping method finds; nothing for a run
/// whose energy held.
std::optional<std::string> DriftMessage(const TSimInput& input, const TRunResult& run);
