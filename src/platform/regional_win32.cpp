// The regional decimal separator on Windows: the user's setting, as the
// control panel's Region page sets it.
#include <windows.h>

#include "regional.h"

std::string RegionalDecimalSeparator() {
  wchar_t separator[8] = {};  // the setting holds at most four characters
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
  if (length <= 1) return ".";
  char utf8[32] = {};
  const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, separator, length - 1, utf8,
                                        int(sizeof utf8), nullptr, nullptr);
  if (bytes <= 0) return ".";
  return SingleCharacterOrDot(std::string_view(utf8, std::size_t(bytes)));
}
