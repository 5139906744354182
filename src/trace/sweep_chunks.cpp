// A sweep's values go to the threads a chunk at a time: a run of a hundred
// passes takes a microsecond, so handing out, waking and writing each value
// alone would cost more than running it. A chunk belongs to the thread that
// took it until all its rows, and with an SVG its paths, are laid out; the
// caller then writes it.
#include "sweep_chunks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "canvas.h"
#include "parallel.h"
#include "path_pixels.h"
#include "progress.h"
#include "rows.h"
#include "sweep_report.h"
#include "sweep_svg.h"

namespace {

/// Values a chunk holds at most: enough that a chunk of short runs takes
/// far longer than handing it over, few enough that its rows (about 110
/// bytes each) stay in the cache.
constexpr std::int64_t MostChunkValues = 256;
/// Chunks each lane of each thread gets at least, so that the last values of
/// a sweep of long runs still spread over the threads.
constexpr std::int64_t ChunksPerLane = 8;

/// How often the caller, waiting for a chunk, redraws the progress line.
constexpr std::chrono::milliseconds TickEvery{100};

/// The values of one chunk and, once all have ended, their rows in order.
/// Aligned to a cache line so that threads finishing neighbouring chunks do
/// not share one.
struct alignas(64) TChunk {
  std::string Ended;                 ///< the rows in the order their runs ended
  std::vector<std::uint32_t> Start;  ///< where each value's row begins in Ended
  std::vector<std::uint32_t> Length;
  std::string Sorted;  ///< the rows in the order of the values, when they ended in another
  std::int64_t Left = 0;
  bool InOrder = true;  ///< the runs ended in the order of their values
  bool Failed = false;
  TChunkPaths Paths;  ///< with an SVG
  std::atomic<bool> Done{false};

  /// The rows in the order of the values, once Done.
  std::string_view Text() const { return InOrder ? Ended : Sorted; }
};

/// The chunks, taken by the threads in order within a window of those not
/// yet written, and with an SVG while their paths are within its budget.
/// Taking a chunk and finishing one touch only atomics; the mutex is there
/// for sleeping and waking: whoever changes what a sleeper waits for takes
/// it before waking it, so no wake-up is lost.
class TChunks {
 public:
  TChunks(const TOptions& options, const TSweepInputs& sweep, std::int64_t threads, std::int64_t size,
          std::int64_t window, TSweepPaths* paths)
      : Options(options), Sweep(sweep), Size(size), Paths(paths), threads_(threads), chunks_(std::size_t(window)) {}

  const TOptions& Options;
  const TSweepInputs& Sweep;
  const std::int64_t Size;   ///< values a chunk holds (the last may hold fewer)
  TSweepPaths* const Paths;  ///< with an SVG

  std::int64_t Count() const { return (Sweep.Range.Steps + Size - 1) / Size; }
  std::int64_t Begin(std::int64_t c) const { return c * Size; }
  std::int64_t End(std::int64_t c) const { return std::min(Sweep.Range.Steps, (c + 1) * Size); }
  TChunk& Slot(std::int64_t c) { return chunks_[std::size_t(c % Window())]; }

  /// The next chunk, or -1 when none may start now.
  std::int64_t Claim() {
    std::int64_t c = next_.load();
    do {
      if (stop_ || c == Count() || c - written_.load() >= Window() || (Paths && !Paths->MayTake())) return -1;
    } while (!next_.compare_exchange_weak(c, c + 1));
    TChunk& chunk = Slot(c);
    chunk.Left = End(c) - Begin(c);
    chunk.Ended.clear();
    chunk.InOrder = true;
    chunk.Start.resize(std::size_t(chunk.Left));
    chunk.Length.resize(std::size_t(chunk.Left));
    chunk.Failed = false;
    if (Paths) chunk.Paths.Reset(std::size_t(chunk.Left));
    if (c + 1 == Count()) Wake(room_);  // the threads waiting for room can end
    return c;
  }

  /// Whether a thread with `running` runs going may start another value:
  /// not beyond its share of the runs not yet finished, so that the last
  /// ones go to idle threads rather than into the lanes of a busy one.
  bool MayStart(int running) const { return running == 0 || running < FairShare(); }

