// The user's regional settings, as far as the program reads them.
#pragma once

#include <string>
#include <string_view>

/// The decimal separator of the settings that govern numbers, as one UTF-8
/// encoded character; "." when it cannot be read or is longer than one
/// character. Read afresh at every call, so a change of settings is seen.
std::string RegionalDecimalSeparator();

/// `separator` when it is exactly one character (valid UTF-8), otherwise ".".
std::string SingleCharacterOrDot(std::string_view separator);

/// Whether `text` is exactly one character, validly UTF-8 encoded (no
/// overlong form, surrogate or value beyond U+10FFFF).
bool IsOneCharacter(std::string_view text);
