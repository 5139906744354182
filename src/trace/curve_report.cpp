// The cutoff curve's rows, one search each.
#include "curve_report.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "cutoff_report.h"
#include "json_text.h"
#include "number_text.h"
#include "report_json.h"
#include "report_texts.h"

namespace {

/// The curve's numbers of one value, each empty where there is none.
struct TCurveNumbers {
  std::optional<double> ReachingB, StoppingB, Formula, Difference, EChange, LChange;
  std::optional<double> LowerEdge;      ///< the window's lowest B that passes the anode
  std::optional<double> EnergyKeeping;  ///< the Boris rotation's cutoff beside a drifted search
};

// Both row formats take their numbers from here, so a CSV row and a JSON row of the same point
// agree on which are empty.
TCurveNumbers CurveNumbers(const TCurvePoint& point) {
  const TCutoff& c = point.Result.Search;
  // A search ended by a failing run may already have a B that stops the electron. It is kept, so a
  // row whose outcome is an error can still show a cutoff.
  const bool stopped = c.Kind == TCutoffKind::Found || (c.Kind == TCutoffKind::RunFails && c.HasStoppingB);
  TCurveNumbers numbers;
  numbers.ReachingB = point.Result.ReachesAt;
  if (stopped) numbers.StoppingB = c.StoppingB;
  numbers.Formula = point.Result.Formula;
  numbers.Difference = point.Result.Difference;
  if (point.Grazing) {
    numbers.EChange = point.Grazing->ERelativeChange;
    numbers.LChange = point.Grazing->LChange;
  }
  if (c.Window) numbers.LowerEdge = c.WindowFrom;
  const std::optional<TCutoff>& kept = point.Result.EnergyKeeping;
  // A second search that ended in another way has no cutoff to show, so the number stays empty.
  if (kept && kept->Kind == TCutoffKind::Found) numbers.EnergyKeeping = kept->StoppingB;
  return numbers;
}

std::string CsvNumber(const std::optional<double>& value) { return value ? NumberText(*value) : std::string(); }

}  // namespace

// The twelve columns stand in the order in which CurveCsvRow joins its fields; a new column has to
// go in at the same place in both.
std::string CurveCsvHeader(const char* name) {
  return std::string(name) +
         ",reaches_anode_at,cutoff,formula,relative_difference,outcome,error,E_relative_change,L_change,lower_edge,"
         "drifted,energy_keeping_cutoff\n";
}

// A missing number leaves nothing between its commas, so the later columns keep their places. The
// drifted field is empty when the result has no grazing run, which keeps a point that was not
// judged apart from one that did not drift.
std::string CurveCsvRow(const TCurvePoint& point) {
  const TCurveNumbers n = CurveNumbers(point);
  return NumberText(point.Value) + "," + CsvNumber(n.ReachingB) + "," + CsvNumber(n.StoppingB) + "," +
         CsvNumber(n.Formula) + "," + CsvNumber(n.Difference) + "," + CurveOutcomeName(point.Result.Search.Kind) + "," +
         CsvField(point.Result.Search.Error) + "," + CsvNumber(n.EChange) + "," + CsvNumber(n.LChange) + "," +
         CsvNumber(n.LowerEdge) + "," + (point.Result.Grazing ? (point.Drifted ? "true" : "false") : "") + "," +
         CsvNumber(n.EnergyKeeping) + "\n";
}

std::string CurveJsonRow(const char* name, const TCurvePoint& point) {
  const TCurveNumbers n = CurveNumbers(point);
  using nlohmann::json;
  // nlohmann::json holds an object's keys sorted by name, so the order written here is not the
  // order it keeps.
  json row{{name, point.Value},
           {"reaches_anode_at", JsonNumberOrNull(n.ReachingB)},
           {"cutoff", JsonNumberOrNull(n.StoppingB)},
           {"formula", JsonNumberOrNull(n.Formula)},
           {"relative_difference", JsonNumberOrNull(n.Difference)},
           {"outcome", CurveOutcomeName(point.Result.Search.Kind)},
           {"E_relative_change", JsonNumberOrNull(n.EChange)},
           {"L_change", JsonNumberOrNull(n.LChange)},
           {"lower_edge", JsonNumberOrNull(n.LowerEdge)},
           {"drifted", point.Result.Grazing ? json(point.Drifted) : json(nullptr)},
           {"energy_keeping_cutoff", JsonNumberOrNull(n.EnergyKeeping)}};
  // Just a failed row has these two keys, so a reader must check for them or look at the outcome
  // first. The keys above are in each row, null where there is no number.
  if (point.Result.Search.Kind == TCutoffKind::RunFails) {
    row["error"] = point.Result.Search.Error;
    row["failing_B"] = point.Result.Search.FailsAt;
  }
  return JsonText(row);
}
