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
#include <utility>
#include <vector>

#include "captions.h"
#include "errors.h"
#include "extended.h"
#include "fp_control.h"
#include "lanes.h"
#include "output_file.h"
#include "parallel.h"
#include "path_pixels.h"
#include "progress.h"
#include "reports.h"
#include "rows.h"
#include "str_to_float.h"
#include "svg_caption.h"
#include "svg_picture.h"
#include "sweep_chunks.h"
#include "trace_command.h"
#include "viridis.h"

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

/// Rows the writer, once the row it needs is there, waits for before it
/// writes, so that it wakes once for a batch of short runs rather than for
/// each; and how long it waits for them at most, so that the rows of long
/// runs still come out as each is known.
constexpr std::int64_t RowsPerWake = 1024;
constexpr std::chrono::microseconds BatchWait{500};

/// The bytes of finished paths an SVG sweep holds at most while the rows
/// before them are not written, whatever --jobs is: a nearly tangential
/// run's path takes 13 MB, a short run's a few hundred bytes. No value
/// starts while they are over it; a path counts about this much a point.
constexpr std::int64_t HeldSvgBytes = 64 << 20, SvgBytesPerPoint = 24;

/// The row of the run of `input` as the reports take it, its drift judged.
TTraceResult Traced(const TSimInput& input, const TLaneResult& lane, const TOptions& options) {
  TTraceResult result;
  result.Run = lane.Run;
  result.Method = options.Method;
  if (!lane.Error.empty()) result.Error = DisplayText(lane.Error);
  else result.Conservation = Conservation(input, lane.Start ? *lane.Start : StartState(input), lane.Run.State);
  if (lane.Error.empty() && lane.Run.Passes > 0) {
    result.Trust = JudgeRun(input, options.Method.Method, result.Conservation, options.MaxPasses);
  }
  return result;
}

/// A finished run's row as the sweep prints it, made on the thread that ran it.
struct TRow {
  std::string Text;  ///< a CSV line or a JSON element
  bool Failed = false;
  TRunEnd End = TRunEnd::Limit;  ///< how the run ended, for the SVG's caption
};

TRow SweepRow(const TOptions& options, const TSimInput& input, const TLaneResult& lane) {
  const double value = input.*options.Swept->Value;
  const TTraceResult result = Traced(input, lane, options);
  return {options.Json ? SweepJsonRow(options.Swept->Name, value, result) : SweepCsvRow(value, result),
          !result.Error.empty(), result.Run.End};
}

/// Appends the row of the run of `input` to `text`, on the thread that ran
/// it; whether the run failed.
bool AppendSweepRow(std::string& text, const TOptions& options, const TSimInput& input, const TLaneResult& lane) {
  const double value = input.*options.Swept->Value;
  const TTraceResult result = Traced(input, lane, options);
  if (options.Json) text += SweepJsonRow(options.Swept->Name, value, result);
  else AppendSweepCsvRow(text, value, result);
  return !result.Error.empty();
}

/// The sweep's values handed to the lanes of its threads as they are taken,
/// and their rows, made as each run ends, kept until the rows before them
/// are written: at most `capacity` beyond the oldest row not written yet.
/// Taking a value and giving a row touch only atomics (short runs would
/// otherwise queue on a lock); the mutex is there for sleeping and waking:
/// whoever changes what a sleeper waits for takes it before waking it, so no
/// wake-up is lost.
class TSweepFeed : public TLaneFeed {
 public:
  TSweepFeed(const TOptions& options, const TSweepInputs& sweep, int threads, std::int64_t capacity)
      : options_(options), sweep_(sweep), threads_(threads), held_(std::size_t(capacity)) {}

  bool Take(TLaneJob& job, int running) override {
    std::int64_t i = next_.load();
    do {
      if (stop_ || i == Steps() || i - written_.load() >= Capacity() || PathsOverBudget()) return false;
      if (running > 0 && running >= FairShare()) return false;
    } while (!next_.compare_exchange_weak(i, i + 1));
    job.Input = sweep_.Input;
    job.Input.*options_.Swept->Value = SweepValue(sweep_.Range, i);
    job.MaxPasses = options_.MaxPasses;
    job.Index = i;
    job.Method = options_.Method;
    if (i + 1 == Steps()) Wake(room_);  // the threads waiting for room can end
    return true;
  }

