// UTF-16 text from the Windows API as UTF-8, for the small Windows programs
// the tests run (the window probe, the version information reader).
#pragma once

#include <windows.h>

#include <string>

inline std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(std::size_t(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  return bytes;
}
