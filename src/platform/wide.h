// UTF-8 texts as the UTF-16 the Windows API takes, and back: the one place
// the program converts between them (the window's texts, the regional
// settings, electron-trace's arguments). Windows only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Bytes that are not valid UTF-8 become U+FFFD.
std::wstring Wide(std::string_view utf8);
/// A lone surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view wide);
/// Nothing when the text holds a lone surrogate.
std::optional<std::string> StrictUtf8(std::wstring_view wide);
