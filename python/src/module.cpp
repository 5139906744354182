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
#include "conserved.h"
#include "curve_report.h"
#include "cutoff.h"
#include "cutoff_curve.h"
#include "cutoff_report.h"
#include "drift.h"
#include "electron_version.h"
#include "errors.h"
#include "inputs.h"
#include "interruptible.h"
#include "method.h"
#include "parallel.h"
#include "plot.h"
#include "recorded_run.h"
#include "report_texts.h"
#include "svg_caption.h"
#include "svg_picture.h"
#include "trace_command.h"
#include "trust.h"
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

/// E and L over a run, with the run's drift verdict (trust.h).
py::dict ConservedDict(const TConservation& c, bool drifted) {
  py::dict d;
  d["E_start"] = c.Start.E;
  d["E_final"] = c.Final.E;
  d["E_relative_change"] = c.ERelativeChange;
  d["L_start"] = c.Start.L;
  d["L_final"] = c.Final.L;
  d["L_change"] = c.LChange;
  d["drifted"] = drifted;
  return d;
}

/// The final state as the tool's JSON "final" gives it: R the distance from
/// the axis, not the model's marker.
py::dict FinalDict(const TElectronState& s) {
  py::dict d;
  d["X"] = s.X, d["Y"] = s.Y, d["Vx"] = s.Vx, d["Vy"] = s.Vy, d["Ax"] = s.Ax, d["Ay"] = s.Ay;
  d["R"] = DistanceFromAxis(s);
  return d;
}

/// The energy-keeping run beside a drifted one, as the tool's JSON
/// "energy_keeping" gives it, or None.
py::object EnergyKeepingDict(const TTrust& trust) {
  if (!trust.EnergyKeeping) return py::none();
  const TEnergyKeepingRun& kept = *trust.EnergyKeeping;
  py::dict d;
  d["method"] = MethodName(TMethod::Boris), d["step"] = Dt;
  d["outcome"] = kept.Error.empty() ? OutcomeName(kept.Run.End) : "error";
  d["passes"] = kept.Error.empty() ? py::object(py::int_(kept.Run.Passes)) : py::none();
  d["E_relative_change"] = kept.Error.empty() ? Number(kept.Conservation.ERelativeChange) : py::none();
  d["error"] = kept.Error.empty() ? py::object(py::none()) : py::object(py::str(kept.Error));
  return d;
}

/// The method by its name, as the tool's --method reads it; the Python
/// layer has checked both.
TMethodChoice Method(const std::string& name, double step) {
  if (name == MethodName(TMethod::Boris)) return {TMethod::Boris, step};
  return {};
}

const TBox& Swept(const std::string& name) {
  const TBox* box = FindBox(name);
  if (!box) throw py::value_error("no quantity '" + name + "' to sweep: B, U, Vo or Angle");
  return *box;
}

