// The searches of the cutoff curve, one per value, and its figure.
#include "cutoff_curve.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

#include "chart_svg.h"
#include "curve_report.h"
#include "cutoff_probes.h"
#include "drift.h"
#include "number_text.h"
#include "output_file.h"
#include "progress.h"
#include "rows.h"
#include "sweep.h"
#include "trust.h"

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

/// What the chart draws of the curve's points.
struct TChartMarks {
  std::vector<TChartMarker> Markers;
  std::vector<TChartEdgeMark> Edges;  ///< the values with no cutoff: never or always
};

TChart CurveChart(const TSimInput& input, const TBox& swept, const TSweepRange& range, TMethod method,
                  TChartMarks marks, double lineWidth) {
  TChart chart;
  chart.Title = std::string("Cutoff field against ") + swept.Name + " at " + FixedInputs(input, swept);
  chart.XLabel = XLabel(swept);
  chart.YLabel = "B (the window's T; K = " + NumberText(FieldFactor) + " B, not SI)";
  chart.MarkersLegend = method == TMethod::Boris ? "bisection on full runs, Boris rotation" : "bisection on full runs";
  chart.HollowLegend = "the same, its energy drifted";
  chart.TopLegend = "passes the anode at every B tried";
  chart.BottomLegend = "never reaches the anode";
  chart.LineLegend = "conservation laws";
  chart.LineWidth = ChartLineWidth * lineWidth;
  chart.Markers = std::move(marks.Markers);
  chart.EdgeMarks = std::move(marks.Edges);
  if (std::any_of(chart.Markers.begin(), chart.Markers.end(), [](const TChartMarker& m) { return m.Hollow; })) {
    chart.Note = "Hollow markers: the energy drifted by over " + NumberText(DriftThreshold * 100) +
                 " %, so the cutoff there is the time step's";
  }
  chart.Line = LawCurve(input, swept, range);
  return chart;
}

/// What the chart draws of a point: its cutoff, and the bracket around it.
void Mark(const TCurvePoint& point, TChartMarks& marks) {
  const TCutoff& search = point.Result.Search;
  if (search.Kind == TCutoffKind::Found) {
    marks.Markers.push_back({point.Value, search.StoppingB, search.ReachingB, search.StoppingB, point.Drifted});
  } else if (search.Kind != TCutoffKind::RunFails) {
    marks.Edges.push_back({point.Value, search.Kind == TCutoffKind::ReachesAnodeAlways});
  }
}

/// The window of reaching B below the cutoff, looked for after `found`; a
/// request on `cancel` ends the looking soon.
TCutoff WithWindow(const TSimInput& input, const TMethodChoice& method, std::int64_t maxPasses, int jobs,
                   const TCutoff& found, TCancel* cancel) {
  std::atomic<bool> cancelled{false};
  const TCancel::TWhile stopping(cancel, [&] { cancelled = true; });
  return SearchWindow(input, method, maxPasses, jobs, found, &cancelled);
}

/// Whether finishing the point of `search` runs searches of its own on the
/// pool (the edges of a retarding field's window, the energy-keeping cutoff
/// of a drifted grazing run), which the searches side by side must have let
/// go of first.
bool NeedsSearches(const TSimInput& input, const TCutoff& search) {
  if (search.Kind == TCutoffKind::NeverReachesAnode) return input.U < 0;
  const bool grazes = search.Kind == TCutoffKind::Found || search.Kind == TCutoffKind::ReachesAnodeAlways;
  if (!grazes || search.ReachingRun.Passes == 0) return grazes;
  TSimInput grazing = input;
  grazing.B = search.ReachingB;
  return RunDrifted(grazing, TMethod::Exact, Conservation(grazing, search.ReachingRun.State));
}

}  // namespace

TCurvePoint CurvePoint(const TSimInput& input, double value, const TCutoff& found, const TMethodChoice& method,
                       std::int64_t maxPasses, int jobs, TCancel* cancel) {
  TCurvePoint point;
  point.Value = value;
  const TCutoff search = found.Kind == TCutoffKind::NeverReachesAnode && method.Method == TMethod::Exact
                             ? WithWindow(input, method, maxPasses, jobs, found, cancel)
                             : found;
  point.Result = CutoffResultOf(input, search, ConservationCutoff(input));
  // The laws assume the electron sets out for the anode.
  if (point.Result.FallsBackAtOnce) point.Result.Formula.reset();
  JudgeCutoff(point.Result, method, maxPasses, jobs, cancel);
  if (search.Kind == TCutoffKind::Found) point.Grazing = point.Result.Grazing;
  point.Drifted = point.Result.Drifted;
  return point;
}

