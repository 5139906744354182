// electron_trace._core: the model's entry points the tool's commands use,
// taking plain numbers and giving plain dicts and numpy arrays; the Python
// layer (electron_trace/__init__.py) checks the arguments and builds the
// results and the errors from them.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "cancel.h"
#include "captions.h"
#include "svg_caption.h"
#include "conserved.h"
#include "cutoff.h"
#include "cutoff_curve.h"
#include "drift.h"
#include "electron_version.h"
#include "errors.h"
#include "inputs.h"
#include "interruptible.h"
#include "parallel.h"
#include "plot.h"
#include "recorded_run.h"
#include "reports.h"
#include "svg_picture.h"
#include "trace_command.h"
#include "value_runs.h"
#include "viridis.h"

namespace py = pybind11;

namespace {

/// A vector's doubles handed to numpy without a copy: the array owns them.
template <class TVector>
py::array_t<double> Array(TVector&& values) {
  auto* owned = new TVector(std::move(values));
  const py::capsule free(owned, [](void* p) { delete static_cast<TVector*>(p); });
  return py::array_t<double>(py::ssize_t(owned->size()), owned->data(), free);
}

py::object Number(const std::optional<double>& value) { return value ? py::object(py::float_(*value)) : py::none(); }

py::dict ConservedDict(const TConservation& c) {
  py::dict d;
  d["E_start"] = c.Start.E;
  d["E_final"] = c.Final.E;
  d["E_relative_change"] = c.ERelativeChange;
  d["L_start"] = c.Start.L;
  d["L_final"] = c.Final.L;
  d["L_change"] = c.LChange;
  d["drifted"] = IsDrifted(c);
  return d;
}

/// The final state as the tool's JSON "final" gives it.
py::dict FinalDict(const TElectronState& s) {
  py::dict d;
  d["X"] = s.X, d["Y"] = s.Y, d["Vx"] = s.Vx, d["Vy"] = s.Vy, d["Ax"] = s.Ax, d["Ay"] = s.Ay, d["R"] = s.R;
  return d;
}

const TBox& Swept(const std::string& name) {
  const TBox* box = FindBox(name);
  if (!box) throw py::value_error("no quantity '" + name + "' to sweep: B, U, Vo or Angle");
  return *box;
}

py::dict Trace(const TSimInput& input, std::int64_t maxPasses, std::int64_t every) {
  std::atomic<bool> cancel{false};
  TConservation conservation;
  TRecordedRun run = Interruptible(
      [&] {
        TRecordedRun recorded = RecordRun(input, maxPasses, every, cancel);
        if (recorded.Error.empty()) conservation = Conservation(input, recorded.Run.State);
        return recorded;
      },
      [&] { cancel = true; });
  py::dict d;
  d["passes"] = run.Run.Passes;
  d["error"] = run.Error.empty() ? py::object(py::none()) : py::object(py::str(run.Error));
  d["error_type"] = run.ErrorType ? py::object(py::str(run.ErrorType)) : py::none();
  if (run.Error.empty()) {
    d["outcome"] = OutcomeName(run.Run.End);
    d["final"] = FinalDict(run.Run.State);
    d["conserved"] = ConservedDict(conservation);
  }
  d["t"] = Array(std::move(run.Path.T)), d["x"] = Array(std::move(run.Path.X)), d["y"] = Array(std::move(run.Path.Y));
  d["vx"] = Array(std::move(run.Path.Vx)), d["vy"] = Array(std::move(run.Path.Vy));
  return d;
}

/// The search, as the cutoff command reports it, with the grazing run's
/// changes the curve's rows give.
py::dict Cutoff(const TSimInput& input, std::int64_t maxPasses, int jobs) {
  TCancel cancel;
  TCutoffResult result;
  const TCurvePoint point = Interruptible(
      [&] {
        const TCutoff search = FindCutoffBy(input, {}, maxPasses, jobs, TPool::Process(), nullptr, &cancel);
        if (cancel.Requested()) return TCurvePoint{};  // what was found is not the cutoff
        TCurvePoint found = CurvePoint(input, 0.0, search, {}, maxPasses, jobs);
        result = CutoffResultOf(input, found.Result.Search, ConservationCutoff(input));
        return found;
      },
      [&] { cancel.Request(); });
  const TCutoff& search = result.Search;
  py::dict d;
  d["cutoff"] = Number(result.Cutoff);
  d["reaches_anode_at"] = Number(result.ReachesAt);
  d["runs"] = search.Runs;
  d["result"] = CutoffResultName(search.Kind);
  d["curve_outcome"] = CurveOutcomeName(search.Kind);
  d["falls_back_at_once"] = result.FallsBackAtOnce;
  d["outcome_at_zero_field"] = result.FailedAtZeroField ? "error" : OutcomeName(search.ZeroField);
  d["relative_width"] = CutoffRelativeWidth;
  d["formula"] = Number(result.Formula);
  d["relative_difference"] = Number(result.Difference);
  const bool failed = search.Kind == TCutoffKind::RunFails;
  d["failing_B"] = failed ? Number(search.FailsAt) : py::none();
  d["error"] = failed ? py::object(py::str(search.Error)) : py::none();
  d["does_not_reach_anode_at"] = failed && search.HasStops ? Number(search.Stops) : py::none();
  d["grazing"] = point.Grazing ? py::object(ConservedDict(*point.Grazing)) : py::none();
  return d;
}

/// Where the tool's JSON has null in a column of numbers.
constexpr double Null = std::numeric_limits<double>::quiet_NaN();

/// The sweep's columns, a value each, as the tool's rows give them.
struct TSweepColumns {
  std::vector<std::int64_t> Passes;
  std::vector<double> R, FlightTime, EChange, LChange;
  std::vector<std::string> Outcome, Error;

