// The sweep's rows, one run each.
#include "sweep_report.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "json_text.h"
#include "number_text.h"
#include "report_json.h"
#include "report_texts.h"

namespace {

/// Room a row's fields need beside its error's text: five numbers, two
/// counts of passes, two outcomes and the commas.
constexpr std::size_t SweepCsvRowRoom = 5 * MaxNumberLength + 2 * 20 + 2 * 8 + 16;

char* Put(char* out, std::string_view text) { return std::copy(text.begin(), text.end(), out); }

char* PutCount(char* out, std::int64_t count) { return std::to_chars(out, out + 20, count).ptr; }

/// A row's "drifted,energy_keeping_outcome,energy_keeping_passes": true or
/// false, and the energy-keeping run's outcome and passes when it was run.
char* PutTrustFields(char* out, const TTrust& trust) {
  out = Put(out, trust.Drifted ? "true," : "false,");
  if (!trust.EnergyKeeping) return Put(out, ",");
  const TEnergyKeepingRun& kept = *trust.EnergyKeeping;
  if (!kept.Error.empty()) return Put(out, "error,");
  out = Put(Put(out, OutcomeName(kept.Run.End)), ",");
  return PutCount(out, kept.Run.Passes);
}

}  // namespace

std::string SweepCsvHeader(const char* name) {
  return std::string(name) +
         ",outcome,passes,R,flight_time,error,E_relative_change,L_change,drifted,energy_keeping_outcome,"
         "energy_keeping_passes\n";
}

std::string SweepCsvRow(double value, const TTraceResult& result) {
  std::string row;
  AppendSweepCsvRow(row, value, result);
  return row;
}

void AppendSweepCsvRow(std::string& text, double value, const TTraceResult& result) {
  const bool failed = !result.Error.empty();
  // Where the run failed there is no final state to measure.
  auto measured = [failed](char* out, double number) { return failed ? out : WriteNumber(out, number); };
  const std::string error = CsvField(result.Error);
  // Written in place, with no string a field: the million-value sweep's
  // threads spend most of their time on their rows.
  const std::size_t start = text.size();
  text.resize(start + SweepCsvRowRoom + error.size());
  char* out = text.data() + start;
  out = Put(WriteNumber(out, value), ",");
  out = Put(Put(out, failed ? "error" : OutcomeName(result.Run.End)), ",");
  out = Put(PutCount(out, result.Run.Passes), ",");
  out = Put(measured(out, DistanceFromAxis(result.Run.State)), ",");
  out = Put(WriteNumber(out, FlightTime(result)), ",");
  out = Put(Put(out, error), ",");
  out = Put(measured(out, result.Conservation.ERelativeChange), ",");
  out = Put(measured(out, result.Conservation.LChange), ",");
  out = failed ? Put(out, ",,") : PutTrustFields(out, result.Trust);
  out = Put(out, "\n");
  text.resize(std::size_t(out - text.data()));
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
