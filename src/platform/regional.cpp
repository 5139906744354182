// The user's regional settings, read through Qt's system locale (on Linux the
// environment's LC_ALL, LC_NUMERIC or LANG).
#include "regional.h"

#include <QLocale>

std::string RegionalDecimalSeparator() {
  const QString separator = QLocale::system().decimalPoint();
  if (separator.toUcs4().size() != 1) return ".";
  return separator.toStdString();
}
