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

/// Links followed before a name counts as a loop, as the system's own limit.
constexpr int MaxLinks = 40;
/// A temporary name's random part: letters and digits, which every file system takes.
constexpr char RandomCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t RandomLength = 6;
/// The longest temporary name beside a short name; beside a longer one, that name's length.
constexpr std::size_t ShortNameRoom = 16;
/// Names of a file that exists elsewhere tried before giving up.
constexpr int TemporaryAttempts = 16;

TWriteCall WriteCall = sys::WriteSome;

fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

/// Where `given` leads once every link is followed, also a link to a name
/// that holds no file yet: the folder's own path and the final name.
fs::path ResolvedTarget(const fs::path& given) {
  std::error_code error;
  fs::path path = fs::absolute(given, error);
  for (int links = 0; links < MaxLinks && fs::is_symlink(fs::symlink_status(path, error)); ++links) {
    const fs::path to = fs::read_symlink(path, error);
    if (error) break;
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
  return error ? path : folder / path.filename();
}

/// Whether `unit` continues a character begun before it (UTF-8 on POSIX,
/// UTF-16 on Windows), where a name cannot be cut.
template <class TUnit>
bool Continues(TUnit unit) {
  if constexpr (sizeof(TUnit) == 1) return (static_cast<unsigned char>(unit) & 0xC0) == 0x80;
  else return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// ".<name, cut to fit>~<random>" beside `target`: hidden, and no longer
/// than the target's own name (or a short name's room), so a name as long
/// as the file system takes can still be written.
fs::path TemporaryName(const fs::path& target) {
  using TString = fs::path::string_type;
  static std::mt19937 random{std::random_device()()};
  const TString name = target.filename().native();
  std::size_t kept = std::min(name.size(), std::max(name.size(), ShortNameRoom) - RandomLength - 2);
  while (kept > 0 && kept < name.size() && Continues(name[kept])) --kept;
  TString temporary = TString(1, '.') + name.substr(0, kept) + TString(1, '~');
  for (std::size_t i = 0; i < RandomLength; ++i) {
    temporary += RandomCharacters[random() % (sizeof RandomCharacters - 1)];
  }
  return target.parent_path() / temporary;
}

/// A name that can only be a folder ("x/", "x/.", "x/..").
bool NamesAFolder(const fs::path& path) {
  const fs::path name = path.filename();
  return name.empty() || name == "." || name == "..";
}

}  // namespace

std::string CannotWrite(const char* kind, const std::string& path, int error) {
  return std::string("Cannot write the ") + kind + " file '" + path + "': " + std::strerror(error);
}

TOutputFile::TOutputFile(std::string path, const char* kind) : path_(std::move(path)), kind_(kind) {
  if (path_ == "-") {
    OpenInPlace(sys::WriteAlongside(1));
    return;
  }
  const fs::path given = FromUtf8(path_);
  // /dev/stdout and its kin: written through the stream itself, so that
  // ">> log" still appends and what the tool prints comes after.
  if (const int stream = sys::StandardStreamAt(given); stream >= 0) {
    OpenInPlace(sys::WriteAlongside(stream));
    return;
  }
  target_ = ResolvedTarget(given);
  if (NamesAFolder(given) || NamesAFolder(target_)) Fail(EISDIR);
  std::error_code ignored;
  if (fs::exists(fs::symlink_status(target_, ignored))) {
    // Opening it says whether it can be written (a folder, no permission)
    // and changes nothing in it.
    const int existing = sys::OpenExisting(given);
    if (existing < 0) Fail(errno);
    if (!sys::IsRegularFile(existing)) {  // a device, a pipe, a socket
      OpenInPlace(existing);
      return;
    }
    sys::Close(existing);
  }
  CreateTemporary();
}

TOutputFile::~TOutputFile() { Discard(); }

void TOutputFile::OpenInPlace(int descriptor) {
  if (descriptor < 0) Fail(errno);
  descriptor_ = descriptor;
}

void TOutputFile::CreateTemporary() {
  int error = EEXIST;  // a name another file has: the next one is tried
  for (int attempt = 0; attempt < TemporaryAttempts && error == EEXIST; ++attempt) {
    temporary_ = TemporaryName(target_);
    // A signal between the file's creation and its entry would leave it behind.
    HoldEndingSignals();
    descriptor_ = sys::CreateTemporary(temporary_);
    error = errno;
    if (descriptor_ >= 0) removalSlot_ = RemoveOnSignal(temporary_.c_str());
    ReleaseEndingSignals();
    if (descriptor_ >= 0) return;
  }
  temporary_.clear();
  Fail(error);
}

void TOutputFile::Write(const char* data, std::size_t size) {
  while (size > 0 && error_ == 0) {
    errno = 0;
    const long written = WriteCall(descriptor_, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 && errno != 0 ? errno : EIO;
      break;
    }
    data += written;
    size -= std::size_t(written);
  }
}

void TOutputFile::Commit() {
  // Given its permissions and flushed to the disk before the rename, so the
  // old file is replaced only by one that is all there, and readable by
  // others only from then on.
  if (error_ == 0 && !temporary_.empty()) {
    sys::TakeAttributes(descriptor_, target_);
    if (sys::Sync(descriptor_) != 0) error_ = errno;
  }
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (sys::Close(descriptor) != 0 && error_ == 0) error_ = errno;
  if (error_ != 0) Fail(error_);
  if (temporary_.empty()) return;
  if (sys::Replace(temporary_, target_) != 0) Fail(errno);
  ForgetOnSignal(removalSlot_);
  removalSlot_ = -1;
  temporary_.clear();
}

void TOutputFile::Discard() {
  if (descriptor_ >= 0) sys::Close(descriptor_);
  descriptor_ = -1;
  if (temporary_.empty()) return;
  std::error_code ignored;
  fs::remove(temporary_, ignored);
  ForgetOnSignal(removalSlot_);
  removalSlot_ = -1;
  temporary_.clear();
}

void TOutputFile::Fail(int error) {
  Discard();
  throw EFileError(CannotWrite(kind_, path_, error != 0 ? error : EIO));
}

bool SameOutputFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const fs::path standardOutput = sys::StandardOutputName();
  const fs::path first = a == "-" ? standardOutput : FromUtf8(a), second = b == "-" ? standardOutput : FromUtf8(b);
  if (first.empty() || second.empty()) return false;
  std::error_code ignored;
  return fs::equivalent(first, second, ignored) || ResolvedTarget(first) == ResolvedTarget(second);
}

TWriteCall ReplaceWriteCall(TWriteCall call) { return std::exchange(WriteCall, call); }

void FlushOutput(std::ostream& out) {
  if (out) {
    errno = 0;
    out.flush();
    if (out) return;
  }
  // A stream that failed earlier says no more; errno is then the reason of
  // this flush or nothing known.
  const int reason = errno != 0 ? errno : EIO;
  throw Exception(std::string("Cannot write the output: ") + std::strerror(reason));
}
