// Qt keeps the system locale's data until a system locale object is created
// or destroyed; a short-lived one marks the data stale, so the next
// QLocale::system() queries the platform again. There is no public call for it.
#include "locale_refresh.h"

#include <QtCore/private/qlocale_p.h>

void RefreshSystemLocale() { QSystemLocale refresh; }
