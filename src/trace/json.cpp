// JSON through Qt's QJsonDocument, compact, one document per line. Qt writes
// doubles in their shortest round-trip form; keys come out in sorted order.
#include "json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "report.h"

namespace {

std::string Text(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

QJsonValue Number(std::optional<double> value) { return value ? QJsonValue(*value) : QJsonValue(); }

QJsonObject Inputs(const TSimInput& input, bool withB) {
  QJsonObject object{{"U", input.U}, {"Vo", input.Vo}, {"Angle", input.Angle}};
  if (withB) object.insert("B", input.B);
  return object;
}

QJsonObject Final(const TElectronState& s) {
  return {{"X", s.X}, {"Y", s.Y}, {"Vx", s.Vx}, {"Vy", s.Vy}, {"Ax", s.Ax}, {"Ay", s.Ay}, {"R", s.R}};
}

QJsonValue Pixel(const std::optional<TPixelPos>& pixel) {
  return pixel ? QJsonValue(QJsonArray{pixel->Column, pixel->Row}) : QJsonValue();
}

}  // namespace

std::string TraceJson(const TSimInput& input, const TTraceResult& result) {
  return Text({{"input", Inputs(input, true)},
               {"passes", qint64(result.Run.Passes)},
               {"outcome", OutcomeName(result.Run.End)},
               {"final", Final(result.Run.State)},
               {"last_pixel", Pixel(result.LastPixel)},
               {"distinct_pixels", qint64(result.DistinctPixels)}});
}

std::string CutoffJson(const TSimInput& input, const TCutoff& cutoff, std::optional<double> formula) {
  const bool found = cutoff.Kind == TCutoffKind::Found;
  const std::optional<double> difference = RelativeDifference(cutoff, formula);
  return Text({{"input", Inputs(input, false)},
               {"result", CutoffKindName(cutoff.Kind)},
               {"cutoff", Number(found ? std::optional(cutoff.Stops) : std::nullopt)},
               {"reaches_anode_at", Number(cutoff.Kind != TCutoffKind::NeverReachesAnode
                                               ? std::optional(cutoff.Reaches)
                                               : std::nullopt)},
               {"runs", cutoff.Runs},
               {"relative_width", CutoffRelativeWidth},
               {"formula", Number(formula)},
               {"relative_difference", Number(difference)}});
}

std::string SweepRowJson(const char* name, double value, const TTraceResult& result) {
  QJsonObject row{{QString::fromLatin1(name), value}, {"passes", qint64(result.Run.Passes)},
                  {"flight_time", FlightTime(result)}};
  if (result.Error.empty()) {
    row.insert("outcome", OutcomeName(result.Run.End));
    row.insert("R", result.Run.State.R);
  } else {
    row.insert("outcome", "error");
    row.insert("R", QJsonValue());
    row.insert("error", QString::fromStdString(result.Error));
  }
  return Text(row);
}
