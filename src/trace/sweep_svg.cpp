// An SVG sweep's paths, from the lanes that run them to the picture.
#include "sweep_svg.h"

#include <algorithm>
#include <utility>

#include "output_file.h"
#include "plot.h"
#include "svg_caption.h"
#include "svg_picture.h"
#include "viridis.h"

namespace {

/// Read back from the scratch file this much at a time.
constexpr std::size_t SpilledPiece = 1 << 20;
/// The room for a short run's path kept for the runs after, by a lane and
/// by a chunk for each of its values: a sweep of short runs then allocates
/// none per run (and frees none another thread allocated, a lock in the
/// heap), and a long run's room is given back.
constexpr std::size_t KeptPathBuffer = 1024;

/// Frees `text`'s room: swapped, since an empty string moved in would leave
/// the room where it is (the library copies a short string into it).
void GiveBack(std::string& text) { std::string().swap(text); }

}  // namespace

void TChunkPaths::Reset(std::size_t values) {
  Text.clear();
  Paths.resize(values);
  for (TChunkPath& path : Paths) path.Spilled.clear();
}

void TChunkPaths::Order() {
  if (!Short() || Whole() ||
      std::any_of(Paths.begin(), Paths.end(), [](const TChunkPath& path) { return !path.Spilled.empty(); })) {
    return;
  }
  Sorted.clear();
  for (TChunkPath& path : Paths) {
    const std::size_t start = Sorted.size();
    Sorted.append(Text, path.Start, path.Length);
    path.Start = start;
  }
  Text.swap(Sorted);
}

bool TChunkPaths::Short() const { return Text.size() <= KeptPathBuffer * std::max<std::size_t>(Paths.size(), 1); }

bool TChunkPaths::Whole() const {
  std::size_t at = 0;
  for (const TChunkPath& path : Paths) {
    if (!path.Spilled.empty() || path.Start != at) return false;
    at += path.Length;
  }
  return at == Text.size();
}

void TChunkPaths::Written() {
  const std::size_t kept = KeptPathBuffer * std::max<std::size_t>(Paths.size(), 1);
  if (Text.capacity() > kept) GiveBack(Text);
  if (Sorted.capacity() > kept) GiveBack(Sorted);
  for (TChunkPath& path : Paths) {
    if (!path.Spilled.empty()) path.Spilled = {};
  }
}

TSweepPaths::TSweepPaths(std::int64_t budget, std::int64_t threads, std::int64_t lanes,
                         std::filesystem::path scratchFolder)
    : budget_(budget),
      runShare_(std::max<std::int64_t>(budget / (4 * threads * lanes), 1)),
      threadShare_(budget / (4 * threads)),
      scratchFolder_(std::move(scratchFolder)) {}

bool TSweepPaths::Free(std::int64_t bytes) {
  const std::int64_t before = held_.fetch_sub(bytes);
  return 4 * before >= budget_ && 4 * (before - bytes) < budget_;
}

TSpilledText TSweepPaths::Spill(const char* data, std::size_t size) {
  std::call_once(scratchMade_, [&] { scratch_.emplace(scratchFolder_); });
  return {scratch_->Append(data, size), size};
}

void TSweepPaths::ReadPiece(const TSpilledText& spilled, std::size_t done, std::string& piece) const {
  piece.resize(std::min(SpilledPiece, spilled.Size - done));
  scratch_->Read(spilled.Offset + std::int64_t(done), piece.data(), piece.size());
}

TSweepSvg::TSweepSvg(TOutputFile& file, const TOptions& options, const TSweepInputs& sweep)
    : swept_(*options.Swept), sweep_(sweep), starts_(options.LineWidth), writer_(file) {
  Write(DrawingAreaSvgStart(Ratio(), ColourBarBandHeight + CaptionBandHeight));
}

void TSweepSvg::AppendPathStart(std::string& out, std::int64_t i) const {
  // Evenly spaced values: the index is the value's place, FROM and TO exactly at the ends.
  const double place = sweep_.Range.Steps > 1 ? double(i) / double(sweep_.Range.Steps - 1) : 0.0;
  starts_.Append(out, Viridis(place));
}

