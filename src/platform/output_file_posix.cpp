// The output file's system calls on POSIX systems: every name is looked up
// by the kernel relative to a folder's descriptor (openat, renameat,
// O_TMPFILE and linkat), so ".." and links mean what they mean to touch.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "output_file_system.h"

namespace output_system {

namespace {

/// Links followed before a name counts as a loop, as the kernel's own limit.
constexpr int MaxLinks = 40;
/// The extended attributes that hold an ACL: a file's own is copied as an
/// ACL (CopyAcl), and only a folder has a default one.
constexpr std::string_view AclAttributes = "system.posix_acl_";
/// A file's ACL as the kernel keeps it: there only while it says more than
/// the mode bits (the kernel drops it when an ACL set says no more).
constexpr const char* AccessAcl = "system.posix_acl_access";

bool OpenForWriting(int descriptor) {
  const int flags = fcntl(descriptor, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

/// The N of "<prefix>N", or -1.
int NumberAfter(std::string_view text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix || text.size() == prefix.size()) return -1;
  int number = -1;
  const auto [end, error] = std::from_chars(text.data() + prefix.size(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() ? number : -1;
}

std::string LinkText(int folder, const std::string& name) {
  std::vector<char> text(256);
  for (;;) {
    const ssize_t length = readlinkat(folder, name.c_str(), text.data(), text.size());
    if (length < 0) return {};
    if (std::size_t(length) < text.size()) return std::string(text.data(), std::size_t(length));
    text.resize(2 * text.size());
  }
}

/// Splits `text` at its last '/': the folder ("." for none) and the name.
void Split(const std::string& text, std::string& folder, std::string& name) {
  const std::size_t slash = text.rfind('/');
  folder = slash == std::string::npos ? "." : slash == 0 ? "/" : text.substr(0, slash);
  name = slash == std::string::npos ? text : text.substr(slash + 1);
}

/// A name that only a folder can have: the reason a file cannot take it.
int FolderOnlyError(int folder, const std::string& text) {
  struct stat status {};
  if (fstatat(folder, text.c_str(), &status, 0) != 0) return errno;
  return S_ISDIR(status.st_mode) ? EISDIR : ENOTDIR;
}

/// Moves `place` to the name `text` says, relative to the folder it is in.
int MoveTo(TPlace& place, const std::string& text) {
  std::string folder, name;
  Split(text, folder, name);
  if (text.empty() || name.empty() || name == "." || name == "..") {
    errno = text.empty() ? ENOENT : FolderOnlyError(place.Folder, text);
    return -1;
  }
  const int opened = openat(place.Folder, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (opened < 0) return -1;
  if (place.Folder != AT_FDCWD) close(place.Folder);
  place.Folder = opened;
  place.Name = name;
  return 0;
}

/// Whether the kernel follows the link `name` in `folder`: it refuses one
/// it protects (another user's link in a sticky folder, under
/// fs.protected_symlinks) before it looks for the link's end, which may be
/// missing.
bool KernelFollows(int folder, const std::string& name) {
  const int end = openat(folder, name.c_str(), O_PATH | O_CLOEXEC);
  if (end >= 0) close(end);
  return end >= 0 || errno == ENOENT;
}

/// Follows the links the name of `place` is, one by one, as the kernel does.
int FollowLinks(TPlace& place) {
  for (int links = 0;; ++links) {
    struct stat link {};
    if (fstatat(place.Folder, place.Name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : -1;
    if (!S_ISLNK(link.st_mode)) return 0;
    if (links == MaxLinks) errno = ELOOP;
    if (links == MaxLinks || !KernelFollows(place.Folder, place.Name)) return -1;
    const std::string text = LinkText(place.Folder, place.Name);
    if (text.empty() || MoveTo(place, text) != 0) return -1;
  }
}

/// The ACL of `from` on `to`; nothing to do where the file system has none,
/// or where the ACL says no more than the mode, which fchmod set already.
/// The kernel's own form of it is copied, as libacl would set it, so no
/// library need be loaded at every start for the few commands that replace
/// a file.
int CopyAcl(int from, int to) {
  std::vector<char> value;
  for (;;) {
    const ssize_t size = fgetxattr(from, AccessAcl, nullptr, 0);
    if (size < 0) return errno == ENODATA || errno == ENOTSUP ? 0 : -1;
    value.resize(std::size_t(size));
    const ssize_t length = fgetxattr(from, AccessAcl, value.data(), value.size());
    if (length >= 0) return fsetxattr(to, AccessAcl, value.data(), std::size_t(length), 0);
    if (errno != ERANGE) return errno == ENODATA ? 0 : -1;  // ERANGE: it grew meanwhile
  }
}

/// The extended attributes of `from` on `to`, all the file system takes
/// (a security label it refuses is left to its rules).
void CopyExtendedAttributes(int from, int to) {
  const ssize_t size = flistxattr(from, nullptr, 0);
  if (size <= 0) return;
  std::vector<char> names(std::size_t(size) + 1);
  const ssize_t got = flistxattr(from, names.data(), names.size());
  for (ssize_t at = 0; at < got; at += ssize_t(std::strlen(names.data() + at)) + 1) {
    const char* name = names.data() + at;
    if (std::string_view(name).substr(0, AclAttributes.size()) == AclAttributes) continue;
    std::vector<char> value(std::size_t(std::max<ssize_t>(fgetxattr(from, name, nullptr, 0), 0)));
    const ssize_t length = fgetxattr(from, name, value.data(), value.size());
    if (length >= 0) (void)fsetxattr(to, name, value.data(), std::size_t(length), 0);
  }
}

}  // namespace

std::string ErrorText(int error) { return std::strerror(error); }

int SystemErrorOr(int error) { return error; }

fs::path StandardOutputName() { return "/dev/stdout"; }

int DescriptorNamed(const fs::path& path) {
  const std::string& text = path.native();
  if (text == "/dev/stdin") return STDIN_FILENO;
  if (text == "/dev/stdout") return STDOUT_FILENO;
  if (text == "/dev/stderr") return STDERR_FILENO;
  const int number = NumberAfter(text, "/dev/fd/");
  return number >= 0 ? number : NumberAfter(text, "/proc/self/fd/");
}

int StandardStreamAt(const fs::path& path) {
  struct stat named {};
  if (stat(path.c_str(), &named) != 0) return -1;
  for (int stream : {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO}) {
    struct stat open {};
    if (OpenForWriting(stream) && fstat(stream, &open) == 0 && open.st_dev == named.st_dev &&
        open.st_ino == named.st_ino) {
      return stream;
    }
  }
  return -1;
}

int WriteAlongside(int descriptor) {
  if (!OpenForWriting(descriptor)) {
    errno = EBADF;  // closed, or held for reading only
    return -1;
  }
  // The copy shares the descriptor's offset and its O_APPEND; never 0, 1 or 2.
  return fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
}

int Locate(const fs::path& path, TPlace& place) {
  place.Folder = AT_FDCWD;  // a working folder deeper than PATH_MAX is no matter
  const int result = MoveTo(place, path.native()) == 0 ? FollowLinks(place) : -1;
  if (place.Folder == AT_FDCWD) place.Folder = -1;
  if (result != 0) {
    const int error = errno;
    Release(place);
    errno = error;
  }
  return result;
}

void Release(TPlace& place) {
  if (place.Folder >= 0) close(place.Folder);
  place.Folder = -1;
}

int FolderId(const TPlace& place, TFileId& id) { return IdOf(place.Folder, id); }

bool SameName(const TName& a, const TName& b) { return a == b; }

int OpenExisting(const TPlace& place) {
  // A FIFO waits here for its reader, as "cat > fifo" does; O_NOCTTY: a
  // terminal named never becomes the tool's own.
  return openat(place.Folder, place.Name.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
}

bool IsRegularFile(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

int IdOf(int descriptor, TFileId& id) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return -1;
  id = {status.st_dev, status.st_ino};
  return 0;
}

int IdAt(const TPlace& place, TFileId& id) {
  struct stat status {};
  if (fstatat(place.Folder, place.Name.c_str(), &status, 0) != 0) return -1;
  id = {status.st_dev, status.st_ino};
  return 0;
}

int CreateUnnamed(const TPlace& place) {
  const int descriptor = openat(place.Folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (descriptor < 0 && (errno == EISDIR || errno == EINVAL)) errno = EOPNOTSUPP;  // kernels without it
  return descriptor;
}

int CreateNamed(const TPlace& place, const TName& name) {
  return openat(place.Folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

int LinkUnnamed(int descriptor, const TPlace& place, const TName& name) {
  // Through /proc, which needs no privilege; AT_EMPTY_PATH where /proc is missing.
  char own[32];
  std::snprintf(own, sizeof own, "/proc/self/fd/%d", descriptor);
  if (linkat(AT_FDCWD, own, place.Folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return -1;
  return linkat(descriptor, "", place.Folder, name.c_str(), AT_EMPTY_PATH);
}

int Replace(const TPlace& place, const TName& from, const TName& to) {
  return renameat(place.Folder, from.c_str(), place.Folder, to.c_str());
}

int RenameIfNew(const TPlace& place, const TName& from, const TName& to) {
  if (renameat2(place.Folder, from.c_str(), place.Folder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: a second name, then the first one gone.
  if (linkat(place.Folder, from.c_str(), place.Folder, to.c_str(), 0) != 0) return -1;
  return unlinkat(place.Folder, from.c_str(), 0);
}

int Remove(const TPlace& place, const TName& name) { return unlinkat(place.Folder, name.c_str(), 0); }

int RemovalFolder(const TPlace& place) { return place.Folder; }

TName RemovalName(const TPlace&, const TName& name) { return name; }

long WriteSome(int descriptor, const char* data, std::size_t size) { return write(descriptor, data, size); }

int Sync(int descriptor) { return fsync(descriptor); }

void StartWriteBack(int descriptor, long long offset, long long size) {
  // Only starts the writing: an error shows again in the fsync that follows.
  (void)sync_file_range(descriptor, offset, size, SYNC_FILE_RANGE_WRITE);
}

void DropCachedPages(int descriptor) {
  // Clean pages only: a dirty one stays until the system has written it.
  (void)posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
}

int Close(int descriptor) { return close(descriptor); }

int TakeAttributes(int temporary, int existing, const TPlace&, const TName&) {
  struct stat old {};
  if (existing >= 0 && fstat(existing, &old) == 0) {
    // The owner first: a change of owner clears the set-user-ID bits the mode then puts back.
    if (geteuid() == 0) (void)!fchown(temporary, old.st_uid, old.st_gid);
    CopyExtendedAttributes(existing, temporary);
    // The mode, then the ACL, whose mask the group bits stand for.
    if (fchmod(temporary, old.st_mode & 07777) != 0) return -1;
    return CopyAcl(existing, temporary);
  }
  // A new file gets what the shell's ">" would give it: 0666 less the umask.
  const mode_t mask = umask(0);
  umask(mask);
  return fchmod(temporary, 0666 & ~mask);
}

}  // namespace output_system
