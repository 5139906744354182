// UTF-8, the one encoding of every text the program handles: the boxes'
// texts, the messages, the tool's arguments and files' names. One strict
// reading (no overlong form, surrogate or value beyond U+10FFFF) serves the
// separator's one-character rule, the message's shortening, the terminal's
// escapes and the window's title.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The length of the valid UTF-8 sequence at the start of `text` with its
/// value; 0 when none starts there.
std::size_t Utf8Sequence(std::string_view text, char32_t& value);

/// The bytes of the character at the start of `text`: its valid sequence,
/// or the one byte that starts none (what DecodeUtf8 makes a U+FFFD); 0 only
/// for an empty text. Where a text is cut or split by characters.
std::size_t Utf8CharacterLength(std::string_view text);

/// The characters of `text`; each byte that starts no valid sequence
/// counts as one U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
/// The bytes of `text`; a surrogate or a value beyond U+10FFFF becomes U+FFFD.
std::string EncodeUtf8(std::u32string_view text);