  /// The chunk's rows laid out in order, for the caller to write. Runs of
  /// one length end in the order they started, so this is seldom a copy.
  void Finish(std::int64_t c) {
    TChunk& chunk = Slot(c);
    if (!chunk.InOrder) {
      chunk.Sorted.clear();
      for (std::size_t j = 0; j < chunk.Start.size(); ++j) {
        chunk.Sorted.append(chunk.Ended, chunk.Start[j], chunk.Length[j]);
      }
    }
    finished_.fetch_add(End(c) - Begin(c), std::memory_order_relaxed);
    if (Paths) {
      chunk.Paths.Order();
      Paths->Hold(chunk.Paths.Counted = chunk.Paths.Held());
    }
    chunk.Done = true;
    if (writerWaits_ && c == head_) Wake(done_);
  }

  /// On a pool thread that found nothing to take: waits until half the
  /// window is written (so a thread wakes for many chunks, not for each),
  /// and the paths held are down to a quarter of their budget, or none is
  /// left to start; whether there is one.
  bool WaitForWork() {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return Over() || (2 * (next_ - written_) <= Window() && (!Paths || Paths->HasRoom())); });
    lock.unlock();
    // Room made wakes one sleeper, and each the next as it goes back to
    // work: the caller, the one thread that writes, would otherwise wake
    // them all itself, and fall behind the threads it woke.
    room_.notify_one();
    return !Over();
  }

  /// On the caller: waits until chunk `c`, the oldest not written, is done;
  /// `tick()` meanwhile a few times a second.
  template <class Tick>
  void Await(std::int64_t c, Tick tick) {
    std::unique_lock lock(mutex_);
    head_ = c;
    writerWaits_ = true;
    while (!done_.wait_for(lock, TickEvery, [&] { return Slot(c).Done.load(); })) {
      lock.unlock();
      tick();
      lock.lock();
    }
    writerWaits_ = false;
  }

  /// Chunk `c`, the oldest not written, is written: its slot is free again.
  void Written(std::int64_t c) {
    TChunk& chunk = Slot(c);
    const std::int64_t pathBytes = chunk.Paths.Counted;
    if (Paths) chunk.Paths.Written();
    chunk.Done = false;
    const std::int64_t left = next_ - (written_ += 1);
    // Half the window free again, or room for paths: the threads waiting for
    // room start, the first woken here and each waking the next.
    const bool windowFreed = 2 * left <= Window() && 2 * (left + 1) > Window();
    if ((Paths && Paths->Free(pathBytes)) || windowFreed) Wake(room_, false);
  }

  std::int64_t Finished() const { return finished_.load(std::memory_order_relaxed); }
  bool Over() const { return stop_ || next_ == Count(); }
  bool Stopped() const { return stop_; }

  /// Ends the sweep early: no more values start; the runs going end as they
  /// would, so the picture holds the whole path of every run started.
  void Stop() {
    stop_ = true;
    Wake(room_);
  }

 private:
  std::int64_t Window() const { return std::int64_t(chunks_.size()); }
  std::int64_t FairShare() const { return (Sweep.Range.Steps - Finished() + threads_ - 1) / threads_; }
  void Wake(std::condition_variable& sleepers, bool all = true) {
    { const std::lock_guard lock(mutex_); }
    if (all) sleepers.notify_all();
    else sleepers.notify_one();
  }

  const std::int64_t threads_;
  std::vector<TChunk> chunks_;
  std::mutex mutex_;
  std::condition_variable done_, room_;
  std::atomic<std::int64_t> next_{0}, written_{0}, finished_{0}, head_{0};
  std::atomic<bool> stop_{false}, writerWaits_{false};
};

/// A thread's lanes' feed: the values of the chunk it took, then the next.
/// Only this thread touches its chunks until they are finished.
class TChunkLanes : public TLaneFeed {
 public:
  /// `finished(c)` after chunk c is, `progressed()` between groups of passes;
  /// with an SVG each run's path goes through `paths` into its chunk.
  TChunkLanes(TChunks& chunks, const TSweepRowText& rowText, TLanePaths* paths,
              std::function<void(std::int64_t)> finished = {}, std::function<void()> progressed = {})
      : chunks_(chunks),
        rowText_(rowText),
        paths_(paths),
        finished_(std::move(finished)),
        progressed_(std::move(progressed)) {}

  /// Whether the chunk this thread took has values still to start.
  bool HasValues() const { return chunk_ >= 0 && next_ < chunks_.End(chunk_) && !chunks_.Stopped(); }

