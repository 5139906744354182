// The widget layer's fixed figures, with their units, in one place; both
// toolkits' backends and the shared rules take them from here.
#pragma once

#include <chrono>
#include <cstdint>

/// The resolution the form's design sizes are given in, in dots per inch.
inline constexpr int DesignPixelsPerInch = 96;

/// The widest line of a message box's text, in pixels at the design's
/// resolution: words wrap anyway, this breaks runs without a space (a giant
/// number typed into a box).
inline constexpr int MessageBoxLineWidth = 480;

/// How often a long command that keeps the event loop waiting shows the
/// drawing area's picture, so the path grows on the screen.
inline constexpr auto PaintShowInterval = std::chrono::milliseconds(30);
/// Changes of the picture between looks at the clock: a few microseconds of
/// plotting, so the count costs a pixel next to nothing.
inline constexpr std::uint32_t ChangesPerClockCheck = 4096;
