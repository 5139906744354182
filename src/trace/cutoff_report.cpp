// The cutoff's report. JSON objects are built with nlohmann's json (whose
// keys come out sorted) and written with the number texts programs reading
// the output rely on (json_text.h).
#include "cutoff_report.h"

#include <nlohmann/json.hpp>

#include "json_text.h"
#include "number_text.h"
#include "report_json.h"
#include "report_texts.h"

namespace {

using nlohmann::json;

/// The window's lower edge, or null.
json Window(const TCutoff& cutoff) {
  if (!cutoff.Window) return nullptr;
  return {{"reaches_anode_from", cutoff.WindowFrom}, {"not_at", cutoff.WindowBelow}};
}

/// The Bs tried for a window that none reached, or null.
json Scanned(const TCutoff& cutoff) {
  if (cutoff.Scanned == 0) return nullptr;
  return {{"count", cutoff.Scanned}, {"from", cutoff.ScanFrom}, {"to", cutoff.ScanTo}};
}

/// A search's result as the cutoff's JSON names it, and as a row of the curve does.
struct TKindNames {
  const char* Cutoff;
  const char* Curve;
};

TKindNames KindNames(TCutoffKind kind) {
  switch (kind) {
    case TCutoffKind::Found:
      return {"found", "found"};
    case TCutoffKind::NeverReachesAnode:
      return {"never_reaches_anode", "never"};
    case TCutoffKind::ReachesAnodeAlways:
      return {"reaches_anode_always", "always"};
    case TCutoffKind::RunFails:
      break;
  }
  return {"run_fails", "error"};
}

/// The energy-keeping search beside a drifted one, or null.
json EnergyKeepingCutoff(const TCutoffResult& result) {
  if (!result.EnergyKeeping) return nullptr;
  const TCutoff& kept = *result.EnergyKeeping;
  const bool found = kept.Kind == TCutoffKind::Found;
  const bool difference = found && result.Formula && *result.Formula != 0;
  return {
      {"method", "boris"},
      {"step", Dt},
      {"result", KindNames(kept.Kind).Cutoff},
      {"cutoff", found ? json(kept.StoppingB) : json(nullptr)},
      {"runs", kept.Runs},
      {"relative_difference", difference ? json((kept.StoppingB - *result.Formula) / *result.Formula) : json(nullptr)}};
}

/// "33 runs": the search's steps, one run each.
std::string RunCount(const TCutoff& cutoff) {
  return std::to_string(cutoff.Runs) + (cutoff.Runs == 1 ? " run" : " runs");
}

/// Why the search stopped at a run's arithmetic error, with what it had found.
std::string RunFailure(const TCutoffResult& result) {
  const TCutoff& cutoff = result.Search;
  const std::string failure = "the run at B " + NumberText(cutoff.FailsAt) + " fails with: " + cutoff.Error;
  if (result.FailedAtZeroField) return failure;
  if (!cutoff.HasStoppingB) {
    const std::string tried =
        cutoff.ReachingB == 0 ? "at B 0" : "at every B tried, up to " + NumberText(cutoff.ReachingB);
    return "the electron passes the anode " + tried + "; " + failure;
  }
  return "the electron passes the anode at " + NumberText(cutoff.ReachingB) + ", not at " +
         NumberText(cutoff.StoppingB) + ", and " + failure + " (between them)";
}

/// No B reached the anode, not even inside the laws' window: what was tried.
std::string NoWindowLine(const TCutoff& cutoff) {
  const char* why = cutoff.ZeroField == TRunEnd::Cathode ? "returns to the cathode"
                                                         : "is still between the electrodes at the pass bound";
  return "no cutoff: the electron reaches the anode at no B tried, B 0 and " + std::to_string(cutoff.Scanned) +
         " values from " + NumberText(cutoff.ScanFrom) + " to " + NumberText(cutoff.ScanTo) +
         " (inside the conservation laws' window, then on a log grid); at B 0 it " + why + " (" + RunCount(cutoff) +
         ")\n";
}

/// The window's lower edge, under a retarding field, when the search found one.
std::string WindowLine(const TCutoff& cutoff) {
  if (!cutoff.Window) return "";
  return "the reaching B form a window: the electron passes the anode from B " + NumberText(cutoff.WindowFrom) +
         " (not at " + NumberText(cutoff.WindowBelow) + ") up to the cutoff; B 0 turns it back\n";
}

std::string CutoffLine(const TCutoffResult& result);

/// A drifted grazing run, and the cutoff the energy-keeping method finds.
std::string CutoffTrustLines(const TCutoffResult& result) {
  if (!result.Drifted || !result.Grazing) return "";
  const double change = result.Grazing->ERelativeChange;
  std::string text = "the grazing run at B " + NumberText(result.Search.ReachingB) + " drifted: its energy " +
                     (change < 0 ? "fell" : "grew") + " by " + PercentText(change) +
                     " % of its scale; the cutoff found is then the time step's, not the physics'\n";
  if (!result.EnergyKeeping) return text;
  const TCutoffResult kept = CutoffResultOf(result.Input, *result.EnergyKeeping, result.Formula);
  text += "with a step that keeps the energy (--method boris): " + CutoffLine(kept);
  if (kept.Difference) text += "its relative difference to the laws " + NumberText(*kept.Difference) + "\n";
  return text;
}

std::string CutoffLine(const TCutoffResult& result) {
  const TCutoff& cutoff = result.Search;
  switch (cutoff.Kind) {
    case TCutoffKind::Found:
      return "cutoff B " + NumberText(cutoff.StoppingB) + " (passes the anode at " + NumberText(cutoff.ReachingB) +
             ", not at " + NumberText(cutoff.StoppingB) + "; " + RunCount(cutoff) + ")\n";
    case TCutoffKind::NeverReachesAnode: {
      if (cutoff.Scanned > 0) return NoWindowLine(cutoff);
      const char* why = cutoff.ZeroField == TRunEnd::Cathode ? "returns to the cathode"
                                                             : "is still between the electrodes at the pass bound";
      return std::string("no cutoff: the electron does not reach the anode even at B 0; it ") + why + " (" +
             RunCount(cutoff) + ")\n";
    }
    case TCutoffKind::ReachesAnodeAlways:
      return "no cutoff found: the electron passes the anode at every B tried, up to " + NumberText(cutoff.ReachingB) +
             " (" + RunCount(cutoff) + ")\n";
    case TCutoffKind::RunFails:
      break;
  }
  return "no cutoff found: " + RunFailure(result) + " (" + RunCount(cutoff) + ")\n";
}

}  // namespace