  void Add(const TTraceResult& row) {
    const bool failed = !row.Error.empty();
    Passes.push_back(row.Run.Passes);
    FlightTime.push_back(::FlightTime(row));
    R.push_back(failed ? Null : row.Run.State.R);
    EChange.push_back(failed ? Null : row.Conservation.ERelativeChange);
    LChange.push_back(failed ? Null : row.Conservation.LChange);
    Outcome.push_back(failed ? "error" : OutcomeName(row.Run.End));
    Error.push_back(row.Error);
  }
};

/// The runs of a sweep and their rows, all on threads other than the interpreter's.
TSweepColumns SweepColumns(const TSimInput& input, const TBox& swept, const std::vector<double>& values,
                           std::int64_t maxPasses, int jobs, const std::atomic<bool>& cancel) {
  const std::vector<TLaneResult> runs = RunValues(input, swept, values, maxPasses, jobs, cancel);
  TSweepColumns columns;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    TTraceResult row;
    row.Run = runs[i].Run;
    TSimInput run = input;
    run.*swept.Value = values[i];
    if (!runs[i].Error.empty()) row.Error = DisplayText(runs[i].Error);
    else row.Conservation = Conservation(run, row.Run.State);
    columns.Add(row);
  }
  return columns;
}

py::dict Sweep(const TSimInput& input, const std::string& name, const std::vector<double>& values,
               std::int64_t maxPasses, int jobs) {
  const TBox& swept = Swept(name);
  std::atomic<bool> cancel{false};
  TSweepColumns columns = Interruptible([&] { return SweepColumns(input, swept, values, maxPasses, jobs, cancel); },
                                        [&] { cancel = true; });
  py::dict d;
  d["passes"] = py::array_t<std::int64_t>(py::ssize_t(columns.Passes.size()), columns.Passes.data());
  d["R"] = Array(std::move(columns.R)), d["flight_time"] = Array(std::move(columns.FlightTime));
  d["E_relative_change"] = Array(std::move(columns.EChange)), d["L_change"] = Array(std::move(columns.LChange));
  d["outcome"] = columns.Outcome, d["error"] = columns.Error;
  return d;
}

/// A run of the picture: its inputs and its pass bound.
struct TPictureRun {
  TSimInput Input;
  std::int64_t MaxPasses;
};

