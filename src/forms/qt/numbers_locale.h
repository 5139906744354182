// The system's regional settings for numbers as the toolkit reads them.
#pragma once

#include <QLocale>

/// The locale that governs numbers, read afresh from the environment at
/// every call (LC_ALL, then LC_NUMERIC, then LANG; none of them: "C"), with
/// the toolkit's own data for it, as its programs on the desktop show
/// numbers. QLocale::system() reads the settings once, when first asked, and
/// offers no public way to read them again.
QLocale SystemNumbersLocale();
