// What each toolkit gives the picture menu's shared commands.
#pragma once

#include <optional>
#include <string>

#include "canvas.h"

/// Puts the picture on the clipboard in the system's image formats; throws
/// Exception when the clipboard cannot be had.
void PutPictureOnClipboard(const TCanvas& picture);

/// The name (UTF-8) the user gives in the system's save dialog, over the
/// active window, with PNG the file type; none when the dialog is cancelled.
std::optional<std::string> AskPictureFileName();
