// The output file's system calls on Windows, through the C runtime's
// descriptors where it has them. Windows holds no folder open by name, so
// a place is its folder's path; the system resolves it.
#include <aclapi.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "output_file_system.h"
#include "wide.h"

namespace output_system {

namespace {

/// Where the system's own errors start among errno's values, far above them.
constexpr int SystemErrors = 0x10000;

/// errno for what the system said: the errors a POSIX system has too (the
/// common code acts on some) as their errno, the rest as the system's own.
int Errno(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return SystemErrors + int(error);
  }
}

int Failed(DWORD error) {
  errno = Errno(error);
  return -1;
}

HANDLE HandleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

/// The file or folder at `path` opened for its identity alone.
HANDLE OpenForIdentity(const fs::path& path) {
  return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

int IdOfHandle(HANDLE handle, TFileId& id) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) return Failed(GetLastError());
  id = {information.dwVolumeSerialNumber,
        (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
  return 0;
}

/// A security descriptor that gives the file's owner alone all access, and
/// nothing from the folder: the temporary file is private until complete.
struct TOwnerOnly {
  EXPLICIT_ACCESS_W Access{};
  PACL Acl = nullptr;
  SECURITY_DESCRIPTOR Descriptor{};
  SECURITY_ATTRIBUTES Attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
  TOwnerOnly() {
    Access.grfAccessPermissions = GENERIC_ALL;
    Access.grfAccessMode = SET_ACCESS;
    Access.grfInheritance = NO_INHERITANCE;
    Access.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
    Access.Trustee.TrusteeType = TRUSTEE_IS_USER;
    Access.Trustee.ptstrName = const_cast<wchar_t*>(L"CURRENT_USER");
    if (SetEntriesInAclW(1, &Access, nullptr, &Acl) != ERROR_SUCCESS) return;
    InitializeSecurityDescriptor(&Descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&Descriptor, TRUE, Acl, FALSE);
    SetSecurityDescriptorControl(&Descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    Attributes.lpSecurityDescriptor = &Descriptor;
  }
  ~TOwnerOnly() { LocalFree(Acl); }
};

/// The access list of `from` on `to`, whether it was inherited or its own.
int CopyAccessList(HANDLE from, HANDLE to) {
  PACL acl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  DWORD result =
      GetSecurityInfo(from, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &acl, nullptr, &descriptor);
  if (result != ERROR_SUCCESS) return Failed(result);
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(descriptor, &control, &revision);
  const SECURITY_INFORMATION protection =
      (control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION;
  result = SetSecurityInfo(to, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | protection, nullptr, nullptr, acl, nullptr);
  LocalFree(descriptor);
  return result == ERROR_SUCCESS ? 0 : Failed(result);
}

}  // namespace

int ErrnoOf(unsigned long error) { return Errno(DWORD(error)); }

std::string ErrorText(int error) {
  if (error < SystemErrors) return std::strerror(error);
  wchar_t* text = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  const DWORD length =
      FormatMessageW(flags, nullptr, DWORD(error - SystemErrors), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                     reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words =
      length > 0 ? std::wstring(text, length) : L"Windows error " + std::to_wstring(error - SystemErrors);
  LocalFree(text);
  // The system's texts end in a full stop and a line break; the message adds its own.
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.')) words.pop_back();
  return Utf8(words);
}

int SystemErrorOr(int error) {
  // The failed WriteFile's own error is still this thread's last one.
  const DWORD system = GetLastError();
  const bool pipe = system == ERROR_NO_DATA || system == ERROR_BROKEN_PIPE || system == ERROR_PIPE_NOT_CONNECTED;
  return (error == EINVAL || error == EPIPE) && pipe ? Errno(system) : error;
}

// Windows has no names such as /dev/stdout; "-" reaches standard output.
fs::path StandardOutputName() { return {}; }

int DescriptorNamed(const fs::path&) { return -1; }

int StandardStreamAt(const fs::path&) { return -1; }

int WriteAlongside(int descriptor) {
  const HANDLE handle = HandleOf(descriptor);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    errno = EBADF;
    return -1;
  }
  return _dup(descriptor);
}

/// -1 with errno `error`.
int Refused(int error) {
  errno = error;
  return -1;
}

int Locate(const fs::path& path, TPlace& place) {
  // The system takes ".." off the text itself: its answer is the one given.
  const fs::path name = path.filename();
  if (path.empty() || name.empty() || name == L"." || name == L"..") {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (path.empty() || attributes == INVALID_FILE_ATTRIBUTES) return Refused(ENOENT);
    return Refused((attributes & FILE_ATTRIBUTE_DIRECTORY) ? EISDIR : ENOTDIR);
  }
  place.FolderPath = path.has_parent_path() ? path.parent_path() : fs::path(L".");
  const DWORD attributes = GetFileAttributesW(place.FolderPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Failed(GetLastError());
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return Refused(ENOTDIR);
  place.Name = name.native();
  return 0;
}

void Release(TPlace&) {}

int FolderId(const TPlace& place, TFileId& id) {
  const HANDLE folder = OpenForIdentity(place.FolderPath);
  if (folder == INVALID_HANDLE_VALUE) return Failed(GetLastError());
  const int result = IdOfHandle(folder, id);
  CloseHandle(folder);
  return result;
}

bool SameName(const TName& a, const TName& b) {
  // As NTFS compares names: ordinally, case folded.
  return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_EQUAL;
}

int OpenExisting(const TPlace& place) {
  const fs::path path = place.FolderPath / place.Name;
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_WRITE | READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed(GetLastError());
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) CloseHandle(handle);
  return descriptor;
}

bool IsRegularFile(int descriptor) {
  struct _stat64 status {};
  return _fstat64(descriptor, &status) == 0 && (status.st_mode & _S_IFREG) != 0;
}

int IdOf(int descriptor, TFileId& id) { return IdOfHandle(HandleOf(descriptor), id); }

int IdAt(const TPlace& place, TFileId& id) {
  const HANDLE file = OpenForIdentity(place.FolderPath / place.Name);
  if (file == INVALID_HANDLE_VALUE) return Failed(GetLastError());
  const int result = IdOfHandle(file, id);
  CloseHandle(file);
  return result;
}

int CreateUnnamed(const TPlace&) {
  errno = EOPNOTSUPP;
  return -1;
}

int CreateNamed(const TPlace& place, const TName& name) {
  const fs::path path = place.FolderPath / name;
  TOwnerOnly owner;
  // FILE_SHARE_DELETE: the console's Ctrl+C handler deletes the file while it is open.
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_WRITE | WRITE_DAC, FILE_SHARE_READ | FILE_SHARE_DELETE,
                  owner.Acl ? &owner.Attributes : nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed(GetLastError());
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) CloseHandle(handle);
  return descriptor;
}

int LinkUnnamed(int, const TPlace&, const TName&) {
  errno = EOPNOTSUPP;
  return -1;
}

int Replace(const TPlace& place, const TName& from, const TName& to) {
  const fs::path source = place.FolderPath / from, target = place.FolderPath / to;
  if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  return Failed(GetLastError());
}

int RenameIfNew(const TPlace& place, const TName& from, const TName& to) {
  const fs::path source = place.FolderPath / from, target = place.FolderPath / to;
  if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
  return Failed(GetLastError());
}

int Remove(const TPlace& place, const TName& name) {
  const fs::path path = place.FolderPath / name;
  return DeleteFileW(path.c_str()) ? 0 : Failed(GetLastError());
}

int RemovalFolder(const TPlace&) { return -1; }

TName RemovalName(const TPlace& place, const TName& name) { return (place.FolderPath / name).native(); }

long WriteSome(int descriptor, const char* data, std::size_t size) {
  // WriteFile itself, so that a closed pipe says so in the system's words.
  DWORD written = 0;
  if (WriteFile(HandleOf(descriptor), data, DWORD(std::min<std::size_t>(size, 1u << 30)), &written, nullptr)) {
    return long(written);
  }
  return Failed(GetLastError());
}

int Sync(int descriptor) {
  // A pipe or the console has nothing to flush to a disk.
  if (GetFileType(HandleOf(descriptor)) != FILE_TYPE_DISK) return 0;
  return FlushFileBuffers(HandleOf(descriptor)) ? 0 : Failed(GetLastError());
}

void StartWriteBack(int, long long, long long) {}

void DropCachedPages(int) {}

int Close(int descriptor) { return _close(descriptor); }

int TakeAttributes(int temporary, int existing, const TPlace& place, const TName& temporaryName) {
  if (existing >= 0) return CopyAccessList(HandleOf(existing), HandleOf(temporary));
  // What a new file in the folder gets: the list of one made with none of
  // its own, which the system removes as it is closed.
  const fs::path probePath = place.FolderPath / (temporaryName + L"~");
  const HANDLE probe =
      CreateFileW(probePath.c_str(), READ_CONTROL | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return Failed(GetLastError());
  const int result = CopyAccessList(probe, HandleOf(temporary));
  CloseHandle(probe);
  return result;
}

}  // namespace output_system