py::dict Trace(const TSimInput& input, const TMethodChoice& method, std::int64_t maxPasses, std::int64_t every) {
  std::atomic<bool> cancel{false};
  TConservation conservation;
  TTrust trust;
  TRecordedRun run = Interruptible(
      [&] {
        TRecordedRun recorded = RecordRun(input, method, maxPasses, every, cancel);
        if (!recorded.Error.empty() || recorded.Cancelled) return recorded;
        conservation = Conservation(input, recorded.Run.State);
        // As the tool's trace: a run of no pass is not judged.
        if (recorded.Run.Passes > 0) trust = JudgeRun(input, method.Method, conservation, maxPasses, &cancel);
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
    d["conserved"] = ConservedDict(conservation, trust.Drifted);
    d["energy_keeping"] = EnergyKeepingDict(trust);
  }
  d["step"] = TimeStep(method);
  d["t"] = Array(std::move(run.Path.T)), d["x"] = Array(std::move(run.Path.X)), d["y"] = Array(std::move(run.Path.Y));
  d["vx"] = Array(std::move(run.Path.Vx)), d["vy"] = Array(std::move(run.Path.Vy));
  return d;
}

/// The cutoff command's JSON text, and the grazing run's E and L: the
/// search, the laws and the drift judged as the command does them.
py::tuple Cutoff(const TSimInput& input, const TMethodChoice& method, std::int64_t maxPasses, int jobs) {
  TCancel cancel;
  std::optional<TConservation> grazing;
  bool drifted = false;
  const std::string json = Interruptible(
      [&]() -> std::string {
        const TCutoffResult result =
            FindJudgedCutoff(input, method, maxPasses, jobs, TPool::Process(), nullptr, &cancel);
        if (cancel.Requested()) return {};  // what was found is not the cutoff
        grazing = result.Grazing, drifted = result.Drifted;
        return CutoffJson(result);
      },
      [&] { cancel.Request(); });
  return py::make_tuple(json, grazing ? py::object(ConservedDict(*grazing, drifted)) : py::none());
}

/// One row of the cutoff curve as the tool's JSON gives it, its search
/// first as the curve's (the exact method's window looked for by the point).
std::string CurveRow(const TSimInput& input, double value, const TMethodChoice& method, std::int64_t maxPasses,
                     int jobs) {
  TCancel cancel;
  return Interruptible(
      [&]() -> std::string {
        const TCutoff search = method.Method == TMethod::Exact
                                   ? FindCutoff(input, maxPasses, jobs, TPool::Process(), nullptr, &cancel)
                                   : FindCutoffBy(input, method, maxPasses, jobs, TPool::Process(), nullptr, &cancel);
        if (cancel.Requested()) return {};
        const TCurvePoint point = CurvePoint(input, value, search, method, maxPasses, jobs, &cancel);
        if (cancel.Requested()) return {};
        return CurveJsonRow("value", point);
      },
      [&] { cancel.Request(); });
}

/// Where the tool's JSON has null in a column of numbers.
constexpr double Null = std::numeric_limits<double>::quiet_NaN();

/// The sweep's columns, a value each, as the tool's rows give them; the
/// energy-keeping run's outcome empty and its passes -1 where there is none.
struct TSweepColumns {
  std::vector<std::int64_t> Passes, KeptPasses;
  std::vector<double> R, FlightTime, EChange, LChange;
  std::vector<std::string> Outcome, Error, KeptOutcome;
  std::vector<std::uint8_t> Drifted;

  void Add(const TTraceResult& row) {
    const bool failed = !row.Error.empty();
    Passes.push_back(row.Run.Passes);
    FlightTime.push_back(::FlightTime(row));
    R.push_back(failed ? Null : DistanceFromAxis(row.Run.State));
    EChange.push_back(failed ? Null : row.Conservation.ERelativeChange);
    LChange.push_back(failed ? Null : row.Conservation.LChange);
    Outcome.push_back(failed ? "error" : OutcomeName(row.Run.End));
    Error.push_back(row.Error);
    Drifted.push_back(row.Trust.Drifted);
    const std::optional<TEnergyKeepingRun>& kept = row.Trust.EnergyKeeping;
    KeptOutcome.push_back(!kept ? "" : kept->Error.empty() ? OutcomeName(kept->Run.End) : "error");
    KeptPasses.push_back(kept && kept->Error.empty() ? kept->Run.Passes : -1);
  }
};

template <class T>
py::array_t<T> Copied(const std::vector<T>& values) {
  return py::array_t<T>(py::ssize_t(values.size()), values.data());
}

py::dict Sweep(const TSimInput& input, const std::string& name, const std::vector<double>& values,
               const TMethodChoice& method, std::int64_t maxPasses, int jobs) {
  const TBox& swept = Swept(name);
  std::atomic<bool> cancel{false};
  TSweepColumns columns = Interruptible(
      [&] {
        TSweepColumns made;
        for (const TTraceResult& row : RunValues(input, swept, values, method, maxPasses, jobs, cancel)) made.Add(row);
        return made;
      },
      [&] { cancel = true; });
  py::dict d;
  d["passes"] = Copied(columns.Passes), d["energy_keeping_passes"] = Copied(columns.KeptPasses);
  d["drifted"] = Copied(columns.Drifted).attr("astype")("bool");
  d["R"] = Array(std::move(columns.R)), d["flight_time"] = Array(std::move(columns.FlightTime));
  d["E_relative_change"] = Array(std::move(columns.EChange)), d["L_change"] = Array(std::move(columns.LChange));
  d["outcome"] = columns.Outcome, d["error"] = columns.Error, d["energy_keeping_outcome"] = columns.KeptOutcome;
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
  m.def("trace", [](double B, double U, double Vo, double Angle, const std::string& method, double step,
                    std::int64_t maxPasses, std::int64_t every) {
    return Trace({B, U, Vo, Angle}, Method(method, step), maxPasses, every);
  });
  m.def("cutoff", [](double U, double Vo, double Angle, const std::string& method, double step, std::int64_t maxPasses,
                     int jobs) {
    return Cutoff({0.0, U, Vo, Angle}, Method(method, step), maxPasses, jobs);
  });
  m.def("curve_row", [](double U, double Vo, double Angle, double value, const std::string& method, double step,
                        std::int64_t maxPasses, int jobs) {
    return CurveRow({0.0, U, Vo, Angle}, value, Method(method, step), maxPasses, jobs);
  });
  m.def("sweep",
        [](double B, double U, double Vo, double Angle, const std::string& name, const std::vector<double>& values,
           const std::string& method, double step, std::int64_t maxPasses, int jobs) {
          return Sweep({B, U, Vo, Angle}, name, values, Method(method, step), maxPasses, jobs);
        });
  m.def("picture", [](const std::vector<std::tuple<double, double, double, double, std::int64_t>>& runs) {
    return Picture(PictureRuns(runs));
  });
  m.def("svg", [](const std::vector<std::tuple<double, double, double, double, std::int64_t>>& runs) {
    return Svg(PictureRuns(runs));
  });
}
