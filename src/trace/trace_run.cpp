// A run with the window's plot, counting what it draws.
#include "trace_run.h"

#include "errors.h"
#include "pixel_set.h"

TTraceResult TraceRun(const TSimInput& input, std::int64_t maxPasses, TCanvas& canvas, TCsvFile* csv) {
  TTraceResult result;
  TPixelSet pixels(canvas.Width(), canvas.Height());
  std::int64_t plotted = 0;
  // As PlotPoint draws it, the position mapped once for the drawing and the counts.
  auto plot = [&](double X, double Y) {
    const TPixelPos pixel = MapToPixel(X, Y);
    canvas.Pixels(pixel.Column, pixel.Row) = PathColor;
    pixels.Add(pixel);
    result.LastPixel = pixel;
    ++plotted;
    if (csv) csv->Line(plotted, X, Y, pixel);
  };
  try {
    result.Run = RunTrajectory(input, TPlotPoint::From(plot), maxPasses);
  } catch (const EMathError& error) {
    result.Run.Passes = plotted;
    result.Error = DisplayText(error.Message());
  }
  result.DistinctPixels = pixels.Count();
  return result;
}

const char* OutcomeName(TRunEnd end) {
  switch (end) {
    case TRunEnd::Anode:
      return "anode";
    case TRunEnd::Cathode:
      return "cathode";
    case TRunEnd::Limit:
      break;
  }
  return "limit";
}
