// The layer's fonts as Qt fonts, for the layer's own widgets only.
#pragma once

#include <QFont>

#include "font.h"

QFont ToQFont(const TFont& font);

/// Registers the stand-in families with Qt's font matching.
void InstallFontSubstitutes();
