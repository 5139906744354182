// The main window's commands.
#include "Unit1.h"

#include <cmath>
#include <cstdio>
#include "Unit1_form.h"

#include "application.h"
#include "conserved.h"
#include "drift.h"
#include "plot.h"
#include "run_notes.h"
#include "scheme_colors.h"
#include "slow_motion.h"
#include "svg_picture.h"
#include "trajectory.h"
#include "trust.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() : TForm("Form1") {
  LoadForm(*this, Form1Properties, Form1Controls);
  // Each box is heard as its row reads: caption, then unit.
  const struct {
    TEdit* Box;
    const TLabel* Caption;
    const TLabel* Unit;
  } rows[] = {{Edit1, Label1, Label8}, {Edit2, Label2, Label9}, {Edit7, Label7, Label10}, {Edit6, Label6, Label11}};
  for (const auto& row : rows) row.Box->SetAccessibleName(row.Caption->Caption() + ", " + row.Unit->Caption());
  PaintBox1->SetAccessibleName(DrawingAreaName);
  PaintBox1->SetAccessibleDescription(BlankDescription());
}

/// Start: the four boxes in the order B, U, Angle, Vo (the first that fails
/// ends the command), the drawing area back to its background, the
/// electrodes, then the run, one pixel per pass.
void TForm1::Button1Click(TObject*) {
  const TInputTexts texts{Edit1->Text(), Edit2->Text(), Edit7->Text(), Edit6->Text()};
  const TSimInput input = ConvertInputs(texts, Application->DecimalSeparator());
  slowMotion_.Stop();
  // Only this run's path: an earlier one can lie just outside the anode's
  // filled disc, where the electrodes would not cover it.
  PaintBox1->Erase();
  PaintBox1->SetAccessibleDescription(FailedRunDescription());
  TCanvas& canvas = PaintBox1->Canvas();
  const TPlotColors colors = PlotColorsFor({TPaintBox::ShownColor(PaintBox1->Color()),
                                            TPaintBox::ShownColor(clWindowText), TPaintBox::ShownColor(clHighlight)});
  canvas.Pen.Color = colors.Electrodes;
  DrawElectrodes(canvas, Ratio());
  TSvgPath path;
  const TRunResult result = RunAndDraw(input, colors, path);
  Describe(RecordRun(texts, input, result), path);
  // A picture the pass bound cut short must not pass for a finished one.
  if (result.End == TRunEnd::Limit) Application->ShowInformation(PassBoundMessage());
  // Nor a path the time step's drift made for the physics'.
  if (const std::optional<std::string> drift = DriftMessage(input, result)) Application->ShowInformation(*drift);
}

/// The run, its path drawn pixel by pixel as it goes, or in slow motion
/// revealed once computed (an error shows at once what was computed).
TRunResult TForm1::RunAndDraw(const TSimInput& input, const TPlotColors& colors, TSvgPath& path) {
  TCanvas& canvas = PaintBox1->Canvas();
  const bool slow = PaintBox1->SlowMotion();
  TRevealOrder order(canvas.Width(), canvas.Height());
  auto plot = [&](double X, double Y) {
    if (slow) order.Add(MapToPixel(X, Y));
    else PlotPoint(canvas, X, Y, colors.Path);
    path.Add(X, Y);
  };
  try {
    const TRunResult result = RunTrajectory(input, TPositionCallback::From(plot));
    if (slow) slowMotion_.Reveal(*PaintBox1, order.Pixels(), colors.Path, colors.Electrodes);
    return result;
  } catch (...) {
    for (const TPixelPos p : order.Pixels()) canvas.Pixels(p.Column, p.Row) = colors.Path;
    throw;
  }
}

/// The run in words for assistive technology and Details, and as the
/// tool's SVG for Save and Copy.
void TForm1::Describe(const TRunRecord& run, const TSvgPath& path) {
  PaintBox1->SetNotes({PictureStem(run.Texts),
                       DrawingAreaSvgStart(Ratio(), 0) + SvgPolyline(path, PathColor) + SvgEnd(),
                       RunDetails(run, Application->DecimalSeparator())});
  PaintBox1->SetAccessibleDescription(RunDescription(run));
}

namespace {

/// "92": a fraction as per cent, to two digits.
std::string Percent(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2g", std::fabs(fraction) * 100);
  return text;
}

/// What the energy-keeping method found for the same inputs.
std::string EnergyKeepingFinding(const TEnergyKeepingRun& kept) {
  const std::string with = "With a step that keeps the energy, ";
  if (!kept.Error.empty()) return with + "the run fails too: " + kept.Error;
  const std::string pass = GroupedDigits(kept.Run.Passes);
  switch (kept.Run.End) {
    case TRunEnd::Cathode:
      return with + "the electron falls back on the cathode in pass " + pass + ".";
    case TRunEnd::Anode:
      return with + "the electron reaches the anode in pass " + pass + ".";
    case TRunEnd::Limit:
      break;
  }
  return with + "the electron reaches neither electrode within " + pass + " passes.";
}

}  // namespace

std::optional<std::string> DriftMessage(const TSimInput& input, const TRunResult& run) {
  if (run.Passes == 0) return std::nullopt;
  const TConservation conservation = Conservation(input, run.State);
  const TTrust trust = JudgeRun(input, TMethod::Exact, conservation, MaxPasses);
  if (!trust.Drifted) return std::nullopt;
  const double change = conservation.ERelativeChange;
  const std::string energy =
      std::string("the energy ") + (change < 0 ? "fell" : "grew") + " by " + Percent(change) + " %";
  const std::string what = KickTooLarge(MagneticCoefficient(input.B))
                               ? "The magnetic field turns the velocity too far in each time step, so " + energy
                               : "During this run " + energy;
  return what + ": the path shows the time step's error, not the physics. " +
         EnergyKeepingFinding(*trust.EnergyKeeping);
}

/// "The run was stopped after 20,000,000 passes: ..."
std::string PassBoundMessage() {
  return "The run was stopped after " + GroupedDigits(MaxPasses) +
         " passes: the electron had reached neither electrode.";
}

/// Clear: the whole window repainted with its background, the drawing wiped.
void TForm1::Button2Click(TObject*) {
  slowMotion_.Stop();
  Refresh();
  PaintBox1->SetAccessibleDescription(BlankDescription());
}

/// Close: closing the main form ends the program.
void TForm1::Button3Click(TObject*) { Close(); }
