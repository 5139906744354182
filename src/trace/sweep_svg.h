// An SVG sweep's paths: made into SVG text on the thread that ran them, a
// polyline at a time, held in memory up to a byte budget whatever --jobs
// and the paths' lengths, what is over it in a scratch file beside the SVG,
// and written into the picture in the order of the values.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "background_writer.h"
#include "captions.h"
#include "lanes.h"
#include "options.h"
#include "scratch_file.h"
#include "svg_path.h"
#include "svg_picture.h"
#include "sweep.h"

class TOutputFile;

/// Bytes of a path that went to the scratch file, where they went.
struct TSpilledText {
  std::int64_t Offset = 0;
  std::size_t Size = 0;
};

/// One value's path in its chunk: the parts that went to the scratch file,
/// in order, then the rest, in the chunk's text.
struct TChunkPath {
  std::vector<TSpilledText> Spilled;
  std::size_t Start = 0, Length = 0;  ///< the rest's place in TChunkPaths::Text
  bool Failed = false;                ///< for the SVG's caption
  TRunEnd End = TRunEnd::Limit;
};

/// The paths of a chunk's values, their rests laid out in the order their
/// runs ended; only the thread that took the chunk touches them until it is
/// done, then only the writer.
struct TChunkPaths {
  std::string Text;
  std::vector<TChunkPath> Paths;  ///< by the value's place in the chunk
  std::string Sorted;             ///< the room Order lays the paths out in
  std::int64_t Counted = 0;       ///< Held() when the chunk was done, what the budget counts until it is written

  /// Ready for a chunk of `values` values.
  void Reset(std::size_t values);
  /// All its runs ended: a chunk of short runs' paths laid out in the
  /// order of their values where none spilled (Whole), on the thread that
  /// ran them, so that the writer hands the text on without copying it.
  void Order();
  /// Whether the paths are short runs', whose room the chunk keeps for the
  /// next: a long run's is given back, not held twice or handed on.
  bool Short() const;
  /// Whether the text is the paths whole, one after the other in the order
  /// of their values.
  bool Whole() const;
  /// The bytes its paths hold in memory, their text's spare room included.
  std::int64_t Held() const { return std::int64_t(Text.capacity() + Sorted.capacity()); }
  /// Written: a short chunk's buffer stays for the chunks after (no
  /// allocation a chunk), a long one's is freed, so that the window of
  /// chunks keeps no more than this each.
  void Written();
};

/// What the threads of an SVG sweep share for its paths: the byte budget
/// and the scratch file. The runs going hold a quarter of the budget at
/// most, their share each; the chunks being filled their finished paths up
/// to another quarter, each thread's its share (a thread with several lanes
/// may be filling several chunks); no chunk is taken while the chunks
/// done and not yet written hold half of it, counted with their spare room.
/// The running paths' spare room and their polylines being made come on top
/// (about 1.6 times the budget for thousands of 100 kB paths on 15 threads,
/// bench/tool_memory.sh). A chunk once taken runs all its
/// values whatever is held (what is over its share goes to the scratch file
/// instead), so the oldest chunk, the one the writer waits for, always ends.
class TSweepPaths {
 public:
  TSweepPaths(std::int64_t budget, std::int64_t threads, std::int64_t lanes, std::filesystem::path scratchFolder);

  std::int64_t RunShare() const { return runShare_; }
  std::int64_t ThreadShare() const { return threadShare_; }
  /// Whether a chunk may be taken now.
  bool MayTake() const { return 2 * held_.load() < budget_; }
  /// Whether the threads waiting for room may take chunks again.
  bool HasRoom() const { return 4 * held_.load() < budget_; }
  /// A chunk's paths done, `bytes` of them in memory.
  void Hold(std::int64_t bytes) { held_ += bytes; }
  /// A chunk's paths written: whether that made room again (HasRoom).
  bool Free(std::int64_t bytes);

  /// `size` bytes appended to the scratch file, made when first needed.
  TSpilledText Spill(const char* data, std::size_t size);
  /// The spilled parts back, `copy(data, size)` a piece at a time.
  template <class TCopy>
  void ReadSpilled(const std::vector<TSpilledText>& spilled, TCopy copy) const;

 private:
  void ReadPiece(const TSpilledText& spilled, std::size_t done, std::string& piece) const;

