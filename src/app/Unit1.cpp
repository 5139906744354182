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
/// ends the command), the electrodes, then the run, one pixel per pass.
void TForm1::Button1Click(TObject*) {
  const std::string& separator = Application->DecimalSeparator();
  TSimInput input;
  input.B = StrToFloat(Edit1->Text(), separator);
  input.U = StrToFloat(Edit2->Text(), separator);
  input.Angle = StrToFloat(Edit6->Text(), separator);
  input.Vo = StrToFloat(Edit7->Text(), separator);
  TCanvas& canvas = PaintBox1->Canvas();
  DrawElectrodes(canvas, Ratio());
  auto plot = [&canvas](double X, double Y) { PlotPoint(canvas, X, Y); };
  RunTrajectory(input, TPlotPoint::From(plot));
}

/// Clear: the whole window repainted with its background, the drawing wiped.
void TForm1::Button2Click(TObject*) { Refresh(); }

/// Close: closing the main form ends the program.
void TForm1::Button3Click(TObject*) { Close(); }
