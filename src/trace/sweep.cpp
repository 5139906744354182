// The values of a sweep and its runs.
#include "sweep.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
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
#include "rows.h"
#include "scratch_file.h"
#include "str_to_float.h"
#include "svg_caption.h"
#include "svg_picture.h"
#include "sweep_chunks.h"
#include "sweep_report.h"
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
/// Rows the writer writes before it frees their room for the threads.
constexpr std::int64_t RowsPerPublish = 64;

/// Read back from the scratch file this much at a time; and the SVG's text
/// gathered up to this much before it goes to the file, so that a sweep of
/// short runs does not make a system call for each path.
constexpr std::size_t SpilledChunk = 1 << 20, SvgBufferBytes = 1 << 20;
/// The buffer of a short run's path a slot keeps for the values after,
/// beside the row's: a sweep of short runs then allocates none per run
/// (and frees none another thread allocated, a lock in the heap).
constexpr std::size_t KeptPathBuffer = 1024;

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

/// A run's path as the SVG's text while its row waits to be written: the
/// parts that went to the sweep's scratch file, in order, then the rest.
struct TPathText {
  struct TSpilled {
    std::int64_t Offset = 0;
    std::size_t Size = 0;
  };
  std::vector<TSpilled> Spilled;
  std::string Text;
};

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
  /// An SVG sweep's paths take `svgBudget` bytes at most (HeldSvgBytes),
  /// spilling what is over into a scratch file in `scratchFolder`.
  TSweepFeed(const TOptions& options, const TSweepInputs& sweep, int threads, int lanes, std::int64_t capacity,
             std::int64_t svgBudget, std::filesystem::path scratchFolder)
      : options_(options),
        sweep_(sweep),
        threads_(threads),
        held_(std::size_t(capacity)),
        svgBudget_(svgBudget),
        runShare_(std::max<std::int64_t>(svgBudget / (4 * std::int64_t(threads) * lanes), 1)),
        scratchFolder_(std::move(scratchFolder)) {}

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

  /// More of the SVG text of run `i`, still going: a run holds its share
  /// of the budget in memory, and what is over goes to the scratch file.
  void AddPathText(std::int64_t i, const std::string& text) {
    TPathText& path = Slot(i).Path;
    path.Text += text;
    if (std::int64_t(path.Text.size()) > runShare_) Spill(path);
  }

  /// The last of run `i`'s SVG text, before its result; from then on it
  /// counts towards the paths held.
  void EndPathText(std::int64_t i, const std::string& text) {
    AddPathText(i, text);
    heldPathBytes_ += std::int64_t(Slot(i).Path.Text.size());
  }

  void Give(const TLaneJob& job, const TLaneResult& result) override {
    THeld& held = Slot(job.Index);
    // Laid out in the slot's own text, whose buffer stays for the values
    // after: no thread frees what another allocated, a lock in the heap.
    held.Row.Text.clear();
    held.Row.Failed = AppendSweepRow(held.Row.Text, options_, job.Input, result);
    held.Row.End = result.Run.End;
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
    Publish();  // the room the threads may be waiting for, before the writer sleeps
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
    TPathText& path = held.Path;
    write(std::as_const(held.Row), std::as_const(path));
    freedBytes_ += std::int64_t(path.Text.size());
    // A short path's buffer stays for the values after, as the row's does;
    // a long one's is freed, so that the slots keep no more than this each.
    if (path.Text.capacity() > KeptPathBuffer) {
      path = TPathText();
    } else {
      path.Text.clear();
      path.Spilled.clear();
    }
    held.Done = false;
    if (++freedRows_ == RowsPerPublish) Publish();
  }

  /// The rows written and their paths' bytes since the last time, counted
  /// as free: a batch at a time, so that the writer does not take the
  /// counters' cache lines from the threads for each row. Until then they
  /// count as held, which only holds back the threads a little longer.
  void Publish() {
    if (freedRows_ == 0) return;
    const bool overHalf = PathsOverHalfBudget();
    heldPathBytes_ -= freedBytes_;
    if (overHalf && !PathsOverHalfBudget()) Wake(room_);  // room again for paths
    const std::int64_t left = next_ - (written_ += freedRows_);
    // Half the window free again: the threads waiting for room start.
    if (2 * left <= Capacity() && 2 * (left + freedRows_) > Capacity()) Wake(room_);
    freedRows_ = freedBytes_ = 0;
  }

  std::int64_t Finished() const { return finished_.load(std::memory_order_relaxed); }

  /// Run `i`'s spilled text back, `copy(data, size)` a chunk at a time.
  template <class TCopy>
  void ReadSpilled(const TPathText& path, TCopy copy) const {
    std::string chunk;
    for (const TPathText::TSpilled& spilled : path.Spilled) {
      for (std::size_t done = 0; done < spilled.Size; done += chunk.size()) {
        chunk.resize(std::min(SpilledChunk, spilled.Size - done));
        scratch_->Read(spilled.Offset + std::int64_t(done), chunk.data(), chunk.size());
        copy(chunk.data(), chunk.size());
      }
    }
  }

  /// Ends the sweep early: no more values start; the runs going end as they
  /// would, so the picture holds the whole path of every run started.
  void Stop() {
    stop_ = true;
    Wake(room_);
  }

 private:
  /// Aligned to a cache line so that threads finishing neighbouring values
  /// do not share one.
  struct alignas(64) THeld {
    TRow Row;
    TPathText Path;  ///< the run's path, when the sweep draws an SVG
    std::atomic<bool> Done{false};
  };
  THeld& Slot(std::int64_t i) { return held_[std::size_t(i % Capacity())]; }
  /// The runs going hold a quarter of the budget at most, their share each;
  /// no value starts while the finished paths waiting hold half of it, so
  /// that what is held, with the strings' spare room, stays within it.
  bool PathsOverBudget() const { return 2 * heldPathBytes_ >= svgBudget_; }
  bool PathsOverHalfBudget() const { return 4 * heldPathBytes_ >= svgBudget_; }
  void Spill(TPathText& path) {
    std::call_once(scratchMade_, [&] { scratch_.emplace(scratchFolder_); });
    path.Spilled.push_back({scratch_->Append(path.Text.data(), path.Text.size()), path.Text.size()});
    path.Text.clear();
  }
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
  // Each counter that changes with every value on its own cache line: the
  // threads taking values, the threads ending them and the writer would
  // otherwise take one line from each other for each value.
  alignas(64) std::atomic<std::int64_t> next_{0};
  alignas(64) std::atomic<std::int64_t> written_{0};
  alignas(64) std::atomic<std::int64_t> finished_{0};
  alignas(64) std::atomic<std::int64_t> heldPathBytes_{0};       ///< in memory, of the paths done and not yet written
  alignas(64) std::atomic<std::int64_t> head_{0}, batchEnd_{0};  ///< the rows the sleeping writer waits for
  std::atomic<bool> stop_{false}, writerWaits_{false};
  std::int64_t freedRows_ = 0, freedBytes_ = 0;  ///< written, not yet published; the writer's own
  const std::int64_t svgBudget_, runShare_;
  const std::filesystem::path scratchFolder_;
  std::once_flag scratchMade_;
  std::optional<TScratchFile> scratch_;  ///< made when a path first goes over its share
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
  /// The start of value `i`'s path, in its colour; on any thread.
  std::string PathStart(std::int64_t i) const {
    // Evenly spaced values: the index is the value's place, FROM and TO exactly at the ends.
    const double place = sweep_.Range.Steps > 1 ? double(i) / double(sweep_.Range.Steps - 1) : 0.0;
    return SvgPolylineStart(Viridis(place), lineWidth_);
  }
  /// Value `i`'s path, after those before it.
  void Path(const TSweepFeed& feed, const TPathText& path, const TRow& row) {
    feed.ReadSpilled(path, [&](const char* data, std::size_t size) { Write(data, size); });
    Write(path.Text);
    tally_.Add(row.Failed, row.End);
  }
  void End() {
    const std::string label = std::string(swept_.Name) + " (" + swept_.Unit + ")";
    Write(
        SvgColourBar(DrawingAreaHeight, label, sweep_.Range.From, sweep_.Range.To) +
        SvgCaption(DrawingAreaHeight + ColourBarBandHeight, SweepCaption(sweep_.Input, swept_, sweep_.Range, tally_)) +
        SvgEnd());
    Flush();
  }

 private:
  void Write(const std::string& text) { Write(text.data(), text.size()); }
  void Write(const char* data, std::size_t size) {
    if (buffer_.size() + size > SvgBufferBytes) Flush();
    if (size >= SvgBufferBytes) file_.Write(data, size);
    else buffer_.append(data, size);
  }
  void Flush() {
    file_.Write(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

  TOutputFile& file_;
  const TBox& swept_;
  const TSweepInputs& sweep_;
  double lineWidth_;
  TSweepTally tally_;
  std::string buffer_;  ///< written, not yet in the file
};

/// A thread's feed when the sweep draws an SVG: the path of each run its
/// lanes have going, told apart by the job's Index that comes with each
/// position, goes to the feed as SVG text a polyline at a time, so that no
/// long path is held whole.
class TSvgLaneFeed : public TLaneFeed {
 public:
  TSvgLaneFeed(TSweepFeed& feed, const TSweepSvg& svg) : feed_(feed), svg_(svg) {}
  bool Take(TLaneJob& job, int running) override {
    if (!feed_.Take(job, running)) return false;
    // A lane is free, so is its place: a run's lane takes no other before its Give.
    const auto free = std::find_if(going_.begin(), going_.end(), [](const TGoing& g) { return g.Index < 0; });
    free->Index = lastTaken_ = job.Index;
    return true;
  }
  void Give(const TLaneJob& job, const TLaneResult& result) override {
    TGoing& going = Going(job.Index);
    // The thread's own buffer, kept for the runs after: none allocated per run.
    text_.clear();
    if (!going.Path.Empty()) {
      if (!going.Started) text_ += svg_.PathStart(job.Index);
      for (std::size_t i = 0; i < going.Path.Pieces(); ++i) text_ += SvgPolylinePiece(going.Path.Points(i));
      text_ += SvgPolylineEnd();
    }
    feed_.EndPathText(job.Index, text_);
    going = TGoing();
    feed_.Give(job, result);
  }
  void Add(std::int64_t index, double X, double Y) {
    TGoing& going = Going(index);
    going.Path.Add(X, Y);
    if (going.Path.HasFullPiece()) {
      const std::string start = going.Started ? std::string() : svg_.PathStart(index);
      going.Started = true;
      feed_.AddPathText(index, start + SvgPolylinePiece(going.Path.TakeFullPiece()));
    }
  }
  /// A run that goes alone on the thread (the Boris rotation's) is the one taken last.
  void AddAlone(double X, double Y) { Add(lastTaken_, X, Y); }

 private:
  struct TGoing {
    std::int64_t Index = -1;  ///< the run's job; -1 for a free lane
    TSvgPath Path;
    bool Started = false;  ///< whether its path's start went to the feed
  };
  TGoing& Going(std::int64_t index) {
    return *std::find_if(going_.begin(), going_.end(), [&](const TGoing& g) { return g.Index == index; });
  }

  TSweepFeed& feed_;
  const TSweepSvg& svg_;
  std::array<TGoing, MaxLanes> going_;
  std::string text_;  ///< the end of a run's path, on its way to the feed
  std::int64_t lastTaken_ = -1;
};

/// Where the paths over the budget wait: beside the SVG, whose temporary
/// file is there too; for standard output, the system's temporary folder.
std::filesystem::path ScratchFolder(const TOptions& options) {
  if (!options.Svg || *options.Svg == "-") return {};
  const std::filesystem::path folder =
      std::filesystem::path(std::u8string(options.Svg->begin(), options.Svg->end())).parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

/// The runs on `options.Jobs` threads of the pool, a row each written in the
/// order of the values as soon as it and all before it are done; the rows'
/// status (TRows::Status). With a picture each thread marks its paths' pixels and
/// draws them on `area` as it finishes.
int RunRows(const TOptions& options, const TSweepInputs& sweep, TCanvas* area, TSweepSvg* svg, std::ostream& out,
            TProgress& progress, TPool& pool, std::int64_t svgBudget) {
  const int threads = static_cast<int>(std::min<std::int64_t>(options.Jobs, sweep.Range.Steps));
  // Fewer values than lanes: spread over the threads rather than packed into a few.
  const int lanes =
      static_cast<int>(std::clamp<std::int64_t>((sweep.Range.Steps + threads - 1) / threads, 1, SweepLanes));
  TSweepFeed feed(options, sweep, threads, lanes, std::max(LeastHeld, HeldPerRunInFlight * threads * lanes), svgBudget,
                  ScratchFolder(options));
  std::mutex drawing;
  auto work = [&](int) {
    std::optional<TPathPixels> path;
    if (area) path.emplace();
    if (svg) {
      TSvgLaneFeed own(feed, *svg);
      auto plot = [&](std::int64_t index, double X, double Y) {
        if (path) (*path)(X, Y);
        own.Add(index, X, Y);
      };
      auto alone = [&](double X, double Y) {
        if (path) (*path)(X, Y);
        own.AddAlone(X, Y);
      };
      while (feed.WaitForWork()) {
        RunLanes(own, lanes, TRunPositionCallback::From(plot), TPositionCallback::From(alone));
      }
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
      feed.Take(i, [&](const TRow& row, const TPathText& path) {
        if (svg) svg->Path(feed, path, row);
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

int SweepCommand(const TOptions& options, std::ostream& out, std::ostream& err, TPool& pool, std::int64_t svgBudget) {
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
    status = svg ? RunRows(options, sweep, canvas, &*svg, out, progress, pool, svgBudget)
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
