// The trace's report. JSON objects are built with nlohmann's json (whose
// keys come out sorted) and written with the number texts programs reading
// the output rely on (json_text.h).
#include "trace_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "drift.h"
#include "json_text.h"
#include "number_text.h"
#include "report_json.h"
#include "report_texts.h"

namespace {

using nlohmann::json;

/// The final state, R the distance from the axis (not the model's marker).
json Final(const TElectronState& s) {
  return {{"X", s.X}, {"Y", s.Y}, {"Vx", s.Vx}, {"Vy", s.Vy}, {"Ax", s.Ax}, {"Ay", s.Ay}, {"R", DistanceFromAxis(s)}};
}

json Conserved(const TConservation& c) {
  return {{"E", {{"start", c.Start.E}, {"final", c.Final.E}, {"relative_change", c.ERelativeChange}}},
          {"L", {{"start", c.Start.L}, {"final", c.Final.L}, {"change", c.LChange}}}};
}

json Pixel(const std::optional<TPixelPos>& pixel) {
  return pixel ? json::array({pixel->Column, pixel->Row}) : json(nullptr);
}

/// The line of a drifted run: what the energy did and what that makes of the path.
std::string DriftLine(const TSimInput& input, const TTraceResult& result) {
  const double change = result.Conservation.ERelativeChange;
  const std::string energy =
      std::string("the energy ") + (change < 0 ? "fell" : "grew") + " by " + PercentText(change) + " % of its scale";
  const double K = MagneticCoefficient(input.B), kick = std::fabs(K) * Dt;
  const bool bigKick = result.Method.Method == TMethod::Exact && KickTooLarge(K);
  const std::string why = bigKick ? "drifted: K Dt is " + NumberText(kick) + ", above " + NumberText(LargeKickBound) +
                                        ", so no pass's magnetic kick is a small rotation (" + energy + ")"
                                  : "drifted: " + energy + ", more than " + PercentText(DriftThreshold) + " %";
  return why + "; the path is then the time step's, not the physics'\n";
}

/// What the energy-keeping method found beside a drifted run.
std::string EnergyKeepingLine(const TTrust& trust) {
  if (!trust.EnergyKeeping) return "";
  const TEnergyKeepingRun& kept = *trust.EnergyKeeping;
  const std::string with = "with a step that keeps the energy (--method boris) ";
  if (!kept.Error.empty()) return with + "the run fails with: " + kept.Error + "\n";
  return with + "the electron " + EndingText(kept.Run) + ", its energy changed by " +
         PercentText(kept.Conservation.ERelativeChange) + " %\n";
}

/// Both lines, for a run that drifted; none for one that held.
std::string TrustLines(const TSimInput& input, const TTraceResult& result) {
  if (!result.Trust.Drifted) return "";
  return DriftLine(input, result) + EnergyKeepingLine(result.Trust);
}

std::string Pixels(const TTraceResult& result) {
  if (!result.LastPixel) return "nothing plotted\n";
  return "last pixel (" + std::to_string(result.LastPixel->Column) + ", " + std::to_string(result.LastPixel->Row) +
         "), " + std::to_string(result.DistinctPixels) + " distinct pixels\n";
}

/// The conserved quantities from the start to the final state.
std::string ConservedLines(const TConservation& c) {
  return "energy E: start " + NumberText(c.Start.E) + ", end " + NumberText(c.Final.E) + ", relative change " +
         NumberText(c.ERelativeChange) + "\nangular momentum L: start " + NumberText(c.Start.L) + ", end " +
         NumberText(c.Final.L) + ", change " + NumberText(c.LChange) + "\n";
}

}  // namespace

std::string TraceSummary(const TSimInput& input, const TTraceResult& result) {
  const TElectronState& s = result.Run.State;
  // Without a pass there is no path, no time and no distance measured.
  if (result.Run.Passes == 0) {
    return InputLine(input, true) + "no pass was run (the pass bound is 0): the electron is at its start, X " +
           NumberText(s.X) + ", Y " + NumberText(s.Y) + "\n" + ConservedLines(result.Conservation) + Pixels(result);
  }
  return InputLine(input, true) + MethodLine(result.Method) + EndingText(result.Run) + ", flight time " +
         NumberText(FlightTime(result)) + "\nfinal X " + NumberText(s.X) + ", Y " + NumberText(s.Y) + ", R " +
         NumberText(DistanceFromAxis(s)) + "\n" + ConservedLines(result.Conservation) + TrustLines(input, result) +
         Pixels(result);
}

std::string TraceJson(const TSimInput& input, const TTraceResult& result) {
  return JsonText({{"input", InputsJson(input, true)},
                   {"passes", result.Run.Passes},
                   {"outcome", OutcomeName(result.Run.End)},
                   {"final", Final(result.Run.State)},
                   {"conserved", Conserved(result.Conservation)},
                   {"last_pixel", Pixel(result.LastPixel)},
                   {"distinct_pixels", result.DistinctPixels},
                   {"method", MethodName(result.Method.Method)},
                   {"step", TimeStep(result.Method)},
                   {"drifted", result.Trust.Drifted},
                   {"energy_keeping", EnergyKeepingJson(result.Trust)}});
}