  const std::int64_t budget_, runShare_, threadShare_;
  alignas(64) std::atomic<std::int64_t> held_{0};  ///< in memory, of the chunks done and not yet written
  const std::filesystem::path scratchFolder_;
  std::once_flag scratchMade_;
  std::optional<TScratchFile> scratch_;
};

/// The sweep's SVG picture, written into its file path by path in the
/// order of the values, each path in the colour of its value's place in the
/// range; the colour bar and the caption go on top at the end.
class TSweepSvg {
 public:
  TSweepSvg(TOutputFile& file, const TOptions& options, const TSweepInputs& sweep);
  /// The start of value `i`'s path, in its colour, appended to `out`; on any thread.
  void AppendPathStart(std::string& out, std::int64_t i) const;
  /// A value's path, after those before it: what `paths` spilled, then its
  /// rest in `text`.
  void Path(const TSweepPaths& paths, const TChunkPath& path, const std::string& text);
  /// A chunk's paths, after those before them; its text is taken, not
  /// copied, where it holds short runs' paths all in the order of their
  /// values.
  void Chunk(const TSweepPaths& paths, TChunkPaths& chunk);
  void End();

 private:
  void Write(const std::string& text) { Write(text.data(), text.size()); }
  void Write(const char* data, std::size_t size) { writer_.Write(data, size); }

  const TBox& swept_;
  const TSweepInputs& sweep_;
  const TSvgPolylineStarts starts_;
  TSweepTally tally_;
  TBackgroundWriter writer_;  ///< into the SVG's file
};

/// The paths a thread's lanes have going, told apart by the job's Index
/// that comes with each group of positions, made into SVG text a polyline
/// at a time, so that no long path is held whole.
class TLanePaths {
 public:
  TLanePaths(TSweepPaths& paths, const TSweepSvg& svg) : paths_(paths), svg_(svg) {}
  /// Run `index` takes a free lane.
  void Start(std::int64_t index);
  /// Run `index`'s next `count` positions, X, Y pairs at `xy`.
  void Add(std::int64_t index, const double* xy, std::int64_t count);
  /// A run that goes alone on the thread (the Boris rotation's) is the one started last.
  void AddAlone(double X, double Y) {
    const double xy[2] = {X, Y};
    Add(lastStarted_, xy, 1);
  }
  /// Run `index` ended: its path goes into `chunk` as `path`, in memory
  /// while the thread's share allows.
  void End(std::int64_t index, TChunkPaths& chunk, TChunkPath& path);
  /// All of `chunk`'s runs ended: its paths no longer count towards the
  /// thread's share but towards the chunks done.
  void Finished(const TChunkPaths& chunk) { filling_ -= std::int64_t(chunk.Text.size()); }

 private:
  struct TGoing {
    TSvgPath Path;
    bool Started = false;  ///< whether its path's start is in Text or spilled
    std::string Text;      ///< its polylines made so far and not spilled
    std::vector<TSpilledText> Spilled;
  };
  /// The lane of run `index`; looked up for each group of its positions,
  /// so the runs' indices lie together apart from the rest.
  TGoing& Going(std::int64_t index) {
    return going_[std::size_t(std::find(index_.begin(), index_.end(), index) - index_.begin())];
  }
  /// A polyline of a running path made full by its latest position, into its text.
  void TakeFullPiece(TGoing& going, std::int64_t index);
  /// A running path's text spilled when over its share.
  void Keep(TGoing& going);

  TSweepPaths& paths_;
  const TSweepSvg& svg_;
  std::array<std::int64_t, MaxLanes> index_ = {-1, -1, -1, -1};  ///< each lane's run; -1 for a free lane
  std::array<TGoing, MaxLanes> going_;
  std::int64_t lastStarted_ = -1;
  std::int64_t filling_ = 0;  ///< bytes of paths in the thread's chunks not yet done
};

template <class TCopy>
void TSweepPaths::ReadSpilled(const std::vector<TSpilledText>& spilled, TCopy copy) const {
  std::string piece;
  for (const TSpilledText& part : spilled) {
    for (std::size_t done = 0; done < part.Size; done += piece.size()) {
      ReadPiece(part, done, piece);
      copy(piece.data(), piece.size());
    }
  }
}
