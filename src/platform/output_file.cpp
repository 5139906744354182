// Where an output file's bytes go, and the steps that put a complete file
// in its place: every write checked, the temporary file flushed to the disk
// before it replaces the old one.
#include "output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "output_file_system.h"
#include "process_guard.h"

namespace fs = std::filesystem;
namespace sys = output_system;

namespace {

/// A temporary name's random part: letters and digits, which every file system takes.
constexpr char RandomCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t RandomLength = 6;
/// The longest temporary name beside a short name; beside a longer one, that name's length.
constexpr std::size_t ShortNameRoom = 16;
/// Names of a file that exists elsewhere tried before giving up.
constexpr int TemporaryAttempts = 16;
/// Bytes of a temporary file sent on to the disk at a time as they are
/// written (an SVG sweep's picture is tens of megabytes), so that the flush
/// before it takes its place has little more than the last of them to wait
/// for.
constexpr long long WriteBackBytes = 4 << 20;

fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

/// Whether `unit` continues a character begun before it (UTF-8 on POSIX,
/// UTF-16 on Windows), where a name cannot be cut.
template <class TUnit>
bool Continues(TUnit unit) {
  if constexpr (sizeof(TUnit) == 1) return (static_cast<unsigned char>(unit) & 0xC0) == 0x80;
  else return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// ".<name, cut to fit>~<random>" beside `name`: hidden, and no longer
/// than the name itself (or a short name's room), so a name as long as the
/// file system takes can still be written.
sys::TName TemporaryName(const sys::TName& name, std::mt19937& random) {
  std::size_t kept = std::min(name.size(), std::max(name.size(), ShortNameRoom) - RandomLength - 2);
  while (kept > 0 && kept < name.size() && Continues(name[kept])) --kept;
  sys::TName temporary = sys::TName(1, '.') + name.substr(0, kept) + sys::TName(1, '~');
  for (std::size_t i = 0; i < RandomLength; ++i) {
    temporary += RandomCharacters[random() % (sizeof RandomCharacters - 1)];
  }
  return temporary;
}

/// Who the file an argument names is, for the same-file rule: an existing
/// file (or an open descriptor) by its own identity, a new name by its
/// folder's and the name.
struct TOutputIdentity {
  bool Known = false, Exists = false;
  sys::TFileId File;
  sys::TName Name;
};

TOutputIdentity DescriptorIdentity(int descriptor) {
  TOutputIdentity identity;
  identity.Known = identity.Exists = descriptor >= 0 && sys::IdOf(descriptor, identity.File) == 0;
  return identity;
}

TOutputIdentity IdentityOf(const std::string& argument) {
  if (argument == "-") return DescriptorIdentity(1);
  const fs::path given = FromUtf8(argument);
  if (const int named = sys::DescriptorNamed(given); named >= 0) return DescriptorIdentity(named);
  sys::TPlace place;
  if (sys::Locate(given, place) != 0) return {};
  TOutputIdentity identity;
  if (sys::IdAt(place, identity.File) == 0) {
    identity.Known = identity.Exists = true;
  } else if (errno == ENOENT) {
    identity.Known = sys::FolderId(place, identity.File) == 0;
    identity.Name = place.Name;
  }
  sys::Release(place);
  return identity;
}

}  // namespace

std::string CannotWrite(const char* kind, const std::string& path, int error) {
  return std::string("Cannot write the ") + kind + " file '" + path + "': " + sys::ErrorText(error);
}

TOutputFile::TOutputFile(std::string path, const char* kind, TOutputCalls calls)
    : path_(std::move(path)), kind_(kind), calls_(std::move(calls)), random_(std::random_device()()) {
  if (path_ == "-") {
    OpenInPlace(sys::WriteAlongside(1));
    return;
  }
  const fs::path given = FromUtf8(path_);
  // /dev/fd/N and its kin: through the descriptor itself, whatever it is
  // open on (a pipe, a socket, ">> log", which then still appends); a
  // closed one is an error.
  if (const int named = sys::DescriptorNamed(given); named >= 0) {
    OpenInPlace(sys::WriteAlongside(named));
    return;
  }
  // Another name of a standard stream (the terminal standard error is on).
  if (const int stream = sys::StandardStreamAt(given); stream >= 0) {
    OpenInPlace(sys::WriteAlongside(stream));
    return;
  }
  if (sys::Locate(given, place_) != 0) Fail(errno);
  // Opening it says whether it can be written (a folder, no permission)
  // and changes nothing in it.
  existing_ = sys::OpenExisting(place_);
  if (existing_ < 0 && errno != ENOENT) Fail(errno);
  if (existing_ >= 0 && !sys::IsRegularFile(existing_)) {  // a device, a pipe, a socket
    OpenInPlace(std::exchange(existing_, -1));
    return;
  }
  CreateTemporary();
}

TOutputFile::~TOutputFile() { Discard(); }

void TOutputFile::OpenInPlace(int descriptor) {
  if (descriptor < 0) Fail(errno);
  sys::Release(place_);
  descriptor_ = descriptor;
}

void TOutputFile::CreateTemporary() {
  descriptor_ = calls_.NamedTemporary ? -1 : sys::CreateUnnamed(place_);
  unnamed_ = descriptor_ >= 0;
  if (unnamed_) return;
  int error = calls_.NamedTemporary ? EOPNOTSUPP : errno;
  if (error == EOPNOTSUPP) {
    for (int attempt = 0; attempt < TemporaryAttempts && (error = EEXIST) == EEXIST; ++attempt) {
      if (CreateNamedTemporary(error)) return;
    }
  }
  Fail(error);
}

/// One attempt at a named temporary file; false with the reason when it failed.
bool TOutputFile::CreateNamedTemporary(int& error) {
  return TemporaryEntry(error, [&] {
    descriptor_ = sys::CreateNamed(place_, temporary_);
    return descriptor_ >= 0;
  });
}

/// One attempt at a temporary name for the unnamed file, taken before it
/// is renamed over the old file; false with the reason when it failed.
bool TOutputFile::LinkTemporary(int& error) {
  return TemporaryEntry(error, [&] { return sys::LinkUnnamed(descriptor_, place_, temporary_) == 0; });
}

/// Makes an entry of a new temporary name with `make`, kept for removal if
/// a signal ends the process.
template <class TMake>
bool TOutputFile::TemporaryEntry(int& error, TMake make) {
  temporary_ = TemporaryName(place_.Name, random_);
  // A signal between the entry's creation and its keeping would leave it behind.
  HoldEndingSignals();
  const bool made = make();
  error = errno;
  if (made) {
    kept_ = sys::RemovalName(place_, temporary_);
    keptFile_ = {sys::RemovalFolder(place_), kept_.c_str()};
    removalSlot_ = RemoveOnSignal(&keptFile_);
  }
  ReleaseEndingSignals();
  if (!made) temporary_.clear();
  return made;
}

void TOutputFile::Write(const char* data, std::size_t size) {
  while (size > 0 && error_ == 0) {
    errno = 0;
    const long written = calls_.Write(descriptor_, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 && errno != 0 ? errno : EIO;
      break;
    }
    data += written;
    size -= std::size_t(written);
    written_ += written;
  }
  SendOnToDisk();
}

/// Whether the file is written beside its name, to take its place once finished.
bool TOutputFile::Replaces() const { return unnamed_ || !temporary_.empty(); }

/// The bytes written since the last time, once there are enough of them.
/// The first time, the old file's pages are let go of too, which its
/// removal at the rename would otherwise free while the caller waits.
void TOutputFile::SendOnToDisk() {
  if (!Replaces() || written_ - sentOn_ < WriteBackBytes) return;
  if (sentOn_ == 0 && existing_ >= 0) sys::DropCachedPages(existing_);
  sys::StartWriteBack(descriptor_, sentOn_, written_ - sentOn_);
  sentOn_ = written_;
}

void TOutputFile::Finish() {
  if (state_ != TState::Writing) return;
  // Given its attributes and flushed to the disk before it takes its place,
  // so the old file is replaced only by one that is all there, and readable
  // by others only from then on.
  const bool temporary = Replaces();
  if (error_ == 0 && temporary && sys::TakeAttributes(descriptor_, existing_, place_, temporary_) != 0) error_ = errno;
  if (error_ == 0 && temporary && sys::Sync(descriptor_) != 0) error_ = errno;
  if (existing_ >= 0) sys::Close(std::exchange(existing_, -1));
  // An unnamed file stays open: its descriptor is what gives it a name.
  if (!unnamed_ && sys::Close(std::exchange(descriptor_, -1)) != 0 && error_ == 0) error_ = errno;
  if (error_ != 0) Fail(error_);
  state_ = TState::Finished;
}

void TOutputFile::Commit() {
  Finish();
  if (state_ == TState::Finished && Place() != 0) Fail(errno);
  Discard();
}

void TOutputFile::KeepIfNew() noexcept {
  try {
    Finish();
  } catch (...) {  // a file that cannot be completed, or no memory for its attributes
    Discard();
    return;
  }
  (void)PlaceIfNew();
  Discard();
}

/// The finished file in its place, over what has its name.
int TOutputFile::Place() {
  state_ = TState::Done;
  if (!unnamed_) return temporary_.empty() ? 0 : Renamed(sys::Replace(place_, temporary_, place_.Name));
  // A name no file had: given at once; otherwise a temporary name first,
  // renamed over the old file.
  if (sys::LinkUnnamed(descriptor_, place_, place_.Name) == 0) return 0;
  int error = errno;
  for (int attempt = 0; attempt < TemporaryAttempts && error == EEXIST; ++attempt) {
    if (!LinkTemporary(error)) continue;
    return Renamed(sys::Replace(place_, temporary_, place_.Name));
  }
  errno = error;
  return -1;
}

int TOutputFile::PlaceIfNew() {
  state_ = TState::Done;
  if (unnamed_) return sys::LinkUnnamed(descriptor_, place_, place_.Name);
  if (temporary_.empty()) return 0;
  return Renamed(sys::RenameIfNew(place_, temporary_, place_.Name));
}

/// After the temporary file's rename: `result`, and the file no longer its to remove.
int TOutputFile::Renamed(int result) {
  if (result == 0) {
    ForgetOnSignal(std::exchange(removalSlot_, -1));
    temporary_.clear();
  }
  return result;
}

void TOutputFile::Discard() noexcept {
  if (descriptor_ >= 0) sys::Close(std::exchange(descriptor_, -1));
  if (existing_ >= 0) sys::Close(std::exchange(existing_, -1));
  RemoveTemporary();
  sys::Release(place_);
  state_ = TState::Done;
}

void TOutputFile::RemoveTemporary() noexcept {
  if (temporary_.empty()) return;
  sys::Remove(place_, temporary_);
  ForgetOnSignal(std::exchange(removalSlot_, -1));
  temporary_.clear();
}

void TOutputFile::Fail(int error) {
  Discard();
  throw EFileError(CannotWrite(kind_, path_, error != 0 ? error : EIO));
}

TOutputSet::TOutputSet(std::initializer_list<TOutputFile*> files) {
  for (TOutputFile* file : files) {
    if (file) files_.push_back(file);
  }
}

TOutputSet::~TOutputSet() { Abandon(); }

void TOutputSet::Finish() {
  try {
    for (TOutputFile* file : files_) file->Finish();
  } catch (...) {
    Abandon();
    throw;
  }
}

void TOutputSet::Commit() {
  Finish();
  over_ = true;
  for (TOutputFile* file : files_) file->Commit();
}

void TOutputSet::Abandon() noexcept {
  if (over_) return;
  over_ = true;
  for (TOutputFile* file : files_) file->KeepIfNew();
}

bool SameOutputFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const TOutputIdentity first = IdentityOf(a), second = IdentityOf(b);
  if (!first.Known || !second.Known || first.Exists != second.Exists || !(first.File == second.File)) return false;
  return first.Exists || sys::SameName(first.Name, second.Name);
}

void FlushOutput(std::ostream& out) {
  if (out) {
    errno = 0;
    out.flush();
    if (out) return;
  }
  // A stream that failed earlier says no more; errno is then the reason of
  // this flush or nothing known.
  const int reason = sys::SystemErrorOr(errno != 0 ? errno : EIO);
  throw Exception(std::string("Cannot write the output: ") + sys::ErrorText(reason));
}
