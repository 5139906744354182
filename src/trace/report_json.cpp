// The report pieces that the trace, the sweep and the cutoff write alike as JSON.
#include "report_json.h"

#include "report_texts.h"

using nlohmann::json;

// The explicit json on both arms gives the conditional one type; a double and nullptr have none in
// common.
json JsonNumberOrNull(std::optional<double> value) { return value ? json(*value) : json(nullptr); }

json InputsJson(const TSimInput& input, bool withB) {
  json object{{"U", input.U}, {"Vo", input.Vo}, {"Angle", input.Angle}};
  if (withB) object["B"] = input.B;
  return object;
}

json EnergyKeepingJson(const TTrust& trust) {
  if (!trust.EnergyKeeping) return nullptr;
  const TEnergyKeepingRun& kept = *trust.EnergyKeeping;
  // A non-empty Error marks a failed run: its object leaves out "passes" and "E_relative_change",
  // so a reader has to check "outcome" first.
  if (!kept.Error.empty()) return {{"method", "boris"}, {"step", Dt}, {"outcome", "error"}, {"error", kept.Error}};
  return {{"method", "boris"},
          {"step", Dt},
          {"outcome", OutcomeName(kept.Run.End)},
          {"passes", kept.Run.Passes},
          {"E_relative_change", kept.Conservation.ERelativeChange}};
}
