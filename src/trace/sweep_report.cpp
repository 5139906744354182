// The sweep's rows, one run each.
#include "sweep_report.h"

#include <nlohmann/json.hpp>

#include "json_text.h"
#include "number_text.h"
#include "report_json.h"
#include "report_texts.h"

namespace {

/// A row's "drifted,energy_keeping_outcome,energy_keeping_passes": true or
/// false, and the energy-keeping run's outcome and passes when it was run.
std::string TrustFields(const TTrust& trust) {
  std::string fields = trust.Drifted ? "true," : "false,";
  if (!trust.EnergyKeeping) return fields + ",";
  const TEnergyKeepingRun& kept = *trust.EnergyKeeping;
  if (!kept.Error.empty()) return fields + "error,";
  return fields + OutcomeName(kept.Run.End) + "," + std::to_string(kept.Run.Passes);
}

}  // namespace

std::string SweepCsvHeader(const char* name) {
  return std::string(name) +
         ",outcome,passes,R,flight_time,error,E_relative_change,L_change,drifted,energy_keeping_outcome,"
         "energy_keeping_passes\n";
}

std::string SweepCsvRow(double value, const TTraceResult& result) {
  const bool failed = !result.Error.empty();
  // Where the run failed there is no final state to measure.
  auto measured = [failed](double number) { return failed ? std::string() : NumberText(number); };
  return NumberText(value) + "," + (failed ? "error" : OutcomeName(result.Run.End)) + "," +
         std::to_string(result.Run.Passes) + "," + measured(DistanceFromAxis(result.Run.State)) + "," +
         NumberText(FlightTime(result)) + "," + CsvField(result.Error) + "," +
         measured(result.Conservation.ERelativeChange) + "," + measured(result.Conservation.LChange) + "," +
         (failed ? std::string(",,") : TrustFields(result.Trust)) + "\n";
}

std::string SweepJsonRow(const char* name, double value, const TTraceResult& result) {
  using nlohmann::json;
  const bool failed = !result.Error.empty();
  json row{{name, value},
           {"passes", result.Run.Passes},
           {"flight_time", FlightTime(result)},
           {"outcome", failed ? "error" : OutcomeName(result.Run.End)},
           {"R", failed ? json(nullptr) : json(DistanceFromAxis(result.Run.State))},
           {"E_relative_change", failed ? json(nullptr) : json(result.Conservation.ERelativeChange)},
           {"L_change", failed ? json(nullptr) : json(result.Conservation.LChange)},
           {"drifted", failed ? json(nullptr) : json(result.Trust.Drifted)},
           {"energy_keeping", EnergyKeepingJson(result.Trust)}};
  if (failed) row["error"] = result.Error;
  return JsonText(row);
}
