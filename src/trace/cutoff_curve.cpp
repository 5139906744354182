// The searches of the cutoff curve, one per value, and its figure.
#include "cutoff_curve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart_svg.h"
#include "output_file.h"
#include "progress.h"
#include "reports.h"
#include "rows.h"
#include "sweep.h"

namespace {

/// Points of the law's curve across the range.
constexpr int LawSamples = 200;

/// The unit of each quantity the curve runs over, for the figure's label.
const char* Unit(const TBox& box) {
  const std::string_view name = box.Name;
  if (name == "U") return "V";
  if (name == "Vo") return "m/s";
  return "rad";
}

/// "Vo 0, Angle 0": the inputs the curve holds fixed, in the report's order.
std::string FixedInputs(const TSimInput& input, const TBox& swept) {
  std::string text;
  for (const char* name : {"U", "Vo", "Angle"}) {
    if (name == std::string_view(swept.Name)) continue;
    if (!text.empty()) text += ", ";
    text += std::string(name) + " " + NumberText(input.*FindBox(name)->Value);
  }
  return text;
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
                  const std::vector<TCurvePoint>& points) {
  TChart chart;
  chart.Title = std::string("Cutoff field against ") + swept.Name + " at " + FixedInputs(input, swept);
  chart.XLabel = std::string(swept.Name) + " (" + Unit(swept) + ")";
  chart.YLabel = "B (T)";
  chart.MarkersLegend = "bisection on full runs";
  chart.LineLegend = "conservation laws";
  for (const TCurvePoint& point : points) {
    const TCutoff& search = point.Result.Search;
    if (search.Kind != TCutoffKind::Found) continue;
    chart.Markers.push_back({point.Value, search.Stops, search.Reaches, search.Stops});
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
    const bool failed = point.Result.Search.Kind == TCutoffKind::RunFails;
    rows.Row(rows.Json() ? CurveJsonRow(name, point) : CurveCsvRow(point), failed);
    points.push_back(std::move(point));
  }
  rows.End();
  if (svg) {
    const std::string picture = ChartSvg(CurveChart(curve.Input, *options.Swept, curve.Range, points));
    svg->Write(picture.data(), picture.size());
    svg->Commit();
  }
  return rows.Status();
}
