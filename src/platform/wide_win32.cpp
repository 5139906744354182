// UTF-8 and UTF-16 through the system's own conversions.
#include "wide.h"

#include <windows.h>

namespace {

/// WideCharToMultiByte's UTF-8 with `flags`; nothing when it fails.
std::optional<std::string> Converted(std::wstring_view wide, DWORD flags) {
  // The system's call fails on a length of 0, which would make an empty text look like an invalid
  // one.
  if (wide.empty()) return std::string();
  const int size = int(wide.size());
  // The first call only measures. As the length is passed, no terminating null is counted.
  const int bytes = WideCharToMultiByte(CP_UTF8, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::nullopt;
  std::string utf8(std::size_t(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, flags, wide.data(), size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

}  // namespace

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = int(utf8.size());
  std::wstring wide(std::size_t(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), int(wide.size()));
  return wide;
}

// With no flags a lone surrogate is replaced rather than refused; should the conversion still
// fail, the result is empty.
std::string Utf8(std::wstring_view wide) { return Converted(wide, 0).value_or(std::string()); }

// The flag makes the call fail on a lone surrogate, which Converted turns into nullopt.
std::optional<std::string> StrictUtf8(std::wstring_view wide) { return Converted(wide, WC_ERR_INVALID_CHARS); }
