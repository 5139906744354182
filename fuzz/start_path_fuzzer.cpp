// Fuzzes the Start command without a window. The input's lines are the texts
// of the boxes B, U, Angle and Vo (missing lines are empty boxes) and, as a
// fifth line, "." to convert under a "." separator instead of ",". The boxes
// are converted in the window's order, the electrodes drawn and a short run
// plotted onto a canvas of the drawing area's size. Every path pixel lies in
// the anode's box, a finished run holds no NaN or infinity, and every error
// carries one of the system's messages. The integrator's positions, end and
// state also match a loop written straight from its steps.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "canvas.h"
#include "errors.h"
#include "fuzz_check.h"
#include "plot.h"
#include "reference_loop.h"
#include "str_to_float.h"
#include "trajectory.h"

namespace {

constexpr int AreaWidth = DrawingAreaWidth, AreaHeight = DrawingAreaHeight;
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

using TPositions = std::vector<std::pair<double, double>>;

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SamePositions(const TPositions& a, const TPositions& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameBits(a[i].first, b[i].first) || !SameBits(a[i].second, b[i].second)) return false;
  return true;
}

bool SameState(const TElectronState& a, const TElectronState& b) {
  return SameBits(a.X, b.X) && SameBits(a.Y, b.Y) && SameBits(a.Vx, b.Vx) &&
         SameBits(a.Vy, b.Vy) && SameBits(a.Ax, b.Ax) && SameBits(a.Ay, b.Ay) &&
         SameBits(a.R, b.R);
}

/// The integrator against the loop written straight from its steps: the
/// same positions and, for a run that ends, the same end and state. The
/// straightforward loop has no rule for unreducible angles and no error
/// check, so it judges only runs that got past the set-up.
void CompareWithStraightLoop(const TSimInput& input, const TPositions& plotted,
                             const TRunResult* run) {
  if (std::fabs(input.Angle) >= UnreducibleAngle || plotted.empty()) return;
  TPositions positions;
  const TRunResult straight = ReferenceRun(
      input, [&](double X, double Y) { positions.emplace_back(X, Y); }, PassBound);
  Require(SamePositions(plotted, positions), "the same positions as the straightforward loop");
  if (run == nullptr) return;
  Require(run->End == straight.End && run->Passes == straight.Passes,
          "the same end as the straightforward loop");
  Require(SameState(run->State, straight.State), "the same final state as the straightforward loop");
}

void Run(const TSimInput& input) {
  TCanvas canvas = NewDrawingArea();
  DrawElectrodes(canvas, Ratio());
  TPositions plotted;
  auto plot = [&](double X, double Y) {
    Require(InAnodeBox(MapToPixel(X, Y)), "each plotted position maps into the anode's box");
    PlotPoint(canvas, X, Y);
    plotted.emplace_back(X, Y);
  };
  try {
    const TRunResult run = RunTrajectory(input, TPositionCallback::From(plot), PassBound);
    Require(run.Passes >= 1 && run.Passes <= PassBound, "a run plots between 1 and the bound");
    Require(run.Passes == std::int64_t(plotted.size()), "one plotted position per pass");
    RequireFinite(run.State);
    CompareWithStraightLoop(input, plotted, &run);
  } catch (const EMathError& e) {
    Require(IsArithmeticMessage(e.Message()), "an arithmetic error has one of its three messages");
    CompareWithStraightLoop(input, plotted, nullptr);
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
