// What each toolkit gives the picture menu's shared commands.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "canvas.h"
#include "picture_file.h"

/// Puts the picture on the clipboard in the system's image formats, and
/// `svg` beside them as image/svg+xml unless it is empty; throws Exception
/// when the clipboard cannot be had.
void PutPictureOnClipboard(const TCanvas& picture, const std::string& svg);

/// What the user chose in the save dialog: the name (UTF-8) as the dialog
/// gives it, and the file type chosen.
struct TPictureFileChoice {
  std::string Path;
  TPictureType Type = TPictureType::Png;
};

/// The system's save dialog over the active window, opened in `folder` with
/// `proposed` as the name and `types` to choose from, the first chosen;
/// none when the dialog is cancelled.
std::optional<TPictureFileChoice> AskPictureFileName(const std::string& folder, const std::string& proposed,
                                                     std::span<const TPictureFileType> types);

/// The user's Pictures folder (UTF-8); empty when the system names none.
std::string PicturesFolder();
