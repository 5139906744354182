// The values of a sweep and its runs.
#include "sweep.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "errors.h"
#include "extended.h"
#include "fp_control.h"
#include "lanes.h"
#include "parallel.h"
#include "path_pixels.h"
#include "progress.h"
#include "reports.h"
#include "run.h"
#include "str_to_float.h"

namespace {

/// Significant digits a sweep's value is tidied to.
constexpr int TidyDigits = 15;
/// How far, in steps, tidying may move a value.
constexpr double TidyShare = 1e-6;

/// The double nearest `value` rounded to 15 significant digits, so that 0 to
/// 0.1 in 11 values gives 0.03 rather than 0.030000000000000002 (0.1 is not
/// exactly a double); kept only when it moves the value by a negligible part
/// of a step.
double Tidy(double value, double step) {
  char text[40];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, TidyDigits);
  double tidy = value;
  std::from_chars(text, written.ptr, tidy);
  return std::fabs(tidy - value) <= TidyShare * std::fabs(step) ? tidy : value;
}

/// Rows as CSV under a header, or as the elements of one JSON array, each
/// written out at once.
class TRows {
 public:
  TRows(std::ostream& out, bool json, const char* name) : out_(out), json_(json), name_(name) {
    out_ << (json_ ? "[" : SweepCsvHeader(name_));
  }
  void Row(double value, const TTraceResult& result) {
    if (json_) out_ << (first_ ? "\n" : ",\n") << SweepJsonRow(name_, value, result);
    else out_ << SweepCsvRow(value, result);
    first_ = false;
    FlushOutput(out_);
  }
  void End() {
    if (json_) out_ << "\n]\n";
    FlushOutput(out_);
  }

 private:
  std::ostream& out_;
  bool json_;
  const char* name_;
  bool first_ = true;
};

/// Runs a thread of a sweep advances at once: three, with or without the
/// picture (bench/trajectory_bench.cpp's Lanes benchmarks: on one core three
/// lanes take 0.4 to 0.55 of one run's time a pass each without the plot;
/// with it three and four are alike, the plot's rounding then filling the
/// unit).
constexpr int SweepLanes = 3;

/// Results a sweep holds that are done but not yet written, per run in
/// flight: enough that a long run at the front lets the others go on for a
/// while, few enough that memory does not grow with STEPS.
constexpr std::int64_t HeldPerRunInFlight = 8;

/// The sweep's values handed to the lanes of its threads as they are taken,
/// and the results kept until the rows before them are written: at most
/// `capacity` results beyond the oldest row not written yet.
class TSweepFeed : public TLaneFeed {
 public:
  TSweepFeed(const TOptions& options, const TSweepInputs& sweep, std::int64_t capacity)
      : options_(options), sweep_(sweep), held_(std::size_t(capacity)) {}

  bool Take(TLaneJob& job) override {
    const std::lock_guard lock(mutex_);
    if (!Room()) return false;
    job.Input = sweep_.Input;
    job.Input.*options_.Swept->Value = SweepValue(sweep_.Range, next_);
    job.MaxPasses = options_.MaxPasses;
    job.Id = next_++;
    job.Cancel = &stop_;
    if (Over()) room_.notify_all();  // the threads waiting for room can end
    return true;
  }

  void Give(const TLaneJob& job, const TLaneResult& result) override {
    bool awaited;
    {
      const std::lock_guard lock(mutex_);
      THeld& held = Slot(job.Id);
      held.Result = result;
      held.Done = true;
      ++finished_;
      awaited = job.Id == taken_;
    }
    if (awaited) done_.notify_one();
  }

  /// On a pool thread whose lanes found nothing to take: waits until half
  /// the results held are written (so a thread wakes for many values, not
  /// for each) or none is left to start; whether there is one.
  bool WaitForWork() {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return Over() || HalfEmpty(); });
    return Room();
  }

  /// On the caller: the result for value `i`, the oldest not taken, once it
  /// is done; `tick(finished)` meanwhile a few times a second.
  template <class Tick>
  TLaneResult Result(std::int64_t i, Tick tick) {
    std::unique_lock lock(mutex_);
    while (!done_.wait_for(lock, std::chrono::milliseconds(100), [&] { return Slot(i).Done; })) {
      const std::int64_t finished = finished_;
      lock.unlock();
      tick(finished);
      lock.lock();
    }
    THeld& held = Slot(i);
    held.Done = false;
    TLaneResult result = std::move(held.Result);
    ++taken_;
    const bool wake = HalfEmpty() && !HalfEmptyBefore();
    lock.unlock();
    if (wake) room_.notify_all();
    return result;
  }

  std::int64_t Finished() {
    const std::lock_guard lock(mutex_);
    return finished_;
  }

  /// Ends the sweep early: no more values start, the runs going are dropped.
  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    room_.notify_all();
  }

 private:
  struct THeld {
    TLaneResult Result;
    bool Done = false;
  };
  THeld& Slot(std::int64_t i) { return held_[std::size_t(i % std::int64_t(held_.size()))]; }
  bool Over() const { return stop_ || next_ == sweep_.Range.Steps; }
  bool Room() const { return !Over() && next_ - taken_ < std::int64_t(held_.size()); }
  bool HalfEmpty() const { return 2 * (next_ - taken_) <= std::int64_t(held_.size()); }
  /// Whether it was so before the latest result was taken.
  bool HalfEmptyBefore() const { return 2 * (next_ - taken_ + 1) <= std::int64_t(held_.size()); }

  const TOptions& options_;
  const TSweepInputs& sweep_;
  std::mutex mutex_;
  std::condition_variable done_, room_;
  std::vector<THeld> held_;
  std::int64_t next_ = 0, taken_ = 0, finished_ = 0;
  std::atomic<bool> stop_{false};
};

