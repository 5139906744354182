// Makes Qt read the system's regional settings again.
#pragma once

/// QLocale::system() keeps what it read first; after this call it reads the
/// settings (on Linux the environment's LC_ALL, LC_NUMERIC, LANG) anew.
void RefreshSystemLocale();