void TSweepSvg::Path(const TSweepPaths& paths, const TChunkPath& path, const std::string& text) {
  paths.ReadSpilled(path.Spilled, [&](const char* data, std::size_t size) { Write(data, size); });
  Write(text.data() + path.Start, path.Length);
  tally_.Add(path.Failed, path.End);
}

void TSweepSvg::Chunk(const TSweepPaths& paths, TChunkPaths& chunk) {
  if (!chunk.Short() || !chunk.Whole()) {
    for (const TChunkPath& path : chunk.Paths) Path(paths, path, chunk.Text);
    return;
  }
  for (const TChunkPath& path : chunk.Paths) tally_.Add(path.Failed, path.End);
  writer_.Give(chunk.Text);
}

void TSweepSvg::End() {
  const std::string label = std::string(swept_.Name) + " (" + swept_.Unit + ")";
  Write(SvgColourBar(DrawingAreaHeight, label, sweep_.Range.From, sweep_.Range.To) +
        SvgCaption(DrawingAreaHeight + ColourBarBandHeight, SweepCaption(sweep_.Input, swept_, sweep_.Range, tally_)) +
        SvgEnd());
  writer_.Wait();
}

void TLanePaths::Start(std::int64_t index) {
  // A lane is free, so is its place: a run's lane takes no other before its end.
  *std::find(index_.begin(), index_.end(), -1) = lastStarted_ = index;
}

void TLanePaths::Add(std::int64_t index, const double* xy, std::int64_t count) {
  TGoing& going = Going(index);
  for (std::int64_t i = 0; i < count;) {
    i += going.Path.Add(xy + 2 * i, count - i);
    if (going.Path.HasFullPiece()) TakeFullPiece(going, index);
  }
}

void TLanePaths::TakeFullPiece(TGoing& going, std::int64_t index) {
  if (!going.Started) svg_.AppendPathStart(going.Text, index);
  going.Started = true;
  AppendSvgPolylinePiece(going.Text, going.Path.TakeFullPiece());
  Keep(going);
}

void TLanePaths::End(std::int64_t index, TChunkPaths& chunk, TChunkPath& path) {
  TGoing& going = Going(index);
  const std::size_t start = chunk.Text.size();
  // A path that has kept nothing of its own yet (a short run's) is laid out
  // in the chunk's text itself, with no copy.
  const bool inChunk = going.Text.empty() && going.Spilled.empty();
  std::string& text = inChunk ? chunk.Text : going.Text;
  const std::size_t restStart = inChunk ? start : 0;
  if (!going.Path.Empty()) {
    if (!going.Started) svg_.AppendPathStart(text, index);
    for (std::size_t i = 0; i < going.Path.Pieces(); ++i) AppendSvgPolylinePiece(text, going.Path, i);
    text += SvgPolylineEnd();
  }
  // The path's rest stays in the chunk's text while within the thread's
  // share; past it, it goes to the scratch file after its other parts.
  const std::size_t rest = text.size() - restStart;
  if (filling_ + std::int64_t(rest) > paths_.ThreadShare()) {
    going.Spilled.push_back(paths_.Spill(text.data() + restStart, rest));
    text.resize(restStart);
  } else {
    if (!inChunk) chunk.Text += text;
    filling_ += std::int64_t(rest);
  }
  // The thread's own buffer stays for the runs after, unless a long run's.
  if (going.Text.capacity() > KeptPathBuffer) GiveBack(going.Text);
  going.Text.clear();
  path.Start = start;
  path.Length = chunk.Text.size() - start;
  path.Spilled.swap(going.Spilled);
  going.Spilled.clear();
  going.Path.Clear();
  going.Started = false;
  index_[std::size_t(&going - going_.data())] = -1;
}

void TLanePaths::Keep(TGoing& going) {
  if (std::int64_t(going.Text.size()) <= paths_.RunShare()) return;
  going.Spilled.push_back(paths_.Spill(going.Text.data(), going.Text.size()));
  going.Text.clear();
}
