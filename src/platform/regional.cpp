// The one-character rule for a decimal separator, shared by every platform.
#include "regional.h"

#include "utf8.h"

bool IsOneCharacter(std::string_view text) {
  char32_t ignored = 0;
  return !text.empty() && Utf8Sequence(text, ignored) == text.size();
}

std::string SingleCharacterOrDot(std::string_view separator) {
  return IsOneCharacter(separator) ? std::string(separator) : ".";
}
