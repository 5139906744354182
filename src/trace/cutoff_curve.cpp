// The searches of the cutoff curve, one per value, and its figure.
#include "cutoff_curve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart_svg.h"
#include "drift.h"
#include "output_file.h"
#include "progress.h"
#include "reports.h"
#include "rows.h"
#include "sweep.h"

namespace {

/// Points of the law's curve across the range.
constexpr int LawSamples = 200;
/// The law's line against the paths' --line-width: half as wide again, so
/// that it reads as a curve beside the markers.
constexpr double ChartLineWidth = 1.5;

/// "Vo 0 m/s, Angle 0 rad": the inputs the curve holds fixed, in the report's order.
std::string FixedInputs(const TSimInput& input, const TBox& swept) {
  std::string text;
  for (const char* name : {"U", "Vo", "Angle"}) {
    const TBox& box = *FindBox(name);
    if (&box == &swept) continue;
    if (!text.empty()) text += ", ";
    text += std::string(name) + " " + NumberText(input.*box.Value) + " " + box.Unit;
  }
  return text;
}

/// The swept quantity's axis: its unit as the window labels it, which is the
/// model's and not SI's (docs/physics.md), but for the angle's radians.
std::string XLabel(const TBox& swept) {
  const std::string unit = &swept == FindBox("Angle") ? swept.Unit : std::string("the window's ") + swept.Unit;
  return std::string(swept.Name) + " (" + unit + ")";
}

/// The law's cutoff across the range, broken where it gives none.
std::vector<std::vector<std::pair<double, double>>> LawCurve(TSimInput input, const TBox& swept,
                                                             const TSweepRange& range) {
  std::vector<std::vector<std::pair<double, double>>> pieces(1);
  for (int i = 0; i <= LawSamples; ++i) {
    const double value = SweepValue({range.From, range.To, LawSamples + 1}, i);
    input.*swept.Value = value;
    const std::optional<double> formula = ConservationCutoff(input);
    if (formula && std::isfinite(*formula)) pieces.back().emplace_back(value, *formula);
    else if (!pieces.back().empty()) pieces.emplace_back();
  }
  return pieces;
}

TChart CurveChart(const TSimInput& input, const TBox& swept, const TSweepRange& range,
                  const std::vector<TCurvePoint>& points, double lineWidth) {
  TChart chart;
  chart.Title = std::string("Cutoff field against ") + swept.Name + " at " + FixedInputs(input, swept);
  chart.XLabel = XLabel(swept);
  chart.YLabel = "B (the window's T; K = " + NumberText(FieldFactor) + " B, not SI)";
  chart.MarkersLegend = "bisection on full runs";
  chart.HollowLegend = "the same, its energy drifted";
  chart.TopLegend = "passes the anode at every B tried";
  chart.BottomLegend = "never reaches the anode";
  chart.LineLegend = "conservation laws";
  chart.LineWidth = ChartLineWidth * lineWidth;
  for (const TCurvePoint& point : points) {
    const TCutoff& search = point.Result.Search;
    if (search.Kind == TCutoffKind::Found) {
      const bool drifted = point.Grazing && IsDrifted(*point.Grazing);
      chart.Markers.push_back({point.Value, search.Stops, search.Reaches, search.Stops, drifted});
    } else if (search.Kind != TCutoffKind::RunFails) {
      chart.EdgeMarks.push_back({point.Value, search.Kind == TCutoffKind::ReachesAnodeAlways});
    }
  }
  if (std::any_of(chart.Markers.begin(), chart.Markers.end(), [](const TChartMarker& m) { return m.Hollow; })) {
    chart.Note = "Hollow markers: the energy drifted by over " + NumberText(DriftThreshold * 100) +
                 " %, so the cutoff there is the time step's";
  }
  chart.Line = LawCurve(input, swept, range);
  return chart;
}

}  // namespace

TCurvePoint CurvePoint(const TSimInput& input, double value, std::int64_t maxPasses, int jobs, TProgress* progress) {
  TCurvePoint point;
  point.Value = value;
  const TCutoff search = FindCutoff(input, maxPasses, jobs, progress);
  point.Result = CutoffResultOf(input, search, ConservationCutoff(input));
  // The laws assume the electron sets out for the anode.
  if (point.Result.FallsBackAtOnce) point.Result.Formula.reset();
  if (search.Kind == TCutoffKind::Found) {
    // The search keeps only how its runs ended; the grazing run is run again for its state.
    TSimInput grazing = input;
    grazing.B = search.Reaches;
    point.Grazing = Conservation(grazing, RunTrajectory(grazing, maxPasses).State);
  }
  return point;
}

int CutoffCurveCommand(const TOptions& options, std::ostream& out, std::ostream& err) {
  // The cutoff is a value of B, so its box is not read.
  const TSweepInputs curve = ConvertSweepInputs(options, FindBox("B"));
  std::optional<TOutputFile> svg;
  if (options.Svg) svg.emplace(*options.Svg, "SVG");
  const char* name = options.Swept->Name;
  TRows rows(out, options.Json, CurveCsvHeader(name));
  std::vector<TCurvePoint> points;
  TProgress progress(err, !options.Quiet && StderrIsTerminal());
  // One search after another, each on all the threads, so a row is out as
  // soon as its search ends.
  for (std::int64_t i = 0; i < curve.Range.Steps; ++i) {
    progress.Count("cutoff: values", i, curve.Range.Steps);
    TSimInput input = curve.Input;
    const double value = SweepValue(curve.Range, i);
    input.*options.Swept->Value = value;
    TCurvePoint point = CurvePoint(input, value, options.MaxPasses, options.Jobs, &progress);
    progress.ClearForOutput();  // a row on the line's terminal goes where the line was
    rows.Row(rows.Json() ? CurveJsonRow(name, point) : CurveCsvRow(point));
    points.push_back(std::move(point));
  }
  rows.End();
  if (svg) {
    const std::string picture =
        ChartSvg(CurveChart(curve.Input, *options.Swept, curve.Range, points, options.LineWidth));
    svg->Write(picture.data(), picture.size());
    svg->Commit();
  }
  return 0;
}