namespace {

/// The exact method's searches of `steps` values side by side on the pool,
/// `write(input, search)` for each in the order of the values. A point
/// whose finishing runs searches of its own waits, with every point after
/// it, until the searches side by side are over; once `mostWaiting` wait,
/// the searches stop there, the points waiting are finished, and the
/// searches go on from the next value.
template <class TInputOf, class TWrite, class TWait>
void SearchesSideBySide(std::int64_t steps, TInputOf inputOf, const TOptions& options, TPool& pool,
                        std::size_t mostWaiting, TWrite write, TWait wait) {
  for (std::int64_t first = 0; first < steps;) {
    std::deque<std::pair<TSimInput, TCutoff>> waiting;
    std::int64_t taken = 0;
    auto take = [&](std::int64_t j, const TCutoff& search) {
      taken = j + 1;
      const TSimInput input = inputOf(first + j);
      if (waiting.empty() && !NeedsSearches(input, search)) write(input, search);
      else waiting.emplace_back(input, search);
      return waiting.size() < mostWaiting;
    };
    FindCutoffs(
        steps - first, [&](std::int64_t j) { return inputOf(first + j); }, options.MaxPasses, options.Jobs, pool, take,
        [&](std::int64_t j) { wait(first + j); });
    for (const auto& [input, search] : waiting) write(input, search);
    first += taken;
  }
}

}  // namespace

int CutoffCurveCommand(const TOptions& options, std::ostream& out, std::ostream& err, TPool& pool,
                       std::size_t mostWaiting) {
  // The cutoff is a value of B, so its box is not read.
  const TSweepInputs curve = ConvertSweepInputs(options, FindBox("B"));
  std::optional<TOutputFile> svg;
  if (options.Svg) svg.emplace(*options.Svg, "SVG");
  const char* name = options.Swept->Name;
  TRows rows(out, options.Json, CurveCsvHeader(name));
  TChartMarks marks;  // only what the chart draws
  TProgress progress(err, !options.Quiet && StderrIsTerminal());
  auto inputOf = [&](std::int64_t i) {
    TSimInput input = curve.Input;
    input.*options.Swept->Value = SweepValue(curve.Range, i);
    return input;
  };
  // A row on the line's terminal goes where the line was.
  auto clearLine = [&] { progress.ClearForOutput(); };
  auto write = [&](const TSimInput& input, const TCutoff& search) {
    const TCurvePoint point =
        CurvePoint(input, input.*options.Swept->Value, search, options.Method, options.MaxPasses, options.Jobs);
    const bool failed = point.Result.Search.Kind == TCutoffKind::RunFails;
    rows.Row(rows.Json() ? CurveJsonRow(name, point) : CurveCsvRow(point), clearLine, failed);
    if (svg) Mark(point, marks);
  };
  if (options.Method.Method == TMethod::Exact) {
    // The rows known go out before the command waits for the next.
    auto wait = [&](std::int64_t i) {
      rows.Flush(clearLine);
      progress.Count("cutoff: values", i, curve.Range.Steps);
    };
    SearchesSideBySide(curve.Range.Steps, inputOf, options, pool, mostWaiting, write, wait);
  } else {
    // The energy-keeping method's searches run one after another.
    for (std::int64_t i = 0; i < curve.Range.Steps; ++i) {
      progress.Count("cutoff: values", i, curve.Range.Steps);
      const TSimInput input = inputOf(i);
      write(input, FindCutoffBy(input, options.Method, options.MaxPasses, options.Jobs, pool, &progress));
    }
  }
  progress.Clear();
  rows.End();
  // The figure takes its place only once every row is out.
  FlushOutput(out);
  if (svg) {
    const std::string picture = ChartSvg(CurveChart(curve.Input, *options.Swept, curve.Range, options.Method.Method,
                                                    std::move(marks), options.LineWidth));
    svg->Write(picture.data(), picture.size());
    // A command whose rows failed replaces no file, as every failed command.
    if (rows.Status() == 0) svg->Commit();
    else svg->KeepIfNew();
  }
  return rows.Status();
}
