// The layer's UTF-8 texts as the UTF-16 the Windows API takes, and back.
#pragma once

#include <string>
#include <string_view>

/// Bytes that are not valid UTF-8 become U+FFFD.
std::wstring Wide(std::string_view utf8);
/// A lone surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view wide);
