// The regional decimal separator on Windows: the user's setting, as the
// control panel's Region page sets it.
#include <windows.h>

#include "regional.h"
#include "wide.h"

std::string RegionalDecimalSeparator() {
  wchar_t separator[8] = {};  // the setting holds at most four characters
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
  if (length <= 1) return ".";
  const std::optional<std::string> utf8 = StrictUtf8(std::wstring_view(separator, std::size_t(length - 1)));
  return utf8 ? SingleCharacterOrDot(*utf8) : ".";
}
