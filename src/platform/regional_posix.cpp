// The regional decimal separator on POSIX systems: the numeric locale the
// environment names (LC_ALL, LC_NUMERIC, LANG), read without changing the
// process's own locale.
#include <langinfo.h>
#include <locale.h>

#include "regional.h"

std::string RegionalDecimalSeparator() {
  const locale_t settings = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (settings == static_cast<locale_t>(0)) return ".";
  const char* point = nl_langinfo_l(RADIXCHAR, settings);
  std::string separator = SingleCharacterOrDot(point ? point : "");
  freelocale(settings);
  return separator;
}
