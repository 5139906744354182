// UTF-8 text character by character, for the layer's own rules on texts
// (the title's case, a message's length), whatever the toolkit.
#pragma once

#include <string>
#include <string_view>

/// The characters of `text`; each byte that starts no valid sequence
/// counts as one U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

/// The lower-case letter for a capital of the Latin, Greek, Cyrillic and
/// Armenian alphabets (Unicode's simple mapping); any other character as it is.
char32_t ToLower(char32_t c);
