// The drawing area's context menu, the same on every toolkit: "Copy" puts
// the picture on the clipboard, "Save Picture As…" writes it to a PNG file
// the user names. Both take the picture in the design's pixels, as the
// tool's --png writes it, whatever the screen's scale.
#pragma once

#include <array>
#include <string_view>

class TForm;
class TPaintBox;

enum class TPictureCommand { Copy, SaveAs };

struct TPictureMenuItem {
  TPictureCommand Command;
  std::string_view Caption;
};

/// The menu's items in their order.
inline constexpr std::array<TPictureMenuItem, 2> PictureMenu{{
    {TPictureCommand::Copy, "Copy"},
    {TPictureCommand::SaveAs, "Save Picture As\u2026"},
}};

/// The save dialog's title.
inline constexpr std::string_view SavePictureTitle = "Save Picture As";

/// Runs a command on the picture of `box`. An error (a file that cannot be
/// written, a clipboard that cannot be had) goes to the application's error
/// display; the picture stays as it is, and so does a file not written.
void RunPictureCommand(TPaintBox& box, TPictureCommand command);

/// The drawing area the keyboard's Copy and menu act on from a button of
/// `form`: its first; nullptr when it has none.
TPaintBox* PictureArea(const TForm& form);