/// The row of a run as the reports take it.
TTraceResult Traced(const TLaneResult& lane) {
  TTraceResult result;
  result.Run = lane.Run;
  if (!lane.Error.empty()) result.Error = DisplayText(lane.Error);
  return result;
}

/// The runs on `options.Jobs` threads of the pool, a row each written in the
/// order of the values as soon as it and all before it are done; whether any
/// of the runs failed. With a picture each thread marks its paths' pixels and
/// draws them on `area` as it finishes.
bool Runs(const TOptions& options, const TSweepInputs& sweep, TCanvas* area, std::ostream& out,
          TProgress& progress) {
  const int threads = static_cast<int>(std::min<std::int64_t>(options.Jobs, sweep.Range.Steps));
  const int lanes = SweepLanes;
  TSweepFeed feed(options, sweep, HeldPerRunInFlight * threads * lanes);
  std::mutex drawing;
  auto work = [&](int) {
    std::optional<TPathPixels> path;
    if (area) path.emplace();
    while (feed.WaitForWork()) RunLanes(feed, lanes, path ? TPlotPoint::From(*path) : TPlotPoint{});
    if (path) {
      const std::lock_guard lock(drawing);
      path->DrawOn(*area);
    }
  };
  TRows rows(out, options.Json, options.Swept->Name);
  bool failed = false;
  auto tick = [&](std::int64_t done) { progress.Count("sweep: values", done, sweep.Range.Steps); };
  auto write = [&] {
    for (std::int64_t i = 0; i < sweep.Range.Steps; ++i) {
      const TTraceResult result = Traced(feed.Result(i, tick));
      progress.Clear();  // the row goes where the line was
      rows.Row(SweepValue(sweep.Range, i), result);
      failed = failed || !result.Error.empty();
      tick(feed.Finished());
    }
  };
  TPool::Process().Run(threads, work, write, [&] { feed.Stop(); });
  progress.Clear();
  rows.End();
  return failed;
}

}  // namespace

double SweepValue(const TSweepRange& range, std::int64_t i) {
  const TModelPrecision precision;  // the values, too, are the same whatever the caller's unit
  if (i == 0) return range.From;
  if (i == range.Steps - 1) return range.To;
  const Extended step = (Extended(range.To) - range.From) / Extended(range.Steps - 1);
  return Tidy(Store(range.From + step * Extended(i)), Store(step));
}

TSweepInputs ConvertSweepInputs(const TOptions& options) {
  TInputTexts texts = options.Texts;
  texts.*options.Swept->Text = options.Range.From;
  TSweepInputs sweep;
  sweep.Input = ConvertInputs(texts, options.Separator);
  sweep.Range = {sweep.Input.*options.Swept->Value, StrToFloat(options.Range.To, options.Separator),
                 options.Range.Steps};
  // One value cannot run from FROM to a different TO; taking FROM would drop TO unseen.
  if (sweep.Range.Steps == 1 && sweep.Range.From != sweep.Range.To) {
    throw EUsageError("a sweep of one value (STEPS 1) needs FROM equal to TO, got '" + options.Range.From + ":" +
                      options.Range.To + ":1'");
  }
  return sweep;
}

int SweepCommand(const TOptions& options, std::ostream& out, std::ostream& err) {
  const TSweepInputs sweep = ConvertSweepInputs(options);
  std::optional<TOutputFile> png;
  if (options.Png) png.emplace(*options.Png, "PNG");
  // The drawing area only when there is a picture to make.
  std::optional<TCanvas> area;
  if (png) {
    area.emplace(NewDrawingArea());
    DrawElectrodes(*area, Ratio());
  }
  bool failed = false;
  try {
    TProgress progress(err, !options.Quiet && StderrIsTerminal());
    failed = Runs(options, sweep, area ? &*area : nullptr, out, progress);
  } catch (const Exception&) {
    // The paths drawn before the output failed are kept.
    if (png) SavePng(*area, *png);
    throw;
  }
  if (png) SavePng(*area, *png);
  return failed ? 1 : 0;
}
