// The single run's loop (trajectory.cpp) with a recorder in place of the
// plot: the recorder sees the state before the pass, the plot's position
// and the velocity beside it.
#include "recorded_run.h"

#include "boris.h"
#include "errors.h"
#include "fp_control.h"
#include "fp_errors.h"
#include "lanes.h"
#include "pass.h"

namespace {

/// Room made ahead for a path, in points: all the pass bound may need up to
/// 32 MB a column. Growing a column instead copies it and touches its pages
/// twice; the room not used is address space only, given back at the end.
constexpr std::int64_t ReservedPoints = 1 << 22;

std::vector<TColumn*> Columns(TRecordedPath& path) { return {&path.T, &path.X, &path.Y, &path.Vx, &path.Vy}; }

void Reserve(TRecordedPath& path, std::int64_t points) {
  for (TColumn* column : Columns(path)) column->reserve(std::size_t(points));
}

/// A short run's columns copied into their size, so a result kept does not
/// hold the room made for a long one.
void Fit(TRecordedPath& path) {
  for (TColumn* column : Columns(path)) {
    if (column->capacity() > 2 * column->size()) column->shrink_to_fit();
  }
}

void Record(TRecordedPath& path, std::int64_t passes, const TElectronState& s, double step = Dt) {
  path.T.push_back(double(passes) * step);
  path.X.push_back(s.X);
  path.Y.push_back(s.Y);
  path.Vx.push_back(s.Vx);
  path.Vy.push_back(s.Vy);
}

/// The run ended by `error` after `passes` passes; what it recorded stays.
void Fail(TRecordedRun& out, std::int64_t passes, const EMathError& error) {
  out.Run = {};
  out.Run.Passes = passes;
  out.Error = error.Message();
  if (dynamic_cast<const EOverflow*>(&error)) out.ErrorType = "EOverflow";
  else if (dynamic_cast<const EZeroDivide*>(&error)) out.ErrorType = "EZeroDivide";
  else if (dynamic_cast<const EInvalidOp*>(&error)) out.ErrorType = "EInvalidOp";
  else out.ErrorType = "EMathError";
}

/// The Boris rotation's run, its states as the tool's CSV has them.
TRecordedRun RecordBorisRun(const TSimInput& input, double step, std::int64_t maxPasses, std::int64_t every,
                            const std::atomic<bool>& cancel) {
  TRecordedRun out;
  Reserve(out.Path, std::min(ReservedPoints, maxPasses / every + 1));
  std::int64_t passes = 0, untilRecord = 0;
  auto visit = [&](const TElectronState& s) {
    if (untilRecord-- == 0) {
      Record(out.Path, passes, s, step);
      untilRecord = every - 1;
    }
    ++passes;
  };
  try {
    out.Run = RunBoris(input, step, TStateCallback::From(visit), maxPasses, &cancel);
  } catch (const EMathError& error) {
    Fail(out, passes, error);
  }
  out.Cancelled = cancel.load();
  Fit(out.Path);
  return out;
}

/// The exact method's run: the single run's loop, recording as it goes.
TRecordedRun RecordExactRun(const TSimInput& input, std::int64_t maxPasses, std::int64_t every,
                            const std::atomic<bool>& cancel) {
  const TModelPrecision precision;
  TRecordedRun out;
  Reserve(out.Path, std::min(ReservedPoints, maxPasses / every + 1));
  model_pass::TRunStart start;
  try {
    start = model_pass::StartRun(input);
  } catch (const EMathError& error) {
    Fail(out, 0, error);
    return out;
  }
  TElectronState s = start.State;
  std::int64_t passes = 0, untilRecord = 0;  // counted down: a division a pass would cost as much as the pass
  bool returned = false;
  for (;;) {
    if (passes >= maxPasses) {
      if (passes > 0) model_pass::MeasureAndReturned(s, start.Ratio);  // R of the last pass
      out.Run = {s, passes, TRunEnd::Limit};
      Fit(out.Path);
      return out;
    }
    if (untilRecord-- == 0) {
      Record(out.Path, passes, s);  // the position this pass starts from
      untilRecord = every - 1;
    }
    model_pass::Step(s, start.Field);
    ++passes;
    if (model_pass::Ends(s, start.Ratio, returned)) break;
    if (passes % PassesPerCheck == 0 && cancel.load(std::memory_order_relaxed)) {
      out.Cancelled = true;
      return out;
    }
  }
  out.Run = {s, passes, returned ? TRunEnd::Cathode : TRunEnd::Anode};
  Fit(out.Path);
  try {
    RaiseFloatingPointErrors();
  } catch (const EMathError& error) {
    Fail(out, passes, error);
  }
  return out;
}

}  // namespace

TRecordedRun RecordRun(const TSimInput& input, const TMethodChoice& method, std::int64_t maxPasses, std::int64_t every,
                       const std::atomic<bool>& cancel) {
  if (method.Method == TMethod::Boris) return RecordBorisRun(input, method.Step, maxPasses, every, cancel);
  return RecordExactRun(input, maxPasses, every, cancel);
}
