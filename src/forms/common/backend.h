// What each toolkit's backend gives the layer's shared code: the few
// toolkit calls the shared rules need.
#pragma once

#include <span>
#include <string>

#include "colors.h"
#include "form.h"

class TControl;

/// The running program's file, UTF-8, as the system names it.
std::string ExecutableFileName();

/// The resolution the design's pixel sizes are converted to; 96 (the
/// design's) where the toolkit scales for the screen by itself.
int ScreenPixelsPerInch();

/// The screen's area a window may take (less the panels and the taskbar),
/// in the layer's units: Qt's device-independent pixels, Win32's pixels.
TBounds AvailableScreenArea();
/// The smallest scale of the design that keeps its own size in the screen's
/// pixels: one over Qt's device pixel ratio, 1 on Win32.
TScale LeastDesignScale();

/// How the screen shows a colour of the program: the system colours as the
/// user's settings have them where the toolkit follows them.
TColor ScreenColor(TColor color);

/// A box's icon; a Question box has the buttons Yes and No in place of OK.
enum class TBoxIcon { Error, Information, Question };

/// A modal message box with the icon and an OK button over the active
/// window, at least as wide as its caption and its text wrapped inside it;
/// returns when the user has closed it: true for OK or Yes.
bool ShowMessageBox(const std::string& caption, const std::string& text, TBoxIcon icon);

/// Links the controls' keyboard focus in the order given.
void ChainTabOrder(std::span<TControl* const> order);

/// Asks the event loop to repaint the control when it next runs.
void RequestRepaint(TControl& control);
/// Repaints the control at once and sends it to the screen, handling no input.
void RepaintNow(TControl& control);
