// Fuzzes the Start command without a window. The input's lines are the texts
// of the boxes B, U, Angle and Vo (missing lines are empty boxes) and, as a
// fifth line, "." to convert under a "." separator instead of ",". The boxes
// are converted in the window's order, the electrodes drawn and a short run
// plotted onto a canvas of the drawing area's size. Every path pixel lies in
// the anode's box, a finished run holds no NaN or infinity, and every error
// carries one of the system's messages.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "canvas.h"
#include "errors.h"
#include "fuzz_check.h"
#include "plot.h"
#include "str_to_float.h"
#include "trajectory.h"

namespace {

constexpr int AreaWidth = 449, AreaHeight = 425;
constexpr int AnodeBox = 400;  ///< last column and row of the anode's box
constexpr std::int64_t PassBound = 20000;

struct TBoxes {
  std::array<std::string, 4> Texts;  ///< B, U, Angle, Vo: the order of conversion
  std::string_view Separator = ",";
};

TBoxes Split(std::string_view input) {
  TBoxes boxes;
  for (std::size_t line = 0; line < 5 && !input.empty(); ++line) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    if (line < 4) boxes.Texts[line] = input.substr(0, end);
    else if (input.substr(0, end) == ".") boxes.Separator = ".";
    input.remove_prefix(std::min(end + 1, input.size()));
  }
  return boxes;
}

/// Converts the boxes as Start does; false after a conversion error.
bool Convert(const TBoxes& boxes, TSimInput& input) {
  double* const fields[] = {&input.B, &input.U, &input.Angle, &input.Vo};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string& text = boxes.Texts[i];
    try {
      *fields[i] = StrToFloat(text, boxes.Separator);
    } catch (const EConvertError& e) {
      Require(e.Message() == "'" + text + "' is not a valid floating point value",
              "the conversion message quotes the box's text");
      return false;
    } catch (const EOverflow& e) {
      Require(e.Message() == "Floating point overflow", "the conversion's overflow message");
      return false;
    }
  }
  return true;
}

bool InAnodeBox(TPixelPos p) {
  return p.Column >= 0 && p.Column <= AnodeBox && p.Row >= 0 && p.Row <= AnodeBox;
}

bool IsArithmeticMessage(const std::string& m) {
  return m == "Floating point overflow" || m == "Invalid floating point operation" ||
         m == "Floating point division by zero";
}

void RequireFinite(const TElectronState& s) {
  for (const double v : {s.X, s.Y, s.Vx, s.Vy, s.Ax, s.Ay, s.R})
    Require(std::isfinite(v), "a finished run stores no NaN or infinity");
}

/// No path pixel to the right of or below the anode's box.
void RequireNothingOutside(const TCanvas& canvas) {
  for (int y = 0; y < AreaHeight; ++y)
    for (int x = y > AnodeBox ? 0 : AnodeBox + 1; x < AreaWidth; ++x)
      Require(canvas.GetPixel(x, y) != PathColor, "no path pixel outside the anode's box");
}

void Run(const TSimInput& input) {
  TCanvas canvas(AreaWidth, AreaHeight, clBtnFace);
  canvas.Brush.Color = clBtnFace;
  DrawElectrodes(canvas, Ratio());
  auto plot = [&canvas](double X, double Y) {
    Require(InAnodeBox(MapToPixel(X, Y)), "each plotted position maps into the anode's box");
    PlotPoint(canvas, X, Y);
  };
  try {
    const TRunResult run = RunTrajectory(input, TPlotPoint::From(plot), PassBound);
    Require(run.Passes >= 1 && run.Passes <= PassBound, "a run plots between 1 and the bound");
    RequireFinite(run.State);
  } catch (const EMathError& e) {
    Require(IsArithmeticMessage(e.Message()), "an arithmetic error has one of its three messages");
  }
  RequireNothingOutside(canvas);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TBoxes boxes = Split(std::string_view(reinterpret_cast<const char*>(data), size));
  TSimInput input;
  if (Convert(boxes, input)) Run(input);
  return 0;
}