  bool Take(TLaneJob& job, int running) override {
    if (!chunks_.MayStart(running)) return false;
    if (!HasValues()) {
      chunk_ = chunks_.Claim();
      if (chunk_ < 0) return false;
      next_ = chunks_.Begin(chunk_);
    }
    const TOptions& options = chunks_.Options;
    job.Input = chunks_.Sweep.Input;
    job.Input.*options.Swept->Value = SweepValue(chunks_.Sweep.Range, next_);
    job.MaxPasses = options.MaxPasses;
    job.Index = next_++;
    job.Method = options.Method;
    if (paths_) paths_->Start(job.Index);
    return true;
  }

  void Give(const TLaneJob& job, const TLaneResult& result) override {
    const std::int64_t c = job.Index / chunks_.Size;
    TChunk& chunk = chunks_.Slot(c);
    const std::size_t j = std::size_t(job.Index - chunks_.Begin(c));
    // In order so far when every row before this one is in already.
    chunk.InOrder = chunk.InOrder && std::int64_t(j) == std::int64_t(chunk.Start.size()) - chunk.Left;
    chunk.Start[j] = std::uint32_t(chunk.Ended.size());
    chunk.Ended += RowSeparator(chunks_.Options.Json, job.Index);
    const bool failed = rowText_(chunk.Ended, job.Input, result);
    chunk.Failed = failed || chunk.Failed;
    chunk.Length[j] = std::uint32_t(chunk.Ended.size() - chunk.Start[j]);
    if (paths_) {
      TChunkPath& path = chunk.Paths.Paths[j];
      path.Failed = failed;
      path.End = result.Run.End;
      paths_->End(job.Index, chunk.Paths, path);
    }
    if (--chunk.Left > 0) return;
    if (paths_) paths_->Finished(chunk.Paths);
    chunks_.Finish(c);
    if (finished_) finished_(c);
  }

  void Progressed() override {
    if (progressed_) progressed_();
  }

 private:
  TChunks& chunks_;
  const TSweepRowText& rowText_;
  TLanePaths* const paths_;
  std::function<void(std::int64_t)> finished_;
  std::function<void()> progressed_;
  std::int64_t chunk_ = -1, next_ = 0;
};

/// Values a chunk holds for `threads` threads of `lanes` lanes.
std::int64_t ChunkSize(std::int64_t steps, std::int64_t threads, std::int64_t lanes) {
  return std::clamp<std::int64_t>(steps / (threads * lanes * ChunksPerLane), 1, MostChunkValues);
}

/// A sweep's chunks run and written: on the caller alone, or on the pool's
/// threads while the caller writes.
class TChunkedSweep {
 public:
  TChunkedSweep(TChunks& chunks, TRows& rows, TProgress& progress, const TSweepRowText& rowText, TCanvas* area,
                TSweepSvg* svg, int lanes)
      : chunks_(chunks), rows_(rows), progress_(progress), rowText_(rowText), area_(area), svg_(svg), lanes_(lanes) {}

  /// One thread: the caller runs the values itself and writes each chunk as
  /// it and all before it are done, with nothing to hand over; flushed after
  /// each chunk, so that the rows of long runs come out as each is known.
  /// Output that cannot be written stops the sweep as it would the writer:
  /// the runs going end, their paths drawn.
  void Inline() {
    std::exception_ptr error;
    auto finished = [&](std::int64_t) {
      if (error) return;
      try {
        while (written_ < chunks_.Count() && chunks_.Slot(written_).Done) Write(written_);
        rows_.Flush(ClearLine());
        Tick();
      } catch (...) {
        error = std::current_exception();
        chunks_.Stop();
      }
    };
    std::optional<TLanePaths> paths = LanePaths();
    TChunkLanes feed(chunks_, rowText_, paths ? &*paths : nullptr, finished, [&] { Tick(); });
    Run(feed, paths, [&] { return !chunks_.Over() || feed.HasValues(); });
    if (error) std::rethrow_exception(error);
  }

  /// The values on `threads` threads of `pool`, the caller writing.
  void OnPool(TPool& pool, int threads) {
    auto work = [&](int) {
      std::optional<TLanePaths> paths = LanePaths();
      TChunkLanes feed(chunks_, rowText_, paths ? &*paths : nullptr);
      Run(feed, paths, [&] { return feed.HasValues() || chunks_.WaitForWork(); });
    };
    auto writeAll = [&] {
      for (std::int64_t c = 0; c < chunks_.Count(); ++c) {
        if (!chunks_.Slot(c).Done) {
          rows_.Flush(ClearLine());
          Tick();
          chunks_.Await(c, [&] { Tick(); });
        }
        Write(c);
      }
    };
    pool.Run(threads, work, writeAll, [&] { chunks_.Stop(); });
  }