const char* CutoffResultName(TCutoffKind kind) { return KindNames(kind).Cutoff; }

const char* CurveOutcomeName(TCutoffKind kind) { return KindNames(kind).Curve; }

std::string CutoffSummary(const TCutoffResult& result) {
  std::string text =
      InputLine(result.Input, false) + MethodLine(result.Method) + CutoffLine(result) + WindowLine(result.Search);
  if (result.FallsBackAtOnce) {
    // The conservation laws' B assumes the electron sets out for the anode.
    text += "conservation laws: no B, the electron never leaves the cathode (it is back on it after the first pass)\n";
  } else {
    text += result.Formula ? "conservation laws: B " + NumberText(*result.Formula) + "\n"
                           : "conservation laws: no B >= 0 lets the electron reach the anode\n";
  }
  if (result.Difference) text += "relative difference " + NumberText(*result.Difference) + "\n";
  return text + CutoffTrustLines(result);
}

std::string CutoffJson(const TCutoffResult& result) {
  const TCutoff& cutoff = result.Search;
  json object{{"input", InputsJson(result.Input, false)},
              {"result", KindNames(cutoff.Kind).Cutoff},
              {"cutoff", JsonNumberOrNull(result.Cutoff)},
              {"reaches_anode_at", JsonNumberOrNull(result.ReachesAt)},
              {"runs", cutoff.Runs},
              {"outcome_at_zero_field", result.FailedAtZeroField ? "error" : OutcomeName(cutoff.ZeroField)},
              {"relative_width", CutoffRelativeWidth},
              {"formula", JsonNumberOrNull(result.Formula)},
              {"relative_difference", JsonNumberOrNull(result.Difference)},
              {"method", MethodName(result.Method.Method)},
              {"step", TimeStep(result.Method)},
              {"window", Window(cutoff)},
              {"scanned", Scanned(cutoff)},
              {"grazing_drifted", result.Grazing ? json(result.Drifted) : json(nullptr)},
              {"grazing_E_relative_change", result.Grazing ? json(result.Grazing->ERelativeChange) : json(nullptr)},
              {"energy_keeping", EnergyKeepingCutoff(result)}};
  if (cutoff.Kind == TCutoffKind::RunFails) {
    // The bracket so far, the failing B and its error.
    object["failing_B"] = cutoff.FailsAt;
    object["error"] = cutoff.Error;
    object["does_not_reach_anode_at"] =
        JsonNumberOrNull(cutoff.HasStoppingB ? std::optional(cutoff.StoppingB) : std::nullopt);
  }
  return JsonText(object);
}
