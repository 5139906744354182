// JSON through Qt's QJsonDocument, compact, one document per line. Qt writes
// doubles in their shortest round-trip form, except that it writes a negative
// zero as 0; such a zero goes in as a marker and comes out as -0.0. Keys come
// out in sorted order.
#include "json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "report.h"

namespace {

// The marker has no character that JSON escapes, so Text finds it in the output exactly as spelled
// here. No other string value put in these objects may equal it, or Text would turn that into a
// number too.
constexpr char NegativeZeroMarker[] = "electron-trace:-0";

std::string Text(const QJsonObject& object) {
  std::string text = QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
  // The quotes are part of the match, so a bare number is left: {"Vy":"electron-trace:-0"} becomes
  // {"Vy":-0.0}.
  const std::string marker = std::string("\"") + NegativeZeroMarker + "\"";
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
    text.replace(at, marker.size(), "-0.0");
  }
  return text;
}

QJsonValue Number(double value) {
  // Both zeros compare equal to 0, and the sign bit tells them apart; the sign bit alone would
  // also catch -3.5.
  if (value == 0 && std::signbit(value)) return QString::fromLatin1(NegativeZeroMarker);
  // An infinity or a NaN passes through here, and Qt writes it as null.
  return value;
}

// A default QJsonValue is null, so a missing number keeps its key in the output.
QJsonValue Number(std::optional<double> value) { return value ? Number(*value) : QJsonValue(); }

QJsonObject Inputs(const TSimInput& input, bool withB) {
  QJsonObject object{{"U", Number(input.U)}, {"Vo", Number(input.Vo)}, {"Angle", Number(input.Angle)}};
  if (withB) object.insert("B", Number(input.B));
  return object;
}

QJsonObject Final(const TElectronState& s) {
  return {{"X", Number(s.X)},   {"Y", Number(s.Y)},   {"Vx", Number(s.Vx)}, {"Vy", Number(s.Vy)},
          {"Ax", Number(s.Ax)}, {"Ay", Number(s.Ay)}, {"R", Number(s.R)}};
}

QJsonValue Pixel(const std::optional<TPixelPos>& pixel) {
  return pixel ? QJsonValue(QJsonArray{pixel->Column, pixel->Row}) : QJsonValue();
}

}  // namespace

std::string TraceJson(const TSimInput& input, const TTraceResult& result) {
  // The qint64 casts pick one QJsonValue constructor; a plain long would be ambiguous between its
  // number types.
  return Text({{"input", Inputs(input, true)},
               {"passes", qint64(result.Run.Passes)},
               {"outcome", OutcomeName(result.Run.End)},
               {"final", Final(result.Run.State)},
               {"last_pixel", Pixel(result.LastPixel)},
               {"distinct_pixels", qint64(result.DistinctPixels)}});
}

namespace {

/// The bracket so far, the failing B and its error.
void AddRunFailure(QJsonObject& object, const TCutoff& cutoff) {
  object.insert("failing_B", Number(cutoff.FailsAt));
  object.insert("error", QString::fromStdString(cutoff.Error));
  // Stops counts only when HasStops is set; otherwise the key is written with null.
  const std::optional<double> stops = cutoff.HasStops ? std::optional(cutoff.Stops) : std::nullopt;
  object.insert("does_not_reach_anode_at", Number(stops));
}

}  // namespace

std::string CutoffJson(const TSimInput& input, const TCutoff& cutoff, std::optional<double> formula) {
  const bool found = cutoff.Kind == TCutoffKind::Found;
  // Reaches is written for a search that a later run stopped as well, but not when the run at B =
  // 0 failed or the anode was never reached.
  const bool reached = cutoff.Kind != TCutoffKind::NeverReachesAnode && !FailedAtZeroField(cutoff);
  const std::optional<double> difference = RelativeDifference(cutoff, formula);
  // A failed run at B = 0 has no outcome to name, so "error" takes its place.
  const char* zeroField = FailedAtZeroField(cutoff) ? "error" : OutcomeName(cutoff.ZeroField);
  QJsonObject object{{"input", Inputs(input, false)},
                     {"result", CutoffKindName(cutoff.Kind)},
                     {"cutoff", Number(found ? std::optional(cutoff.Stops) : std::nullopt)},
                     {"reaches_anode_at", Number(reached ? std::optional(cutoff.Reaches) : std::nullopt)},
                     {"runs", cutoff.Runs},
                     {"outcome_at_zero_field", zeroField},
                     {"relative_width", CutoffRelativeWidth},
                     {"formula", Number(formula)},
                     {"relative_difference", Number(difference)}};
  if (cutoff.Kind == TCutoffKind::RunFails) AddRunFailure(object, cutoff);
  return Text(object);
}

// The swept quantity's name becomes a key and is sorted with the others: a sweep of U gives R, U,
// flight_time, outcome, passes.
std::string SweepRowJson(const char* name, double value, const TTraceResult& result) {
  QJsonObject row{{QString::fromLatin1(name), Number(value)}, {"passes", qint64(result.Run.Passes)},
                  {"flight_time", Number(FlightTime(result))}};
  if (result.Error.empty()) {
    row.insert("outcome", OutcomeName(result.Run.End));
    row.insert("R", Number(result.Run.State.R));
  } else {
    row.insert("outcome", "error");
    // R stays as null, so a failed row has every key of a good one, plus "error".
    row.insert("R", QJsonValue());
    row.insert("error", QString::fromStdString(result.Error));
  }
  return Text(row);
}