 private:
  void Tick() { progress_.Count("sweep: values", chunks_.Finished(), chunks_.Sweep.Range.Steps); }
  /// A row on the line's terminal goes where the line was.
  struct TClearLine {
    TProgress& Progress;
    void operator()() const { Progress.ClearForOutput(); }
  };
  TClearLine ClearLine() { return {progress_}; }
  std::optional<TLanePaths> LanePaths() {
    if (!svg_) return std::nullopt;
    return std::optional<TLanePaths>(std::in_place, *chunks_.Paths, *svg_);
  }
  void Write(std::int64_t c) {
    TChunk& chunk = chunks_.Slot(c);
    if (svg_) svg_->Chunk(*chunks_.Paths, chunk.Paths);
    rows_.Rows(chunk.Text(), ClearLine(), chunk.Failed);
    chunks_.Written(c);
    ++written_;
  }
  /// The lanes while `more()`, with an SVG each run's positions to its path;
  /// with a picture, the paths' pixels drawn at the end.
  template <class TMore>
  void Run(TChunkLanes& feed, std::optional<TLanePaths>& paths, TMore more) {
    std::optional<TPathPixels> pixels;
    if (area_) pixels.emplace();
    if (paths) {
      auto plot = [&](std::int64_t index, const double* xy, std::int64_t count) {
        if (pixels) {
          for (std::int64_t i = 0; i < count; ++i) (*pixels)(xy[2 * i], xy[2 * i + 1]);
        }
        paths->Add(index, xy, count);
      };
      auto alone = [&](double X, double Y) {
        if (pixels) (*pixels)(X, Y);
        paths->AddAlone(X, Y);
      };
      while (more()) RunLanes(feed, lanes_, TRunPositionCallback::From(plot), TPositionCallback::From(alone));
    } else {
      while (more()) RunLanes(feed, lanes_, pixels ? TPositionCallback::From(*pixels) : TPositionCallback{});
    }
    if (!pixels) return;
    const std::lock_guard lock(drawing_);
    pixels->DrawOn(*area_);
  }

  TChunks& chunks_;
  TRows& rows_;
  TProgress& progress_;
  const TSweepRowText& rowText_;
  TCanvas* area_;
  TSweepSvg* svg_;
  const int lanes_;
  std::int64_t written_ = 0;
  std::mutex drawing_;
};

/// Where the paths over the budget wait: beside the SVG, whose temporary
/// file is there too; for standard output, the system's temporary folder.
std::filesystem::path ScratchFolder(const TOptions& options) {
  if (!options.Svg || *options.Svg == "-") return {};
  const std::filesystem::path folder =
      std::filesystem::path(std::u8string(options.Svg->begin(), options.Svg->end())).parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

int RunChunkedRows(const TOptions& options, const TSweepInputs& sweep, TCanvas* area, TSweepSvg* svg,
                   std::int64_t svgBudget, std::ostream& out, TProgress& progress, TPool& pool,
                   const TSweepRowText& rowText) {
  const std::int64_t steps = sweep.Range.Steps;
  const int threads = static_cast<int>(std::min<std::int64_t>(options.Jobs, steps));
  // Fewer values than lanes: spread over the threads rather than packed into a few.
  const int lanes = static_cast<int>(std::clamp<std::int64_t>((steps + threads - 1) / threads, 1, SweepLanes));
  const std::int64_t size = ChunkSize(steps, threads, lanes);
  const std::int64_t held = std::max(LeastHeld, HeldPerRunInFlight * threads * lanes);
  std::optional<TSweepPaths> paths;
  if (svg) paths.emplace(svgBudget, threads, lanes, ScratchFolder(options));
  // Two chunks a thread at least: one whose last runs end while the next one's start.
  TChunks chunks(options, sweep, threads, size, std::max<std::int64_t>((held + size - 1) / size, 2 * threads + 2),
                 paths ? &*paths : nullptr);
  TRows rows(out, options.Json, SweepCsvHeader(options.Swept->Name));
  TChunkedSweep run(chunks, rows, progress, rowText, area, svg, lanes);
  if (threads == 1) run.Inline();
  else run.OnPool(pool, threads);
  progress.Clear();
  rows.End();
  return rows.Status();
}