  /// The path of a run not yet given, before its result.
  void GivePath(const TLaneJob& job, TSvgPath path) {
    heldPathBytes_ += PathBytes(path);
    Slot(job.Index).Path = std::move(path);
  }

  void Give(const TLaneJob& job, const TLaneResult& result) override {
    THeld& held = Slot(job.Index);
    const TRow row = SweepRow(options_, job.Input, result);
    // Copied into the slot's own text, whose buffer stays for the values
    // after: no thread frees what another allocated, a lock in the heap.
    held.Row.Text.assign(row.Text);
    held.Row.Failed = row.Failed;
    held.Row.End = row.End;
    held.Done = true;
    finished_.fetch_add(1, std::memory_order_relaxed);
    // The writer sleeps only when the row it needs, or the end of its batch, is not there.
    if (writerWaits_ && (job.Index == head_ || job.Index == batchEnd_)) Wake(done_);
  }

  /// On a pool thread whose lanes found nothing to take: waits until half
  /// the results held are written (so a thread wakes for many values, not
  /// for each) or none is left to start; whether there is one.
  bool WaitForWork() {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return Over() || (2 * (next_ - written_) <= Capacity() && !PathsOverHalfBudget()); });
    return !Over();
  }

  bool Ready(std::int64_t i) { return Slot(i).Done; }

  /// On the caller: waits until row `i`, the oldest not written, is done
  /// and then, for a short while, until the batch after it is;
  /// `tick(finished)` meanwhile a few times a second.
  template <class Tick>
  void Await(std::int64_t i, Tick tick) {
    std::unique_lock lock(mutex_);
    const std::int64_t end = std::min({i + RowsPerWake, i + Capacity(), Steps()}) - 1;
    head_ = i;
    batchEnd_ = end;
    writerWaits_ = true;
    while (!done_.wait_for(lock, std::chrono::milliseconds(100), [&] { return Slot(i).Done.load(); })) {
      lock.unlock();
      tick(Finished());
      lock.lock();
    }
    done_.wait_for(lock, BatchWait, [&] { return stop_ || Slot(end).Done.load(); });
    writerWaits_ = false;
  }

  /// On the caller: `write(row, path)` with the row of value `i`, the
  /// oldest not written, once Ready; its slot is free again after.
  template <class TWrite>
  void Take(std::int64_t i, TWrite write) {
    THeld& held = Slot(i);
    const TSvgPath path = std::exchange(held.Path, TSvgPath());
    write(std::as_const(held.Row), path);
    const bool overHalf = PathsOverHalfBudget();
    heldPathBytes_ -= PathBytes(path);
    held.Done = false;
    if (overHalf && !PathsOverHalfBudget()) Wake(room_);  // room again for paths
    const std::int64_t left = next_ - (written_ += 1);
    // Half the window free again: the threads waiting for room start.
    if (2 * left <= Capacity() && 2 * (left + 1) > Capacity()) Wake(room_);
  }

  std::int64_t Finished() const { return finished_.load(std::memory_order_relaxed); }

  /// Ends the sweep early: no more values start; the runs going end as they
  /// would, so the picture holds the whole path of every run started.
  void Stop() {
    stop_ = true;
    Wake(room_);
  }

 private:
  struct THeld {
    TRow Row;
    TSvgPath Path;  ///< the run's path, when the sweep draws an SVG
    std::atomic<bool> Done{false};
  };
  THeld& Slot(std::int64_t i) { return held_[std::size_t(i % Capacity())]; }
  static std::int64_t PathBytes(const TSvgPath& path) { return path.Count() * SvgBytesPerPoint; }
  bool PathsOverBudget() const { return heldPathBytes_ >= HeldSvgBytes; }
  bool PathsOverHalfBudget() const { return 2 * heldPathBytes_ >= HeldSvgBytes; }
  std::int64_t Capacity() const { return std::int64_t(held_.size()); }
  std::int64_t Steps() const { return sweep_.Range.Steps; }
  /// The runs a thread may have going while values are left: the runs not
  /// yet finished spread evenly, so that the last ones go to idle threads
  /// rather than into the lanes of a busy one, where each would run slower.
  std::int64_t FairShare() const { return (Steps() - Finished() + threads_ - 1) / threads_; }
  bool Over() const { return stop_ || next_ == Steps(); }
  void Wake(std::condition_variable& sleepers) {
    { const std::lock_guard lock(mutex_); }
    sleepers.notify_all();
  }

  const TOptions& options_;
  const TSweepInputs& sweep_;
  const std::int64_t threads_;
  std::mutex mutex_;
  std::condition_variable done_, room_;
  std::vector<THeld> held_;
  std::atomic<std::int64_t> next_{0}, written_{0}, finished_{0};
  std::atomic<std::int64_t> head_{0}, batchEnd_{0};  ///< the rows the sleeping writer waits for
  std::atomic<bool> stop_{false}, writerWaits_{false};
  std::atomic<std::int64_t> heldPathBytes_{0};  ///< of the paths done and not yet written
};

