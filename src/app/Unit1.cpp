// The main window's commands.
#include "Unit1.h"

#include <cmath>
#include <cstdio>
#include "Unit1_form.h"

#include "application.h"
#include "boris.h"
#include "conserved.h"
#include "drift.h"
#include "errors.h"
#include "plot.h"
#include "str_to_float.h"
#include "trajectory.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() : TForm("Form1") { LoadForm(*this, Form1Properties, Form1Controls); }

/// Start: the four boxes in the order B, U, Angle, Vo (the first that fails
/// ends the command), the drawing area back to its background, the
/// electrodes, then the run, one pixel per pass.
void TForm1::Button1Click(TObject*) {
  const std::string& separator = Application->DecimalSeparator();
  TSimInput input;
  input.B = StrToFloat(Edit1->Text(), separator);
  input.U = StrToFloat(Edit2->Text(), separator);
  input.Angle = StrToFloat(Edit6->Text(), separator);
  input.Vo = StrToFloat(Edit7->Text(), separator);
  // Only this run's path: an earlier one can lie just outside the anode's
  // filled disc, where the electrodes would not cover it.
  PaintBox1->Erase();
  TCanvas& canvas = PaintBox1->Canvas();
  DrawElectrodes(canvas, Ratio());
  auto plot = [&canvas](double X, double Y) { PlotPoint(canvas, X, Y); };
  const TRunResult run = RunTrajectory(input, TPositionCallback::From(plot));
  // A picture the pass bound cut short must not pass for a finished one.
  if (run.End == TRunEnd::Limit) Application->ShowInformation(PassBoundMessage());
  // Nor a path the time step's drift made for the physics'.
  if (const std::optional<std::string> drift = DriftMessage(input, run)) Application->ShowInformation(*drift);
}

namespace {

/// "20,000,000": a count with its thousands grouped, as the messages show it.
std::string Grouped(std::int64_t count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

/// "92": a fraction as per cent, to two digits.
std::string Percent(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2g", std::fabs(fraction) * 100);
  return text;
}

/// What the energy-keeping method finds for the same inputs.
std::string EnergyKeepingFinding(const TSimInput& input) {
  const std::string with = "With a step that keeps the energy, ";
  try {
    const TRunResult kept = RunBoris(input, Dt);
    const std::string pass = Grouped(kept.Passes);
    switch (kept.End) {
      case TRunEnd::Cathode:
        return with + "the electron falls back on the cathode in pass " + pass + ".";
      case TRunEnd::Anode:
        return with + "the electron reaches the anode in pass " + pass + ".";
      case TRunEnd::Limit:
        break;
    }
    return with + "the electron reaches neither electrode within " + pass + " passes.";
  } catch (const EMathError& error) {
    return with + "the run fails too: " + DisplayText(error.Message());
  }
}

}  // namespace

std::optional<std::string> DriftMessage(const TSimInput& input, const TRunResult& run) {
  if (run.Passes == 0) return std::nullopt;
  const TConservation conservation = Conservation(input, run.State);
  const double K = MagneticCoefficient(input.B);
  if (!IsDrifted(conservation, K)) return std::nullopt;
  const double change = conservation.ERelativeChange;
  const std::string energy =
      std::string("the energy ") + (change < 0 ? "fell" : "grew") + " by " + Percent(change) + " %";
  const std::string what = std::fabs(K) * Dt > LargeKickBound
                               ? "The magnetic field turns the velocity too far in each time step, so " + energy
                               : "During this run " + energy;
  return what + ": the path shows the time step's error, not the physics. " + EnergyKeepingFinding(input);
}

/// "The run was stopped after 20,000,000 passes: ..."
std::string PassBoundMessage() {
  return "The run was stopped after " + Grouped(MaxPasses) + " passes: the electron had reached neither electrode.";
}

/// Clear: the whole window repainted with its background, the drawing wiped.
void TForm1::Button2Click(TObject*) { Refresh(); }

/// Close: closing the main form ends the program.
void TForm1::Button3Click(TObject*) { Close(); }
