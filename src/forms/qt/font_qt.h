// The layer's fonts as Qt fonts, for the layer's own widgets only.
#pragma once

#include <QFont>

#include "font.h"

QFont ToQFont(const TFont& font);

/// Registers the stand-in families with Qt's font matching.
void InstallFontSubstitutes();

/// Starts reading the system's font configuration on a thread of its own,
/// while the toolkit connects to the display; the first measurement waits
/// for it. The window is laid out from its font's measured height, so the
/// fonts are needed before it can show.
void StartReadingFonts();