/// A thread's feed when the sweep draws an SVG: one lane, so the positions
/// plotted between two of its runs' ends are the later run's own, its path,
/// handed over with its result. Interleaved lanes would mix the paths.
class TSvgLaneFeed : public TLaneFeed {
 public:
  explicit TSvgLaneFeed(TSweepFeed& feed) : feed_(feed) {}
  bool Take(TLaneJob& job, int running) override { return feed_.Take(job, running); }
  void Give(const TLaneJob& job, const TLaneResult& result) override {
    feed_.GivePath(job, std::exchange(path_, TSvgPath()));
    feed_.Give(job, result);
  }
  void Add(double X, double Y) { path_.Add(X, Y); }

 private:
  TSweepFeed& feed_;
  TSvgPath path_;
};

/// The sweep's SVG picture, written into its file path by path in the
/// order of the values, each path in the colour of its value's place in the
/// range; the colour bar and the caption go on top at the end.
class TSweepSvg {
 public:
  TSweepSvg(TOutputFile& file, const TOptions& options, const TSweepInputs& sweep)
      : file_(file), swept_(*options.Swept), sweep_(sweep), lineWidth_(options.LineWidth) {
    Write(DrawingAreaSvgStart(Ratio(), ColourBarBandHeight + CaptionBandHeight));
  }
  void Path(std::int64_t i, const TSvgPath& path, const TRow& row) {
    // Evenly spaced values: the index is the value's place, FROM and TO exactly at the ends.
    const double place = sweep_.Range.Steps > 1 ? double(i) / double(sweep_.Range.Steps - 1) : 0.0;
    Write(SvgPolyline(path, Viridis(place), lineWidth_));
    tally_.Add(row.Failed, row.End);
  }
  void End() {
    const std::string label = std::string(swept_.Name) + " (" + swept_.Unit + ")";
    Write(
        SvgColourBar(DrawingAreaHeight, label, sweep_.Range.From, sweep_.Range.To) +
        SvgCaption(DrawingAreaHeight + ColourBarBandHeight, SweepCaption(sweep_.Input, swept_, sweep_.Range, tally_)) +
        SvgEnd());
  }

 private:
  void Write(const std::string& text) { file_.Write(text.data(), text.size()); }

  TOutputFile& file_;
  const TBox& swept_;
  const TSweepInputs& sweep_;
  double lineWidth_;
  TSweepTally tally_;
};