std::vector<TPictureRun> PictureRuns(
    const std::vector<std::tuple<double, double, double, double, std::int64_t>>& runs) {
  std::vector<TPictureRun> out;
  for (const auto& [B, U, Vo, Angle, maxPasses] : runs) out.push_back({{B, U, Vo, Angle}, maxPasses});
  return out;
}

/// The drawing area with the runs' paths as the tool's PNG has them, rows of
/// (red, green, blue).
py::array_t<std::uint8_t> Picture(const std::vector<TPictureRun>& runs) {
  TCanvas area = Interruptible(
      [&] {
        TCanvas drawn = NewDrawingArea();
        DrawElectrodes(drawn, Ratio());
        for (const TPictureRun& run : runs) TraceRun(run.Input, run.MaxPasses, drawn);
        return drawn;
      },
      [] {});
  py::array_t<std::uint8_t> rgb({area.Height(), area.Width(), 3});
  auto pixels = rgb.mutable_unchecked<3>();
  for (int y = 0; y < area.Height(); ++y) {
    for (int x = 0; x < area.Width(); ++x) {
      const std::uint32_t pixel = area.Bits()[std::size_t(y) * std::size_t(area.Width()) + std::size_t(x)];
      pixels(y, x, 0) = std::uint8_t(pixel >> 16), pixels(y, x, 1) = std::uint8_t(pixel >> 8);
      pixels(y, x, 2) = std::uint8_t(pixel);
    }
  }
  return rgb;
}

/// The drawing area as SVG: one run in the path's red, as the tool's trace
/// writes it; several each in its place's colour of the sweep's map.
std::string Svg(const std::vector<TPictureRun>& runs) {
  return Interruptible(
      [&] {
        TCanvas area = NewDrawingArea();
        if (runs.size() == 1) {
          // One run as the tool's trace writes it, its caption under the drawing area.
          TSvgPath path;
          const TTraceResult result = TraceRun(runs[0].Input, runs[0].MaxPasses, area, {nullptr, &path, nullptr});
          return DrawingAreaSvgStart(Ratio(), CaptionBandHeight) + SvgPolyline(path, PathColor) +
                 SvgCaption(DrawingAreaHeight, TraceCaption(runs[0].Input, result)) + SvgEnd();
        }
        std::string svg = DrawingAreaSvgStart(Ratio(), 0);
        for (std::size_t i = 0; i < runs.size(); ++i) {
          TSvgPath path;
          TraceRun(runs[i].Input, runs[i].MaxPasses, area, {nullptr, &path, nullptr});
          svg += SvgPolyline(path, Viridis(double(i) / double(runs.size() - 1)));
        }
        return svg + SvgEnd();
      },
      [] {});
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() = "The electron-capacitor model's runs, cutoffs and sweeps (see electron_trace).";
  m.attr("__version__") = ELECTRON_VERSION;
  m.attr("Dt") = Dt;
  m.def("default_jobs", &DefaultJobs);
  m.attr("MAX_JOBS") = MaxJobs;
  m.def("trace", [](double B, double U, double Vo, double Angle, std::int64_t maxPasses, std::int64_t every) {
    return Trace({B, U, Vo, Angle}, maxPasses, every);
  });
  m.def("cutoff", [](double U, double Vo, double Angle, std::int64_t maxPasses, int jobs) {
    return Cutoff({0.0, U, Vo, Angle}, maxPasses, jobs);
  });
  m.def("sweep", [](double B, double U, double Vo, double Angle, const std::string& name,
                    const std::vector<double>& values, std::int64_t maxPasses, int jobs) {
    return Sweep({B, U, Vo, Angle}, name, values, maxPasses, jobs);
  });
  m.def("picture", [](const std::vector<std::tuple<double, double, double, double, std::int64_t>>& runs) {
    return Picture(PictureRuns(runs));
  });
  m.def("svg", [](const std::vector<std::tuple<double, double, double, double, std::int64_t>>& runs) {
    return Svg(PictureRuns(runs));
  });
}
