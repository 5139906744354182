// The user's regional settings, read through Qt's system locale (on Linux the
// environment's LC_ALL, LC_NUMERIC or LANG).
#include "regional.h"

#include <QLocale>

std::string SingleCharacterOrDot(std::string_view separator) {
  const QString text = QString::fromUtf8(separator.data(), qsizetype(separator.size()));
  if (text.toUcs4().size() != 1 || text.toUtf8().size() != qsizetype(separator.size())) return ".";
  return std::string(separator);
}

std::string RegionalDecimalSeparator() {
  return SingleCharacterOrDot(QLocale::system().decimalPoint().toStdString());
}