/// The runs on `options.Jobs` threads of the pool, a row each written in the
/// order of the values as soon as it and all before it are done; the rows'
/// status (TRows::Status). With a picture each thread marks its paths' pixels and
/// draws them on `area` as it finishes.
int RunRows(const TOptions& options, const TSweepInputs& sweep, TCanvas* area, TSweepSvg* svg, std::ostream& out,
            TProgress& progress, TPool& pool) {
  const int threads = static_cast<int>(std::min<std::int64_t>(options.Jobs, sweep.Range.Steps));
  // Fewer values than lanes: spread over the threads rather than packed into a few.
  const int lanes =
      static_cast<int>(std::clamp<std::int64_t>((sweep.Range.Steps + threads - 1) / threads, 1, SweepLanes));
  TSweepFeed feed(options, sweep, threads, std::max(LeastHeld, HeldPerRunInFlight * threads * lanes));
  std::mutex drawing;
  auto work = [&](int) {
    std::optional<TPathPixels> path;
    if (area) path.emplace();
    if (svg) {
      TSvgLaneFeed own(feed);
      auto plot = [&](double X, double Y) {
        if (path) (*path)(X, Y);
        own.Add(X, Y);
      };
      while (feed.WaitForWork()) RunLanes(own, 1, TPositionCallback::From(plot));
    } else {
      while (feed.WaitForWork()) RunLanes(feed, lanes, path ? TPositionCallback::From(*path) : TPositionCallback{});
    }
    if (path) {
      const std::lock_guard lock(drawing);
      path->DrawOn(*area);
    }
  };
  TRows rows(out, options.Json, SweepCsvHeader(options.Swept->Name));
  auto tick = [&](std::int64_t done) { progress.Count("sweep: values", done, sweep.Range.Steps); };
  // A row on the line's terminal goes where the line was.
  auto clearLine = [&] { progress.ClearForOutput(); };
  auto write = [&] {
    for (std::int64_t i = 0; i < sweep.Range.Steps; ++i) {
      if (!feed.Ready(i)) {
        rows.Flush(clearLine);
        tick(feed.Finished());
        feed.Await(i, tick);
      }
      feed.Take(i, [&](const TRow& row, const TSvgPath& path) {
        if (svg) svg->Path(i, path, row);
        rows.Row(row.Text, clearLine, row.Failed);
      });
    }
  };
  pool.Run(threads, work, write, [&] { feed.Stop(); });
  progress.Clear();
  rows.End();
  return rows.Status();
}

}  // namespace

double SweepValue(const TSweepRange& range, std::int64_t i) {
  const TModelPrecision precision;  // the values, too, are the same whatever the caller's unit
  if (i == 0) return range.From;
  if (i == range.Steps - 1) return range.To;
  const Extended step = (Extended(range.To) - range.From) / Extended(range.Steps - 1);
  return Tidy(Store(range.From + step * Extended(i)), Store(step));
}

TSweepInputs ConvertSweepInputs(const TOptions& options, const TBox* without) {
  TInputTexts texts = options.Texts;
  texts.*options.Swept->Text = options.Range.From;
  TSweepInputs sweep;
  sweep.Input = ConvertInputs(texts, options.Separator, without);
  sweep.Range = {sweep.Input.*options.Swept->Value, StrToFloat(options.Range.To, options.Separator),
                 options.Range.Steps};
  // One value cannot run from FROM to a different TO; taking FROM would drop TO unseen.
  if (sweep.Range.Steps == 1 && sweep.Range.From != sweep.Range.To) {
    throw EUsageError("a sweep of one value (STEPS 1) needs FROM equal to TO, got '" + options.Range.From + ":" +
                      options.Range.To + ":1'");
  }
  return sweep;
}

int SweepCommand(const TOptions& options, std::ostream& out, std::ostream& err, TPool& pool) {
  const TSweepInputs sweep = ConvertSweepInputs(options);
  std::optional<TOutputFile> png, svgFile;
  if (options.Png) png.emplace(*options.Png, "PNG");
  if (options.Svg) svgFile.emplace(*options.Svg, "SVG");
  // Put in place only once the sweep has succeeded, every run and every row.
  TOutputSet files{png ? &*png : nullptr, svgFile ? &*svgFile : nullptr};
  std::optional<TSweepSvg> svg;
  if (svgFile) svg.emplace(*svgFile, options, sweep);
  // The drawing area only when there is a picture to make.
  std::optional<TCanvas> area;
  if (png) {
    area.emplace(NewDrawingArea());
    DrawElectrodes(*area, Ratio());
  }
  // The paths drawn before a failure are kept under the names no file had.
  auto draw = [&] {
    if (png) WritePng(*area, *png);
    if (svg) svg->End();
  };
  int status = 0;
  try {
    TProgress progress(err, !options.Quiet && StderrIsTerminal());
    TCanvas* const canvas = area ? &*area : nullptr;
    auto rowText = [&](std::string& text, const TSimInput& input, const TLaneResult& lane) {
      return AppendSweepRow(text, options, input, lane);
    };
    status = svg ? RunRows(options, sweep, canvas, &*svg, out, progress, pool)
                 : RunChunkedRows(options, sweep, canvas, out, progress, pool, rowText);
  } catch (const Exception&) {
    draw();
    throw;
  }
  draw();
  files.Finish();
  if (status != 0) return status;
  FlushOutput(out);
  files.Commit();
  return 0;
}
