// The main window's commands.
#include "Unit1.h"

#include "Unit1_form.h"
#include "application.h"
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
  // A picture the pass bound cut short must not pass for a finished one.
  if (RunTrajectory(input, TPositionCallback::From(plot)).End == TRunEnd::Limit)
    Application->ShowInformation(PassBoundMessage());
}

/// "The run was stopped after 20,000,000 passes: ..."
std::string PassBoundMessage() {
  const std::string digits = std::to_string(MaxPasses);
  std::string passes;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) passes += ',';
    passes += digits[i];
  }
  return "The run was stopped after " + passes + " passes: the electron had reached neither electrode.";
}

/// Clear: the whole window repainted with its background, the drawing wiped.
void TForm1::Button2Click(TObject*) { Refresh(); }

/// Close: closing the main form ends the program.
void TForm1::Button3Click(TObject*) { Close(); }
