// The numbers' locale named by the environment, as Qt's own reading of the
// system settings on Unix names it, through the public QLocale only.
#include "numbers_locale.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

QLocale SystemNumbersLocale() {
  QByteArray name = qgetenv("LC_ALL");
  if (name.isEmpty()) name = qgetenv("LC_NUMERIC");
  if (name.isEmpty()) name = qgetenv("LANG");
  if (name.isEmpty() || name == "C" || name == "POSIX" || name.startsWith("C.")) return QLocale::c();
  return QLocale(QString::fromLatin1(name));
}
